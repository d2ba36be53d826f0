// Rest: a game that shows nothing new draws nothing. While a run is paused
// or the intro stands still without the focus, while the panel is at rest
// over a face that lies still, and whenever the window cannot be seen
// (hidden or minimised, on any screen), the frame loop waits for events
// instead of drawing the same picture again and again, and draws when
// something on screen changes: an input, a window event (shown, exposed,
// resized), another note or a step of its fade, a best score that a save
// brought back, the end of the pause. A hidden window draws nothing at
// all; the game takes no update step until it can be seen again.
//
// The loop asks at the top of each frame (rest_wait), again after the
// frame's events (rest_frame_needed), and says when it has presented
// (rest_drawn). The loop's order stays: events, update, render, present.
#pragma once

#include <SDL.h>

// The longest single wait: the loop still looks at its flags (a quit
// asked for by a signal, say) a few times a second.
constexpr Uint32 REST_MAX_WAIT_MS = 100;

// Installs the event watch that notes the inputs and window events that
// can change the picture. Once, after SDL's video is up.
void rest_start();
// Removes the watch; before SDL goes.
void rest_stop();

// A paused run, a still intro, a panel at rest over a face that lies
// still, or a window that cannot be seen.
bool game_at_rest();

// At the top of a frame: while the game rests and the picture on screen is
// still right, waits for an event or for the next change the picture is
// due (a step of the note's fade), at most REST_MAX_WAIT_MS. True when it
// waited: the time went by without frames, so the pacer starts over.
bool rest_wait();

// After the frame's events: whether the frame must be stepped, drawn and
// presented. Always when the game is not at rest; never while the window
// cannot be seen; while resting, when something on screen changed.
bool rest_frame_needed();

// After the present: what the screen shows now.
void rest_drawn();

// Whether an event can change what the game shows. Pointer motion, wheel
// and axis moves, key repeats, text input and SDL's own bookkeeping
// events cannot.
bool event_can_change_picture(const SDL_Event& event);

// How long rest_wait may wait at `now` (ms): the next change of the note
// while the window can be seen, else REST_MAX_WAIT_MS.
Uint32 rest_wait_ms(Uint32 now, bool visible);
