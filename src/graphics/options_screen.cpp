#include "options_screen.h"

#include <algorithm>

#include "fit.h"
#include "menu_list.h"
#include "pause_sign.h"
#include "texture.h"
#include "util.h"

namespace {

Texture* title = nullptr;
MenuList list({"Music volume", "Effects volume", "Full screen", "Mouse held in play", "Game speed", "Back"});

struct Layout {
  SDL_Rect box;
  double scale;
  int pad;
};

// The title is made as it is first drawn; its font is there by then.
bool have_title() {
  if (title != nullptr) return title->is_loaded();
  if (gFont == nullptr) return false;
  title = new Texture();
  return make_text(title, gFont, "Options", COLOR_WHITE);
}

// As the pause sign: the title over the list, half a line around and
// between them.
Layout layout() {
  const SDL_Point l = list.size();
  if (!have_title() || l.y <= 0) return Layout{SDL_Rect{0, 0, 0, 0}, 0.0, 0};
  const int pad = l.y / list.count() / 2;
  const int box_w = std::max(title->get_width(), l.x) + 2 * pad;
  const int box_h = title->get_height() + l.y + 3 * pad;
  const SignPlace p = place_sign(box_w, box_h, pad);
  return Layout{p.box, p.scale, pad};
}

}  // namespace

MenuList& options_list() { return list; }

SDL_Rect options_screen_box() { return layout().box; }

void render_options_screen() {
  const Layout l = layout();
  render_sign(l.box, l.scale, l.pad, title, list);
}

// Made again only where they were made: a screen never opened stays
// unmade.
void remake_options_screen() {
  if (title == nullptr) return;
  free_options_screen();
  have_title();
  list.size();
}

void free_options_screen() {
  list.free_texts();
  delete title;
  title = nullptr;
}
