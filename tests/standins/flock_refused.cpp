// Preloaded into the game, this makes flock fail the way it does on a file
// system without locks (some network and FUSE file systems), with the
// error named in BONKHEAD_FLOCK_ERROR (ENOLCK or EOPNOTSUPP; ENOLCK when
// unset).
#include <sys/file.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern "C" int flock(int, int) {
  const char* name = std::getenv("BONKHEAD_FLOCK_ERROR");
  errno = name != nullptr && std::strcmp(name, "EOPNOTSUPP") == 0 ? EOPNOTSUPP : ENOLCK;
  return -1;
}
