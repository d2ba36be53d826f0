#include "pause_sign.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "face.h"
#include "fit.h"
#include "menu_list.h"
#include "texture.h"
#include "util.h"

namespace {

Texture* title = nullptr;
MenuList menu({"Resume", "New run", "Options", "Quit"});

constexpr Uint8 DIM_ALPHA = 96;  // the frozen scene, darkened a little
// Darker than the intro's credits box: the scene's own texts (the score)
// must not read through the menu's.
constexpr Uint8 BOX_ALPHA = 224;

void fill(const SDL_Rect& r, Uint8 alpha) {
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, alpha);
  SDL_RenderFillRect(gRenderer, &r);
}

struct SignLayout {
  SDL_Rect box;
  double scale;
  int pad;
};

SDL_Rect face_box() {
  if (gFace == nullptr) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{gFace->get_pos_x(), gFace->get_pos_y(), gFace->get_width(), gFace->get_height()};
}

// The title over the menu, half a line of room around and between them.
SignLayout sign_layout() {
  const SDL_Point list = menu.size();
  if (title == nullptr || !title->is_loaded() || list.y <= 0) return SignLayout{SDL_Rect{0, 0, 0, 0}, 0.0, 0};
  const int pad = list.y / menu.count() / 2;
  const int box_w = std::max(title->get_width(), list.x) + 2 * pad;
  const int box_h = title->get_height() + list.y + 3 * pad;
  const SignPlace p = place_sign(box_w, box_h, pad);
  return SignLayout{p.box, p.scale, pad};
}

}  // namespace

// Texts are made smoothly filtered, so the sign stays readable where a
// small window draws it scaled down.
bool load_pause_sign() {
  title = new Texture();
  if (!make_text(title, gFont, "Paused", COLOR_WHITE)) {
    puts("ERROR:  Could not create the pause sign text 'Paused'");
    return false;
  }
  if (menu.size().y > 0) return true;
  puts("ERROR:  Could not create the pause menu's texts");
  return false;
}

SDL_Rect pause_sign_box() { return sign_layout().box; }

MenuList& pause_menu_list() { return menu; }

// In the room beside the face where the sign is drawn largest. Where it
// would not fit its room with a margin of `pad` (at most a tenth of the
// room) around it, the whole sign is scaled down.
SignPlace place_sign(int box_w, int box_h, int pad) {
  const SDL_Rect room = clear_room(SDL_Rect{0, 0, gWidth, gHeight}, face_box(), box_w, box_h, pad);
  const int margin_x = std::min(pad, room.w / 10);
  const int margin_y = std::min(pad, room.h / 10);
  const double scale = fit_scale(box_w, box_h, room.w - 2 * margin_x, room.h - 2 * margin_y);
  const int w = scaled(box_w, scale);
  const int h = scaled(box_h, scale);
  return SignPlace{SDL_Rect{room.x + (room.w - w) / 2, room.y + (room.h - h) / 2, w, h}, scale};
}

void render_sign_box(const SDL_Rect& box) {
  fill(SDL_Rect{0, 0, gWidth, gHeight}, DIM_ALPHA);
  fill(box, BOX_ALPHA);
}

void render_sign(const SDL_Rect& box, double scale, int pad, Texture* title, MenuList& list) {
  if (box.w <= 0 || box.h <= 0) return;
  render_sign_box(box);
  const int p = scaled(pad, scale);
  const int tw = scaled(title->get_width(), scale);
  const int th = scaled(title->get_height(), scale);
  title->render(box.x + (box.w - tw) / 2, box.y + p, tw, th, nullptr);
  list.render(box.x + p, box.y + 2 * p + th, scale, box.w - 2 * p);
}

void render_pause_sign() {
  const SignLayout l = sign_layout();
  render_sign(l.box, l.scale, l.pad, title, menu);
}

void remake_pause_sign() {
  if (title == nullptr) return;
  delete title;
  title = nullptr;
  menu.free_texts();
  load_pause_sign();
}

void free_pause_sign() {
  delete title;
  title = nullptr;
  menu.free_texts();
}
