#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "late_read.h"
#include "pacing.h"
#include "support.h"

namespace {

// The loop as main runs it, against a display whose vsync waits: a frame
// begins when the pacer lets it (a sleep wakes `wake_late` after the time
// asked), reads the presses that came since the frame before, takes `work`
// to its present call, and its present comes back at the first refresh
// after the present's own `present_work`. Presses come every 0.37 ms; each
// is shown at the refresh of the frame that read it.
struct Display {
  int rate = 60;
  bool limited = false;
  bool waits = true;
  double work_us = 1000.0;
  double present_work_us = 500.0;
  std::function<double(int)> wake_late = [](int) { return 50.0; };
  std::function<double(int)> extra_work = [](int) { return 0.0; };
};

struct LoopRun {
  std::vector<double> latency_ms;  // after the first second
  int at_first_refresh = 0;        // of those, shown at the first refresh after they came
  int frames = 0;
  int missed = 0;        // refreshes without a new frame, after the first second
  int steps = 0;         // after the first second
  double seconds = 0.0;  // after the first second
  std::vector<int> refreshes_per_step;
  int late_frames = 0;  // frames that began late in their refresh
};

// Measures the `seconds` after the first `settle_s`.
LoopRun run(const Display& d, double seconds, FramePacer* outer = nullptr, double settle_s = 1.0) {
  FramePacer local;
  FramePacer& pacer = outer != nullptr ? *outer : local;
  pacer.start(d.rate, d.limited);
  const double refresh = 1e6 / d.rate;
  const double settle = settle_s * 1e6;
  LoopRun r;
  double t = 1000.0;  // the clock: the loop is ready to begin a frame
  double next_press = 0.0;
  long last_refresh = -1;
  long last_step_refresh = -1;
  for (int i = 0; t < settle + seconds * 1e6; ++i) {
    const double start = t;
    const int steps = pacer.steps(start);
    const double called = start + d.work_us + d.extra_work(i);
    const double done = called + d.present_work_us;
    const double shown = d.waits ? std::ceil(done / refresh) * refresh : done;
    const long shown_refresh = std::lround(shown / refresh);
    const bool counted = start >= settle;
    if (counted) {
      ++r.frames;
      r.steps += steps;
      if (last_refresh >= 0 && shown_refresh - last_refresh > 1)
        r.missed += static_cast<int>(shown_refresh - last_refresh - 1);
      if (steps > 0) {
        if (last_step_refresh >= 0) r.refreshes_per_step.push_back(static_cast<int>(shown_refresh - last_step_refresh));
        last_step_refresh = shown_refresh;
      }
      // Late in its refresh: begun less than half a refresh before the
      // refresh it was shown at.
      if (d.waits && shown - start < refresh / 2.0) ++r.late_frames;
    }
    for (; next_press <= start; next_press += 370.0) {
      if (next_press < settle) continue;
      r.latency_ms.push_back((shown - next_press) / 1000.0);
      if (static_cast<long>(std::floor(next_press / refresh)) + 1 == shown_refresh) ++r.at_first_refresh;
    }
    last_refresh = shown_refresh;
    const double end = pacer.frame_end(start, called, shown);
    t = end > shown ? end + d.wake_late(i) : shown;
  }
  r.seconds = seconds;
  return r;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1];
}

std::string describe(const LoopRun& r) {
  std::ostringstream out;
  out << r.frames << " frames, " << r.late_frames << " late, " << r.missed << " refreshes missed; presses: median "
      << percentile(r.latency_ms, 0.5) << " ms, p90 " << percentile(r.latency_ms, 0.9) << " ms, " << r.at_first_refresh
      << " of " << r.latency_ms.size() << " at the first refresh";
  return out.str();
}

