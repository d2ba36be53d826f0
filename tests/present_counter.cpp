// Preloaded into the real game by the frame-pace test: counts the frames
// the game presents and the time between the first and the last, asks the
// game to quit after BONKHEAD_PRESENT_QUIT_AFTER of them, and writes count
// and time to the file named by BONKHEAD_PRESENT_LOG when the game ends.
#include <SDL.h>
#include <dlfcn.h>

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
  static const char* quit_after = std::getenv("BONKHEAD_PRESENT_QUIT_AFTER");
  if (quit_after != nullptr && presents == std::atol(quit_after)) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}
