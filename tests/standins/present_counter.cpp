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
// BONKHEAD_TIMED_LOG names a file for timed frames: once the game runs (its
// first flap), every tenth present it changes the window's size or
// restarts with R, by turns, and times that frame from its first poll of the events to
// the end of its present. Each line of the log: the milliseconds that took,
// the milliseconds of CPU the game's main thread spent in them (what a busy
// machine does not add to), 'r' or 's', and the sky the frame cleared the
// window to as "r g b". The sizes
// are BONKHEAD_TIMED_SIZE ("WxH") and one pixel more each way, by turns;
// SDL sets them whatever the display's size. It asks
// the game to quit once BONKHEAD_TIMED_NIGHTS frames of each kind cleared
// to the sky BONKHEAD_NIGHT_SKY ("r,g,b"), or after 200 timed frames.
// With BONKHEAD_PRESENT_LIVE it also keeps the count, as one 64-bit number,
// in that file while the program runs, for the frame-cost benchmark to read
// (bench/bench.sh).
//
// With BONKHEAD_PRESS_LOG it times presses from the queue to the screen.
// It starts the run by pressing space after 30 presents; from then on each
// press of space that the game pushes (the autopilot's, BONKHEAD_AUTOPILOT)
// is held back and pushed from another thread at a random moment within
// the next refresh, as a player's press comes at any time; the pushes that
// come while one is on its way are dropped. A press is timed from its push
// to the return of the first present after the poll that took it, the
// frame that shows its flap. At exit the file gets a line of the presses
// timed, the refreshes missed and the refreshes gone by since the first
// (a refresh that no present came back at), then a line per press: the
// milliseconds, 1 when it was shown at the first refresh after it came,
// 1 when it was shown steadily: neither the frame that showed it nor the
// 8 before it missed a refresh, and 1 when, shown steadily, it was read
// late: in the last quarter of the refresh it came in. The game is asked to
// quit after BONKHEAD_LATE_PRESSES_QUIT_AFTER presses read late. The game is asked
// to quit after BONKHEAD_PRESSES_QUIT_AFTER presses.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>
#include <thread>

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

// The press timer: the held-back press, its push, and what was seen of it.
struct Press {
  double ms;
  bool first_refresh;
  bool made;
  bool telling;
};
constexpr int MOST_PRESSES = 20000;
// A press is shown steadily when its frame and the frames before it made
// their refreshes.
constexpr int STEADY_PRESENTS = 8;
Press timed_presses[MOST_PRESSES];
int presses = 0;
long missed_refreshes = 0;
long refreshes_since_first = 0;
long last_refresh = -1;
enum class PressState { IDLE, HELD, PUSHED, READ };
// Never destroyed: the pushing thread may still wait on them at exit.
std::mutex& press_mutex = *new std::mutex;
std::condition_variable& press_wake = *new std::condition_variable;
PressState press_state = PressState::IDLE;
SDL_Event held_down{};
SDL_Event held_up{};
bool held_up_set = false;
double press_due = 0.0;
double pushed_at = 0.0;
double read_at = 0.0;
int telling = 0;
thread_local bool pushing = false;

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

void write_timed_log();

bool timing_presses() {
  static const bool on = std::getenv("BONKHEAD_PRESS_LOG") != nullptr;
  return on;
}

void report_presses() {
  const char* path = std::getenv("BONKHEAD_PRESS_LOG");
  if (path == nullptr) return;
  FILE* f = std::fopen(path, "w");
  if (f == nullptr) return;
  std::fprintf(f, "%d %ld %ld\n", presses, missed_refreshes, refreshes_since_first);
  for (int i = 0; i < presses; ++i) {
    std::fprintf(f, "%.3f %d %d %d\n", timed_presses[i].ms, timed_presses[i].first_refresh ? 1 : 0,
                 timed_presses[i].made ? 1 : 0, timed_presses[i].telling ? 1 : 0);
  }
  std::fclose(f);
}

