// Gamepads, opened as they come and closed as they go. Every open pad's
// buttons reach the game as joystick button events, so each one flaps,
// starts and restarts like any other.
#pragma once

#include <SDL.h>

// Opens every pad attached now; one that cannot be opened is warned about
// and left out. The ADDED events SDL then sends for these pads open nothing
// twice.
void open_pads();

// Handles SDL_JOYDEVICEADDED (opens the pad) and SDL_JOYDEVICEREMOVED
// (closes it); other events are ignored. When the first pad comes or the
// last one goes, the intro's prompt is made again to match.
void pad_event(const SDL_Event& event);

// Pads open now.
int open_pad_count();

// Closes every open pad.
void close_pads();
