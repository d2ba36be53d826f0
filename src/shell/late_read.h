// Late reading: a press shown at the next refresh. Where vsync waits, a
// loop that reads the events right after a present returns leaves a press
// that came just after that read waiting almost a refresh for the next
// read, and a refresh more for its frame to go out. A frame's own work
// (events, steps, draw) takes a few milliseconds of the refresh, so the
// loop can sleep through most of it and read the events just early enough
// for the frame to make the coming refresh.
//
// The reader learns when each refresh falls from the times the presents
// come back (a present that waited comes back at a refresh), and how long
// the frame takes from its start to the present call. The next frame then
// begins that long, and a margin more, before the next refresh. A frame
// that missed its refresh widens the margin at once; a long run of frames
// that made theirs narrows it slowly.
//
// The reader only says when a frame may begin; the pacer decides everything
// else (it tells the reader which presents waited, and stays the judge of
// the steps). It knows nothing of the clock: every time is handed in.
#pragma once

// A present that waited comes back on the refresh grid: a whole number of
// refreshes after another that waited, give or take how late the loop woke.
constexpr double REFRESH_GRID_US = 300.0;
// How far `gap_us` is from a whole number of refreshes of `refresh_us`.
double off_refresh_grid(double gap_us, double refresh_us);

// Frames whose presents waited, in the loop as it runs without late
// reading, before the reader trusts what it learnt (one that did not wait
// starts the count again).
constexpr int LATE_LEARN_FRAMES = 16;
// The frames whose cost is remembered (from the time a frame was to begin
// to its present call); the longest of them is the cost.
constexpr int LATE_COST_FRAMES = 64;
// The margin at the start, at its narrowest, and at its widest (as a share
// of a refresh).
constexpr double LATE_START_MARGIN_US = 1000.0;
constexpr double LATE_LEAST_MARGIN_US = 500.0;
constexpr double LATE_MOST_MARGIN_SHARE = 0.25;
// A frame begins at most this share of a refresh before the refresh.
constexpr double LATE_MOST_LEAD_SHARE = 0.45;
// A miss at the widest lead: the frames read at once for this many frames.
constexpr int LATE_HOLD_FRAMES = 600;
// A miss widens the margin by this much at once; frames in a row that made
// their refresh narrow it a step (and what it may narrow to).
constexpr double LATE_WIDEN = 2.0;
constexpr int LATE_NARROW_AFTER = 240;
constexpr double LATE_NARROW = 0.85;
// After a miss the margin stays at least this much wider than where it
// missed; that floor itself narrows by this share a step.
constexpr double LATE_KEEP = 1.5;
constexpr double LATE_FORGET_MISS = 0.99;

class LateReader {
 public:
  LateReader();
  // `refresh_us` is one refresh of the display; 0 where the loop must not
  // read late (an unknown rate, --limit-fps). Forgets what was learnt.
  void start(double refresh_us);
  // The frames from now on run as without late reading until learnt again
  // (after a rest, or when a present did not wait).
  void forget();
  // Whether a frame that began at `start_us` began at the time next_start
  // gave it (or a little after, as a sleep wakes).
  bool is_late(double start_us) const;
  // The frame that began at `start_us` called the present at `called_us`
  // and the present came back at `presented_us`; `waited` when the pacer
  // judges that its present waited for a refresh (it can tell only for a
  // frame that did not begin late).
  void note_frame(double start_us, double called_us, double presented_us, bool waited);
  // After the note of a frame presented at `presented_us`: when the next
  // frame is to begin, or 0 to begin at once.
  double next_start(double presented_us);

  bool learnt() const { return learnt_; }
  double margin_us() const { return margin; }
  // How long a frame takes to its present call, as learnt: at the longest,
  // and usually (leaving the longest out).
  double cost_us() const;
  double usual_cost_us() const;
  // The cost and the margin: how long before a refresh a frame begins (at
  // most LATE_MOST_LEAD_SHARE of a refresh).
  double lead_us() const;
  double refresh_us() const { return period; }
  long misses() const { return missed; }

 private:
  double grid_off(double t) const;
  double track(double presented_us);
  bool on_grid(double presented_us) const;
  void note_loop_frame(double presented_us, bool waited);

  double nominal;  // one refresh as the display reports it; 0 when off
  double period;   // one refresh as measured
  bool learnt_;
  int learning;     // frames that waited, on the grid, while learning
  double boundary;  // the latest refresh, from the presents
  double anchor;    // a refresh some way back, and the refreshes since
  double anchor_refreshes;
  double aimed;  // the refresh the next frame is aimed at; 0 for none
  double asked;  // when the next frame is to begin; 0 for at once
  double cost[LATE_COST_FRAMES];
  int next_cost;
  double margin;
  double least;  // the margin does not narrow below this
  int made;      // late frames in a row that made their refresh
  int odd;       // late frames in a row whose presents were odd
  int held;      // frames still to read at once after a hopeless miss
  long missed;   // late frames that missed theirs, since the start
};
