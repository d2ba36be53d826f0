/*
 * Keeps the run history in memory and merges each finished run into a text file that other copies
 * of the game may also write. format_history and parse_history are the two directions of the file
 * format, and add_run is the one step that changes a history's contents, used for the copy in
 * memory and for the file's alike. At start-up load_history fills `kept`; after a run
 * keep_in_history adds to `kept` at once and hands the saver the slower read, merge and write,
 * whose outcome then replaces `kept` or warns.
 */
#include "history.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "file_writer.h"
#include "note.h"
#include "paths.h"
#include "saver.h"
#include "text_lines.h"

namespace {

// Indexed by Medal, so the order must follow the enum. The words are also what run lines hold:
// change one and files already written with it no longer parse.
const char* const MEDAL_NAMES[MEDAL_COUNT] = {"bronze", "silver", "gold", "platinum"};
// The largest numbers a file of ours holds.
constexpr long long MAX_COUNT = 1000000000LL;
constexpr int MAX_SPEED = 1000;
// 28800 seconds; a run line with a longer run makes the whole file garbled.
constexpr int MAX_SECONDS = 8 * 60 * 60;

History kept;
unsigned changes = 0;
// Set once the player has been told that runs are not reaching the file, so later failures stay
// quiet; load_history clears it.
bool warned = false;

// MEDAL_NONE is -1 and must be caught before it is used as an index.
const char* medal_name(Medal m) { return m == MEDAL_NONE ? "none" : MEDAL_NAMES[m]; }

// The inverse of medal_name; `out` is left alone when the word is unknown.
bool parse_medal(const std::string& word, Medal& out) {
  if (word == "none") {
    out = MEDAL_NONE;
    return true;
  }
  for (int i = 0; i < MEDAL_COUNT; ++i) {
    if (word == MEDAL_NAMES[i]) {
      out = static_cast<Medal>(i);
      return true;
    }
  }
  return false;
}

// Whole numbers, blank-separated, each from `low` to `high`; the words of
// the value must be exactly `count` (the last may be a medal's name).
bool numbers(const std::string& value, size_t count, std::vector<long long>& out, std::vector<std::string>& words) {
  words.clear();
  size_t at = 0;
  while (at < value.size()) {
    while (at < value.size() && value[at] == ' ') ++at;
    if (at >= value.size()) break;
    size_t end = value.find(' ', at);
    if (end == std::string::npos) end = value.size();
    words.push_back(value.substr(at, end - at));
    at = end;
  }
  if (words.size() != count) return false;
  out.clear();
  for (const std::string& w : words) {
    // LLONG_MIN marks a word that is no number instead of failing, since a medal's name is a legal
    // last word. Callers must check the values they use. 19 characters are enough for LLONG_MAX.
    if (w.empty() || w.size() > 19 || (w[0] == '-' && w.size() == 1)) {
      out.push_back(LLONG_MIN);
      continue;
    }
    char* end = nullptr;
    errno = 0;
    const long long v = strtoll(w.c_str(), &end, 10);
    out.push_back(*end == '\0' && errno == 0 ? v : LLONG_MIN);
  }
  return true;
}

// Both ends count. With the lows of 0 and 1 used here, the LLONG_MIN marker always falls outside.
bool in(long long v, long long low, long long high) { return v >= low && v <= high; }

// Finds the entry for `speed` or inserts one with best 0 at its sorted place: with 80 and 100
// held, 90 goes between them. The reference lasts only until `bests` next grows.
SpeedBest& best_of(History& h, int speed) {
  auto it =
      std::lower_bound(h.bests.begin(), h.bests.end(), speed, [](const SpeedBest& b, int s) { return b.speed < s; });
  if (it == h.bests.end() || it->speed != speed) it = h.bests.insert(it, SpeedBest{speed, 0});
  return *it;
}

bool fail(std::string& why, const std::string& reason) {
  why = reason;
  return false;
}

}  // namespace

// Equal means that both would be written as the same bytes, so a field added to the format is
// compared too.
bool operator==(const History& a, const History& b) { return format_history(a) == format_history(b); }

