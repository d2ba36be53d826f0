// The best-score file: one signed 32-bit little-endian integer.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// The score file's size: the best as four little-endian bytes.
constexpr size_t SCORE_SIZE = 4;

// What one look at the score file, under the save's lock, found and did.
struct BestLook {
  bool ok = false;     // looked at, and saved where a save was asked for
  bool held = false;   // the file held a score: `before`
  int before = 0;      // the file's score before the save
  bool known = false;  // the file holds a score now: `after`
  int after = 0;       // the higher of the file's and the one saved
};

// Under the save's lock: reads the score file at `path` and, with `save`,
// writes `best` to it unless it holds a higher score already (a file that
// holds exactly that best is not written again). Touches no global, so it
// may run beside the frame.
BestLook look_at_best(const std::string& path, int best, bool save);

// A run that has just ended, for the best run's replay.
struct BestRun {
  int score = 0;
  std::string replay;  // the replay's bytes; empty when it keeps none
};

class Files {
 public:
  Files();
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  bool read_score();
  // Saves gHighScore, unless the file already holds a higher score, which
  // then becomes gHighScore; a file that holds exactly the best already is
  // not written again. Waits for the disk: for start-up and exit.
  bool write_score();
  // At the end of a run: hands the saver a save of the best score if it
  // rose since the file was last read or saved, so a crash or a hang-up
  // later cannot lose it. With `look`, the file is read under the save's
  // lock in any case, and once the frame has the answer gHighScore takes
  // the file's best where that is higher and `seen` is told what the file
  // held before and after the save (unless another run has ended since).
  //
  // With `run`, the run that has just ended: when its score beats what the
  // file held before, its replay is saved as best.replay beside the score,
  // after the score.
  void save_new_best(bool look = false, std::function<void(const BestLook&)> seen = nullptr, BestRun run = {});
  // The best run's replay beside the score file.
  const char* get_best_replay_path() const { return best_replay_path.c_str(); }
  const char* get_data_path() const { return data_path.c_str(); }
  // The settings file, where the settings module reads and saves it.
  const char* get_prefs_path() const { return prefs_path.c_str(); }
  // Opens `path` with fopen's `mode` into `file`, closing the file opened
  // before, if any; false (and `file` null) when it does not open. The file
  // stays open until the next open_file or the end of this object.
  bool open_file(const char* path, const char* mode);
  // The last read found a file that exists but could not be read; it is
  // neither created afresh nor saved over.
  bool is_unreadable() const { return unreadable; }

  // What open_file opened; null while nothing is open.
  FILE* file = nullptr;

 private:
  // What the frame does with a look's result: the best raised, a failed
  // save warned about.
  void take(const BestLook& look, bool saved);

  std::string data_path;
  std::string prefs_path;
  std::string best_replay_path;
  bool unreadable = false;
  int stored_best = 0;  // the best score as last read or saved
  int runs_ended = 0;   // to tell a late answer from the latest one
};
