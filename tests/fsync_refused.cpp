// Preloaded into the game, this makes fsync and fdatasync fail the way
// they do on a file system that cannot sync a file, with the error named in
// BONKHEAD_FSYNC_ERROR (EINVAL, ENOTSUP or EIO; EIO when unset).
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

}  // namespace

extern "C" int fsync(int) {
  errno = refusal();
  return -1;
}

extern "C" int fdatasync(int) {
  errno = refusal();
  return -1;
}
