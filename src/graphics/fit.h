// Shrinking what does not fit a small window: the panel, the start prompt
// and the credits are drawn at a scale where the window is too small for
// them, and exactly as they are wherever they fit.
#pragma once

#include <SDL.h>

// The largest scale, at most 1, at which a w x h block fits a room of
// room_w x room_h pixels; 1 wherever it fits as it is.
double fit_scale(int w, int h, int room_w, int room_h);

// A length drawn at scale s, rounded down; a length of 1 or more keeps at
// least one pixel.
int scaled(int length, double s);

// Where a w x h block is best drawn in `window` clear of `keep` (the face):
// of the parts above, below, left and right of it, the one in which the
// block, with `margin` around it, is drawn largest (the first of those at
// its own size). The whole window where `keep` is empty.
SDL_Rect clear_room(const SDL_Rect& window, const SDL_Rect& keep, int w, int h, int margin);
