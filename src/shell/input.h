// What the player's buttons are: which events are a flap button's press
// or release, P (or Pause, or a pad's Start) and Escape. What each does
// depends on where the game stands, and that is the run's to say (run.h).
#pragma once

#include <SDL.h>

// What one event is to play. A key's auto-repeat is nothing: one press,
// one flap.
enum class Input { NONE, FLAP_PRESS, FLAP_RELEASE, PAUSE, ESCAPE };
Input classify(const SDL_Event& e);

// G: whether play captures the mouse.
void toggle_mouse_capture();
