// What the player's buttons are: which events are a flap button's press
// or release, P (or Pause), a pad's Start, Escape, a pad's B, O, W (or a
// pad's Y) that watches a replay, H (or a pad's Back) that shows the
// records, and the menus' keys: the arrows (a pad's d-pad and left stick
// alike), Enter and the pointer's moves. What each does depends on where
// the game stands, and that is the run's to say (run.h) and the menus'
// (menus.h).
#pragma once

#include <SDL.h>

// What one event is to play. A key's auto-repeat is nothing: one press,
// one flap.
// A pad's B is BACK: in a menu it goes back, elsewhere it flaps as the
// other face buttons do. A pad's A is a flap press everywhere, so in a
// menu it does what space does.
enum class Input {
  NONE,
  FLAP_PRESS,
  FLAP_RELEASE,
  PAUSE,
  START,
  ESCAPE,
  BACK,
  OPTIONS,
  WATCH,
  RECORDS,
  UP,
  DOWN,
  LEFT,
  RIGHT,
  ENTER,
  POINT
};
// Once per event: a pad's stick counts a move when it leaves the middle,
// which classify follows.

Input classify(const SDL_Event& e);

// Any key or button going down (a key's auto-repeat aside): what ends a
// replay being watched.
bool is_any_press(const SDL_Event& e);
// Whether `e` lets go what the press `pressed` held down.
bool releases(const SDL_Event& pressed, const SDL_Event& e);

// G: whether play captures the mouse.
void toggle_mouse_capture();
