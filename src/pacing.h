// Frame pacing: how many update steps each drawn frame takes, so the course
// moves 60 steps a second on any display, and whether a frame must be
// stretched to the frame budget because vertical sync did not wait.
//
// The loop draws every refresh (vsync on). On a display at 59 to 61 Hz, of
// unknown rate, or with --limit-fps, every frame is one step, as the game
// was first built. On any other display the pacer counts the refreshes that
// went by (the clock, rounded to whole refreshes, so its jitter cannot
// change the count) and takes a step for every 60th of a second of them; at
// 120, 180 or 240 Hz that is a step every 2, 3 or 4 refreshes, exactly.
// The decisions depend only on the rate and the times handed in.
#pragma once

#include <SDL.h>

constexpr int STEPS_PER_SECOND = 60;
// After a stall (a dragged window, a busy machine) the game takes at most
// this many steps in one frame and lets the rest of the lost time go.
constexpr int MAX_STEPS_PER_FRAME = 4;

class FramePacer {
 public:
  FramePacer();
  // `rate` is the display's refresh rate in Hz (0 when unknown); `limited`
  // is --limit-fps, where no vsync paces the loop.
  void start(int rate, bool limited);
  // The window went to another display: the pacer goes on at its rate.
  void set_rate(int rate);
  int get_rate() const { return rate; }
  // True when each drawn frame is exactly one step.
  bool one_step_per_frame() const { return refresh_us <= 0.0; }
  // The steps to take in the frame that begins at `now_us` (microseconds
  // on any steady clock). The first frame takes one.
  int steps(double now_us);
  // Whether the frame that began at `start_us` and was presented at
  // `presented_us` must be stretched to the frame budget: always where
  // every frame is a step, otherwise when the present came back in less
  // than half a refresh, so vsync did not wait.
  bool holds_floor(double start_us, double presented_us) const;

 private:
  int rate;
  bool limited;
  double refresh_us;  // one refresh; 0 when every frame is one step
  int step_cost;      // refreshes are worth 60 each; a step costs this much
  bool started;
  double last_us;     // start of the previous frame
  double pending_us;  // clock time not yet counted as whole refreshes
  int credit;         // counted refreshes not yet spent on steps, times 60
};

// The frame pacer of the game's loop.
extern FramePacer gPacer;

// Microseconds on SDL's high-resolution steady clock.
double pacing_clock();

// The refresh rate of the display the game's window is on; 0 when SDL
// cannot tell.
int window_refresh_rate();

// True for the events after which the window's display, and so its
// refresh rate, may have changed.
bool changes_display(const SDL_Event& event);