// Once learnt, a press shows at the end of the refresh it came in, unless
// it came in the frame's own last milliseconds: at 60 Hz a median of about
// 10 ms and a p90 within the refresh, where reading right after each
// present shows every press one to two refreshes after it came. No refresh
// is missed, and each frame is still one step.
// A heavier frame begins earlier, so a press shows at the next refresh
// less often; it still makes every refresh.
TEST(LateRead, APressShowsAtTheEndOfTheRefreshItCameIn) {
  for (double work : {300.0, 800.0, 3000.0}) {
    Display d;
    d.work_us = work;
    d.present_work_us = 300.0;
    const LoopRun r = run(d, 10.0);
    SCOPED_TRACE(testing::Message() << work << " us of work: " << describe(r));
    EXPECT_EQ(r.missed, 0);
    EXPECT_EQ(r.late_frames, r.frames);
    EXPECT_EQ(r.steps, r.frames);
    if (work < 1000.0) {
      EXPECT_LE(percentile(r.latency_ms, 0.5), 13.0);
      EXPECT_LE(percentile(r.latency_ms, 0.9), 17.0);
    }
    EXPECT_GE(r.at_first_refresh, 0.7 * static_cast<double>(r.latency_ms.size()));
  }
}

// Reading late moves each frame's start, not the steps: 60 a second at
// every rate, each step on screen for as many refreshes as without it,
// and no refresh missed.
TEST(LateRead, StepsPerRefreshStayAtEveryRate) {
  struct Case {
    int rate;
    int shortest, longest;  // refreshes a step stays on screen
  };
  for (const Case& c : {Case{60, 1, 1}, Case{75, 1, 2}, Case{120, 2, 2}, Case{144, 2, 3}, Case{240, 4, 4}}) {
    Display d;
    d.rate = c.rate;
    d.work_us = 600.0;
    d.present_work_us = 200.0;
    const LoopRun r = run(d, 20.0);
    SCOPED_TRACE(testing::Message() << c.rate << " Hz: " << describe(r));
    EXPECT_EQ(r.missed, 0);
    EXPECT_GT(r.late_frames, r.frames * 9 / 10);
    EXPECT_NEAR(r.steps / r.seconds, 60.0, 0.2);
    for (int gap : r.refreshes_per_step) {
      ASSERT_GE(gap, c.shortest);
      ASSERT_LE(gap, c.longest);
    }
  }
}

// Where the loop cannot know when the refreshes fall it runs as it always
// has: vsync that does not wait, --limit-fps, a rate SDL cannot tell.
TEST(LateRead, NoLateReadingWhereTheRefreshIsNotKnown) {
  Display no_wait;
  no_wait.rate = 144;
  no_wait.waits = false;
  Display limited;
  limited.limited = true;
  for (Display* d : {&no_wait, &limited}) {
    FramePacer pacer;
    run(*d, 3.0, &pacer);
    EXPECT_FALSE(pacer.late_reader().learnt());
  }
  FramePacer pacer;
  pacer.start(0, false);
  double t = 0.0;
  for (int i = 0; i < 200; ++i) {
    pacer.steps(t);
    const double presented = std::ceil((t + 1000.0) / 16666.7) * 16666.7;
    ASSERT_LE(pacer.frame_end(t, t + 1000.0, presented), std::max(presented, t + 16000.0) + 1e-6) << i;
    t = std::max(presented, t + 16000.0);
  }
  EXPECT_FALSE(pacer.late_reader().learnt());
}

// The first frames after a start, a rest or a display change begin right
// after the present before them, as without late reading, until the
// refreshes are learnt again.
TEST(LateRead, FirstFramesRunAsBeforeUntilLearnt) {
  for (int rate : {60, 144}) {
    for (int what = 0; what < 3; ++what) {
      SCOPED_TRACE(testing::Message() << rate << " Hz, " << (what == 0 ? "start" : what == 1 ? "rest" : "display"));
      FramePacer pacer;
      Display d;
      d.rate = rate;
      if (what > 0) {
        run(d, 2.0, &pacer);
        ASSERT_TRUE(pacer.late_reader().learnt());
        if (what == 1) pacer.restart();
        if (what == 2) pacer.set_rate(rate);
      } else {
        pacer.start(rate, false);
      }
      ASSERT_FALSE(pacer.late_reader().learnt());
      const double refresh = 1e6 / rate;
      double t = std::ceil(5e6 / refresh) * refresh;
      int first_late = -1;
      for (int i = 0; i < 3 * LATE_LEARN_FRAMES && first_late < 0; ++i) {
        pacer.steps(t);
        const double presented = t + refresh;
        const double end = pacer.frame_end(t, t + 500.0, presented);
        if (end > presented) first_late = i;
        t = std::max(end, presented);
      }
      EXPECT_EQ(first_late, LATE_LEARN_FRAMES - 1);
    }
  }
}

