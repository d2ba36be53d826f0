#pragma once

#include <SDL.h>

// Empties the event queue into `event`, handling each event in turn.
void events(SDL_Event& event);
