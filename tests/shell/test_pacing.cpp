#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "events.h"
#include "pacing.h"
#include "support.h"
#include "util.h"

namespace {

// The steps each frame takes on a display that SDL reports at `rate` Hz,
// that really refreshes at `real` Hz (the reported rate when 0) and whose
// vsync waits, for `seconds` of frames. Each frame reads the clock up to
// `jitter` of a refresh after its refresh, in a fixed pseudo-random
// pattern, as a loaded machine wakes late; its present comes back at the
// next refresh, as the loop hands it to the pacer.
std::vector<int> steps_per_frame(int rate, double seconds, double jitter = 0.0, bool limited = false,
                                 double real = 0.0) {
  FramePacer pacer;
  pacer.start(rate, limited);
  const double refresh = 1e6 / (real > 0.0 ? real : rate);
  std::vector<int> steps;
  unsigned noise = 12345;
  const int frames = static_cast<int>(seconds * 1e6 / refresh);
  for (int i = 0; i < frames; ++i) {
    noise = noise * 1103515245u + 12345u;
    const double off = (noise >> 16) % 1001 / 1000.0 * jitter * refresh;
    const double start = 1e6 + i * refresh + off;
    steps.push_back(pacer.steps(start));
    pacer.frame_end(start, start, 1e6 + (i + 1) * refresh);
  }
  return steps;
}

int total(const std::vector<int>& steps) {
  int n = 0;
  for (int s : steps) n += s;
  return n;
}

// How many refreshes each step stays on screen: the gaps between the
// frames that take a step (the first step and the last gap left out).
std::vector<int> refreshes_per_step(const std::vector<int>& steps) {
  std::vector<int> gaps;
  int last = -1;
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    if (steps[i] == 0) continue;
    if (last > 0) gaps.push_back(i - last);
    last = i;
  }
  return gaps;
}

TEST(Pacing, SixtyStepsASecondOnEveryDisplay) {
  struct Case {
    int rate;
    int fewest, most;       // steps a frame
    int shortest, longest;  // refreshes a step stays on screen
  };
  const Case cases[] = {
      {50, 1, 2, 1, 1},  {60, 1, 1, 1, 1},  {75, 0, 1, 1, 2},  {120, 0, 1, 2, 2},
      {144, 0, 1, 2, 3}, {180, 0, 1, 3, 3}, {240, 0, 1, 4, 4}, {165, 0, 1, 2, 3},
  };
  for (const Case& c : cases) {
    for (double jitter : {0.0, 0.4}) {
      SCOPED_TRACE(testing::Message() << c.rate << " Hz, jitter " << jitter);
      const std::vector<int> steps = steps_per_frame(c.rate, 10.0, jitter);
      EXPECT_NEAR(total(steps), 600, 1);
      for (int s : steps) {
        ASSERT_GE(s, c.fewest);
        ASSERT_LE(s, c.most);
      }
      for (int gap : refreshes_per_step(steps)) {
        ASSERT_GE(gap, c.shortest);
        ASSERT_LE(gap, c.longest);
      }
    }
  }
}

// A slower game takes its share of the 60 steps a second on every display
// (60 Hz, a multiple, 144 Hz, --limit-fps), spread evenly: never two steps
// in a frame where full speed takes one, never two frames in a row
// without a step where full speed takes one each. The speed is read
// through game_speed_percent, and a run counts as played at the slowest
// speed it saw.
TEST(Pacing, ASlowerGameTakesItsShareOfTheSteps) {
  struct Case {
    int rate;
    bool limited;
  };
  for (const Case& c : {Case{60, false}, Case{120, false}, Case{144, false}, Case{240, false}, Case{144, true}}) {
    for (int speed : GAME_SPEEDS) {
      SCOPED_TRACE(testing::Message() << c.rate << " Hz" << (c.limited ? " limited" : "") << ", " << speed << " %");
      set_game_speed_percent(speed);
      const std::vector<int> steps = steps_per_frame(c.rate, 10.0, 0.0, c.limited);
      const double seconds = c.limited ? steps.size() / 60.0 : 10.0;
      EXPECT_NEAR(total(steps), seconds * 60 * speed / 100, 2);
      if (c.limited || c.rate == 60) {
        for (size_t i = 1; i < steps.size(); ++i) {
          ASSERT_LE(steps[i], 1);
          ASSERT_FALSE(steps[i] == 0 && steps[i - 1] == 0) << "frame " << i;
        }
      }
    }
  }
  set_game_speed_percent(83);
  EXPECT_EQ(game_speed_percent(), 80) << "the nearest speed";
  set_game_speed_percent(100);
  begin_run_speed();
  set_game_speed_percent(60);
  set_game_speed_percent(100);
  EXPECT_EQ(game_speed_percent(), 100);
  EXPECT_EQ(run_speed_percent(), 60) << "the run was played slower in part";
  begin_run_speed();
  EXPECT_EQ(run_speed_percent(), 100);
}