// A frame that missed its refresh widens the margin at once, so the frames
// after it begin earlier; a long run of frames that made theirs narrows it
// again, slowly and not below where it missed.
TEST(LateRead, AMissWidensTheMarginAtOnceAndHitsNarrowItSlowly) {
  LateReader reader;
  const double refresh = 1e6 / 60.0;
  reader.start(refresh);
  double t = 10 * refresh;
  double next = 0.0;
  auto frame = [&](double work) {
    const double start = next > 0.0 ? next : t;
    const double presented = std::ceil((start + work) / refresh) * refresh;
    reader.note_frame(start, start + work, presented, presented - start >= refresh / 2.0);
    next = reader.next_start(presented);
    t = presented;
  };
  for (int i = 0; i < LATE_LEARN_FRAMES; ++i) frame(400.0);
  ASSERT_TRUE(reader.learnt());
  for (int i = 0; i < 100; ++i) frame(400.0);
  const double margin = reader.margin_us();
  EXPECT_EQ(reader.misses(), 0);
  // A frame takes its lead and a millisecond more: it misses.
  frame(reader.lead_us() + 1000.0);
  EXPECT_EQ(reader.misses(), 1);
  EXPECT_DOUBLE_EQ(reader.margin_us(), std::min(margin * LATE_WIDEN, refresh * LATE_MOST_MARGIN_SHARE));
  const double widened = reader.margin_us();
  for (int i = 0; i < LATE_NARROW_AFTER - 1; ++i) frame(400.0);
  EXPECT_DOUBLE_EQ(reader.margin_us(), widened) << "narrowed too soon";
  frame(400.0);
  EXPECT_DOUBLE_EQ(reader.margin_us(), std::max(margin * LATE_KEEP, widened * LATE_NARROW));
  // Not back to where it missed for minutes; back to the narrowest
  // in time.
  for (int i = 0; i < 30 * LATE_NARROW_AFTER; ++i) frame(400.0);
  EXPECT_GT(reader.margin_us(), margin);
  for (int i = 0; i < 200 * LATE_NARROW_AFTER; ++i) frame(400.0);
  EXPECT_DOUBLE_EQ(reader.margin_us(), LATE_LEAST_MARGIN_US);
  EXPECT_EQ(reader.misses(), 1);
}

// Misses that no margin helps (the lead already at its widest): the frames
// read at once, with the whole refresh for their work, for a while, then
// late again.
TEST(LateRead, MissesAtTheWidestLeadReadAtOnceForAWhile) {
  LateReader reader;
  const double refresh = 1e6 / 60.0;
  reader.start(refresh);
  double t = 10 * refresh;
  double next = 0.0;
  int read_at_once = 0;
  auto frame = [&](double work) {
    const double start = next > 0.0 ? next : t;
    const double presented = std::ceil((start + work) / refresh) * refresh;
    reader.note_frame(start, start + work, presented, presented - start >= refresh / 2.0);
    next = reader.next_start(presented);
    if (next <= 0.0) ++read_at_once;
    t = presented;
  };
  for (int i = 0; i < LATE_LEARN_FRAMES + 10; ++i) frame(400.0);
  ASSERT_TRUE(reader.learnt());
  read_at_once = 0;
  // Frames that miss until the margin is at its widest, and one more.
  for (int i = 0; i < 20 && read_at_once == 0; ++i) frame(reader.lead_us() + 500.0);
  ASSERT_GT(read_at_once, 0) << "never held";
  EXPECT_GE(reader.margin_us(), refresh * LATE_MOST_MARGIN_SHARE - 1e-6);
  read_at_once = 0;
  for (int i = 0; i < LATE_HOLD_FRAMES + 10; ++i) frame(400.0);
  EXPECT_EQ(read_at_once, LATE_HOLD_FRAMES - 1);
  EXPECT_GT(next, 0.0) << "late again after the hold";
}

