/*
 * init runs the other steps in order: SDL, window, colours.
 */
#pragma once

#include <SDL.h>

bool init();
bool init_sdl();
bool init_window_stuff();
void init_colors();
SDL_Color init_color(Uint8 r, Uint8 g, Uint8 b);
