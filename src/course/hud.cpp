#include "hud.h"

#include <algorithm>
#include <cstdio>

#include "fit.h"
#include "pacing.h"
#include "util.h"

namespace {

constexpr int SHADOW = 4;  // the shadow's offset, right and down

}  // namespace

Hud::Hud()
    : pos_x(0),
      pos_y(0),
      width(0),
      height(0),
      text_texture(nullptr),
      shadow_texture(nullptr),
      shown_score(0),
      score_(0) {}

Hud::~Hud() { free_textures(); }

// Placed once, from the size of "00": later numbers keep the same left edge.
bool Hud::init() {
  if (!create_textures()) return false;
  layout();
  return true;
}

bool Hud::create_textures() {
  free_textures();
  char text[8];
  snprintf(text, sizeof text, "%02d", score_);
  text_texture = new Texture();
  shadow_texture = new Texture();
  if (!text_texture->create_texture_from_string(gFont, text, colors[COLOR_WHITE])) {
    puts("ERROR:  Could not create HUD texture!");
    return false;
  }
  if (!shadow_texture->create_texture_from_string(gFont, text, colors[COLOR_BLACK])) {
    puts("ERROR:  Could not create HUD shadow texture!");
    return false;
  }
  width = text_texture->get_width();
  height = text_texture->get_height();
  return true;
}

// Centred across the window and within the ground strip.
void Hud::layout() {
  pos_x = (gWidth - width) / 2;
  pos_y = bHeight + (gHeight - bHeight - height) / 2;
}

// The best score follows at once, so the panel and the score file always
// see the best value so far. The best is the full-speed game's: a run
// played slower, even in part, leaves it alone. The digits are redrawn by
// update().
void Hud::score() {
  ++score_;
  raise_best();
}

void Hud::set_score(int s) {
  shown_score = score_;
  score_ = s;
  raise_best();
}

void Hud::raise_best() {
  if (score_ > gHighScore && run_at_full_speed()) gHighScore = score_;
}

// Text is only rendered in frames in which the score has grown.
void Hud::update() {
  if (score_ > shown_score) {
    shown_score = score_;
    create_textures();
  }
}

// A number too wide to end inside the window from its place (the score
// can reach 2147483647) moves left as far as needed, and one wider than the
// window, shadow included, is shrunk to fit it.
SDL_Rect Hud::drawn() const {
  const double s = fit_scale(width + SHADOW, 0, gWidth, 0);
  const int w = scaled(width, s);
  const int h = scaled(height, s);
  const int x = std::max(0, std::min(pos_x, gWidth - w - SHADOW));
  return SDL_Rect{x, pos_y + (height - h) / 2, w, h};
}

void Hud::render() {
  const SDL_Rect r = drawn();
  if (shadow_texture != nullptr) shadow_texture->render(r.x + SHADOW, r.y + SHADOW, r.w, r.h, nullptr);
  if (text_texture != nullptr) text_texture->render(r.x, r.y, r.w, r.h, nullptr);
}

void Hud::set_position(int x, int y) {
  pos_x = x;
  pos_y = y;
}

void Hud::free_textures() {
  delete text_texture;
  delete shadow_texture;
  text_texture = nullptr;
  shadow_texture = nullptr;
}
