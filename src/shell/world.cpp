/*
 * Turns a window's pixel size into a whole scale and the world it shows, and copies that into the
 * shared geometry, remembering the world it replaces.
 */
#include "world.h"

#include <algorithm>

#include "load.h"
#include "util.h"

namespace {

// The world height that each k asks of the window at the least.
constexpr int LOWEST_SCALED_HEIGHT = DEFAULT_SCREEN_HEIGHT * 8 / 9;

World before = {1, DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT, ground_line(DEFAULT_SCREEN_HEIGHT)};

}  // namespace

World world_for_window(int w, int h) {
  // 3840 x 1200 allows 3 by width but 1 by height, so k is 1; the outer max keeps a tiny window
  // from dividing by zero.
  const int k = std::max(1, std::min(w / DEFAULT_SCREEN_WIDTH, h / LOWEST_SCALED_HEIGHT));
  const int height = h / k;
  return World{k, w / k, height, ground_line(height)};
}

bool follow_window(int w, int h) {
  const World world = world_for_window(w, h);
  const bool rescaled = world.scale != gWorldScale;
  const bool changed = rescaled || world.width != gWidth || world.height != gHeight;
  // A call that changes nothing keeps the earlier record.
  if (changed) before = World{gWorldScale, gWidth, gHeight, bHeight};
  gWorldScale = world.scale;
  gWidth = world.width;
  gHeight = world.height;
  bHeight = world.ground;
  if (gRenderer != nullptr) {
    const float k = static_cast<float>(world.scale);
    SDL_RenderSetScale(gRenderer, k, k);
  }
  if (rescaled) remake_texts();
  return changed;
}

World world_before() { return before; }
