#include "game_speed.h"

int current_game_speed() { return NORMAL_GAME_SPEED; }

bool replay_speed_playable(int speed) { return speed == NORMAL_GAME_SPEED; }