// A busy machine: now and then a sleep wakes milliseconds late, or a frame
// takes longer. The late reader misses a few refreshes while it learns the
// margin, and after that none; the presses still mostly show at the end of
// the refresh they came in.
TEST(LateRead, LateWakeUpsWidenTheMarginUntilNoneMisses) {
  Display d;
  d.wake_late = [](int i) { return i % 37 == 0 ? 3000.0 : i % 5 == 0 ? 600.0 : 80.0; };
  // Every other late wake-up comes before a heavy frame.
  d.extra_work = [](int i) { return i % 74 == 1 ? 1500.0 : i % 53 == 0 ? 1000.0 : 0.0; };
  FramePacer pacer;
  const LoopRun r = run(d, 30.0, &pacer, 10.0);
  SCOPED_TRACE(describe(r));
  EXPECT_LE(pacer.late_reader().misses(), 6);
  EXPECT_EQ(r.missed, 0) << "after the first 10 s";
  EXPECT_GE(r.at_first_refresh, 0.5 * static_cast<double>(r.latency_ms.size()));
}

// The game on a faked 60 Hz display whose presents come back at each
// refresh, flown by its autopilot, every press pushed at a random moment:
// the late reading in the real loop, as the simulated loops above show it.
// A press the game reads late in the refresh it came in (in its last 45 %)
// shows at the next refresh. A loaded machine makes frames miss refreshes,
// and the game then reads at once for a while, so how many presses are read
// late depends on the machine: the game plays until 3 have been, shown
// steadily (no refresh missed by their frame or the 8 before), for at most
// 110 s (the runner's limit is 120 s), and each must have shown at the refresh after the one it
// came in. (Reading right after each present, a press is read in the
// refresh it came in only when it came in the moment between the refresh
// and the read.)
TEST(LateReadGame, APressShowsAtTheRefreshAfterTheOneItCameIn) {
  const std::string dir = make_game_dir();
  ASSERT_FALSE(dir.empty());
  const std::string log_path = dir + "/presses.txt";
  std::string ignored;
  const int status = run_counted_game(dir,
                                      "BONKHEAD_AUTOPILOT=1 BONKHEAD_SEED=1 BONKHEAD_FAKE_REFRESH=60 "
                                      "BONKHEAD_LATE_PRESSES_QUIT_AFTER=3 BONKHEAD_PRESENT_QUIT_AFTER=6600 "
                                      "BONKHEAD_PRESS_LOG=" +
                                          log_path,
                                      "", ignored);
  std::istringstream in(read_file(log_path));
  remove_tree(dir);
  ASSERT_EQ(status, 0);
  int presses = 0;
  long missed = 0;
  long refreshes = 0;
  in >> presses >> missed >> refreshes;
  int late = 0;
  int late_at_next = 0;
  double ms = 0.0;
  int at_next = 0;
  int steady = 0;
  int read_late = 0;
  while (in >> ms >> at_next >> steady >> read_late) {
    if (read_late == 0) continue;
    ++late;
    late_at_next += at_next;
  }
  std::printf(
      "%d presses, %d read late and shown steadily, %d of them at the next refresh; %ld of %ld refreshes "
      "missed\n",
      presses, late, late_at_next, missed, refreshes);
  EXPECT_GE(late, 3) << "presses must have been read late in the refresh they came in";
  EXPECT_EQ(late_at_next, late);
}

}  // namespace
