// Frame pacing: how many update steps each drawn frame takes, so the course
// moves 60 steps a second on any display, and how long a frame must last
// where vertical sync does not wait.
//
// The loop draws every refresh (vsync on). On a display at 59 to 61 Hz, of
// unknown rate, or with --limit-fps, every frame is one step, as the game
// was first built, and every frame lasts at least the 16 ms frame budget
// (with vsync counted from where the frame before was let end, so that
// sleeps that wake late do not add up).
// On any other display the pacer counts the refreshes that went by and
// takes a step for every 60th of a second of them; at 120, 180 or 240 Hz
// that is a step every 2, 3 or 4 refreshes, at 144 Hz every 2 or 3.
//
// While vsync waits, each frame's time is rounded to whole refreshes and
// nothing is carried: SDL reports 119.88 Hz as 120 (or 119), and a carried
// remainder would drift by the difference into an extra refresh every few
// seconds, a step that stays on screen one refresh too long or short. A
// display that really runs at 119.88 Hz then moves 59.94 steps a second, as
// the game has always moved on a 59.94 Hz display. Where a step is no
// whole number of refreshes (144, 165 Hz), a step costs a 60th of the rate
// the refreshes have been counted at, once a few seconds of them are in,
// so a rate SDL rounded still gives 60 steps a second.
//
// Where vsync does not wait (the presents come back early, or the frames
// keep falling between refreshes), the pacer says so: the steps then keep
// to the clock, and every frame lasts at least the frame budget or one
// refresh, whichever is longer. The verdict is not for good: a driver may
// wait again (a window back from another screen, a compositor that came
// back), so it is judged afresh after a rest, and it is taken back once the
// stretched frames' presents show waits again (see frame_end).
//
// Where vsync waits and the rate is known, the frames begin late in each
// refresh, just early enough to make it (late_read.h): the pacer hands the
// late reader its verdict on each present and asks it when the next frame
// begins. The steps are counted as ever, from the frames' starts.
//
// The game's speed (game_speed_percent) takes that share of the 60 steps
// a second: at 80 % the pacer takes 48 steps a second, on any display, so
// everything that moves slows alike. The frames go on at the display's
// pace; some of them simply take no step.
//
// The decisions depend only on the rate, the speed and the times handed in.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "late_read.h"

constexpr int STEPS_PER_SECOND = 60;
// After a stall (a dragged window, a busy machine) the game takes at most
// this many steps in one frame and lets the rest of the lost time go.
constexpr int MAX_STEPS_PER_FRAME = 4;
// Of the last VSYNC_WINDOW frames, more than VSYNC_MISSES whose present came
// back early, or more than a refresh dropped by rounding their times to
// whole refreshes, mean vsync does not wait.
constexpr int VSYNC_WINDOW = 32;
constexpr int VSYNC_MISSES = 8;

class FramePacer {
 public:
  FramePacer();
  // `rate` is the display's refresh rate in Hz (0 when unknown); `limited`
  // is --limit-fps, where no vsync paces the loop.
  void start(int rate, bool limited);
  // The window went to another display: the pacer goes on at its rate.
  void set_rate(int rate);
  // The loop waited without frames: the next frame counts as the first,
  // and the time waited is neither stepped nor counted.
  void restart();
  int get_rate() const { return rate; }
  // True when each drawn frame is exactly one step.
  bool one_step_per_frame() const { return refresh_us <= 0.0; }
  // False once the frames have shown that vsync does not wait.
  bool vsync_waits() const { return waits; }
  // The steps to take in the frame that begins at `now_us` (microseconds
  // on any steady clock). The first frame takes one.
  int steps(double now_us);
  // The frame that began at `start_us` called the present at `called_us`
  // and it came back at `presented_us`: the time before which the next
  // frame must not begin (at or before `presented_us` when it may begin at
  // once).
  double frame_end(double start_us, double called_us, double presented_us);
  const LateReader& late_reader() const { return late; }

 private:
  void note_frame(bool waited);
  void note_stretched_frame(double start_us, double presented_us, bool early);
  bool waited_for_refresh(double start_us, double presented_us) const;
  void judge(bool vsync_waits);
  double measured_cost() const;

  int rate;
  bool limited;
  double refresh_us;  // one refresh; 0 when every frame is one step
  double display_us;  // one refresh of the display; 0 unknown or --limit-fps
  LateReader late;
  int step_cost;  // refreshes are worth 60 each; a step costs this much
  bool started;
  bool waits;  // vsync waits for the refresh
  // The last frames, a bit each: set when it did not wait. While vsync is
  // judged not to wait, the last telling frames, set when they showed no wait.
  std::uint32_t misses;
  // What rounding to whole refreshes dropped, for each of the last frames.
  double dropped[VSYNC_WINDOW];
  double dropped_sum;
  int next_dropped;
  double last_us;  // start of the previous frame
  // Start and present of the previous frame handed to frame_end; 0 for none.
  double prev_start_us;
  double prev_presented_us;
  double budget_end_us;  // where the last frame was let end, for the budget
  double pending_us;     // clock time not yet counted as whole refreshes
  double credit;         // counted refreshes not yet spent on steps, times 60
  // Refreshes counted, and the time they took, on this display (a rest's
  // wait is not counted).
  double counted_refreshes;
  double counted_us;
  int speed_credit;  // where every frame is one step: percent not yet spent
};

// The speeds the game can be played at, in percent of the full 60 steps a
// second, fastest first.
constexpr int GAME_SPEEDS[] = {100, 90, 80, 70, 60};
constexpr int GAME_SPEED_COUNT = 5;
constexpr int FULL_SPEED = 100;

// The game's speed now, in percent: one of GAME_SPEEDS. What the pacer
// steps by, and what a run is told apart by.
int game_speed_percent();
// Sets the speed: the one of GAME_SPEEDS nearest `percent`. A run going on
// counts as played at the slowest speed it has seen.
void set_game_speed_percent(int percent);
// The slowest speed the run going on has been played at.
int run_speed_percent();
// A new run begins, at the speed set now.
void begin_run_speed();
// Whether the run going on has been played at full speed throughout: only
// such a run may raise the best score and keep its replay as the best run's.
bool run_at_full_speed();

// The frame pacer of the game's loop.
extern FramePacer gPacer;

// Microseconds on SDL's high-resolution steady clock.
double pacing_clock();

// Sleeps until `until_us` on pacing_clock; returns at once when that has
// passed.
void sleep_until(double until_us);

// The refresh rate of the display the game's window is on; 0 when SDL
// cannot tell.
int window_refresh_rate();

// True for the events after which the window's display, and so its
// refresh rate, may have changed.
bool changes_display(const SDL_Event& event);
