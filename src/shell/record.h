// Every run recorded as it is played: where the random sequence stood when
// its objects were made, the world it is played in, every press and
// release of a flap button at the step it came before, and a check every
// 60 steps (replay.h). A run ends at its death, or when R or the panel's
// press replaces it; it is then finished here and handed on (saves.h).
#pragma once

#include <cstdint>

#include "replay.h"

// What a finished run leaves.
struct FinishedRun {
  Replay replay;            // also when the run is not kept as a replay
  bool replayable = false;  // no size change came in the run
  int score = 0;
  int seconds = 0;  // from its start (the first flap) to its end
};

// Made whenever the run's objects are about to be made (load_objects), so
// that the random state is the one they are made from: a new recording.
void record_objects_made();
// The flap latch the new run's face starts with (a button held through
// the restart).
void record_latched(bool latched);
// A press (or release) of a flap button, before the next step; `flapped`
// when the game flapped the face on it.
void record_input(bool release, bool flapped);
// After every step that moved anything, hovering or playing.
void record_step();
// The window's size changed during the run: it keeps no replay.
void record_size_changed();
// While a replay is watched, nothing of it is recorded and the recording
// under way waits as it is.
void record_hold(bool held);

// Ends the recording of a run that started (its face flapped once at
// least): true and `out` filled. False when the run never started, or has
// already ended.
bool finish_recording(FinishedRun& out);

// The last run finished, for W on the panel; null before one.
const Replay* last_replay();

// The check after a step: a hash of the face, the pipes and the score
// (docs/replay.md gives the values and their order).
std::uint32_t run_check();
