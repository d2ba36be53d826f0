/*
 * Turns clock time into update steps through a running credit. Starting or changing the rate fixes
 * the length of a refresh and the price of a step; each frame then adds the refreshes gone by and
 * spends what it can. Remainders carry over, so calls must come in frame order on one clock.
 */
#include "pacing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "util.h"

FramePacer gPacer;

namespace {

// A display within 1 Hz per 60 of a multiple of 60 (59.94 or 119.88 Hz, as
// SDL rounds them either way) steps on whole refreshes of that multiple;
// 144 Hz is no such display.
int snapped_rate(int rate) {
  // The nearest multiple: 119 gives k = 2, is 1 away and becomes 120; 144 also gives 2 but is 24
  // away and stays.
  const int k = (rate + STEPS_PER_SECOND / 2) / STEPS_PER_SECOND;
  if (k >= 1 && std::abs(rate - k * STEPS_PER_SECOND) <= k) return k * STEPS_PER_SECOND;
  return rate;
}

}  // namespace

FramePacer::FramePacer()
    : rate(0),
      limited(false),
      refresh_us(0.0),
      step_cost(STEPS_PER_SECOND),
      started(false),
      last_us(0.0),
      pending_us(0.0),
      credit(0) {}

void FramePacer::start(int r, bool limit) {
  limited = limit;
  started = false;
  set_rate(r);
}

void FramePacer::set_rate(int r) {
  rate = r;
  const int snapped = snapped_rate(r);
  const bool every_frame = limited || r <= 0 || snapped == STEPS_PER_SECOND;
  refresh_us = every_frame ? 0.0 : 1e6 / r;
  step_cost = every_frame ? STEPS_PER_SECOND : snapped;
  // Leftovers were counted in the old rate's units, so they are dropped.
  pending_us = 0.0;
  credit = 0;
}

int FramePacer::steps(double now_us) {
  const double elapsed = now_us - last_us;
  // Stored even when every frame is a step, so a later rate change does not count all the time
  // before it as elapsed.
  last_us = now_us;
  if (!started) {
    started = true;
    return 1;
  }
  if (one_step_per_frame()) return 1;
  pending_us += elapsed;
  const double refreshes = std::floor(pending_us / refresh_us + 0.5);
  if (refreshes < 1.0) return 0;
  // Rounding up leaves this negative, and the next frame makes up the difference.
  pending_us -= refreshes * refresh_us;
  // Beyond a few steps' worth the count is dropped before it can overflow.
  const double worth = std::min(refreshes, static_cast<double>(MAX_STEPS_PER_FRAME + 1) * step_cost);
  // At 144 Hz single refreshes bring the credit to 60, 120, then 180: the third pays for a step
  // and leaves 36.
  credit += static_cast<int>(worth) * STEPS_PER_SECOND;
  int due = credit / step_cost;
  credit %= step_cost;
  if (due > MAX_STEPS_PER_FRAME) {
    due = MAX_STEPS_PER_FRAME;
    credit = 0;
  }
  return due;
}

bool FramePacer::holds_floor(double start_us, double presented_us) const {
  if (one_step_per_frame()) return true;
  return presented_us - start_us < refresh_us / 2.0;
}

double pacing_clock() {
  static const double per_us = static_cast<double>(SDL_GetPerformanceFrequency()) / 1e6;
  return static_cast<double>(SDL_GetPerformanceCounter()) / per_us;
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
