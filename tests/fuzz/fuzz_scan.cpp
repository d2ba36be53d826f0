// Builds a picture of any size, depth, format and row padding from the
// input and runs the row scan over it. The pixel buffer is exactly as large
// as the picture needs, so AddressSanitizer stops any read past its end;
// the colliders must describe runs inside the picture.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "texture.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

const Uint32 kFormats[] = {
    SDL_PIXELFORMAT_INDEX8,   SDL_PIXELFORMAT_RGB332,   SDL_PIXELFORMAT_RGB565,   SDL_PIXELFORMAT_ARGB4444,
    SDL_PIXELFORMAT_RGBA5551, SDL_PIXELFORMAT_RGB24,    SDL_PIXELFORMAT_BGR24,    SDL_PIXELFORMAT_RGB888,
    SDL_PIXELFORMAT_RGBA32,   SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGRA8888,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const int w = data[0] % 64 + 1;
  const int h = data[1] % 64 + 1;
  const Uint32 format = kFormats[data[2] % (sizeof kFormats / sizeof kFormats[0])];
  const int pad = data[3] % 8;
  const int count = data[4] % 2 == 0 ? w : data[4] / 2;  // the game passes the width
  data += 5;
  size -= 5;

  const int bytes = SDL_BYTESPERPIXEL(format);
  const int pitch = w * bytes + pad;
  std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * static_cast<size_t>(h));
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = size > 0 ? data[i % size] : 0;

  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, bytes * 8, pitch, format);
  check(s != nullptr);
  if (s->format->palette != nullptr) {
    std::vector<SDL_Color> entries(256);
    for (size_t i = 0; i < entries.size(); ++i) {
      uint8_t v = size > 0 ? data[(i * 7) % size] : 0;
      entries[i] = SDL_Color{v, v, v, static_cast<Uint8>(v & 1 ? 255 : 0)};
    }
    SDL_SetPaletteColors(s->format->palette, entries.data(), 0, 256);
  }

  Texture t;
  t.generate_colliders(s, count);
  std::vector<Collider> got = t.get_pixel_colliders();
  check(static_cast<int>(got.size()) == (count > 0 ? std::min(count, h) : 0));
  for (size_t r = 0; r < got.size(); ++r) {
    const Collider& c = got[r];
    check(c.y == static_cast<int>(r) && c.h == 1 && !c.flag);
    check(c.x == -1 ? c.w == 0 : (c.x >= 0 && c.w >= 0 && c.x + c.w < w));
  }
  SDL_FreeSurface(s);
  return 0;
}
