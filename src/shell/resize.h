// The window: full screen, where it opens, and what it keeps for the next
// start. The game's geometry follows the window's size through world.h.
#pragma once

#include <SDL.h>

#include <vector>

void toggle_fullscreen();

// Sets gFullscreen and the face's scale that goes with it (3 in full
// screen, 4 in a window); the window is left as it is.
void set_fullscreen_switch(bool on);

// Start-up, after load_settings: full screen as the settings say.
void take_saved_window();

// Where and how large the window opens, from the kept settings: the size
// the window had when the game last quit, no larger than the display it
// opens on, at the place it had when that place is still on one of
// `displays` (else SDL_WINDOWPOS_UNDEFINED in x and y); 1280 x 720 when
// nothing is kept.
SDL_Rect opening_window(const std::vector<SDL_Rect>& displays);

// The usable area of every display there is now.
std::vector<SDL_Rect> display_areas();

// Once the window and its renderer exist: full screen when asked for, and
// the game laid out for the size the window really has.
void open_window_mode();

// Whether the desktop carries out a window's full-screen switch. Under X11
// it takes a window manager that says it can; without one the game makes
// the window cover the display itself.
bool desktop_does_fullscreen();

// At exit, before the window goes: keeps its size (the inside's) and its
// place (its frame's corner, which the window manager puts back there at
// the next start) when they differ from those it opened with; in full
// screen, those it had before.
void remember_window();
