#include "record.h"

#include <ctime>

#include "face.h"
#include "game_speed.h"
#include "hud.h"
#include "pipes.h"
#include "rand_state.h"
#include "util.h"

namespace {

// The run under way.
Replay recording;
bool recording_on = false;  // objects made, the run not ended
bool started = false;       // the face has flapped: the run is one to keep
bool resized = false;
std::uint32_t start_step = 0;
bool held = false;

Replay last;
bool have_last = false;

// FNV-1a, four bytes of each value, low byte first.
struct Hash {
  std::uint32_t h = 2166136261u;
  void add(std::int32_t v) {
    const std::uint32_t u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
      h ^= (u >> (8 * i)) & 0xFFu;
      h *= 16777619u;
    }
  }
};

}  // namespace

std::uint32_t run_check() {
  Hash hash;
  hash.add(gFace != nullptr ? gFace->get_pos_y() : 0);
  hash.add(gFace != nullptr ? gFace->get_lift() : 0);
  hash.add(gFace != nullptr && gFace->is_alive() ? 1 : 0);
  if (gPipes != nullptr) {
    const std::vector<PipeStruct>& pairs = gPipes->get_pairs();
    hash.add(static_cast<std::int32_t>(pairs.size()));
    for (const PipeStruct& p : pairs) {
      hash.add(p.bottom.x);
      hash.add(p.bottom.y);
      hash.add(p.top.h);
      hash.add(p.scored ? 1 : 0);
    }
  } else {
    hash.add(0);
  }
  hash.add(gHud != nullptr ? gHud->get_score() : 0);
  return hash.h;
}

void record_objects_made() {
  if (held) return;
  recording = Replay();
  recording.version = VERSION;
  recording.date = static_cast<std::int64_t>(time(nullptr));
  recording.speed = static_cast<std::uint32_t>(current_game_speed());
  recording.from_title = currentScreen == SCREEN_INTRO;
  recording.world_w = gWidth;
  recording.world_h = gHeight;
  recording.world_scale = gWorldScale;
  recording.face_scale = gScale;
  recording.time_of_day = currentTimeOfDay == TIME_NIGHT ? 1 : 0;
  recording.rand_state = rand_state_now();
  // Room for a long run's inputs and checks, so that a run's frames seldom
  // grow them.
  recording.inputs.reserve(2048);
  recording.checks.reserve(512);
  recording_on = true;
  started = false;
  resized = false;
  start_step = 0;
}

void record_latched(bool latched) {
  if (!held && recording_on) recording.latched = latched;
}

void record_input(bool release, bool flapped) {
  if (held || !recording_on) return;
  if (flapped && !started) {
    started = true;
    start_step = recording.steps;
    recording.date = static_cast<std::int64_t>(time(nullptr));
  }
  if (recording.inputs.size() < 2u * REPLAY_MAX_STEPS) recording.inputs.push_back({recording.steps, release, flapped});
}

// A run longer than a replay holds goes on unrecorded, and keeps none.
void record_step() {
  if (held || !recording_on) return;
  if (recording.steps >= REPLAY_MAX_STEPS) {
    resized = true;
    return;
  }
  ++recording.steps;
  if (recording.steps % REPLAY_CHECK_EVERY == 0) recording.checks.push_back(run_check());
}

void record_size_changed() {
  if (!held) resized = true;
}

void record_hold(bool h) { held = h; }

bool finish_recording(FinishedRun& out) {
  if (held || !recording_on || !started) return false;
  recording_on = false;
  recording.score = gHud != nullptr ? gHud->get_score() : 0;
  // A run counts at the slowest speed it was played at, even in part.
  recording.speed = static_cast<std::uint32_t>(current_game_speed());
  out.replay = recording;
  out.replayable = !resized;
  out.score = recording.score;
  out.seconds = static_cast<int>((recording.steps - start_step) / REPLAY_CHECK_EVERY);
  // W on the panel watches this run, or none when it keeps no replay.
  have_last = out.replayable;
  if (have_last) last = recording;
  return true;
}

const Replay* last_replay() { return have_last ? &last : nullptr; }
