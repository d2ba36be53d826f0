#include "ground.h"

#include <cstdio>

#include "paths.h"
#include "util.h"

Ground::Ground()
    : texture(nullptr), fill_color(colors[currentTimeOfDay == TIME_NIGHT ? COLOR_GROUND_NIGHT : COLOR_TAN]) {}

Ground::~Ground() { free_texture(); }

// One row of tiles from x = 0, plus a night tint on the tile picture. The
// first tile may stand wholly left of the window (it is recycled only once
// past -w), so the row holds one tile more than it takes to cover the width
// from x = 0: a width that is no multiple of the tile then has no hole at
// its right end in any scroll phase.
bool Ground::init() {
  if (!load_texture(texture, data_file("gfx/ground1.png").c_str(), false, "ERROR:  Could not load ground texture"))
    return false;
  if (currentTimeOfDay == TIME_NIGHT) {
    const SDL_Color& tint = colors[COLOR_SKY_NIGHT];
    texture->set_color_mod(tint.r, tint.g, tint.b);
  }
  const int w = texture->get_width();
  const int h = texture->get_height();
  for (int i = 0; i <= (gWidth + w - 1) / w; ++i) tiles.push_back({i * w, bHeight, w, h});
  return true;
}

// Every tile moves once per frame. A tile wholly left of the window goes to
// the right end, placed from the last tile before that one has moved in
// this pass, so it lands flush and moves later in the same pass.
void Ground::update() {
  if (texture == nullptr) return;
  size_t i = 0;
  while (i < tiles.size()) {
    const int w = texture->get_width();
    tiles[i].x -= gMoveSpeed;
    if (tiles[i].x < -w) {
      const int last_x = tiles.back().x;
      tiles.erase(tiles.begin() + static_cast<std::ptrdiff_t>(i));
      tiles.push_back({last_x + w, bHeight, w, texture->get_height()});
    } else {
      ++i;
    }
  }
}

// The tile carries only the grass edge and is clear below it, so the fill
// goes first, from the ground line down, and the soil is the fill's colour
// by day and by night (a tinted soil in the tile would turn a dark band at
// night). The fill reaches at least the window's bottom; the renderer clips
// what lies below.
void Ground::render() {
  if (texture == nullptr) return;
  SDL_SetRenderDrawColor(gRenderer, fill_color.r, fill_color.g, fill_color.b, 255);
  SDL_Rect fill = {0, bHeight, gWidth, bHeight};
  // Opaque, so written without blending: the same pixels for less work.
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(gRenderer, &fill);
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_BLEND);
  for (SDL_Rect& t : tiles) texture->render(t.x, t.y, t.w, t.h, nullptr);
}

void Ground::free_texture() {
  delete texture;
  texture = nullptr;
}
