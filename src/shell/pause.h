// What a pause holds beside the run's state (run.h): whether the window is
// out of the player's eye, and the sounds held while the game stands still.
// The window loses the player's eye when it loses the focus, is minimised
// or is hidden; each reason ends with its own counterpart event, so a
// window restored but still unfocused stays away.
#pragma once

#include <SDL.h>

// Follows the window's focus, minimising and hiding. True when `event`
// took the window out of the player's eye (a live run then pauses).
bool watch_window(const SDL_Event& event);
// Unfocused, minimised or hidden.
bool window_away();
// Holds the sound effects and the music, or lets them go on; only a change
// reaches the mixer.
void hold_sound(bool hold);
// The window in view, the sounds going.
void clear_window_watch();
