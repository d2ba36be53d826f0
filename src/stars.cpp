#include "stars.h"

#include <cstddef>
#include <cstdlib>

#include "util.h"

// One chance in a thousand per sky pixel, column by column. The sky ends at
// the ground line, so the ground strip gets none. The loop does nothing per
// pixel but the draw and its test: at full-screen sizes it runs well over a
// million times on every night reset.
Stars::Stars() {
  if (gWidth <= 0 || bHeight <= 0) return;
  const size_t pixels = static_cast<size_t>(gWidth) * static_cast<size_t>(bHeight);
  // Room for the expected count plus a wide margin, so the vector is not
  // regrown in the middle of the pass.
  stars.reserve(pixels / 1000 + pixels / 8000 + 64);
  for (int x = 0; x < gWidth; ++x) {
    for (int y = 0; y < bHeight; ++y) {
      if (rand() % 1000 == 0) add_star(x, y);
    }
  }
}

// Nine in ten stars are white; the rest pick any of the palette's first ten
// entries, white included.
void Stars::add_star(int x, int y) {
  const int color = rand() % 10 != 0 ? COLOR_WHITE : rand() % 10;
  stars.push_back(StarStruct{x, y, colors[color]});
}

// Always opaque: the stored alpha plays no part.
void Stars::render() {
  for (const StarStruct& star : stars) {
    SDL_SetRenderDrawColor(gRenderer, star.color.r, star.color.g, star.color.b, 255);
    SDL_RenderDrawPoint(gRenderer, star.x, star.y);
  }
}
