/*
 * Replays a copied recording on the live game objects. playback_begin must come first: it rebuilds
 * the world and resets the counters. Each playback_step then feeds in the inputs due, advances the
 * game and compares it with the recorded checks, until playback_end lets recording go on.
 */
#include "playback.h"

#include "close.h"
#include "face.h"
#include "game_speed.h"
#include "hud.h"
#include "load.h"
#include "rand_state.h"
#include "record.h"
#include "steps.h"
#include "util.h"

namespace {

Replay replay;
std::uint32_t done = 0;
size_t next_input = 0;
bool started = false;
std::uint32_t astray = 0;

}  // namespace

bool playback_begin(const Replay& r, std::string& why) {
  if (!replay_speed_playable(static_cast<int>(r.speed))) {
    why = "it was played at game speed " + std::to_string(r.speed) + "%, which this version does not play back";
    return false;
  }
  // Held before load_objects, so that making these objects does not start a new recording over the
  // one under way.
  record_hold(true);
  replay = r;
  done = 0;
  next_input = 0;
  started = false;
  astray = 0;
  gWidth = r.world_w;
  gHeight = r.world_h;
  bHeight = ground_line(gHeight);
  gScale = r.face_scale;
  currentTimeOfDay = r.time_of_day == 1 ? TIME_NIGHT : TIME_DAY;
  kill_objects();
  // Set before load_objects, as the objects are made from it.
  set_rand_state(r.rand_state);
  if (!load_objects()) puts("ERROR:  Could not load objects");
  if (gFace != nullptr) gFace->set_flapped(r.latched);
  gMoveSpeed = DEFAULT_MOVE_SPEED;
  return true;
}

// Only the inputs the game flapped on change play: the first of them is
// the run's start, before which the face hovered.
void playback_step() {
  if (done >= replay.steps) {
    step_play();
    return;
  }
  for (; next_input < replay.inputs.size() && replay.inputs[next_input].step == done; ++next_input) {
    if (!replay.inputs[next_input].flapped) continue;
    if (gFace != nullptr) gFace->flap();
    started = true;
  }
  if (started) {
    step_play();
  } else {
    step_hover();
  }
  ++done;
  // Compared after the count goes up, as record_step does: with a check every 60 steps, done 60
  // reads checks[0] and 120 reads checks[1]. Only the first mismatch is kept.
  if (done % REPLAY_CHECK_EVERY == 0 && astray == 0 && replay.checks[done / REPLAY_CHECK_EVERY - 1] != run_check()) {
    astray = done;
  }
  const int score = gHud != nullptr ? gHud->get_score() : 0;
  if (done == replay.steps && astray == 0 && score != replay.score) astray = done;
}

// With the first flap at step 600 and `keep` 60, this stops at done 540.
void playback_skip_to_start(std::uint32_t keep) {
  std::uint32_t first = replay.steps;
  for (const ReplayInput& input : replay.inputs) {
    if (input.flapped) {
      first = input.step;
      break;
    }
  }
  while (!started && done + keep < first && done < replay.steps) playback_step();
}

void playback_end() { record_hold(false); }

bool playback_done() { return done >= replay.steps; }

std::uint32_t playback_astray() { return astray; }

const Replay& playback_replay() { return replay; }
