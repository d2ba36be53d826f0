// The "Paused" sign drawn over the frozen scene: the word and how to go on,
// in the game's font on a dark box, above or below the face so as not to
// hide it, scaled down to fit a small window.
#pragma once

#include <SDL.h>

// Makes the sign's two texts once; false, with a message, when they fail.
bool load_pause_sign();
void render_pause_sign();
// Where the sign's box lies in the window; empty when it cannot be drawn.
SDL_Rect pause_sign_box();
// The two texts made again (at the fonts' new size), when they were made.
void remake_pause_sign();
void free_pause_sign();
