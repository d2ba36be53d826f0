// Preloaded into the real game by the frame-pace tests: counts the frames
// the game presents and the time between the first and the last, asks the
// game to quit after BONKHEAD_PRESENT_QUIT_AFTER of them, and writes count
// and time to the file named by BONKHEAD_PRESENT_LOG when the game ends.
//
// It also counts the sound effects started and the time between the first
// and the last (on the intro they are the face's flaps, one every 30 update
// steps), and asks the game to quit after BONKHEAD_FLAPS_QUIT_AFTER of them.
// With BONKHEAD_FAKE_REFRESH set to a rate in Hz it fakes a display of that
// rate: SDL reports it, and a renderer made with vsync holds each present
// to the next refresh of it. Last in the log: 1 when the game asked for
// vsync; then the presents made between the first flap and the last, and
// the longest time between two presents in that stretch, in seconds; then
// the refreshes of the faked display between the first flap and the last.
// BONKHEAD_FAKE_NO_WAIT=1 fakes a display whose vsync never waits: its rate
// is reported, but no present waits for its refresh.
// BONKHEAD_STALL_FIRST_FLAP_MS stalls the game that long as its first flap
// starts, as a busy machine may.
// With BONKHEAD_PRESENT_LIVE it also keeps the count, as one 64-bit number,
// in that file while the program runs, for the frame-cost benchmark to read
// (bench/bench.sh).
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long presents = 0;
double first_at = 0.0;
double last_at = 0.0;
long flaps = 0;
double first_flap_at = 0.0;
double last_flap_at = 0.0;
bool vsync = false;
long presents_at_first_flap = 0;
long presents_at_last_flap = 0;
double longest_gap = 0.0;
long refresh_at_first_flap = 0;
long refresh_at_last_flap = 0;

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
  std::fprintf(f, "%ld %.6f %ld %.6f %d %ld %.6f %ld\n", presents, last_at - first_at, flaps,
               last_flap_at - first_flap_at, vsync ? 1 : 0, presents_at_last_flap - presents_at_first_flap, longest_gap,
               refresh_at_last_flap - refresh_at_first_flap);
  std::fclose(f);
}

int fake_rate() {
  static const char* rate = std::getenv("BONKHEAD_FAKE_REFRESH");
  return rate != nullptr ? std::atoi(rate) : 0;
}

bool vsync_waits() {
  static const char* no_wait = std::getenv("BONKHEAD_FAKE_NO_WAIT");
  return no_wait == nullptr || std::atoi(no_wait) == 0;
}

// The refresh of the faked display that `t` falls in, counted from 0 on the
// monotonic clock.
long refresh_at(double t) { return fake_rate() > 0 ? static_cast<long>(t * fake_rate()) : 0; }

void stall_ms(const char* variable) {
  const char* ms = std::getenv(variable);
  if (ms == nullptr) return;
  const long n = std::atol(ms);
  timespec d{};
  d.tv_sec = n / 1000;
  d.tv_nsec = (n % 1000) * 1000000L;
  while (nanosleep(&d, &d) != 0) {
  }
}

// Sleeps to the next refresh of the faked display, counted from 0 on the
// monotonic clock.
void wait_for_refresh(int rate) {
  const double period = 1.0 / rate;
  const double next = (static_cast<long>(now() / period) + 1) * period;
  timespec until{};
  until.tv_sec = static_cast<time_t>(next);
  until.tv_nsec = static_cast<long>((next - static_cast<double>(until.tv_sec)) * 1e9);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
  }
}

void quit_after(long count, const char* variable) {
  const char* limit = std::getenv(variable);
  if (limit != nullptr && count == std::atol(limit)) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

template <typename Fn>
Fn real_function(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
  using Create = SDL_Renderer* (*)(SDL_Window*, int, Uint32);
  static Create real = real_function<Create>("SDL_CreateRenderer");
  vsync = (flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  return real(window, index, flags);
}

extern "C" int SDL_GetCurrentDisplayMode(int display, SDL_DisplayMode* mode) {
  using Get = int (*)(int, SDL_DisplayMode*);
  static Get real = real_function<Get>("SDL_GetCurrentDisplayMode");
  const int result = real(display, mode);
  if (result == 0 && fake_rate() > 0) mode->refresh_rate = fake_rate();
  return result;
}

extern "C" int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
  using Play = int (*)(int, Mix_Chunk*, int, int);
  static Play real = real_function<Play>("Mix_PlayChannelTimed");
  if (flaps == 0) stall_ms("BONKHEAD_STALL_FIRST_FLAP_MS");
  const double t = now();
  if (flaps == 0) {
    first_flap_at = t;
    presents_at_first_flap = presents;
    refresh_at_first_flap = refresh_at(t);
  }
  last_flap_at = t;
  presents_at_last_flap = presents;
  refresh_at_last_flap = refresh_at(t);
  ++flaps;
  quit_after(flaps, "BONKHEAD_FLAPS_QUIT_AFTER");
  return real(channel, chunk, loops, ticks);
}

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present real = real_function<Present>("SDL_RenderPresent");
  if (real != nullptr) real(renderer);
  if (vsync && fake_rate() > 0 && vsync_waits()) wait_for_refresh(fake_rate());
  const double t = now();
  if (presents == 0) first_at = t;
  if (flaps > 0 && presents > 0 && t - last_at > longest_gap) longest_gap = t - last_at;
  last_at = t;
  ++presents;
  if (volatile long long* live = live_count()) *live = presents;
  quit_after(presents, "BONKHEAD_PRESENT_QUIT_AFTER");
}
