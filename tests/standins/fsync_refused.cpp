// Preloaded into the game, this makes fsync and fdatasync fail the way
// they do on a file system that cannot sync a file, with the error named in
// BONKHEAD_FSYNC_ERROR (EINVAL, ENOTSUP or EIO; EIO when unset). With
// BONKHEAD_FSYNC_FOLDERS_ONLY set, only the sync of a folder fails (as on a
// disk that fails just then) and files are synced for real. With
// BONKHEAD_FSYNC_DELAY_MS set, nothing fails: every sync takes that many
// milliseconds longer, as on a busy or a network disk.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

int refusal() {
  const char* name = std::getenv("BONKHEAD_FSYNC_ERROR");
  if (name != nullptr && std::strcmp(name, "EINVAL") == 0) return EINVAL;
  if (name != nullptr && std::strcmp(name, "ENOTSUP") == 0) return ENOTSUP;
  return EIO;
}

bool refused(int fd) {
  if (std::getenv("BONKHEAD_FSYNC_FOLDERS_ONLY") == nullptr) return true;
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

int call_real(const char* name, int fd) {
  using Sync = int (*)(int);
  void* found = dlsym(RTLD_NEXT, name);
  Sync real = nullptr;
  static_assert(sizeof real == sizeof found, "function and object pointers differ in size");
  std::memcpy(&real, &found, sizeof real);
  return real != nullptr ? real(fd) : 0;
}

int sync_or_refuse(const char* name, int fd) {
  const char* delay = std::getenv("BONKHEAD_FSYNC_DELAY_MS");
  if (delay != nullptr) {
    usleep(static_cast<useconds_t>(std::atoi(delay)) * 1000);
    return call_real(name, fd);
  }
  if (!refused(fd)) return call_real(name, fd);
  errno = refusal();
  return -1;
}

}  // namespace

extern "C" int fsync(int fd) { return sync_or_refuse("fsync", fd); }

extern "C" int fdatasync(int fd) { return sync_or_refuse("fdatasync", fd); }
