// The game's speed, in percent of the normal one: what a run is recorded
// and kept in the history at. Today the game plays at the normal speed
// only.
#pragma once

constexpr int NORMAL_GAME_SPEED = 100;

int current_game_speed();

// Whether this version plays a replay recorded at `speed` back exactly:
// the one place that says which recorded speeds can be watched and
// verified.
bool replay_speed_playable(int speed);
