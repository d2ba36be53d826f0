// The game's speed as a run is recorded and kept in the history: the
// slowest speed the run was played at (pacing.h), in percent of the full
// one.
#pragma once

int current_game_speed();

// Whether this version plays a replay recorded at `speed` back exactly:
// the one place that says which recorded speeds can be watched and
// verified.
bool replay_speed_playable(int speed);
