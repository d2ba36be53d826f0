// What the player's buttons are: which events are a flap button's press
// or release, P (or Pause, or a pad's Start), Escape, W (or a pad's Y)
// that watches a replay and H (or a pad's Back) that shows the records. What each does
// depends on where the game stands, and that is the run's to say (run.h).
#pragma once

#include <SDL.h>

// What one event is to play. A key's auto-repeat is nothing: one press,
// one flap.
enum class Input { NONE, FLAP_PRESS, FLAP_RELEASE, PAUSE, ESCAPE, WATCH, RECORDS };

// Any key or button going down (a key's auto-repeat aside): what ends a
// replay being watched. `release` gets the event that will let it go.
bool is_any_press(const SDL_Event& e);
// Whether `e` lets go what the press `pressed` held down.
bool releases(const SDL_Event& pressed, const SDL_Event& e);
Input classify(const SDL_Event& e);

// G: whether play captures the mouse.
void toggle_mouse_capture();
