// Small files saved so that neither a crash nor a second copy of the game
// saving at the same moment can leave a half-written one: the best score and
// the settings both go through here.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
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

// Up to `size` bytes from the start of the regular file at `path`: the
// number read, or -1 with errno set. Anything but a regular file is refused
// without waiting on it.
ssize_t read_file_start(const char* path, unsigned char* bytes, size_t size);

// Whether a failed look at a path (its errno) means nothing is there, or a
// folder on the way is missing: where save_file makes a fresh file, so a
// reader that finds this may leave the file to the next save.
bool is_missing(int error);

// Removes what saves to `path` left behind when the game was killed or
// crashed halfway through one: the temporary files save_file makes beside
// the file it saves (the file's name, a dot and six letters or digits)
// that are this user's regular files of at most `limit` bytes, last
// changed before `before`. Only under the save's lock, so that no save of
// another copy of the game is under way: a file one is writing stays. When
// the lock is not free at once, nothing is removed and nothing waits.
// Returns how many went.
int remove_stale_temporaries(const std::string& path, size_t limit, time_t before);
