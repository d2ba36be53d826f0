// A player made of code, for measuring what a frame of play costs: with
// BONKHEAD_AUTOPILOT set, the face is flown through the gaps by presses of
// the space key pushed into the event queue, as a player's would arrive.
#pragma once

// BONKHEAD_AUTOPILOT_PLAN ("climb-after=N" or "fall-after=N") makes the
// pilot a player of one planned run, for recording runs on purpose: it
// starts the game from the title, flies N points, then flaps on without
// a pause (up into a pipe) or not at all (down to the ground or a lower
// pipe).
//
// Reads BONKHEAD_AUTOPILOT and the plan once; without them the game plays as always.
void autopilot_start();

// Whether a live face (gFace) should flap now: it has sunk below a line a
// little above the next pair's lower pipe and is falling.
bool autopilot_wants_flap();

// On the main screen, while the face lives, pushes one press and release of
// the space key when the face should flap. Called before the events are
// polled, so the press is handled in the same frame.
void autopilot();
