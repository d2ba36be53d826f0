// The best run kept as best.replay beside the score file: written when a
// run played at full speed beats the best the file held, beside the frame,
// whole or not at all; a run that does not beat it, and a file there that
// is not a replay, leave the file as it is.
#include <gtest/gtest.h>

#include <string>

#include "face.h"
#include "files.h"
#include "hud.h"
#include "object_fixture.h"
#include "pacing.h"
#include "record.h"
#include "replay.h"
#include "run.h"
#include "saver.h"

namespace {

std::string score_bytes(int v) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF);
  return b;
}

class BestReplay : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    if (HasFatalFailure()) return;
    write_file("data/bh.dat", score_bytes(2));
    delete gFiles;
    gFiles = nullptr;
    gHighScore = 0;
    load_files();
    ASSERT_TRUE(load_objects());
    currentScreen = SCREEN_MAIN;
    clear_run();
  }

  // A run that starts with a press, scores `points` and dies; then the
  // saves reach the disk.
  static void run_of(int points) {
    play_a_run_of(points);
    saver_finish();
  }

  static bool best_replay(Replay& r) {
    std::string why;
    return read_replay_file("data/best.replay", r, why);
  }
};

}  // namespace

TEST_F(BestReplay, KeptForANewBestOnly) {
  testing::internal::CaptureStdout();
  run_of(2);  // the file's best, not beaten
  Replay r;
  EXPECT_FALSE(best_replay(r));
  run_of(4);
  ASSERT_TRUE(best_replay(r));
  EXPECT_EQ(r.score, 4);
  EXPECT_EQ(r.speed, 100u);
  const std::string four = read_file("data/best.replay");
  run_of(3);  // below the new best
  EXPECT_EQ(read_file("data/best.replay"), four);
  // Another copy has saved a best of 50 meanwhile: a run of 7 beats this
  // copy's best but not the file's.
  write_file("data/bh.dat", score_bytes(50));
  run_of(7);
  EXPECT_EQ(read_file("data/best.replay"), four);
  testing::internal::GetCapturedStdout();
}

TEST_F(BestReplay, AFileThereThatIsNotAReplayIsKept) {
  write_file("data/best.replay", "my notes\n");
  testing::internal::CaptureStdout();
  run_of(5);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(read_file("data/best.replay"), "my notes\n");
  EXPECT_NE(
      out.find("WARNING:  The best run's replay was not saved:  'data/best.replay' is kept as it is: not a replay\n"),
      std::string::npos)
      << out;
  EXPECT_EQ(read_file("data/bh.dat"), score_bytes(5));  // the score is saved all the same
}

// A run played slower keeps its replay at its own speed, for W on the
// panel, but never as the best run's: the best is the full-speed game's.
TEST_F(BestReplay, ASlowerRunIsRecordedAtItsSpeedAndKeptAsNoBest) {
  struct FullSpeedAfter {
    ~FullSpeedAfter() { set_game_speed_percent(FULL_SPEED); }
  } full_speed_after;
  testing::internal::CaptureStdout();
  set_game_speed_percent(80);
  run_of(5);
  Replay r;
  EXPECT_FALSE(best_replay(r));
  ASSERT_NE(last_replay(), nullptr);
  EXPECT_EQ(last_replay()->speed, 80u);
  EXPECT_EQ(read_file("data/bh.dat"), score_bytes(2));
  set_game_speed_percent(FULL_SPEED);
  run_of(5);
  ASSERT_TRUE(best_replay(r));
  EXPECT_EQ(r.speed, 100u);
  testing::internal::GetCapturedStdout();
}
