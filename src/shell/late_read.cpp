#include "late_read.h"

#include <algorithm>
#include <cmath>

namespace {

// The loop wakes a little late, never early, and a present comes back at
// its refresh or a little after: each present that waited tells where a
// refresh fell, give or take how late. A present that comes back earlier
// than where the refreshes fall moves them back at once; later ones move
// them forward by this share of the difference, so one late wake-up does
// not push the frames past their refresh.
constexpr double TRACK_GAIN = 1.0 / 16.0;

// A present that comes back this long before where the refreshes were
// thought to fall, or this share of a refresh after, is odd; a few odd
// ones in a row and the refreshes are not where they were learnt.
constexpr double EARLY_US = 500.0;
constexpr double ODD_LATE_SHARE = 0.2;
constexpr int ODD_FRAMES = 3;

// While learning the grid allows for SDL's rate rounded by up to this
// share of a refresh.
constexpr double GRID_SHARE = 0.01;

// The rate is measured over this long a run of refreshes, within this share
// of what the display reports.
constexpr double MEASURE_US = 1e6;
constexpr double MEASURE_SHARE = 0.02;

}  // namespace

double off_refresh_grid(double gap_us, double refresh_us) {
  return std::fabs(gap_us - std::floor(gap_us / refresh_us + 0.5) * refresh_us);
}

LateReader::LateReader()
    : nominal(0.0),
      period(0.0),
      learnt_(false),
      learning(0),
      boundary(0.0),
      anchor(0.0),
      anchor_refreshes(0.0),
      aimed(0.0),
      asked(0.0),
      cost{},
      next_cost(0),
      margin(LATE_START_MARGIN_US),
      least(LATE_LEAST_MARGIN_US),
      made(0),
      odd(0),
      held(0),
      missed(0) {}

void LateReader::start(double refresh) {
  nominal = refresh > 0.0 ? refresh : 0.0;
  missed = 0;
  forget();
}

void LateReader::forget() {
  period = nominal;
  learnt_ = false;
  learning = 0;
  aimed = 0.0;
  asked = 0.0;
  for (double& c : cost) c = 0.0;
  next_cost = 0;
  margin = LATE_START_MARGIN_US;
  least = LATE_LEAST_MARGIN_US;
  made = 0;
  odd = 0;
  held = 0;
}

// The loop sleeps until the time asked, and may wake well after it.
bool LateReader::is_late(double start_us) const { return asked > 0.0 && start_us >= asked - 1.0; }

double LateReader::lead_us() const { return cost_us() + margin; }

// The longest of the last frames.
double LateReader::cost_us() const { return *std::max_element(cost, cost + LATE_COST_FRAMES); }

// The second longest: one frame far longer than the others (a wake-up
// that came late on a busy machine, a new run's first frame) does not stop
// the reading late for all the frames it is remembered by.
double LateReader::usual_cost_us() const {
  double longest = 0.0;
  double second = 0.0;
  for (double c : cost) {
    if (c > longest) {
      second = longest;
      longest = c;
    } else if (c > second) {
      second = c;
    }
  }
  return second;
}

// How far `t` is from the nearest refresh, as far as they are known
// (below 0 when before it).
double LateReader::grid_off(double t) const {
  return t - (boundary + std::floor((t - boundary) / period + 0.5) * period);
}

// `presented_us` is a refresh, or a little after one: how far it is from
// where the refreshes were thought to fall (below 0 when before).
double LateReader::track(double presented_us) {
  const double n = std::floor((presented_us - boundary) / period + 0.5);
  const double off = grid_off(presented_us);
  const double predicted = presented_us - off;
  boundary = off < 0.0 ? presented_us : predicted + off * TRACK_GAIN;
  anchor_refreshes += n;
  // SDL reports the rate in whole hertz: over a second of refreshes their
  // own length is known far better.
  if (boundary - anchor >= MEASURE_US && anchor_refreshes > 0.0) {
    const double measured = (boundary - anchor) / anchor_refreshes;
    if (std::fabs(measured - nominal) <= nominal * MEASURE_SHARE) period = measured;
  }
  return off;
}