__attribute__((destructor)) void report() {
  write_timed_log();
  report_presses();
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
// monotonic clock; returns its time.
double wait_for_refresh(int rate) {
  const double period = 1.0 / rate;
  const double next = (static_cast<long>(now() / period) + 1) * period;
  timespec until{};
  until.tv_sec = static_cast<time_t>(next);
  until.tv_nsec = static_cast<long>((next - static_cast<double>(until.tv_sec)) * 1e9);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
  }
  return next;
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

// The CPU time of the calling thread, in seconds.
double thread_cpu() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The timed frames: an action waits for the game's next poll, which starts
// the clock; the present after it stops it.
enum class Timing { IDLE, PENDING, RUNNING };

struct TimedFrame {
  double ms;
  double cpu_ms;
  char kind;
  Uint8 r, g, b;
};

constexpr int MOST_TIMED = 200;
Timing timing = Timing::IDLE;
double timed_start = 0.0;
double timed_cpu_start = 0.0;
bool sky_taken = false;
TimedFrame timed[MOST_TIMED];
int timed_count = 0;
int presents_since_act = 0;
bool grown = false;

const char* timed_log() { return std::getenv("BONKHEAD_TIMED_LOG"); }

bool is_night(const TimedFrame& f) {
  static int sky[3] = {-1, -1, -1};
  static bool read = false;
  if (!read) {
    read = true;
    const char* n = std::getenv("BONKHEAD_NIGHT_SKY");
    if (n != nullptr) std::sscanf(n, "%d,%d,%d", &sky[0], &sky[1], &sky[2]);
  }
  return f.r == sky[0] && f.g == sky[1] && f.b == sky[2];
}

bool enough_nights() {
  const char* wanted = std::getenv("BONKHEAD_TIMED_NIGHTS");
  const int n = wanted != nullptr ? std::atoi(wanted) : 0;
  int restarts = 0;
  int sizes = 0;
  for (int i = 0; i < timed_count; ++i) {
    if (!is_night(timed[i])) continue;
    (timed[i].kind == 'r' ? restarts : sizes) += 1;
  }
  return restarts >= n && sizes >= n;
}

void push_key(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = SDL_SCANCODE_R;
  e.key.keysym.sym = SDLK_r;
  SDL_PushEvent(&e);
}

char kind_of(int timed_frame) { return timed_frame % 2 == 0 ? 's' : 'r'; }

// Size changes and restarts by turns.
void act(SDL_Renderer* renderer) {
  if (kind_of(timed_count) == 'r') {
    push_key(SDL_KEYDOWN);
    push_key(SDL_KEYUP);
  } else {
    int w = 1920;
    int h = 1080;
    const char* size = std::getenv("BONKHEAD_TIMED_SIZE");
    if (size != nullptr) std::sscanf(size, "%dx%d", &w, &h);
    const int more = grown ? 0 : 1;
    grown = !grown;
    SDL_SetWindowSize(SDL_RenderGetWindow(renderer), w + more, h + more);
  }
  timing = Timing::PENDING;
  sky_taken = false;
}

void write_timed_log() {
  // Other processes that load the counter (a launcher in front of the
  // game) time nothing and leave the game's log alone.
  const char* path = timed_log();
  if (path == nullptr || timed_count == 0) return;
  FILE* f = std::fopen(path, "w");
  if (f == nullptr) return;
  for (int i = 0; i < timed_count; ++i) {
    std::fprintf(f, "%.3f %.3f %c %d %d %d\n", timed[i].ms, timed[i].cpu_ms, timed[i].kind, timed[i].r, timed[i].g,
                 timed[i].b);
  }
  std::fclose(f);
}

// After each present: ends a timed frame, and starts the next action ten
// presents on.
void time_frames(SDL_Renderer* renderer) {
  if (timed_log() == nullptr || flaps == 0 || timed_count >= MOST_TIMED) return;
  if (timing == Timing::RUNNING) {
    timed[timed_count].ms = (now() - timed_start) * 1000.0;
    timed[timed_count].cpu_ms = (thread_cpu() - timed_cpu_start) * 1000.0;
    timed[timed_count].kind = kind_of(timed_count);
    ++timed_count;
    timing = Timing::IDLE;
    presents_since_act = 0;
    if (enough_nights() || timed_count == MOST_TIMED) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      return;
    }
  }
  if (timing == Timing::IDLE && ++presents_since_act >= 10) act(renderer);
}

int real_push(SDL_Event* event) {
  using Push = int (*)(SDL_Event*);
  static Push real = real_function<Push>("SDL_PushEvent");
  pushing = true;
  const int r = real(event);
  pushing = false;
  return r;
}

bool is_space(const SDL_Event& e) {
  return (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_SPACE;
}

void push_space_now(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDLK_SPACE;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  real_push(&e);
}

void sleep_to(double t) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(t);
  until.tv_nsec = static_cast<long>((t - static_cast<double>(until.tv_sec)) * 1e9);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) {
  }
}

// Pushes each held press at its moment; runs for the program's life.
void pusher() {
  std::unique_lock<std::mutex> lock(press_mutex);
  for (;;) {
    press_wake.wait(lock, [] { return press_state == PressState::HELD; });
    const double due = press_due;
    lock.unlock();
    sleep_to(due);
    lock.lock();
    pushed_at = now();
    press_state = PressState::PUSHED;
    SDL_Event down = held_down;
    SDL_Event up = held_up;
    const bool with_up = held_up_set;
    lock.unlock();
    real_push(&down);
    if (with_up) real_push(&up);
    lock.lock();
  }
}

