// The options screen: the title "Options" over the list of settings with
// their values, on the pause sign's dark box, clear of the face, scaled
// down to fit a small window. What each item does is the menus' to say
// (menus.h); this draws them.
#pragma once

#include <SDL.h>

class MenuList;

// The options screen's items, in their order.
enum OptionItem {
  OPTION_MUSIC_VOLUME,
  OPTION_EFFECTS_VOLUME,
  OPTION_FULLSCREEN,
  OPTION_MOUSE,
  OPTION_SPEED,
  OPTION_BACK,
  OPTION_ITEM_COUNT
};

MenuList& options_list();
void render_options_screen();
// Where the screen's box lies in the window; empty when it cannot be drawn.
SDL_Rect options_screen_box();
// The texts made again at the fonts' new size.
void remake_options_screen();
// Frees the textures; before the renderer goes.
void free_options_screen();
