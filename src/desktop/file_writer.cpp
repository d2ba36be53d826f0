#include "file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

// Nothing is at the path, or a folder on the way is missing: a fresh file
// may be made there.
bool is_missing(int error) { return error == ENOENT || error == ENOTDIR; }

namespace {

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

// What mkstemp makes of the end of a temporary file's name: six letters or
// digits.
constexpr const char* TEMPORARY_SUFFIX = ".XXXXXX";
constexpr size_t TEMPORARY_LETTERS = 6;

bool is_temporary_of(const std::string& name, const std::string& file) {
  if (name.size() != file.size() + 1 + TEMPORARY_LETTERS || name.compare(0, file.size(), file) != 0 ||
      name[file.size()] != '.')
    return false;
  for (size_t i = file.size() + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Another copy of the game holds the lock only while it saves, a moment;
// one that holds it for longer (stopped, or stuck on a dead disk) is not
// waited for beyond this, and the save is given up.
constexpr int LOCK_TRIES = 200;
constexpr useconds_t LOCK_PAUSE_US = 10000;

// The folder, open and locked against every other save through save_file:
// a lock on the folder, not on the file, because the save replaces the
// file, and a lock on the old file would not stop a second save that opens
// the new one. A file system without locks lets the save go on unlocked.
// -1 when the folder cannot be opened or stays locked; `locked` tells
// whether the lock is really held. `tries` bounds the wait, LOCK_PAUSE_US
// a try.
int lock_folder(const std::string& folder, bool* locked = nullptr, int tries = LOCK_TRIES) {
  if (locked != nullptr) *locked = false;
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  for (int tried = 0; tried < tries; ++tried) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (locked != nullptr) *locked = true;
      return fd;
    }
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return fd;
    usleep(LOCK_PAUSE_US);
  }
  ::close(fd);
  return -1;
}

// Up to `size` bytes from the start of the regular file at `path`, itself
// not a link; false when it cannot be read.
bool read_current(const std::string& path, size_t size, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat st;
  bytes.resize(size);
  ssize_t got = -1;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    got = read_fully(fd, reinterpret_cast<unsigned char*>(&bytes[0]), size);
  }
  ::close(fd);
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return got >= 0;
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

bool write_at_start(int fd, const std::string& bytes) {
  return write_at_start(fd, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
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

// The umask the program started with. Reading it means setting it, for a
// moment, to something else; a file that another thread (the saver's, SDL's,
// the audio's, a graphics driver's shader cache) made in that moment would
// take the mask set then, world-writable with 0. So it is read once, as the
// program starts, while no thread but the first exists yet; nothing ever
// sets it again. The moment's mask is the strictest, so that even a file
// made then by some thread started before main is no looser than meant.
mode_t read_umask() {
  const mode_t mask = umask(077);
  umask(mask);
  return mask;
}
const mode_t START_UMASK = read_umask();

// The new file takes the old one's owner (above) and permission bits, set
// after the owner because a change of owner clears set-id bits. A first
// file gets what the umask allows, as any new file would.
bool keep_attributes(int fd, const struct stat* old) {
  if (old == nullptr) return fchmod(fd, 0666 & ~START_UMASK) == 0;
  keep_owner(fd, *old);  // where not allowed, the new file is this user's
  return fchmod(fd, old->st_mode & 07777) == 0;
}

// The usual save: a fresh file beside the target takes the bytes, reaches
// the disk and only then replaces the target in one rename, which reaches
// the disk with the folder's sync; so a crash at any moment leaves the old
// file or the new one. Only a regular file is ever replaced, and only one
// this user may write, as a plain write would require. When no file can be
// made in that folder, the existing file is rewritten in place: the bytes
// at its start (a score's four lie within its first disk block), then
// anything after them cut off. Runs with `folder`, the target's folder,
// open and locked.
bool save_locked(const std::string& target, int folder, std::string bytes, size_t limit, const SaveChoice& choose) {
  struct stat old;
  const bool exists = lstat(target.c_str(), &old) == 0;
  if (!exists && !is_missing(errno)) return false;
  if (exists && !S_ISREG(old.st_mode)) return false;
  if (choose) {
    // A file whose content cannot be read is never replaced: what it holds
    // is unknown.
    std::string current;
    if (exists && !read_current(target, std::max(limit, bytes.size()) + 1, current)) return false;
    if (!choose(exists ? &current : nullptr, bytes)) return true;
  }
  int existing = -1;
  if (exists) {
    existing = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (existing < 0) return false;
    if (fstat(existing, &old) != 0 || !S_ISREG(old.st_mode)) {
      ::close(existing);
      return false;
    }
  }
  std::string temp = target + TEMPORARY_SUFFIX;
  const int fd = mkstemp(&temp[0]);
  bool ok = false;
  if (fd >= 0) {
    ok = keep_attributes(fd, exists ? &old : nullptr) && write_at_start(fd, bytes) && sync_done(fd);
    ok = ::close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    ok = ok && sync_done(folder);
    if (existing >= 0) ::close(existing);
  } else if (existing >= 0) {
    ok = write_at_start(existing, bytes) &&
         (old.st_size <= static_cast<off_t>(bytes.size()) ||
          ftruncate(existing, static_cast<off_t>(bytes.size())) == 0) &&
         sync_done(existing);
    ok = ::close(existing) == 0 && ok;
  }
  return ok;
}

}  // namespace

bool link_allowed(const std::string& path, size_t limit) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
  if (stat(path.c_str(), &st) != 0) return is_missing(errno);
  return S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= limit;
}

// Saves through symbolic links, beside the file they end on, so the links
// keep pointing at the file.
bool save_file(const std::string& path, const std::string& bytes, size_t limit, const SaveChoice& choose) {
  const std::string target = resolve_links(path);
  const int folder = lock_folder(folder_of(target));
  if (folder < 0) return false;
  // Looked at only under the lock, like everything the save decides on.
  const bool ok = link_allowed(path, limit) && save_locked(target, folder, bytes, limit, choose);
  ::close(folder);  // lets the lock go
  return ok;
}

ssize_t read_file_start(const char* path, unsigned char* bytes, size_t size) { return read_start(path, bytes, size); }

// A save holds the folder's lock from the making of its temporary file to
// its rename or removal, so while this holds it, every temporary file there
// was left by a save that never finished: a copy of the game killed or
// crashed halfway. The lock is tried once, so a start never waits for it:
// without it (another copy saving just then, a file system without locks)
// nothing is known, and nothing is removed until a later start. Only
// what looks like nothing but such a file goes: a regular file of this
// user's, named as a save names it, small enough to be what the save was
// writing and older than this start.
int remove_stale_temporaries(const std::string& path, size_t limit, time_t before) {
  const std::string target = resolve_links(path);
  const std::string folder = folder_of(target);
  const size_t slash = target.rfind('/');
  const std::string file = slash == std::string::npos ? target : target.substr(slash + 1);
  bool locked = false;
  const int lock = lock_folder(folder, &locked, 1);
  if (lock < 0) return 0;
  int removed = 0;
  DIR* dir = locked ? fdopendir(dup(lock)) : nullptr;
  if (dir != nullptr) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (!is_temporary_of(name, file)) continue;
      struct stat st;
      if (fstatat(lock, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
          st.st_uid != geteuid() || static_cast<size_t>(st.st_size) > limit || st.st_mtime >= before)
        continue;
      if (unlinkat(lock, name.c_str(), 0) == 0) ++removed;
    }
    closedir(dir);
  }
  ::close(lock);
  return removed;
}
