// The best-score file: one signed 32-bit little-endian integer.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

// Decides, while a save holds its lock, what goes into the file given what
// the file holds now (`current`, null when there is no file yet; at most its
// first few bytes, see save_file). Returns false to leave the file as it is;
// otherwise `bytes` is written, and may be changed first.
using SaveChoice = std::function<bool(const std::string* current, std::string& bytes)>;

// Writes `bytes` to the file at `path` so that a crash or a power cut at any
// moment leaves either the old file whole or the new one, and the new one
// (its folder entry included) is on the disk when this returns true.
// Saves through this function from several processes never interleave: each
// holds an exclusive lock on the file's folder from its first look at the
// file to its last write, and `choose`, when given, runs under that lock with
// what the file holds then (up to `limit` + 1 bytes, or `bytes`'s size + 1).
// Symbolic links are followed only to a regular file of at most `limit`
// bytes, or to a name that does not exist yet; a link to anything else, and
// anything at the path but a regular file, is never written. False when the
// file was not saved (nothing printed); true also when `choose` declined.
bool save_file(const std::string& path, const std::string& bytes, size_t limit, const SaveChoice& choose = nullptr);

// Whether a link at `path` leads where save_file would write through it: to
// nothing yet, or to a regular file of at most `limit` bytes. True when there
// is no link at `path`.
bool link_allowed(const std::string& path, size_t limit);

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

class Files {
 public:
  Files();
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
  void save_new_best(bool look = false, std::function<void(const BestLook&)> seen = nullptr);
  const char* get_data_path() const { return data_path.c_str(); }
  // The last read found a file that exists but could not be read; it is
  // neither created afresh nor saved over.
  bool is_unreadable() const { return unreadable; }

 private:
  // What the frame does with a look's result: the best raised, a failed
  // save warned about.
  void take(const BestLook& look, bool saved);

  std::string data_path;
  bool unreadable = false;
  int stored_best = 0;  // the best score as last read or saved
  int runs_ended = 0;   // to tell a late answer from the latest one
};

// Up to `size` bytes from the start of the regular file at `path`: the
// number read, or -1 with errno set. Anything but a regular file is refused
// without waiting on it.
ssize_t read_file_start(const char* path, unsigned char* bytes, size_t size);
