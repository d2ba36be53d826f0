#include "game_speed.h"

#include "pacing.h"

int current_game_speed() { return run_speed_percent(); }

// A slower game takes fewer steps a second, never other steps: a run of
// any of the speeds plays back step for step.
bool replay_speed_playable(int speed) {
  for (int s : GAME_SPEEDS) {
    if (s == speed) return true;
  }
  return false;
}
