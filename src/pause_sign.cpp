#include "pause_sign.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "texture.h"
#include "util.h"

namespace {

Texture* title = nullptr;
Texture* hint = nullptr;

constexpr Uint8 DIM_ALPHA = 96;   // the frozen scene, darkened a little
constexpr Uint8 BOX_ALPHA = 192;  // as dark as the intro's credits box

bool make_line(Texture*& t, TTF_Font* font, const char* text) {
  t = new Texture();
  if (t->create_texture_from_string(font, text, colors[COLOR_WHITE])) return true;
  printf("ERROR:  Could not create the pause sign text '%s'\n", text);
  return false;
}

void fill(const SDL_Rect& r, Uint8 alpha) {
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, alpha);
  SDL_RenderFillRect(gRenderer, &r);
}

}  // namespace

// Smoothly filtered: in a small window the sign is drawn scaled down.
bool load_pause_sign() {
  const char* before = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
  const std::string kept = before != nullptr ? before : "";
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  const bool ok = make_line(title, gFont, "Paused") && make_line(hint, gFontSmall, "Press P or space to play on");
  if (before != nullptr) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, kept.c_str());
  } else {
    SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY);
  }
  return ok;
}

namespace {

struct SignLayout {
  SDL_Rect box;
  double scale;
  int pad;
};

int scaled(int v, double scale) { return static_cast<int>(v * scale); }

// The title over the hint, half a hint line of room around and between
// them, centred in the window. Where that box would not fit the window
// with a margin of a hint line's height (at most a tenth of the window)
// around it, the whole sign is scaled down.
SignLayout sign_layout() {
  if (title == nullptr || hint == nullptr) return SignLayout{SDL_Rect{0, 0, 0, 0}, 0.0, 0};
  const int pad = hint->get_height() / 2;
  const int box_w = std::max(title->get_width(), hint->get_width()) + 2 * pad;
  const int box_h = title->get_height() + hint->get_height() + 3 * pad;
  const int margin_x = std::min(hint->get_height(), gWidth / 10);
  const int margin_y = std::min(hint->get_height(), gHeight / 10);
  const double scale = std::max(0.0, std::min({1.0, static_cast<double>(gWidth - 2 * margin_x) / box_w,
                                               static_cast<double>(gHeight - 2 * margin_y) / box_h}));
  const int w = scaled(box_w, scale);
  const int h = scaled(box_h, scale);
  return SignLayout{SDL_Rect{(gWidth - w) / 2, (gHeight - h) / 2, w, h}, scale, pad};
}

// One line of the sign, centred across the box, its top `y` down in it.
void render_line(Texture* t, const SignLayout& l, int y) {
  const int w = scaled(t->get_width(), l.scale);
  t->render(l.box.x + (l.box.w - w) / 2, l.box.y + y, w, scaled(t->get_height(), l.scale), nullptr);
}

}  // namespace

SDL_Rect pause_sign_box() { return sign_layout().box; }

void render_pause_sign() {
  const SignLayout l = sign_layout();
  if (l.box.w <= 0 || l.box.h <= 0) return;
  fill(SDL_Rect{0, 0, gWidth, gHeight}, DIM_ALPHA);
  fill(l.box, BOX_ALPHA);
  render_line(title, l, scaled(l.pad, l.scale));
  render_line(hint, l, scaled(2 * l.pad + title->get_height(), l.scale));
}

void free_pause_sign() {
  delete title;
  delete hint;
  title = nullptr;
  hint = nullptr;
}