// A present on the grid of the refreshes known so far, give or take how
// late the loop woke and the rounding of the rate SDL reports.
bool LateReader::on_grid(double presented_us) const {
  const double gap = presented_us - boundary;
  return std::fabs(grid_off(presented_us)) <= REFRESH_GRID_US + std::fabs(gap) * GRID_SHARE;
}

// What a frame that did not begin late tells: a present that waited tells
// where the refreshes fall; one that came back within half a refresh, off
// the grid, did not wait (one on the grid only began late, after a present
// that came back late).
void LateReader::note_loop_frame(double presented_us, bool waited) {
  const bool known = learnt_ || learning > 0;
  if (!waited) {
    if (!known || !on_grid(presented_us)) forget();
    return;
  }
  if (!known) {
    boundary = presented_us;
    anchor = presented_us;
    anchor_refreshes = 0.0;
    learning = 1;
    return;
  }
  const bool grid = on_grid(presented_us);
  track(presented_us);
  // While learning only presents on the grid count: long presents
  // without vsync come back anywhere.
  if (!learnt_ && grid && ++learning >= LATE_LEARN_FRAMES) learnt_ = true;
}

void LateReader::note_frame(double start_us, double called_us, double presented_us, bool waited) {
  if (nominal <= 0.0) return;
  const bool late = is_late(start_us);
  // A late frame's cost counts from the time it was asked to begin: a late
  // wake-up is part of what the lead must hold.
  const double began = late ? asked : start_us;
  asked = 0.0;
  cost[next_cost] = std::max(0.0, called_us - began);
  next_cost = (next_cost + 1) % LATE_COST_FRAMES;
  if (!late) {
    note_loop_frame(presented_us, waited);
    return;
  }
  const double aimed_at = aimed;
  const double off = track(presented_us);
  // Presents that keep coming back before the refreshes, or well after
  // them, are not where the refreshes were learnt to be (vsync stopped
  // waiting): learnt again, from the loop as without late reading.
  odd = off < -EARLY_US || (presented_us - aimed_at < period / 2.0 && off > period * ODD_LATE_SHARE) ? odd + 1 : 0;
  if (odd >= ODD_FRAMES) {
    forget();
    return;
  }
  const double most = period * LATE_MOST_MARGIN_SHARE;
  if (presented_us - aimed_at >= period / 2.0) {
    // Missed: widened at once, and not narrowed again to where it missed
    // until minutes of frames have made their refresh (else it would
    // narrow back into the same miss every few seconds). A miss with the
    // lead already at its widest is one that reading late cannot help:
    // the machine is too busy for it, and the frames read at once (which
    // have the whole refresh) for a while.
    ++missed;
    made = 0;
    // (A frame that took a whole refresh would have missed anyway.)
    const bool widest = aimed_at - began <= period * LATE_MOST_LEAD_SHARE + 1.0 &&
                        aimed_at - began >= period * LATE_MOST_LEAD_SHARE - 1.0;
    if ((widest || margin >= most) && called_us - began < period) held = LATE_HOLD_FRAMES;
    least = std::min(most, std::max(least, margin * LATE_KEEP));
    margin = std::min(most, std::max(margin * LATE_WIDEN, least));
  } else if (++made >= LATE_NARROW_AFTER) {
    made = 0;
    margin = std::max(least, margin * LATE_NARROW);
    least = std::max(LATE_LEAST_MARGIN_US, least * LATE_FORGET_MISS);
  }
}

double LateReader::next_start(double presented_us) {
  aimed = 0.0;
  asked = 0.0;
  if (!learnt_) return 0.0;
  if (held > 0) {
    --held;
    return 0.0;
  }
  // The steps count whole refreshes between the frames' starts: a start
  // moved by half a refresh or more would round into the wrong one. So a
  // frame begins at most LATE_MOST_LEAD_SHARE of a refresh before it, and
  // frames that usually cost more than that are read at once, as without
  // late reading.
  const double most = period * LATE_MOST_LEAD_SHARE;
  if (usual_cost_us() > most) return 0.0;
  const double lead = std::min(lead_us(), most);
  // The present just came back at a refresh: the next one is a refresh on.
  const double n = std::floor((presented_us - boundary) / period + 0.5) + 1.0;
  aimed = boundary + n * period;
  asked = aimed - lead;
  if (asked <= presented_us) {
    aimed = 0.0;
    asked = 0.0;
    return 0.0;
  }
  return asked;
}
