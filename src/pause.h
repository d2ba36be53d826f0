// Pausing a live run. P, the Pause key or a pad's Start pauses and
// resumes; the window losing the player's eye (focus lost, minimised,
// hidden) pauses, and the run stays paused until the player resumes with
// P, Pause, Start, or a press of the flap button, which then does not
// flap. While paused no update step runs, the sounds and music hold, and
// the mouse is free.
#pragma once

#include <SDL.h>

bool game_paused();
// Pauses when a run is live on the main screen; otherwise nothing.
void pause_game();
// Ends a pause and puts the mouse back as it was; otherwise nothing.
void resume_game();
// Handles what pauses or resumes. True when the event is used up and must
// not reach the screen's handler: the pause keys, and while paused every
// event but the releases of the flap buttons (they only clear its latch).
bool pause_events(const SDL_Event& event);
// While paused, G changes the mouse capture that the resume puts back, and
// the mouse stays free; returns false, doing nothing, when not paused.
bool toggle_capture_on_resume();
