// Gamepads, opened as they come and closed as they go. A pad that SDL knows
// as a game controller is opened as one and plays like a console pad: A, B
// and X flap (and so start and restart), Start pauses a live run and
// resumes it (and opens the options on the title), Y watches a replay (the
// run just played on the panel, the best run on the title) and Back opens
// the records from the title; in a menu the d-pad and the left stick move,
// A picks and B goes back; the other buttons do nothing. A pad SDL does not
// know is opened as a plain joystick, and every one of its buttons flaps.
#pragma once

#include <SDL.h>

// What a pad's event means to the game.
// PAD_B is B's press, which flaps where there is no menu to go back from;
// its release is a flap release as the other face buttons' are.
enum PadRole {
  PAD_NONE,
  PAD_FLAP_PRESS,
  PAD_FLAP_RELEASE,
  PAD_START,
  PAD_B,
  PAD_WATCH,    // Y
  PAD_RECORDS,  // Back
  PAD_UP,
  PAD_DOWN,
  PAD_LEFT,
  PAD_RIGHT
};

// The role of `event`: PAD_NONE for anything that is not a pad's button,
// d-pad or left stick. An opened game controller's buttons also arrive as
// the raw joystick buttons under it; those are PAD_NONE, so no press counts
// twice and the raw button under Start does not flap. The release SDL sends
// for a button still held as its pad goes is PAD_NONE too: nobody let go.
// The stick moves once each time it is pushed away from the middle past
// half way, so the caller asks once per event.
PadRole pad_role(const SDL_Event& event);

// How far a stick must go from the middle to count as pushed, and how near
// it must come back before it can count again.
constexpr int STICK_PUSHED = 16000;
constexpr int STICK_BACK = 8000;

// Opens every pad attached now; one that cannot be opened is warned about
// and left out. The ADDED events SDL then sends for these pads open nothing
// twice.
void open_pads();

// What a pad event changed. PLAYED_PAD_WENT: the pad whose button was
// pressed last went; PAD_WENT: another open pad went.
enum PadChange { PADS_SAME, PAD_CAME, PAD_WENT, PLAYED_PAD_WENT };

// Handles SDL_JOYDEVICEADDED (opens the pad) and SDL_JOYDEVICEREMOVED
// (closes it), and notes which pad a button was last pressed on; every
// event of the loop comes here, others change nothing.
PadChange pad_event(const SDL_Event& event);

// Pads open now.
int open_pad_count();

// The joystick of the open pad at SDL's device index `device` (for a game
// controller, the joystick under it); null when no pad there is open.
SDL_Joystick* open_pad_joystick(int device);

// Closes every open pad.
void close_pads();