// 59.94 Hz (which SDL reports as 59 or 60) and the other displays near
// 60 Hz take exactly one step a refresh, jitter or not; so do a display of
// unknown rate and --limit-fps on any display.
TEST(Pacing, OneStepPerFrameNearSixtyUnknownOrLimited) {
  for (int rate : {59, 60, 61, 0}) {
    SCOPED_TRACE(rate);
    for (int s : steps_per_frame(rate == 0 ? 60 : rate, 5.0, 0.45)) ASSERT_EQ(s, 1);
  }
  FramePacer unknown;
  unknown.start(0, false);
  for (double t : {0.0, 1.0, 1e6, 1e6 + 5.0}) EXPECT_EQ(unknown.steps(t), 1);
  for (int s : steps_per_frame(144, 2.0, 0.0, true)) ASSERT_EQ(s, 1);
}

// Displays run at their own rates, which SDL reports rounded (119.88 Hz as
// 120 or 119): for minutes every step stays on screen for the same number
// of refreshes, and the course moves 60 steps a second within a tenth of a
// percent; 144 Hz alternates 2 and 3.
TEST(Pacing, RealDisplayRatesStepEvenly) {
  struct Case {
    int reported;
    double real;
    int shortest, longest;
  };
  const Case cases[] = {{120, 119.88, 2, 2}, {119, 119.88, 2, 2}, {121, 120.0, 2, 2},  {180, 179.82, 3, 3},
                        {179, 179.82, 3, 3}, {240, 239.76, 4, 4}, {239, 239.76, 4, 4}, {144, 143.98, 2, 3},
                        {144, 144.0, 2, 3},  {165, 164.83, 2, 3}, {60, 59.94, 1, 1},   {59, 59.94, 1, 1}};
  const double seconds = 180.0;
  for (const Case& c : cases) {
    for (double jitter : {0.0, 0.4}) {
      SCOPED_TRACE(testing::Message() << c.real << " Hz reported as " << c.reported << ", jitter " << jitter);
      const std::vector<int> steps = steps_per_frame(c.reported, seconds, jitter, false, c.real);
      const double frames = static_cast<double>(steps.size());
      EXPECT_NEAR(total(steps) / (frames / c.real), 60.0, 0.06 + 1e-9);
      for (int gap : refreshes_per_step(steps)) {
        ASSERT_GE(gap, c.shortest);
        ASSERT_LE(gap, c.longest);
      }
    }
  }
}

// A stall (a dragged window, a busy machine) costs time, not a race: the
// frame after it takes a few steps at most, and the pace then goes on as
// before. Near 60 Hz the frame after a stall is one step, as every other.
TEST(Pacing, AStallIsNotCaughtUp) {
  for (int rate : {50, 75, 120, 144, 240, 60}) {
    SCOPED_TRACE(rate);
    FramePacer pacer;
    pacer.start(rate, false);
    const double refresh = 1e6 / rate;
    double t = 0.0;
    for (int i = 0; i < rate; ++i, t += refresh) pacer.steps(t);
    t += 2e6;  // two seconds without a frame
    const int after = pacer.steps(t);
    EXPECT_GE(after, 1);
    EXPECT_LE(after, MAX_STEPS_PER_FRAME);
    if (rate == 60) {
      EXPECT_EQ(after, 1);
    }
    int next_second = 0;
    for (int i = 1; i <= rate; ++i) next_second += pacer.steps(t + i * refresh);
    EXPECT_NEAR(next_second, 60, 1);
  }
}

// The loop as main runs it, on a display at `rate` Hz whose vsync never
// waits: each frame's work takes `work_us` and its present comes back at
// once; the loop then sleeps to the pacer's frame end. Returns the frame
// lengths and the steps taken.
struct Frames {
  std::vector<double> lengths;
  int steps = 0;
  double seconds = 0.0;
};
Frames run_without_vsync(int rate, double work_us, double seconds, bool limited = false) {
  FramePacer pacer;
  pacer.start(rate, limited);
  Frames f;
  double t = 0.0;
  while (t < seconds * 1e6) {
    f.steps += pacer.steps(t);
    const double presented = t + work_us;
    const double next = std::max(presented, pacer.frame_end(t, presented, presented));
    f.lengths.push_back(next - t);
    t = next;
  }
  f.seconds = t / 1e6;
  return f;
}

