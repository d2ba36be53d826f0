#include "pacing.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "util.h"

FramePacer gPacer;

namespace {

int speed = FULL_SPEED;
int run_slowest = FULL_SPEED;

// A display within 1 Hz per 60 of a multiple of 60 (59.94 or 119.88 Hz, as
// SDL rounds them either way) steps on whole refreshes of that multiple;
// 144 Hz is no such display.
int snapped_rate(int rate) {
  const int k = (rate + STEPS_PER_SECOND / 2) / STEPS_PER_SECOND;
  if (k >= 1 && std::abs(rate - k * STEPS_PER_SECOND) <= k) return k * STEPS_PER_SECOND;
  return rate;
}

// Frames that wait for vsync begin a whole number of refreshes apart, give
// or take how late each woke: over any run of them, the parts of a refresh
// that rounding dropped add up to less than one refresh (the difference
// between the first wake-up and the last, and a rate SDL rounded). Frames
// that do not wait drop a part of a refresh every frame, and the sum grows.
constexpr double DROPPED_LIMIT = 1.0;

// The time over which the display's own rate is measured first.
constexpr double MEASURE_US = 2e6;

int popcount(std::uint32_t bits) {
  int n = 0;
  for (; bits != 0; bits &= bits - 1) ++n;
  return n;
}

}  // namespace

FramePacer::FramePacer()
    : rate(0),
      limited(false),
      refresh_us(0.0),
      display_us(0.0),
      step_cost(STEPS_PER_SECOND),
      started(false),
      waits(true),
      misses(0),
      dropped{},
      dropped_sum(0.0),
      next_dropped(0),
      last_us(0.0),
      prev_start_us(0.0),
      prev_presented_us(0.0),
      budget_end_us(0.0),
      pending_us(0.0),
      credit(0.0),
      counted_refreshes(0.0),
      counted_us(0.0),
      speed_credit(0) {}

void FramePacer::start(int r, bool limit) {
  limited = limit;
  set_rate(r);
}

void FramePacer::set_rate(int r) {
  rate = r;
  const int snapped = snapped_rate(r);
  const bool every_frame = limited || r <= 0 || snapped == STEPS_PER_SECOND;
  refresh_us = every_frame ? 0.0 : 1e6 / r;
  step_cost = every_frame ? STEPS_PER_SECOND : snapped;
  display_us = limited || r <= 0 ? 0.0 : 1e6 / r;
  late.start(display_us);
  // The rate measured so far belongs to the display left behind.
  counted_refreshes = 0.0;
  counted_us = 0.0;
  restart();
}

// A rest is a fresh start for the verdict too: the frames after it show
// again whether vsync waits.
void FramePacer::restart() {
  started = false;
  judge(true);
  late.forget();
  prev_start_us = 0.0;
  prev_presented_us = 0.0;
  budget_end_us = 0.0;
  pending_us = 0.0;
  credit = 0.0;
  speed_credit = 0;
}

// Where a step is not a whole number of refreshes (144 Hz, 165 Hz), it is
// a 60th of the rate the display really runs at, which SDL rounds to whole
// hertz: once a few seconds of refreshes have been counted, their rate.
// At 60 Hz multiples a step stays a whole number of refreshes.
double FramePacer::measured_cost() const {
  if (step_cost % STEPS_PER_SECOND == 0 || counted_us < MEASURE_US) return step_cost;
  const double measured = counted_refreshes * 1e6 / counted_us;
  // Only a rounding's worth from what SDL reports: anything further is
  // no clean count of refreshes.
  return std::fabs(measured - rate) <= 1.0 ? measured : static_cast<double>(step_cost);
}

// Each verdict starts its window clean: the frames that led to the last one
// do not count towards the next.
void FramePacer::judge(bool vsync_waits) {
  waits = vsync_waits;
  misses = vsync_waits ? 0u : ~0u;
  for (double& d : dropped) d = 0.0;
  dropped_sum = 0.0;
  next_dropped = 0;
}

void FramePacer::note_frame(bool waited) {
  misses = (misses << 1) | (waited ? 0u : 1u);
  static_assert(VSYNC_WINDOW == 32, "the window is the bits of `misses`");
  if (popcount(misses) > VSYNC_MISSES) judge(false);
}

// While vsync is judged not to wait, each frame is stretched, and a frame
// shows a wait when its present came back on the grid of the one before
// although it started off that grid, and not within half a refresh of its
// start. A frame that started on the grid tells nothing: without vsync its
// present lands there too (at 50 Hz a stretched frame lasts one refresh,
// at 125 Hz two), so it is left out. More than VSYNC_MISSES of the last
// VSYNC_WINDOW telling frames that show a wait mean vsync waits after all.
void FramePacer::note_stretched_frame(double start_us, double presented_us, bool early) {
  if (prev_presented_us <= 0.0 || off_refresh_grid(start_us - prev_start_us, refresh_us) <= 2.0 * REFRESH_GRID_US) {
    return;
  }
  const bool waited = !early && off_refresh_grid(presented_us - prev_presented_us, refresh_us) <= REFRESH_GRID_US;
  misses = (misses << 1) | (waited ? 0u : 1u);
  if (VSYNC_WINDOW - popcount(misses) > VSYNC_MISSES) judge(true);
}

