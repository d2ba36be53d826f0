#include "world.h"

#include <algorithm>

#include "load.h"
#include "util.h"

namespace {

// The world height that each k asks of the window at the least.
constexpr int LOWEST_SCALED_HEIGHT = DEFAULT_SCREEN_HEIGHT * 8 / 9;

}  // namespace

World world_for_window(int w, int h) {
  const int k = std::max(1, std::min(w / DEFAULT_SCREEN_WIDTH, h / LOWEST_SCALED_HEIGHT));
  const int height = h / k;
  return World{k, w / k, height, ground_line(height)};
}

bool follow_window(int w, int h) {
  const World world = world_for_window(w, h);
  const bool rescaled = world.scale != gWorldScale;
  const bool changed = rescaled || world.width != gWidth || world.height != gHeight;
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
