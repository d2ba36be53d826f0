// Pausing a live run, and the stillness of an intro nobody looks at. P,
// the Pause key or a pad's Start pauses and resumes; the window losing
// the player's eye
// (focus lost, minimised, hidden) pauses, and the run stays paused until
// the player resumes. While paused no update step runs, the sounds and
// music hold and the mouse is free. The intro in a window that has lost
// the player's eye takes no step and plays no sound either, and goes on by
// itself when the window is back. What resumes, and how, is play's rule
// (input.h).
#pragma once

#include <SDL.h>

bool game_paused();
// A live face on the main screen, paused or not.
bool run_is_live();
// Pauses when a run is live on the main screen; otherwise nothing.
void pause_game();
// Ends a pause; otherwise nothing.
void resume_game();
// Follows the window's focus, minimising and hiding: a live run pauses
// when the window goes away.
void watch_window(const SDL_Event& event);
// Nothing moves and no sound plays: a pause, or the intro in a window that
// is unfocused, minimised or hidden.
bool game_still();
// Back to how the game starts: not paused, the window in view, sounds on.
void clear_pause();