int FramePacer::steps(double now_us) {
  const double elapsed = now_us - last_us;
  last_us = now_us;
  // Where every frame is one step, a slower game leaves out a frame's step
  // now and then: at 80 % one in five.
  if (!started || one_step_per_frame()) {
    started = true;
    speed_credit += speed;
    const int due = speed_credit / FULL_SPEED;
    speed_credit -= due * FULL_SPEED;
    return due;
  }
  double refreshes = 0.0;
  if (waits) {
    const double x = elapsed / refresh_us;
    refreshes = std::floor(x + 0.5);
    counted_refreshes += refreshes;
    counted_us += elapsed;
    dropped_sum += (x - refreshes) - dropped[next_dropped];
    dropped[next_dropped] = x - refreshes;
    next_dropped = (next_dropped + 1) % VSYNC_WINDOW;
    if (std::fabs(dropped_sum) > DROPPED_LIMIT) judge(false);
  } else {
    pending_us += elapsed;
    refreshes = std::floor(pending_us / refresh_us + 0.5);
    pending_us -= refreshes * refresh_us;
  }
  if (refreshes < 1.0) return 0;
  // Beyond a few steps' worth the count is dropped before it can overflow.
  const double cost = measured_cost();
  const double worth = std::min(refreshes, (MAX_STEPS_PER_FRAME + 1) * cost);
  credit += worth * STEPS_PER_SECOND * speed / FULL_SPEED;
  int due = static_cast<int>(std::floor(credit / cost));
  credit -= due * cost;
  if (due > MAX_STEPS_PER_FRAME) {
    due = MAX_STEPS_PER_FRAME;
    credit = 0;
  }
  return due;
}

// For the late reader, at every rate, by the same rule: a present that
// came back within half a refresh of its frame's start did not wait.
bool FramePacer::waited_for_refresh(double start_us, double presented_us) const {
  return display_us > 0.0 && presented_us - start_us >= display_us / 2.0;
}

// Every frame of one step lasts the frame budget. Elsewhere a present that
// came back within half a refresh did not wait for one; while vsync is
// judged not to wait, every frame lasts the budget or a refresh. A frame
// that began late in its refresh tells nothing that way (its present comes
// back soon after it began, by design): the late reader judges it.
double FramePacer::frame_end(double start_us, double called_us, double presented_us) {
  const double budget_us = gTPF * 1000.0;
  const bool read_late = late.is_late(start_us);
  const bool waited = !read_late && waited_for_refresh(start_us, presented_us);
  // --limit-fps stretches each frame from its own start. Elsewhere the
  // budget counts from where the last frame was let end: a sleep that
  // wakes late then shortens the next frame's wait instead of adding up,
  // which on a display whose vsync waits would hold every frame's start
  // ever later in its refresh until a frame missed it.
  const double since = limited || budget_end_us <= 0.0 ? start_us : budget_end_us;
  double end = limited ? since + budget_us : std::max(presented_us, since + budget_us);
  budget_end_us = end;
  if (!one_step_per_frame()) {
    const bool early = presented_us - start_us < refresh_us / 2.0;
    if (read_late) {
      // judged by the late reader
    } else if (waits) {
      note_frame(!early);
    } else {
      note_stretched_frame(start_us, presented_us, early);
    }
    end = waits && (read_late || !early) ? presented_us : start_us + std::max(budget_us, refresh_us);
  }
  prev_start_us = start_us;
  prev_presented_us = presented_us;
  late.note_frame(start_us, called_us, presented_us, waited);
  // Where vsync does not wait the frames keep to the budget, as ever.
  if (!waits) return end;
  return std::max(end, late.next_start(presented_us));
}

double pacing_clock() {
  static const double per_us = static_cast<double>(SDL_GetPerformanceFrequency()) / 1e6;
  return static_cast<double>(SDL_GetPerformanceCounter()) / per_us;
}

void sleep_until(double until_us) {
  const double left = until_us - pacing_clock();
  if (left > 0.0) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long long>(std::ceil(left))));
}

int window_refresh_rate() {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(gWindow);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

bool changes_display(const SDL_Event& event) {
  if (event.type == SDL_DISPLAYEVENT) return true;
  return event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED;
}

int game_speed_percent() { return speed; }

void set_game_speed_percent(int percent) {
  int nearest = GAME_SPEEDS[0];
  for (int s : GAME_SPEEDS) {
    if (std::abs(s - percent) < std::abs(nearest - percent)) nearest = s;
  }
  speed = nearest;
  run_slowest = std::min(run_slowest, speed);
}

int run_speed_percent() { return run_slowest; }

void begin_run_speed() { run_slowest = speed; }

bool run_at_full_speed() { return run_slowest >= FULL_SPEED; }
