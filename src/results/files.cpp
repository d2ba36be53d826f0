#include "files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "file_writer.h"
#include "note.h"
#include "paths.h"
#include "replay.h"
#include "saver.h"
#include "util.h"

Files::Files()
    : data_path(user_file("bh.dat")), prefs_path(settings_file()), best_replay_path(user_file("best.replay")) {}

Files::~Files() {
  if (file != nullptr) fclose(file);
}

// A second open would otherwise leave the first handle open, unreachable,
// until the game ends.
bool Files::open_file(const char* path, const char* mode) {
  if (file != nullptr) fclose(file);
  file = fopen(path, mode);
  return file != nullptr;
}

namespace {

// The file holds the score as four little-endian bytes (SCORE_SIZE),
// whatever the host.
std::string encode_score(int value) {
  std::uint32_t v;
  std::memcpy(&v, &value, sizeof v);
  std::string bytes(SCORE_SIZE, '\0');
  for (size_t i = 0; i < SCORE_SIZE; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
  return bytes;
}

int decode_score(const unsigned char* bytes) {
  std::uint32_t v = 0;
  for (size_t i = 0; i < SCORE_SIZE; ++i) v |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  std::int32_t value;
  std::memcpy(&value, &v, sizeof value);
  return value;
}

}  // namespace

// Only the first four bytes count; a shorter file holds no score. A file
// that is there but cannot be read (no permission, an I/O error, not a
// regular file, a link to anything but a name not made yet or a file small
// enough to be a score) is marked so that no save ever replaces it: its
// score is unknown, and writing ours over it could lose a better one or
// whatever else that file holds.
bool Files::read_score() {
  unsigned char bytes[SCORE_SIZE];
  ssize_t got = -1;
  if (link_allowed(data_path, SCORE_SIZE)) {
    got = read_file_start(data_path.c_str(), bytes, sizeof bytes);
  } else {
    errno = EINVAL;
  }
  unreadable = got < 0 && !is_missing(errno);
  stored_best = gHighScore;
  if (got != static_cast<ssize_t>(sizeof bytes)) {
    printf("WARNING:  Could not read from data file '%s' \n", data_path.c_str());
    // A missing or short file is a first start: a fresh one is made.
    if (unreadable) warn_player("Best score cannot be read");
    return false;
  }
  const int best = decode_score(bytes);
  if (best < 0) {
    // Four bytes of our own file hold nothing but the best: one below 0 is
    // no score. The run starts from 0 and the next new best goes over it.
    printf("WARNING:  The data file '%s' holds no score (%d); starting from 0\n", data_path.c_str(), best);
    gHighScore = stored_best = 0;
    return true;
  }
  gHighScore = stored_best = best;
  return true;
}

// Under the save's lock the file is read again: another copy of the game
// may have saved a higher best since, and that one stays.
BestLook look_at_best(const std::string& path, int best, bool save) {
  BestLook look;
  auto keep_higher = [&](const std::string* current, std::string& bytes) {
    if (current != nullptr && current->size() >= SCORE_SIZE) {
      look.held = look.known = true;
      look.before = decode_score(reinterpret_cast<const unsigned char*>(current->data()));
      best = std::max(best, look.before);
    }
    bytes = encode_score(best);
    if (!save) {
      look.after = look.before;
      return false;
    }
    look.known = true;
    look.after = best;
    return current == nullptr || *current != bytes;
  };
  look.ok = save_file(path, encode_score(best), SCORE_SIZE, keep_higher);
  if (!look.ok) look.known = false;
  return look;
}

void Files::take(const BestLook& look, bool saved) {
  if (look.known) gHighScore = std::max(gHighScore, look.after);
  if (saved && look.ok) stored_best = std::max(stored_best, look.after);
  if (saved && !look.ok) {
    printf("WARNING:  Could not open data file '%s' for writing\n", data_path.c_str());
    warn_player("Best score cannot be saved");
  }
}

bool Files::write_score() {
  BestLook look;
  if (!unreadable) look = look_at_best(data_path, gHighScore, true);
  take(look, true);
  if (look.ok) stored_best = gHighScore;
  return look.ok;
}

// Tried once for each new best: a failed save is not repeated at every
// death, only again at exit. A file that cannot be read is neither saved
// over nor looked at again; its warning needs no disk.
void Files::save_new_best(bool look, std::function<void(const BestLook&)> seen, BestRun run) {
  const bool save = gHighScore > stored_best;
  if (save) stored_best = gHighScore;
  ++runs_ended;
  if (unreadable) {
    if (save) take(BestLook(), true);
    return;
  }
  if (!save && !look) return;
  const std::string path = data_path;
  const std::string replay_path = best_replay_path;
  const int best = gHighScore;
  const int ended = runs_ended;
  save_later([path, replay_path, best, save, ended, seen, run]() -> SaveOutcome {
    const BestLook found = look_at_best(path, best, save);
    // A new best only over what the file held under the lock: another copy
    // may have saved a better one since this run began.
    std::string kept_why;
    const bool beats = found.ok && save && run.score > (found.held ? found.before : 0);
    if (beats && !run.replay.empty() && !save_replay_file(replay_path, run.replay, kept_why)) {
      kept_why = "'" + replay_path + "' " + kept_why;
    } else {
      kept_why.clear();
    }
    // The object that asked may be gone by now (a test's own); the
    // game's one lives until the saver has finished.
    return [found, save, ended, seen, kept_why] {
      if (!kept_why.empty()) printf("WARNING:  The best run's replay was not saved:  %s\n", kept_why.c_str());
      if (gFiles == nullptr) return;
      gFiles->take(found, save);
      if (seen && ended == gFiles->runs_ended) seen(found);
    };
  });
}
