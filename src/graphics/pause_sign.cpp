#include "pause_sign.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "face.h"
#include "fit.h"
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

// Texts are made smoothly filtered, so the sign stays readable where a
// small window draws it scaled down.
bool load_pause_sign() {
  return make_line(title, gFont, "Paused") && make_line(hint, gFontSmall, "Press P or space to play on");
}

namespace {

struct SignLayout {
  SDL_Rect box;
  double scale;
  int pad;
};

// The part of the window the sign may use, so that it never hides where
// the face is: above the face where the sign fits there at its own size
// (`box_h` and a margin), else below it where it fits, else the higher of
// the two; the whole window where neither has room for two hint lines.
SDL_Rect sign_room(int box_h) {
  const SDL_Rect all = {0, 0, gWidth, gHeight};
  if (gFace == nullptr) return all;
  const int above = std::max(0, std::min(gHeight, gFace->get_pos_y()));
  const int below_top = std::max(0, std::min(gHeight, gFace->get_pos_y() + gFace->get_height()));
  const SDL_Rect up = {0, 0, gWidth, above};
  const SDL_Rect down = {0, below_top, gWidth, gHeight - below_top};
  const int needed = box_h + 2 * hint->get_height();
  if (up.h >= needed) return up;
  if (down.h >= needed) return down;
  const SDL_Rect& higher = up.h >= down.h ? up : down;
  return higher.h >= 2 * hint->get_height() ? higher : all;
}

// The title over the hint, half a hint line of room around and between
// them, centred in its room. Where that box would not fit the room with a
// margin of a hint line's height (at most a tenth of the room) around it,
// the whole sign is scaled down.
SignLayout sign_layout() {
  if (title == nullptr || hint == nullptr) return SignLayout{SDL_Rect{0, 0, 0, 0}, 0.0, 0};
  const int pad = hint->get_height() / 2;
  const int box_w = std::max(title->get_width(), hint->get_width()) + 2 * pad;
  const int box_h = title->get_height() + hint->get_height() + 3 * pad;
  const SDL_Rect room = sign_room(box_h);
  const int margin_x = std::min(hint->get_height(), room.w / 10);
  const int margin_y = std::min(hint->get_height(), room.h / 10);
  const double scale = fit_scale(box_w, box_h, room.w - 2 * margin_x, room.h - 2 * margin_y);
  const int w = scaled(box_w, scale);
  const int h = scaled(box_h, scale);
  return SignLayout{SDL_Rect{room.x + (room.w - w) / 2, room.y + (room.h - h) / 2, w, h}, scale, pad};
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

void remake_pause_sign() {
  if (title == nullptr && hint == nullptr) return;
  free_pause_sign();
  load_pause_sign();
}

void free_pause_sign() {
  delete title;
  delete hint;
  title = nullptr;
  hint = nullptr;
}
