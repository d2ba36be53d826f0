// A small picture shared by the tests of the pixel analysis and of the
// textures that keep its results.
#pragma once

#include <SDL.h>

// Five rows of three pixels: opaque, one pixel 254, clear, opaque, opaque.
inline SDL_Surface* opaque_rows_surface() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 5, 32, SDL_PIXELFORMAT_RGBA32);
  const Uint8 alpha[5][3] = {{255, 255, 255}, {255, 254, 255}, {0, 0, 0}, {255, 255, 255}, {255, 255, 255}};
  for (int y = 0; y < 5; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < 3; ++x) row[x] = SDL_MapRGBA(s->format, 40, 80, 120, alpha[y][x]);
  }
  return s;
}
