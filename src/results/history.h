// The history of runs: the last 100 runs, each with its date, score,
// speed, length and medal, and for all runs ever played the best of each
// speed, how many were played and the medals won by kind. One small text
// file beside the score file:
//
//   # Bonkhead history
//   format = 1
//   played = 57
//   medals = 3 1 0 0
//   best = 100 23
//   run = 1766161800 100 12 34 bronze
//
// medals counts bronze, silver, gold and platinum; best is a speed (in
// percent) and its best score; run is the date (seconds since 1970, UTC),
// speed, score, length in seconds and medal (or "none"), the oldest first.
// Each run that ends is added under the save's lock to what the file holds
// then, so two copies of the game that write it keep both their runs, as
// the settings keep both copies' changes. A file that is not one of ours
// (garbled, of another format, too large) is kept as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "medals.h"

constexpr int HISTORY_FORMAT = 1;
constexpr size_t HISTORY_MAX_RUNS = 100;
constexpr size_t HISTORY_MAX_BYTES = 64 * 1024;
// The file's name, beside the score file.
constexpr const char* HISTORY_FILE = "history.txt";

struct HistoryRun {
  std::int64_t date = 0;
  int speed = 100;
  int score = 0;
  int seconds = 0;
  Medal medal = MEDAL_NONE;
};

struct SpeedBest {
  int speed = 100;
  int best = 0;
};

struct History {
  int played = 0;
  int medals[MEDAL_COUNT] = {};
  std::vector<SpeedBest> bests;  // by speed, slowest first
  std::vector<HistoryRun> runs;  // the last runs, oldest first
};

bool operator==(const History& a, const History& b);

// `run` added: played and its medal counted, its speed's best raised, and
// it kept among the last runs (the oldest beyond 100 dropped).
void add_run(History& h, const HistoryRun& run);

// The text of a file holding `h`.
std::string format_history(const History& h);

// `text` as a history: true, or false with the reason in one short phrase
// in `why`.
bool parse_history(const std::string& text, History& out, std::string& why);

// The game's own: the history as the file held it at start-up, with every
// run since. Read once, before the first frame; a missing file is an empty
// history, and one that cannot be read is told in one line.
void load_history();
const History& kept_history();
// Grows each time the kept history changes, so its screen knows to make
// its texts again.
unsigned history_changes();

// A run that has ended: kept at once, and added to the file beside the
// frame.
void keep_in_history(const HistoryRun& run);

// Under the save's lock: the file at `path` with `run` added, written
// back; what it holds then in `merged`. False with `why` when the file was
// kept as it is or could not be saved.
bool add_to_history_file(const std::string& path, const HistoryRun& run, History& merged, std::string& why);
