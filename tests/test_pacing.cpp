#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "events.h"
#include "pacing.h"
#include "support.h"
#include "util.h"

namespace {

// The steps each frame takes on a display at `rate` Hz whose vsync waits,
// for `seconds` of frames. Each frame reads the clock up to `jitter` of a
// refresh after its refresh, in a fixed pseudo-random pattern, as a loaded
// machine wakes late.
std::vector<int> steps_per_frame(int rate, double seconds, double jitter = 0.0, bool limited = false) {
  FramePacer pacer;
  pacer.start(rate, limited);
  const double refresh = 1e6 / rate;
  std::vector<int> steps;
  unsigned noise = 12345;
  const int frames = static_cast<int>(seconds * rate);
  for (int i = 0; i < frames; ++i) {
    noise = noise * 1103515245u + 12345u;
    const double off = (noise >> 16) % 1001 / 1000.0 * jitter * refresh;
    steps.push_back(pacer.steps(1e6 + i * refresh + off));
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

// 119.88 Hz comes as 119 or 120 and steps every second refresh, exactly.
TEST(Pacing, NearMultiplesOfSixtyCountWholeRefreshes) {
  for (int rate : {119, 120, 121, 179, 239}) {
    SCOPED_TRACE(rate);
    const int every = (rate + 30) / 60;
    for (int gap : refreshes_per_step(steps_per_frame(rate, 10.0, 0.4))) ASSERT_EQ(gap, every);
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

// The frame budget holds where a frame is one step, and elsewhere only
// when the present came back before vsync could have waited.
TEST(Pacing, FrameFloorWhereVsyncDoesNotWait) {
  FramePacer pacer;
  pacer.start(144, false);
  EXPECT_FALSE(pacer.holds_floor(1000.0, 1000.0 + 6900.0)) << "a present that waited for the refresh";
  EXPECT_FALSE(pacer.holds_floor(1000.0, 1000.0 + 3600.0));
  EXPECT_TRUE(pacer.holds_floor(1000.0, 1000.0 + 300.0)) << "a present that did not wait";
  for (int rate : {60, 59, 0}) {
    pacer.start(rate, false);
    EXPECT_TRUE(pacer.holds_floor(0.0, 16700.0)) << rate;
  }
  pacer.start(144, true);
  EXPECT_TRUE(pacer.holds_floor(0.0, 6900.0)) << "--limit-fps";
}

// Vsync never waits on SDL's offscreen driver: where every frame would be
// a step the loop still holds 16 ms, and elsewhere the steps keep to the
// clock, 60 a second, from frames 16 ms apart.
TEST(Pacing, WithoutVsyncStepsKeepToTheClock) {
  FramePacer pacer;
  pacer.start(144, false);
  int steps = 0;
  for (int i = 0; i < 625; ++i) steps += pacer.steps(i * 16000.0);  // ten seconds
  EXPECT_NEAR(steps, 600, 2);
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
};

// The real game on a faked display: the preloaded counter reports `rate` Hz
// and, where the game asked for vsync, holds each present to the next
// refresh of that rate. On the intro the face flaps every 30 steps; the
// counter times the flap sounds, so the steps a second are 30 per flap.
PaceMeasure measure_game(int rate, const std::string& option) {
  const std::string dir = make_game_dir();
  if (dir.empty()) return {};
  std::string log;
  const int status = run_counted_game(dir, "BONKHEAD_FAKE_REFRESH=" + std::to_string(rate) + " BONKHEAD_FLAPS_QUIT_AFTER=5",
                                      option, log);
  long presents = 0;
  double seconds = 0.0;
  long flaps = 0;
  double flap_seconds = 0.0;
  int vsync = 0;
  long frames = 0;
  double longest_gap = 0.0;
  std::istringstream in(log);
  in >> presents >> seconds >> flaps >> flap_seconds >> vsync >> frames >> longest_gap;
  remove_tree(dir);
  if (status != 0 || presents < 2 || flaps < 2 || seconds <= 0.0 || flap_seconds <= 0.0) return {};
  const long steps = 30 * (flaps - 1);
  return {(presents - 1) / seconds, steps / flap_seconds, vsync == 1, steps, frames, longest_gap * 1000.0};
}

// The game keeps vsync on at every rate (--limit-fps alone turns it off)
// and never steps faster than 60 a second. A loaded machine can only make
// the figures smaller, so the checks hold whatever the load:
// - at 60 Hz every frame is one step, counted in frames, not in time;
// - elsewhere the clock decides the steps, and they keep to 60 a second
//   wherever no present came later than the few steps a frame may catch up
//   (a longer stall is only reported).
TEST(PacingGame, SixtyStepsASecondOnFakedDisplays) {
  for (int rate : {50, 60, 75, 120, 144, 240}) {
    const PaceMeasure m = measure_game(rate, "");
    SCOPED_TRACE(testing::Message() << rate << " Hz: " << m.frames_per_second << " frames and " << m.steps_per_second
                                    << " steps a second; " << m.steps << " steps in " << m.frames
                                    << " frames, the longest " << m.longest_gap_ms << " ms");
    ASSERT_GT(m.frames_per_second, 0.0) << "the game must have run and flapped";
    EXPECT_TRUE(m.vsync);
    EXPECT_LE(m.frames_per_second, rate * 1.02);
    EXPECT_LE(m.steps_per_second, 62.0);
    if (rate == 60) {
      EXPECT_NEAR(m.frames, m.steps, 1);
    } else if (m.longest_gap_ms < 50.0) {
      EXPECT_GE(m.steps_per_second, 58.0);
    } else {
      std::printf("%d Hz: a present came %.0f ms after the one before; steps %.1f a second\n", rate,
                  m.longest_gap_ms, m.steps_per_second);
    }
  }
  // --limit-fps: no vsync, one step a frame of at least 16 ms.
  const PaceMeasure limited = measure_game(144, "-l");
  EXPECT_FALSE(limited.vsync);
  EXPECT_LE(limited.frames_per_second, 1000.0 / 15.0);
}

}  // namespace
