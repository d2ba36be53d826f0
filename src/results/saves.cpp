#include "saves.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "face.h"
#include "files.h"
#include "history.h"
#include "medals.h"
#include "menu.h"
#include "pacing.h"
#include "record.h"
#include "replay.h"
#include "saver.h"
#include "util.h"

namespace {

// The run that has just ended, as its best is saved: its replay goes with
// it when it may become the best run's (one played at full speed
// throughout, with no size change in it).
// BONKHEAD_RECORD_RUN=FILE keeps the first run that ends as a replay in
// FILE, then quits: how the tests' recorded runs are made anew on purpose
// (with the autopilot's plan to play them).
void keep_recorded_run(const FinishedRun& run) {
  const char* path = getenv("BONKHEAD_RECORD_RUN");
  if (path == nullptr || path[0] == '\0') return;
  gQuit = true;
  const bool ground = gFace != nullptr && gFace->get_pos_y() + gFace->get_height() >= bHeight;
  printf("Recorded a run of %d points, %s\n", run.score,
         gFace == nullptr || gFace->is_alive() ? "ended alive"
         : ground                              ? "dead on the ground"
                                               : "dead in a pipe");
  if (!run.replayable) {
    puts("WARNING:  The run keeps no replay: the window's size changed in it");
    return;
  }
  const std::string file = path;
  const std::string bytes = encode_replay(run.replay);
  save_later([file, bytes]() -> SaveOutcome {
    std::string why;
    const bool saved = save_replay_file(file, bytes, why);
    return [file, saved, why] {
      if (!saved) printf("WARNING:  Could not save the replay to '%s':  %s\n", file.c_str(), why.c_str());
    };
  });
}

BestRun ended_run(RunEnd how) {
  BestRun best;
  FinishedRun run;
  if (how == RUN_END_QUIT || !finish_recording(run)) return best;
  keep_recorded_run(run);
  // Every run counts in the history, one with a size change in it too.
  HistoryRun kept;
  kept.date = run.replay.date;
  kept.speed = static_cast<int>(run.replay.speed);
  kept.score = run.score;
  kept.seconds = run.seconds;
  kept.medal = medal_for(run.score);
  keep_in_history(kept);
  best.score = run.score;
  if (run.replayable && run_at_full_speed()) {
    best.replay = encode_replay(run.replay);
  }
  return best;
}

}  // namespace

void keep_best(RunEnd how) {
  BestRun run = ended_run(how);
  if (gFiles == nullptr) return;
  switch (how) {
    case RUN_END_DEATH:
      // Another copy of the game may have raised the file's best meanwhile:
      // the panel shows what the file holds.
      gFiles->save_new_best(
          true,
          [](const BestLook& look) {
            if (gMenu != nullptr) gMenu->show_file_best(look.held ? look.before : INT_MIN);
          },
          std::move(run));
      break;
    case RUN_END_RESTART:
      gFiles->save_new_best(false, nullptr, std::move(run));
      break;
    case RUN_END_QUIT:
      gFiles->write_score();
      break;
  }
}
