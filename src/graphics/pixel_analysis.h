// What a picture's pixels hold, read from its SDL surface once when it is
// loaded: whether it needs blending at all, where its ink lies, which rows
// and pixels a draw wholly replaces. The alpha walk itself is here too, for
// the scans of a picture that are kept with it (the player's colliders).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstring>
#include <vector>

// What a picture's alpha channel holds: every pixel opaque; only opaque and
// wholly clear pixels (drawing it twice at one place gives what drawing it
// once does); or some pixels partly clear as well.
enum AlphaKind { ALPHA_OPAQUE, ALPHA_HARD, ALPHA_SOFT };

// The kind of `surface`'s alpha; a surface without alpha is opaque.
AlphaKind alpha_kind(SDL_Surface* surface);

// The smallest rectangle of `surface` that holds every pixel not wholly
// clear; empty (0 x 0) where every pixel is.
SDL_Rect ink_bounds(SDL_Surface* surface);

// For each row of `surface` (whose alpha is of `kind`), whether every pixel
// in it is wholly opaque; a colour-keyed picture has no such row.
std::vector<bool> wholly_opaque_rows(SDL_Surface* surface, AlphaKind kind);

// For each pixel of `surface` (whose alpha is of `kind`), row by row,
// whether it is wholly opaque; a colour-keyed picture has none.
std::vector<bool> wholly_opaque_pixels(SDL_Surface* surface, AlphaKind kind);

// Reads one pixel of any depth SDL can hand back (1 to 4 bytes). Inline,
// with the walk below, so each scan reads its pixels without a call apiece.
inline Uint32 read_pixel(const Uint8* p, int bytes) {
  switch (bytes) {
    case 1:
      return *p;
    case 2: {
      Uint16 v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    case 3:
      if (SDL_BYTEORDER == SDL_BIG_ENDIAN) return (Uint32(p[0]) << 16) | (Uint32(p[1]) << 8) | p[2];
      return Uint32(p[0]) | (Uint32(p[1]) << 8) | (Uint32(p[2]) << 16);
    default: {
      Uint32 v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
  }
}

// Calls `visit` with the alpha of each pixel of the first `rows` rows and
// `cols` columns of `surface`, row by row, and `end_row` after each row,
// until `visit` returns false. Rows start at their own pitch offset and
// pixels are read at the surface's own depth, so any picture stays inside
// its buffer.
template <typename Visit, typename EndRow>
void for_each_alpha(SDL_Surface* surface, int rows, int cols, Visit visit, EndRow end_row) {
  const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  if (surface->pixels == nullptr) {
    if (locked) SDL_UnlockSurface(surface);
    return;
  }
  const int bytes = surface->format->BytesPerPixel;
  const Uint8* base = static_cast<const Uint8*>(surface->pixels);
  bool more = true;
  for (int r = 0; r < rows && more; ++r) {
    const Uint8* row = base + static_cast<size_t>(r) * static_cast<size_t>(surface->pitch);
    for (int i = 0; i < cols && more; ++i) {
      Uint8 cr, cg, cb, ca;
      SDL_GetRGBA(read_pixel(row + static_cast<size_t>(i) * bytes, bytes), surface->format, &cr, &cg, &cb, &ca);
      more = visit(r, i, ca);
    }
    if (more) end_row(r);
  }
  if (locked) SDL_UnlockSurface(surface);
}
