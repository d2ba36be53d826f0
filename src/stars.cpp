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
  const size_t room = pixels / 1000 + pixels / 8000 + 64;
  stars.reserve(room);
  corners.reserve(4 * room);
  order.reserve(6 * room);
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
  const SDL_Color& c = colors[color];
  stars.push_back(StarStruct{x, y, c});
  // The square's edges lie on pixel edges, so it covers exactly its pixel
  // (k x k of them where the world is drawn k times larger), as a point did.
  const SDL_Color opaque = {c.r, c.g, c.b, 255};
  const float left = static_cast<float>(x);
  const float top = static_cast<float>(y);
  const int first = static_cast<int>(corners.size());
  corners.push_back(SDL_Vertex{{left, top}, opaque, {0.0f, 0.0f}});
  corners.push_back(SDL_Vertex{{left + 1.0f, top}, opaque, {0.0f, 0.0f}});
  corners.push_back(SDL_Vertex{{left, top + 1.0f}, opaque, {0.0f, 0.0f}});
  corners.push_back(SDL_Vertex{{left + 1.0f, top + 1.0f}, opaque, {0.0f, 0.0f}});
  for (int corner : {0, 1, 2, 1, 3, 2}) order.push_back(first + corner);
}

// One draw for the whole field: no two stars share a pixel and every star
// is opaque (the stored alpha plays no part), so their order does not show
// and they replace the sky without blending. A software renderer sets up
// small triangles for far less than as many points.
void Stars::render() {
  if (order.empty()) return;
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(gRenderer, nullptr, corners.data(), static_cast<int>(corners.size()), order.data(),
                     static_cast<int>(order.size()));
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_BLEND);
}