// Where vsync does not wait, at any rate and however long a frame's work,
// every frame but the first few lasts the 16 ms budget or one refresh,
// whichever is longer, and the steps keep to the clock, 60 a second.
TEST(Pacing, WithoutVsyncEveryFrameLastsTheBudgetOrARefresh) {
  for (int rate : {50, 60, 75, 120, 144, 240}) {
    for (double work : {300.0, 3000.0, 8000.0, 12000.0}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, " << work << " us of work");
      const Frames f = run_without_vsync(rate, work, 10.0);
      // Near 60 Hz a frame is a step and lasts the budget: SDL's rounded
      // rate may be longer than a refresh, and a floor past the refresh
      // would halve the frames where vsync does wait.
      const double floor_us = rate == 60 ? 16000.0 : std::max(16000.0, 1e6 / rate);
      for (size_t i = VSYNC_WINDOW; i < f.lengths.size(); ++i) ASSERT_GE(f.lengths[i], floor_us - 1e-6) << i;
      if (rate == 60) {
        EXPECT_EQ(f.steps, static_cast<int>(f.lengths.size()));
      } else {
        EXPECT_NEAR(f.steps / f.seconds, 60.0, 0.3);
      }
    }
  }
  // --limit-fps: one step a frame of at least 16 ms.
  const Frames limited = run_without_vsync(144, 3000.0, 2.0, true);
  for (double len : limited.lengths) ASSERT_GE(len, 16000.0);
  EXPECT_EQ(limited.steps, static_cast<int>(limited.lengths.size()));
}

// A verdict that vsync does not wait is not for good. On a display whose
// presents first come back early (a window on another screen, a compositor
// starting) and then wait: the frames go back to one a refresh once the
// waits show, or at once after a rest; the steps keep to 60 a second.
TEST(Pacing, AVerdictThatVsyncDoesNotWaitIsRevisited) {
  for (int rate : {75, 120, 144, 165, 240}) {
    for (bool rest : {false, true}) {
      SCOPED_TRACE(testing::Message() << rate << " Hz" << (rest ? ", a rest after the early presents" : ""));
      FramePacer pacer;
      pacer.start(rate, false);
      const double refresh = 1e6 / rate;
      const double work = 300.0;
      double t = 0.0;
      for (int i = 0; i < 40; ++i) {
        pacer.steps(t);
        const double presented = t + work;
        t = std::max(presented, pacer.frame_end(t, presented, presented));
      }
      ASSERT_FALSE(pacer.vsync_waits()) << "40 early presents must have been seen";
      if (rest) {
        pacer.restart();
        t += 1e6;
      }
      std::vector<double> lengths;
      int steps = 0;
      const double from = t;
      for (int i = 0; i < 2000; ++i) {
        steps += pacer.steps(t);
        const double presented = std::ceil((t + work) / refresh) * refresh;
        const double next = std::max(presented, pacer.frame_end(t, t + work, presented));
        lengths.push_back(next - t);
        t = next;
      }
      EXPECT_TRUE(pacer.vsync_waits());
      // Within a second the frames come one a refresh again.
      for (size_t i = static_cast<size_t>(rate); i < lengths.size(); ++i) {
        ASSERT_LT(lengths[i], 16000.0) << i;
      }
      const double last_second = std::accumulate(lengths.end() - rate, lengths.end(), 0.0) / 1e6;
      EXPECT_NEAR(last_second, 1.0, 0.01);
      EXPECT_NEAR(steps / ((t - from) / 1e6), 60.0, 0.5);
    }
  }
}

// Near 60 Hz every frame waits at least the 16 ms budget. Counted from each
// frame's own start, a sleep that wakes a little late every time (a busy
// machine) adds up: each frame began later in its refresh than the one
// before, until a heavy frame missed its refresh, again and again. Counted
// from where the last frame was let end, the frames begin as their
// presents come back, and none is missed.
TEST(Pacing, LateWakeUpsDoNotDriftIntoMissedRefreshes) {
  FramePacer pacer;
  pacer.start(60, false);
  const double refresh = 1e6 / 60.0;
  const double work = 9000.0;  // too heavy to be read late
  double t = refresh;
  long last = 0;
  int missed = 0;
  for (int i = 0; i < 600; ++i) {
    pacer.steps(t);
    const double refreshed = std::ceil((t + work) / refresh) * refresh;
    const long shown = std::lround(refreshed / refresh);
    if (i > 0 && shown - last > 1) missed += static_cast<int>(shown - last - 1);
    last = shown;
    // Once, the present comes back 2 ms after its refresh.
    const double presented = refreshed + (i == 10 ? 2000.0 : 0.0);
    const double end = pacer.frame_end(t, t + work, presented);
    t = end > presented ? end + 800.0 : presented;
  }
  EXPECT_EQ(missed, 0);
}

