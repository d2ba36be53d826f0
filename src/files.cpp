#include "files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "paths.h"
#include "util.h"

Files::Files() : prefs_path(config_file(PREFS_FILE)), data_path(user_file("bh.dat")), file(nullptr) {}

Files::~Files() {
  if (file != nullptr) fclose(file);
  file = nullptr;
}

namespace {

// The file holds the score as four little-endian bytes, whatever the host.
void encode_score(int value, unsigned char bytes[4]) {
  std::uint32_t v;
  std::memcpy(&v, &value, sizeof v);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFFu);
}

int decode_score(const unsigned char bytes[4]) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  std::int32_t value;
  std::memcpy(&value, &v, sizeof value);
  return value;
}

// Nothing is at the path, or a folder on the way is missing: a fresh file
// may be made there.
bool is_missing(int error) { return error == ENOENT || error == ENOTDIR; }

ssize_t read_fully(int fd, unsigned char* bytes, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Up to `size` bytes from the start of the regular file at `path`, or -1
// with errno set. Anything else at the path (a FIFO, a directory, a
// device) is refused before it is opened; the open does not block, so a
// FIFO swapped in meanwhile never waits for a writer, and what was opened
// is checked again.
ssize_t read_start(const char* path, unsigned char* bytes, size_t size) {
  struct stat st;
  if (stat(path, &st) != 0) return -1;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  ssize_t got = -1;
  if (fstat(fd, &st) == 0) {
    if (S_ISREG(st.st_mode)) {
      got = read_fully(fd, bytes, size);
    } else {
      errno = EINVAL;
    }
  }
  const int error = errno;
  ::close(fd);
  errno = error;
  return got;
}

// Follows a chain of symbolic links to the path it ends on, which need not
// exist yet. A relative link counts from the folder the link is in.
std::string resolve_links(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof target) break;
    std::string next(target, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    path = next;
  }
  return path;
}

bool write_at_start(int fd, const unsigned char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(fd, bytes + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Some file systems cannot sync a file at all and answer EINVAL or ENOTSUP:
// there the data is as safe as that file system makes it, so the save goes
// on.
bool sync_done(int fd) { return fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP; }

// The old owner where this user may give the file away, else at least the
// old group, so a score file shared through its group stays shared.
bool keep_owner(int fd, const struct stat& old) {
  return fchown(fd, old.st_uid, old.st_gid) == 0 || fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// The new file takes the old one's owner (above) and permission bits, set
// after the owner because a change of owner clears set-id bits. A first
// file gets what the umask allows, as any new file would.
bool keep_attributes(int fd, const struct stat* old) {
  if (old == nullptr) {
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(fd, 0666 & ~mask) == 0;
  }
  keep_owner(fd, *old);  // where not allowed, the new file is this user's
  return fchmod(fd, old->st_mode & 07777) == 0;
}

// The usual save: a fresh file beside the target takes the score, reaches
// the disk and only then replaces the target in one rename, so a crash at
// any moment leaves the old score or the new one. Only a regular file is
// ever replaced, and only one this user may write, as a plain write would
// require. When no file can be made in that folder, the existing file is
// rewritten in place: four bytes at its start, all within its first disk
// block, then anything after them cut off.
bool save_score(const std::string& target, const unsigned char* bytes, size_t size) {
  struct stat old;
  const bool exists = lstat(target.c_str(), &old) == 0;
  if (!exists && !is_missing(errno)) return false;
  if (exists && !S_ISREG(old.st_mode)) return false;
  int existing = -1;
  if (exists) {
    existing = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (existing < 0) return false;
    if (fstat(existing, &old) != 0 || !S_ISREG(old.st_mode)) {
      ::close(existing);
      return false;
    }
  }
  std::string temp = target + ".XXXXXX";
  const int fd = mkstemp(&temp[0]);
  bool ok = false;
  if (fd >= 0) {
    ok = keep_attributes(fd, exists ? &old : nullptr) && write_at_start(fd, bytes, size) && sync_done(fd);
    ok = ::close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    if (existing >= 0) ::close(existing);
  } else if (existing >= 0) {
    ok = write_at_start(existing, bytes, size) &&
         (old.st_size <= static_cast<off_t>(size) || ftruncate(existing, static_cast<off_t>(size)) == 0) &&
         sync_done(existing);
    ok = ::close(existing) == 0 && ok;
  }
  return ok;
}

}  // namespace

// Only the first four bytes count; a shorter file holds no score. A file
// that is there but cannot be read (no permission, an I/O error, not a
// regular file) is marked so that no save ever replaces it: its score is
// unknown, and writing ours over it could lose a better one.
bool Files::read_score() {
  unsigned char bytes[4];
  const ssize_t got = read_file_start(data_path.c_str(), bytes, sizeof bytes);
  unreadable = got < 0 && !is_missing(errno);
  if (got != static_cast<ssize_t>(sizeof bytes)) {
    printf("WARNING:  Could not read from data file '%s' \n", data_path.c_str());
    return false;
  }
  gHighScore = decode_score(bytes);
  return true;
}

bool Files::write_score() {
  unsigned char bytes[4];
  encode_score(gHighScore, bytes);
  const bool ok = !unreadable && save_file(data_path, bytes, sizeof bytes);
  if (!ok) printf("WARNING:  Could not open data file '%s' for writing\n", data_path.c_str());
  return ok;
}

ssize_t read_file_start(const char* path, unsigned char* bytes, size_t size) { return read_start(path, bytes, size); }

// Saves through symbolic links, beside the file they end on, so the links
// keep pointing at it.
bool save_file(const std::string& path, const unsigned char* bytes, size_t size) {
  return save_score(resolve_links(path), bytes, size);
}

bool Files::open_file(const char* path, const char* mode) {
  if (file != nullptr) fclose(file);
  file = fopen(path, mode);
  return file != nullptr;
}
