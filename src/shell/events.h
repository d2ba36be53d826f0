#pragma once

#include <SDL.h>

// Empties the event queue into `event`, handling each event in turn: the
// keys that act on every screen, then the window's and the pads' events,
// then the current screen's handler.
void events(SDL_Event& event);

// The main screen's handler: play's inputs, by the run's table (run.h); a
// flap press the table lets through reaches the face.
void events_main(SDL_Event& event);

// The intro's handler: the first release of a flap button starts the game.
void events_intro(SDL_Event& event);