// A present that waited for its refresh is not held; a heavy frame that
// waits for the refresh after the next is no sign that vsync does not wait.
TEST(Pacing, VsyncThatWaitsIsNeverHeld) {
  for (int rate : {120, 144, 240}) {
    SCOPED_TRACE(rate);
    FramePacer pacer;
    pacer.start(rate, false);
    const double refresh = 1e6 / rate;
    double t = 0.0;
    for (int i = 0; i < 10 * rate; ++i) {
      pacer.steps(t);
      // Work of one and a half refreshes: the present waits for the second.
      const double presented = std::ceil((t + 1.5 * refresh) / refresh) * refresh;
      ASSERT_LE(pacer.frame_end(t, t + 1.5 * refresh, presented), presented);
      t = presented;
    }
    EXPECT_TRUE(pacer.vsync_waits());
  }
}

// After the loop waited at rest the next frame is one step, whatever the
// time gone; then the pace goes on.
TEST(Pacing, ARestIsNotCaughtUp) {
  for (int rate : {60, 144, 240}) {
    SCOPED_TRACE(rate);
    FramePacer pacer;
    pacer.start(rate, false);
    const double refresh = 1e6 / rate;
    double t = 0.0;
    for (int i = 0; i < rate; ++i, t += refresh) pacer.steps(t);
    pacer.restart();
    t += 30e6;
    EXPECT_EQ(pacer.steps(t), 1);
    int next_second = 0;
    for (int i = 1; i <= rate; ++i) next_second += pacer.steps(t + i * refresh);
    EXPECT_NEAR(next_second, 60, 1);
  }
}

// Moved to another display, the window's rate is read again.
using PacingLoop = GameTest;

TEST_F(PacingLoop, ADisplayChangeRereadsTheRate) {
  const int real = window_refresh_rate();
  for (Uint32 type : {static_cast<Uint32>(SDL_WINDOWEVENT), static_cast<Uint32>(SDL_DISPLAYEVENT)}) {
    gPacer.start(real + 77, false);
    SDL_Event e{};
    e.type = type;
    if (type == SDL_WINDOWEVENT) e.window.event = SDL_WINDOWEVENT_DISPLAY_CHANGED;
    SDL_PushEvent(&e);
    SDL_Event polled;
    events(polled);
    EXPECT_EQ(gPacer.get_rate(), real) << type;
  }
}

struct PaceMeasure {
  double frames_per_second;
  double steps_per_second;
  bool vsync;
  long steps;             // between the first flap and the last
  long frames;            // presented in the same stretch
  double longest_gap_ms;  // between two presents in that stretch
  long refreshes;         // of the faked display in the same stretch
  double stretch_seconds;
};

// The real game on a faked display: the preloaded counter reports `rate` Hz
// and, where the game asked for vsync (and `env` does not say otherwise),
// holds each present to the next refresh of that rate. On the intro the
// face flaps every 30 steps; the counter times the flap sounds, so the
// steps a second are 30 per flap.
PaceMeasure measure_game(int rate, const std::string& option, const std::string& env = "") {
  const std::string dir = make_game_dir();
  if (dir.empty()) return {};
  std::string log;
  const int status = run_counted_game(
      dir, "BONKHEAD_FAKE_REFRESH=" + std::to_string(rate) + " BONKHEAD_FLAPS_QUIT_AFTER=5 " + env, option, log);
  long presents = 0;
  double seconds = 0.0;
  long flaps = 0;
  double flap_seconds = 0.0;
  int vsync = 0;
  long frames = 0;
  double longest_gap = 0.0;
  long refreshes = 0;
  std::istringstream in(log);
  in >> presents >> seconds >> flaps >> flap_seconds >> vsync >> frames >> longest_gap >> refreshes;
  remove_tree(dir);
  if (status != 0 || presents < 2 || flaps < 2 || seconds <= 0.0 || flap_seconds <= 0.0) return {};
  const long steps = 30 * (flaps - 1);
  return {(presents - 1) / seconds,
          steps / flap_seconds,
          vsync == 1,
          steps,
          frames,
          longest_gap * 1000.0,
          refreshes,
          flap_seconds};
}

