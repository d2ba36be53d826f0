// Millisecond stopwatch over SDL_GetTicks; paused time does not count.
#pragma once

#include <SDL.h>

class Timer {
 public:
  Timer();
  ~Timer() {}
  void start();
  void stop();
  void toggle();
  Uint32 get_ticks() const;
  bool is_started() const { return started; }
  bool is_paused() const { return started && paused; }

 private:
  Uint32 start_ticks;
  Uint32 paused_ticks;
  bool started;
  bool paused;
};