void add_run(History& h, const HistoryRun& run) {
  // The counters stop at MAX_COUNT, as parse_history refuses anything larger.
  if (h.played < MAX_COUNT) ++h.played;
  if (run.medal != MEDAL_NONE && h.medals[run.medal] < MAX_COUNT) ++h.medals[run.medal];
  SpeedBest& best = best_of(h, run.speed);
  best.best = std::max(best.best, run.score);
  h.runs.push_back(run);
  // Counts back from the end: with 101 runs, end - 100 is the second one, so just the oldest goes.
  if (h.runs.size() > HISTORY_MAX_RUNS) h.runs.erase(h.runs.begin(), h.runs.end() - HISTORY_MAX_RUNS);
}

// The format line must precede the other values and the bests must be in rising speed, or
// parse_history refuses the result.
std::string format_history(const History& h) {
  std::string text = "# Bonkhead history\nformat = " + std::to_string(HISTORY_FORMAT) + "\n";
  text += "played = " + std::to_string(h.played) + "\n";
  text += "medals =";
  for (int m : h.medals) text += " " + std::to_string(m);
  text += "\n";
  for (const SpeedBest& b : h.bests) text += "best = " + std::to_string(b.speed) + " " + std::to_string(b.best) + "\n";
  for (const HistoryRun& r : h.runs) {
    text += "run = " + std::to_string(r.date) + " " + std::to_string(r.speed) + " " + std::to_string(r.score) + " " +
            std::to_string(r.seconds) + " " + medal_name(r.medal) + "\n";
  }
  return text;
}

// Every line is a comment, blank, or a known name with a value it takes;
// the format line comes before any other, so a file of another format is
// named as such. Names this format does not know make the file another's.
bool parse_history(const std::string& text, History& out, std::string& why) {
  if (text.size() > HISTORY_MAX_BYTES) return fail(why, "too large to be a history");
  if (text.find('\0') != std::string::npos) return fail(why, "not a history");
  // Filled apart from `out`, which stays untouched unless the whole text is accepted.
  History h;
  bool format_seen = false;
  int number = 0;
  std::vector<long long> v;
  std::vector<std::string> words;
  for (const std::string& raw : lines_of(text)) {
    // Comments and blank lines count too, so the number in `why` matches the line in the file.
    ++number;
    const std::string line = line_body(raw);
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find(" = ");
    const std::string at = " (line " + std::to_string(number) + ")";
    if (eq == std::string::npos) return fail(why, (format_seen ? "garbled" : "not a history") + at);
    const std::string name = line.substr(0, eq);
    const std::string value = line.substr(eq + 3);
    if (!format_seen) {
      if (name != "format") return fail(why, "not a history" + at);
      if (!numbers(value, 1, v, words) || v[0] == LLONG_MIN) return fail(why, "garbled" + at);
      if (v[0] != HISTORY_FORMAT) {
        return fail(why,
                    "a history of format " + words[0] + ", this game reads format " + std::to_string(HISTORY_FORMAT));
      }
      format_seen = true;
      continue;
    }
    // Stays false for a name that matches no branch, which includes a second format line.
    bool ok = false;
    if (name == "played") {
      ok = numbers(value, 1, v, words) && in(v[0], 0, MAX_COUNT);
      if (ok) h.played = static_cast<int>(v[0]);
    } else if (name == "medals") {
      ok = numbers(value, MEDAL_COUNT, v, words);
      for (int i = 0; ok && i < MEDAL_COUNT; ++i) {
        ok = in(v[i], 0, MAX_COUNT);
        if (ok) h.medals[i] = static_cast<int>(v[i]);
      }
    } else if (name == "best") {
      // best_of searches by halves and relies on this rising order; 80 followed by 80 is refused.
      ok = numbers(value, 2, v, words) && in(v[0], 1, MAX_SPEED) && in(v[1], 0, INT_MAX);
      // Each speed once, slowest first.
      ok = ok && (h.bests.empty() || h.bests.back().speed < v[0]);
      if (ok) h.bests.push_back(SpeedBest{static_cast<int>(v[0]), static_cast<int>(v[1])});
    } else if (name == "run") {
      HistoryRun r;
      // The word count is tested first, which makes v[3] and words[4] valid to read. v[4] is not
      // looked at, being the marker for a medal's name. A 101st run is refused, not trimmed.
      ok = numbers(value, 5, v, words) && in(v[0], 0, LLONG_MAX - 1) && in(v[1], 1, MAX_SPEED) &&
           in(v[2], 0, INT_MAX) && in(v[3], 0, MAX_SECONDS) && parse_medal(words[4], r.medal) &&
           h.runs.size() < HISTORY_MAX_RUNS;
      if (ok) {
        r.date = v[0];
        r.speed = static_cast<int>(v[1]);
        r.score = static_cast<int>(v[2]);
        r.seconds = static_cast<int>(v[3]);
        h.runs.push_back(r);
      }
    }
    if (!ok) return fail(why, "garbled" + at);
  }
  if (!format_seen) return fail(why, "not a history");
  // A missing played line leaves 0, so a file that lists runs without one fails here.
  if (static_cast<size_t>(h.played) < h.runs.size()) return fail(why, "garbled (fewer runs played than listed)");
  out = h;
  return true;
}