// Holds back a press of space the game pushed; true when it was taken.
bool hold_press(const SDL_Event& e) {
  static std::mt19937 random(12345u);
  static std::once_flag started;
  std::call_once(started, [] { std::thread(pusher).detach(); });
  std::lock_guard<std::mutex> lock(press_mutex);
  if (e.type == SDL_KEYUP) {
    if (press_state == PressState::HELD && !held_up_set) {
      held_up = e;
      held_up_set = true;
    }
    return true;
  }
  if (press_state != PressState::IDLE) return true;
  const double period = 1.0 / (fake_rate() > 0 ? fake_rate() : 60);
  held_down = e;
  held_up_set = false;
  press_due = now() + std::uniform_real_distribution<double>(0.0, period)(random);
  press_state = PressState::HELD;
  press_wake.notify_one();
  return true;
}

// At each present that came back: the refreshes missed, and the press shown.
void note_present_for_presses(double t) {
  if (presents == 30) {
    push_space_now(SDL_KEYDOWN);
    push_space_now(SDL_KEYUP);
  }
  const long refresh = fake_rate() > 0 ? std::lround(t * fake_rate()) : 0;  // t is a refresh
  // Presents in a row, up to this one, that made their refresh.
  static int made_in_a_row = 0;
  made_in_a_row = last_refresh < 0 || refresh - last_refresh <= 1 ? made_in_a_row + 1 : 0;
  const bool made = made_in_a_row > STEADY_PRESENTS;
  if (presses > 0 && last_refresh >= 0) {
    refreshes_since_first += refresh - last_refresh;
    if (refresh - last_refresh > 1) missed_refreshes += refresh - last_refresh - 1;
  }
  last_refresh = refresh;
  std::lock_guard<std::mutex> lock(press_mutex);
  if (press_state != PressState::READ) return;
  press_state = PressState::IDLE;
  if (presses >= MOST_PRESSES) return;
  const long came = fake_rate() > 0 ? static_cast<long>(pushed_at * fake_rate()) : 0;
  const long read = fake_rate() > 0 ? static_cast<long>(read_at * fake_rate()) : 0;
  // Read late: in the last 45 % of the refresh it came in, as late as the
  // game reads.
  const bool late = fake_rate() > 0 && read == came && (t - read_at) * fake_rate() <= 0.45;
  timed_presses[presses++] = {(t - pushed_at) * 1000.0, refresh == came + 1, made, made && late};
  quit_after(presses, "BONKHEAD_PRESSES_QUIT_AFTER");
  if (made && late) quit_after(++telling, "BONKHEAD_LATE_PRESSES_QUIT_AFTER");
}

}  // namespace

extern "C" int SDL_PushEvent(SDL_Event* event) {
  if (timing_presses() && !pushing && event != nullptr && is_space(*event) && hold_press(*event)) return 1;
  return real_push(event);
}

extern "C" int SDL_PollEvent(SDL_Event* event) {
  using Poll = int (*)(SDL_Event*);
  static Poll real = real_function<Poll>("SDL_PollEvent");
  if (timing == Timing::PENDING) {
    timing = Timing::RUNNING;
    timed_start = now();
    timed_cpu_start = thread_cpu();
  }
  const int r = real(event);
  if (r == 1 && event != nullptr && timing_presses() && event->type == SDL_KEYDOWN &&
      event->key.keysym.sym == SDLK_SPACE) {
    std::lock_guard<std::mutex> lock(press_mutex);
    if (press_state == PressState::PUSHED) {
      press_state = PressState::READ;
      read_at = now();
    }
  }
  return r;
}

// The frame's clear of the window itself is its sky.
extern "C" int SDL_RenderClear(SDL_Renderer* renderer) {
  using Clear = int (*)(SDL_Renderer*);
  static Clear real = real_function<Clear>("SDL_RenderClear");
  if (timing == Timing::RUNNING && !sky_taken && SDL_GetRenderTarget(renderer) == nullptr) {
    sky_taken = true;
    Uint8 a = 0;
    TimedFrame& f = timed[timed_count];
    SDL_GetRenderDrawColor(renderer, &f.r, &f.g, &f.b, &a);
  }
  return real(renderer);
}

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
  const bool waits = vsync && fake_rate() > 0 && vsync_waits();
  const double refresh = waits ? wait_for_refresh(fake_rate()) : 0.0;
  const double t = now();
  if (presents == 0) first_at = t;
  if (flaps > 0 && presents > 0 && t - last_at > longest_gap) longest_gap = t - last_at;
  last_at = t;
  // The frame is on screen from its refresh on, however late this thread
  // woke after it.
  if (timing_presses()) note_present_for_presses(waits ? refresh : t);
  ++presents;
  if (volatile long long* live = live_count()) *live = presents;
  quit_after(presents, "BONKHEAD_PRESENT_QUIT_AFTER");
  time_frames(renderer);
}
