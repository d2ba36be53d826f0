/*
 * Scans a surface's alpha through for_each_alpha to tell how the picture can be drawn. The kind
 * found by alpha_kind is handed to the row and pixel scans, which then answer for an opaque
 * picture without reading it. A null surface gives an empty result, or the soft kind, which
 * promises nothing about the pixels.
 */
#include "pixel_analysis.h"

#include <algorithm>

AlphaKind alpha_kind(SDL_Surface* surface) {
  // A colour key clears pixels that the alpha read here does not show.
  if (surface == nullptr || SDL_HasColorKey(surface)) return ALPHA_SOFT;
  // A palette picture has no alpha mask either, but its palette entries carry alpha, so it must
  // still be scanned.
  if (surface->format->Amask == 0 && surface->format->palette == nullptr) return ALPHA_OPAQUE;
  AlphaKind kind = ALPHA_OPAQUE;
  for_each_alpha(
      surface, surface->h, surface->w,
      [&kind](int, int, Uint8 a) {
        // The walk stops at the first partly clear pixel, so a later clear one cannot turn
        // ALPHA_SOFT back into ALPHA_HARD.
        if (a != 255) kind = a == 0 ? ALPHA_HARD : ALPHA_SOFT;
        return kind != ALPHA_SOFT;
      },
      [](int) {});
  return kind;
}

SDL_Rect ink_bounds(SDL_Surface* surface) {
  if (surface == nullptr) return SDL_Rect{0, 0, 0, 0};
  if (alpha_kind(surface) == ALPHA_OPAQUE) return SDL_Rect{0, 0, surface->w, surface->h};
  int left = surface->w;
  int right = -1;
  int top = surface->h;
  int bottom = -1;
  for_each_alpha(
      surface, surface->h, surface->w,
      [&](int r, int i, Uint8 a) {
        if (a != 0) {
          left = std::min(left, i);
          right = std::max(right, i);
          top = std::min(top, r);
          bottom = std::max(bottom, r);
        }
        return true;
      },
      [](int) {});
  // `right` still at -1 means no pixel had ink. Otherwise both edges are inclusive, hence the + 1:
  // ink in columns 3 to 7 is 5 wide.
  if (right < 0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

std::vector<bool> wholly_opaque_rows(SDL_Surface* surface, AlphaKind kind) {
  if (surface == nullptr) return {};
  std::vector<bool> rows(static_cast<size_t>(surface->h), kind == ALPHA_OPAQUE);
  if (kind == ALPHA_OPAQUE || SDL_HasColorKey(surface)) return rows;
  for_each_alpha(
      surface, surface->h, surface->w,
      [&rows](int r, int i, Uint8 a) {
        // A row counts as opaque from its first pixel until one fails. This must come before the
        // test below, or a clear first pixel would be forgotten.
        if (i == 0) rows[static_cast<size_t>(r)] = true;
        if (a != 255) rows[static_cast<size_t>(r)] = false;
        return true;
      },
      [](int) {});
  return rows;
}

std::vector<bool> wholly_opaque_pixels(SDL_Surface* surface, AlphaKind kind) {
  if (surface == nullptr) return {};
  const bool keyed = SDL_HasColorKey(surface);
  std::vector<bool> pixels(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h),
                           kind == ALPHA_OPAQUE && !keyed);
  if (kind == ALPHA_OPAQUE || keyed) return pixels;
  const size_t w = static_cast<size_t>(surface->w);
  for_each_alpha(
      surface, surface->h, surface->w,
      [&pixels, w](int r, int i, Uint8 a) {
        // Row by row without padding: pixel (r, i) is at r * w + i, whatever the surface's pitch.
        pixels[static_cast<size_t>(r) * w + static_cast<size_t>(i)] = a == 255;
        return true;
      },
      [](int) {});
  return pixels;
}
