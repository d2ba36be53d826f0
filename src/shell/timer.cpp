/*
 * While running, start_ticks is the clock reading at which the count was zero; while paused,
 * paused_ticks is the count itself, and toggle turns the one into the other.
 */
#include "timer.h"

Timer::Timer() : start_ticks(0), paused_ticks(0), started(false), paused(false) {}

void Timer::start() {
  started = true;
  paused = false;
  start_ticks = SDL_GetTicks();
  paused_ticks = 0;
}

void Timer::stop() {
  started = false;
  paused = false;
  start_ticks = 0;
  paused_ticks = 0;
}

void Timer::toggle() {
  if (!started) return;
  if (paused) {
    paused = false;
    // Resumed at 1000 with 300 counted, the start becomes 700.
    start_ticks = SDL_GetTicks() - paused_ticks;
    paused_ticks = 0;
  } else {
    paused = true;
    paused_ticks = SDL_GetTicks() - start_ticks;
    start_ticks = 0;
  }
}

Uint32 Timer::get_ticks() const {
  if (!started) return 0;
  if (paused) return paused_ticks;
  return SDL_GetTicks() - start_ticks;
}