// The most steps the pacer can take while `refreshes` refreshes of a
// `rate` Hz display go by: a 60th of a second's worth of refreshes each
// (a rate it measured may be a hertz below the reported one), a refresh
// more at each end for the wake-ups that round into it, one step of credit
// carried in and the few steps that catch up a stall that came before.
double most_steps(long refreshes, int rate) { return (refreshes + 2) * 60.0 / (rate - 1) + 1 + MAX_STEPS_PER_FRAME; }

std::string describe(int rate, const PaceMeasure& m) {
  std::ostringstream out;
  out << rate << " Hz: " << m.frames_per_second << " frames and " << m.steps_per_second << " steps a second; "
      << m.steps << " steps in " << m.frames << " frames and " << m.refreshes << " refreshes, the longest "
      << m.longest_gap_ms << " ms";
  return out.str();
}

// The game keeps vsync on at every rate (--limit-fps alone turns it off)
// and never steps faster than 60 a second. A loaded machine can only make
// the figures smaller, so the checks hold whatever the load:
// - the steps between the first flap and the last are counted against the
//   refreshes that went by, not the clock: a stall before the first flap,
//   caught up after it, moves steps into the stretch but no refreshes;
// - at 60 Hz every frame is one step, counted in frames, not in time;
// - elsewhere the clock decides the steps, and they keep to 60 a second
//   wherever no present came later than the few steps a frame may catch up
//   (a longer stall is only reported).
TEST(PacingGame, SixtyStepsASecondOnFakedDisplays) {
  for (int rate : {50, 60, 75, 120, 144, 240}) {
    const PaceMeasure m = measure_game(rate, "");
    SCOPED_TRACE(describe(rate, m));
    ASSERT_GT(m.frames_per_second, 0.0) << "the game must have run and flapped";
    EXPECT_TRUE(m.vsync);
    EXPECT_LE(m.frames_per_second, rate * 1.02);
    EXPECT_LE(m.steps, most_steps(m.refreshes, rate));
    if (rate == 60) {
      EXPECT_NEAR(m.frames, m.steps, 1);
    } else if (m.longest_gap_ms < 50.0) {
      EXPECT_GE(m.steps_per_second, 58.0);
    } else {
      std::printf("%d Hz: a present came %.0f ms after the one before; steps %.1f a second\n", rate, m.longest_gap_ms,
                  m.steps_per_second);
    }
  }
  // --limit-fps: no vsync, one step a frame of at least 16 ms.
  const PaceMeasure limited = measure_game(144, "-l");
  EXPECT_FALSE(limited.vsync);
  EXPECT_LE(limited.frames_per_second, 1000.0 / 15.0);
}

// A stall as the first flap starts (a busy machine) is caught up by a few
// steps right after it; the bound still holds.
TEST(PacingGame, AStallBeforeTheFirstFlapKeepsTheBound) {
  const PaceMeasure m = measure_game(120, "", "BONKHEAD_STALL_FIRST_FLAP_MS=400");
  SCOPED_TRACE(describe(120, m));
  ASSERT_GT(m.frames_per_second, 0.0) << "the game must have run and flapped";
  EXPECT_GE(m.longest_gap_ms, 400.0) << "the stall must have come";
  EXPECT_LE(m.steps, most_steps(m.refreshes, 120));
}

// A 240 Hz display whose vsync never waits: the frames keep to the 16 ms
// budget (they cannot come faster under load), the steps to the clock.
TEST(PacingGame, VsyncThatNeverWaitsKeepsTheBudget) {
#if defined(__SANITIZE_ADDRESS__)
  // The pacer tells a vsync that never waits by presents that come back
  // within half a refresh of the frame's start (2 ms at 240 Hz). Drawn
  // under the sanitizers a frame takes longer than that, so nothing tells
  // it from a vsync that waits: this is a measure of the plain build.
  GTEST_SKIP() << "a sanitized frame outlasts half a 240 Hz refresh";
#endif
  const PaceMeasure m = measure_game(240, "", "BONKHEAD_FAKE_NO_WAIT=1");
  SCOPED_TRACE(describe(240, m));
  ASSERT_GT(m.frames_per_second, 0.0) << "the game must have run and flapped";
  EXPECT_TRUE(m.vsync);
  EXPECT_LE(m.frames / m.stretch_seconds, 1000.0 / 16.0 * 1.02);
  EXPECT_LE(m.steps_per_second, 60.0 * 1.02 + 5.0 / m.stretch_seconds);
}

}  // namespace