bool add_to_history_file(const std::string& path, const HistoryRun& run, History& merged, std::string& why) {
  bool kept_as_is = false;
  auto add = [&](const std::string* current, std::string& bytes) {
    History h;
    // With no current text the run is added to an empty history.
    if (current != nullptr && !parse_history(*current, h, why)) {
      kept_as_is = true;
      return false;
    }
    add_run(h, run);
    merged = h;
    bytes = format_history(h);
    return true;
  };
  if (!save_file(path, format_history(History()), HISTORY_MAX_BYTES, add)) {
    // keep_in_history compares against this exact phrase to word its warning; change both
    // together.
    why = "could not be saved";
    return false;
  }
  return !kept_as_is;
}

void load_history() {
  kept = History();
  warned = false;
  ++changes;
  const std::string path = user_file(HISTORY_FILE);
  // One byte more than allowed, so a file that is too large arrives as 65537 bytes and
  // parse_history turns it down.
  std::string text(HISTORY_MAX_BYTES + 1, '\0');
  const ssize_t got = read_file_start(path.c_str(), reinterpret_cast<unsigned char*>(&text[0]), text.size());
  if (got < 0) {
    if (!is_missing(errno)) printf("WARNING:  Could not read the history '%s':  %s\n", path.c_str(), strerror(errno));
    return;
  }
  text.resize(static_cast<size_t>(got));
  std::string why;
  History h;
  if (!parse_history(text, h, why)) {
    printf("WARNING:  The history '%s' is %s; it is kept as it is, and runs last until the game ends\n", path.c_str(),
           why.c_str());
    warned = true;
    return;
  }
  kept = h;
  ++changes;
}

const History& kept_history() { return kept; }

unsigned history_changes() { return changes; }

// The file's merged history, with the other copies' runs, becomes the
// kept one; where the file was kept as it is, the run counts here alone.
void keep_in_history(const HistoryRun& run) {
  add_run(kept, run);
  ++changes;
  const std::string path = user_file(HISTORY_FILE);
  // The work uses its own copies of `path` and `run` and touches none of the globals above;
  // changes to `kept`, `changes` and `warned` wait for the returned outcome.
  save_later([path, run]() -> SaveOutcome {
    History merged;
    std::string why;
    const bool saved = add_to_history_file(path, run, merged, why);
    return [saved, merged, why, path] {
      if (saved) {
        kept = merged;
        ++changes;
      } else if (!warned) {
        warned = true;
        printf("WARNING:  The history '%s' %s; runs last until the game ends\n", path.c_str(),
               (why == "could not be saved" ? why : "is " + why + ", kept as it is").c_str());
        warn_player("History kept as it is");
      }
    };
  });
}
