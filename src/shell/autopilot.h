// A player made of code, for measuring what a frame of play costs: with
// BONKHEAD_AUTOPILOT set, the face is flown through the gaps by presses of
// the space key pushed into the event queue, as a player's would arrive.
#pragma once

// Reads BONKHEAD_AUTOPILOT once; without it the game plays as always.
void autopilot_start();

// Whether a live face (gFace) should flap now: it has sunk below a line a
// little above the next pair's lower pipe and is falling.
bool autopilot_wants_flap();

// On the main screen, while the face lives, pushes one press and release of
// the space key when the face should flap. Called before the events are
// polled, so the press is handled in the same frame.
void autopilot();
