#include "start_report.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Enough for every chain of start-up lines; a longer one keeps its start,
// where the first failure is.
constexpr size_t KEPT_MAX = 4096;

// Plain bytes, not a string: a stream still open at exit may be flushed
// after the program's objects are gone.
char kept[KEPT_MAX];
size_t kept_size = 0;
FILE* plain = nullptr;  // standard output before the copy began
FILE* copying = nullptr;
bool keeping = false;

// Everything written goes on to the terminal (or log) unchanged, byte for
// byte, and into the copy.
ssize_t write_both(void*, const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(STDOUT_FILENO, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const size_t room = keeping ? std::min(size, KEPT_MAX - kept_size) : 0;
  memcpy(kept + kept_size, bytes, room);
  kept_size += room;
  return static_cast<ssize_t>(size);
}

bool headless_by_choice() {
  const char* driver = getenv("SDL_VIDEODRIVER");
  return driver != nullptr && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
}

}  // namespace

void keep_start_lines() {
  if (copying != nullptr) return;
  fflush(stdout);
  cookie_io_functions_t io = {nullptr, write_both, nullptr, nullptr};
  copying = fopencookie(nullptr, "w", io);
  if (copying == nullptr) return;  // the lines still go out; only the box goes without them
  setvbuf(copying, nullptr, _IOLBF, 0);
  plain = stdout;
  stdout = copying;
  keeping = true;
}

// The copying stream stays open, only no longer copying: a library loaded
// during start-up (a graphics driver's) may have tied a stream of its own
// to it, and flushes that at exit.
void end_start_lines() {
  if (copying == nullptr || plain == nullptr) return;
  fflush(copying);
  stdout = plain;
  plain = nullptr;
  keeping = false;
}

void show_start_failure() {
  fflush(stdout);
  if (headless_by_choice()) return;
  const std::string text = kept_size == 0 ? "Bonkhead could not start." : std::string(kept, kept_size);
  // Nothing to do when it cannot be shown: the lines are out already.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Bonkhead could not start", text.c_str(), nullptr);
}
