// Preloaded into the real game by the frame-pace test: counts the frames
// the game presents and the time between the first and the last, asks the
// game to quit after BONKHEAD_PRESENT_QUIT_AFTER of them, and writes count
// and time to the file named by BONKHEAD_PRESENT_LOG when the game ends.
// With BONKHEAD_PRESENT_LIVE it also keeps the count, as one 64-bit number,
// in that file while the program runs, for the frame-cost benchmark to read
// (bench/bench.sh).
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long presents = 0;
double first_at = 0.0;
double last_at = 0.0;

double now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The live count: a shared mapping of the file, or null without one.
volatile long long* live_count() {
  static volatile long long* mapped = [] {
    const char* path = std::getenv("BONKHEAD_PRESENT_LIVE");
    if (path == nullptr) return static_cast<volatile long long*>(nullptr);
    const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return static_cast<volatile long long*>(nullptr);
    void* p = ftruncate(fd, sizeof(long long)) == 0
                  ? mmap(nullptr, sizeof(long long), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                  : MAP_FAILED;
    close(fd);
    return p == MAP_FAILED ? static_cast<volatile long long*>(nullptr) : static_cast<volatile long long*>(p);
  }();
  return mapped;
}

__attribute__((destructor)) void report() {
  const char* path = std::getenv("BONKHEAD_PRESENT_LOG");
  if (path == nullptr) return;
  FILE* f = std::fopen(path, "w");
  if (f == nullptr) return;
  std::fprintf(f, "%ld %.6f\n", presents, last_at - first_at);
  std::fclose(f);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (real != nullptr) real(renderer);
  const double t = now();
  if (presents == 0) first_at = t;
  last_at = t;
  ++presents;
  if (volatile long long* live = live_count()) *live = presents;
  static const char* quit_after = std::getenv("BONKHEAD_PRESENT_QUIT_AFTER");
  if (quit_after != nullptr && presents == std::atol(quit_after)) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}
