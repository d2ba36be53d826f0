#pragma once

#include <SDL.h>

bool init();
bool init_sdl();
bool init_window_stuff();
void init_colors();
SDL_Color init_color(Uint8 r, Uint8 g, Uint8 b);

// Whether the frame loop must pace itself: asked for with --limit-fps, or
// forced on a display faster than 60 Hz, where vsync would run every
// per-frame speed too fast.
bool needs_frame_limit(bool limit_requested, int refresh_rate);
