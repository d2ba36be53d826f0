// The "Paused" sign drawn over the frozen scene: the word and the pause
// menu under it ("Resume", "New run", "Options", "Quit"), in the game's
// font on a dark box, above, below or beside the face so as not to hide
// it, scaled down to fit a small window.
#pragma once

#include <SDL.h>

class MenuList;
class Texture;

// The pause menu's items, in their order.
enum PauseItem { PAUSE_RESUME, PAUSE_NEW_RUN, PAUSE_OPTIONS, PAUSE_QUIT, PAUSE_ITEM_COUNT };

// Makes the sign's texts once; false, with a message, when they fail.
bool load_pause_sign();
void render_pause_sign();
// Where the sign's box lies in the window; empty when it cannot be drawn.
SDL_Rect pause_sign_box();
// The pause menu's list: its selection and where its items were drawn.
MenuList& pause_menu_list();
// The texts made again (at the fonts' new size), when they were made.
void remake_pause_sign();
void free_pause_sign();

// The look and the place the pause sign and the options screen share.
// Where a sign w x h at its own size, with `pad` of room around it, stands
// clear of the face, and the scale it is drawn at there.
struct SignPlace {
  SDL_Rect box;
  double scale;
};
SignPlace place_sign(int w, int h, int pad);
// The dimmed scene, and the dark box on it.
void render_sign_box(const SDL_Rect& box);
// A sign as both screens draw it: the box, its title centred at the top
// and the list under it, `pad` of room around them, all at `scale`.
void render_sign(const SDL_Rect& box, double scale, int pad, Texture* title, MenuList& list);
