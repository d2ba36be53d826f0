#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "face.h"
#include "hud.h"
#include "object_fixture.h"
#include "pipes.h"

namespace {

// Pipe cap 104 x 40, shaft 96 wide: the pictures in data/gfx.
constexpr int CW = 104;
constexpr int CH = 40;
constexpr int BW = 96;

class ObjPipes : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(pipes.init());
    Texture top;
    ASSERT_TRUE(top.create_texture_from_file("data/gfx/pipe-top.png", false));
    ASSERT_EQ(top.get_width(), CW);
    ASSERT_EQ(top.get_height(), CH);
  }

  // Runs updates until the `n`th update of the object has run.
  void update_to(int n) {
    while (updates < n) {
      pipes.update();
      ++updates;
    }
  }

  Pipes pipes;
  int updates = 0;
};

TEST_F(ObjPipes, LeadInThenOnePairEvery121Updates) {
  const int spawns[] = {241, 362, 483};
  size_t expected = 0;
  for (int spawn : spawns) {
    update_to(spawn - 1);
    EXPECT_EQ(pipes.get_pairs().size(), expected) << "before update " << spawn;
    if (expected == 0) {
      EXPECT_TRUE(pipes.get_colliders().empty());
    }
    update_to(spawn);
    ++expected;
    ASSERT_EQ(pipes.get_pairs().size(), expected) << "at update " << spawn;
    // A new pair has not moved yet.
    EXPECT_EQ(pipes.get_pairs().back().top.x, gWidth);
  }
  // The first pair has moved once per update since it came.
  EXPECT_EQ(pipes.get_pairs().front().top.x, gWidth - 4 * (483 - 241));
}

// Jitter first, upper length second, one pair at a time; the gap base
// follows the face's scale.
TEST_F(ObjPipes, PairsFollowTheRandomDrawOrder) {
  for (int scale : {4, 3}) {
    SCOPED_TRACE(scale);
    gScale = scale;
    srand(1234);
    Pipes p;
    ASSERT_TRUE(p.init());
    for (int i = 0; i < 3; ++i) p.add_pipes();
    srand(1234);
    for (const PipeStruct& pair : p.get_pairs()) {
      int jitter = rand() % 20;
      int upper = 200 + rand() % 200;
      int gap = (scale == 4 ? 120 : 150) + jitter;
      EXPECT_EQ(pair.top.x, 1280);
      EXPECT_EQ(pair.top.y, 0);
      EXPECT_EQ(pair.top.w, CW);
      EXPECT_EQ(pair.top.h, upper);
      EXPECT_EQ(pair.bottom.x, 1280);
      EXPECT_EQ(pair.bottom.y, upper + gap);
      EXPECT_EQ(pair.bottom.w, CW);
      EXPECT_EQ(pair.bottom.y + pair.bottom.h, bHeight);
      EXPECT_FALSE(pair.scored);
    }
  }
}

// A sky taller than 1280 x 720's lets the upper pipe grow by the extra
// height, so the lowest gaps lie as far above the ground line as there
// (within the gap's jitter); 720 and lower skies keep 200 to 399.
TEST_F(ObjPipes, TallSkiesHoldGapsDownToTheGround) {
  struct Case {
    int height;
    int longest;  // the longest upper pipe the draws can give
  };
  for (const Case c : {Case{720, 399}, Case{1080, 399 + 288}, Case{1440, 399 + 576}}) {
    SCOPED_TRACE(testing::Message() << "height " << c.height);
    gHeight = c.height;
    bHeight = ground_line(c.height);
    gScale = 4;
    Pipes p;
    ASSERT_TRUE(p.init());
    srand(5);
    for (int i = 0; i < 3000; ++i) p.add_pipes();
    int longest = 0;
    int lowest_gap_end = 0;
    for (const PipeStruct& pair : p.get_pairs()) {
      longest = std::max(longest, pair.top.h);
      lowest_gap_end = std::max(lowest_gap_end, pair.bottom.y);
      EXPECT_GE(pair.bottom.h, 0);
    }
    EXPECT_LE(longest, c.longest);
    EXPECT_GE(longest, c.longest - 5) << "the longest lengths are never drawn";
    if (c.height >= 720) {
      EXPECT_LE(bHeight - lowest_gap_end, 576 - (399 + 139) + 20) << "no gap near the ground";
    }
  }
}

// The course's fairness as one table over sizes and seeds: the largest
// step between neighbouring gaps (their centres' heights), against 1280 x
// 720's. Taller skies keep their reach to the whole sky, but no size gives
// a larger step; the draws stay two per pair everywhere.
TEST_F(ObjPipes, NoSizeStepsFurtherThan1280x720) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{1280, 720},  {320, 240},   {640, 480},   {1280, 710},
                        {1920, 1080}, {2559, 1440}, {1280, 1440}, {1920, 2000}};
  const unsigned seeds[] = {1, 2, 3, 4, 5, 6};
  constexpr int kPairs = 1000;
  auto largest_step = [](const std::vector<PipeStruct>& pairs) {
    int most = 0;
    for (size_t i = 1; i < pairs.size(); ++i) {
      const int a = pairs[i - 1].top.h + pairs[i - 1].bottom.y;
      const int b = pairs[i].top.h + pairs[i].bottom.y;
      most = std::max(most, (std::abs(a - b) + 1) / 2);
    }
    return most;
  };
  int at_720 = 0;
  std::string table = "size        seed  largest step  lowest gap top  highest gap top\n";
  for (const Size size : sizes) {
    for (unsigned seed : seeds) {
      gWidth = size.w;
      gHeight = size.h;
      bHeight = ground_line(size.h);
      Pipes p;
      ASSERT_TRUE(p.init());
      srand(seed);
      for (int i = 0; i < kPairs; ++i) p.add_pipes();
      const int after = rand();
      srand(seed);
      for (int i = 0; i < 2 * kPairs; ++i) rand();
      EXPECT_EQ(rand(), after) << "two draws per pair";
      const int step = largest_step(p.get_pairs());
      int lowest = 0;
      int highest = bHeight;
      for (const PipeStruct& pair : p.get_pairs()) {
        lowest = std::max(lowest, pair.top.h);
        highest = std::min(highest, pair.top.h);
      }
      char row[96];
      snprintf(row, sizeof row, "%4d x %-4d  %4u  %12d  %14d  %15d\n", size.w, size.h, seed, step, lowest, highest);
      table += row;
      if (size.w == 1280 && size.h == 720) {
        at_720 = std::max(at_720, step);
      } else {
        EXPECT_LE(step, at_720) << size.w << " x " << size.h << " seed " << seed;
      }
      if (size.h > 720) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h << " seed " << seed);
        EXPECT_GE(lowest, 399 + tall_sky_extra() - 40) << "gaps still reach down to the ground";
        EXPECT_LE(highest, 200 + 40) << "and up to the top";
      }
    }
  }
  std::printf("%s", table.c_str());
  EXPECT_GT(at_720, 190) << "1280 x 720's own course has steps of up to about 200";
}

// A run's first pair comes within 1280 x 720's reach of where the face
// starts: the same at 720 and below, moved with the window's centre in
// taller skies.
TEST_F(ObjPipes, FirstPairWithinReachOfTheStart) {
  for (int height : {720, 1080, 1440, 2000}) {
    SCOPED_TRACE(height);
    gHeight = height;
    bHeight = ground_line(height);
    const int shift = std::min((height - 720) / 2, tall_sky_extra());
    int shortest = 1 << 20;
    int longest = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
      Pipes p;
      ASSERT_TRUE(p.init());
      srand(seed);
      p.add_pipes();
      shortest = std::min(shortest, p.get_pairs()[0].top.h);
      longest = std::max(longest, p.get_pairs()[0].top.h);
    }
    EXPECT_GE(shortest, 200 + shift);
    EXPECT_LE(longest, 399 + shift);
    EXPECT_GT(longest - shortest, 180);
  }
}

// Where the drawn upper length leaves no whole gap above the ground line,
// the upper pipe is shortened to put the gap's lower edge on it; the two
// draws and their order stay, and a window tall enough gets the pairs the
// draws give.
TEST_F(ObjPipes, EveryGapLiesAboveTheGroundLine) {
  struct Case {
    int height;
    int scale;
    bool all_as_drawn;
  };
  const Case cases[] = {{720, 4, true},  {720, 3, true},  {675, 4, true},  {600, 3, false}, {540, 4, false},
                        {480, 4, false}, {400, 4, false}, {300, 3, false}, {222, 4, false}, {100, 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height << " scale " << c.scale);
    gHeight = c.height;
    bHeight = ground_line(c.height);
    gScale = c.scale;
    Pipes p;
    ASSERT_TRUE(p.init());
    srand(77);
    for (int i = 0; i < 300; ++i) p.add_pipes();
    const int after = rand();
    srand(77);
    int shortened = 0;
    for (const PipeStruct& pair : p.get_pairs()) {
      const int gap = (c.scale == 4 ? 120 : 150) + rand() % 20;
      const int upper = 200 + rand() % 200;
      EXPECT_EQ(pair.bottom.y - pair.top.h, gap);
      EXPECT_EQ(pair.bottom.y + pair.bottom.h, bHeight);
      if (upper + gap <= bHeight) {
        EXPECT_EQ(pair.top.h, upper);
      } else {
        ++shortened;
        EXPECT_EQ(pair.top.h, std::max(0, bHeight - gap));
      }
      EXPECT_GE(pair.top.h, 0);
      if (gap <= bHeight) {
        EXPECT_GE(pair.bottom.h, 0) << "the whole gap lies above the ground line";
      }
    }
    EXPECT_EQ(rand(), after) << "two draws per pair";
    EXPECT_EQ(shortened == 0, c.all_as_drawn);
  }
}

TEST_F(ObjPipes, FourRectanglesPerPair) {
  srand(5);
  pipes.add_pipes();
  const PipeStruct& p = pipes.get_pairs()[0];
  const int off = (CW - BW) / 2;
  std::vector<SDL_Rect> r = pipes.get_colliders();
  ASSERT_EQ(r.size(), 4u);
  const SDL_Rect want[4] = {{1280 + off, 0, BW, p.top.h - CH},
                            {1280, p.top.h - CH, CW, CH},
                            {1280, p.bottom.y, CW, CH},
                            {1280 + off, p.bottom.y + CH, BW, p.bottom.h - CH}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i].x, want[i].x);
    EXPECT_EQ(r[i].y, want[i].y);
    EXPECT_EQ(r[i].w, want[i].w);
    EXPECT_EQ(r[i].h, want[i].h);
  }
}

// The face's centre column is 640. A pair made at update 241 at x = 1280
// has its centre at 1280 + 52 - 4m after m moves: 640 after 173 moves (no
// score: equal is not past), 636 after 174.
TEST_F(ObjPipes, ScoresOnceWhenTheCentreIsStrictlyPast) {
  ASSERT_TRUE(load_objects());
  gHighScore = 0;
  update_to(241 + 173);
  EXPECT_EQ(gHud->get_score(), 0);
  EXPECT_FALSE(pipes.get_pairs()[0].scored);
  SoundLog::clear();
  update_to(241 + 174);
  EXPECT_TRUE(pipes.get_pairs()[0].scored);
  EXPECT_EQ(gHud->get_score(), 1);
  EXPECT_EQ(gHighScore, 1);
  EXPECT_EQ(SoundLog::count(gScore), 1);
  update_to(362 + 173);
  EXPECT_EQ(gHud->get_score(), 1) << "a pair scores only once";
  update_to(362 + 174);
  EXPECT_EQ(gHud->get_score(), 2);
}

// Right edge exactly 0 after 346 moves: kept; below 0 after the next move;
// gone in the update after that.
TEST_F(ObjPipes, PairLeavesAfterItsRightEdgePassedZero) {
  pipes.add_pipes();  // made before update 1, moves from update 1 on
  update_to(346);
  EXPECT_EQ(pipes.get_pairs().front().top.x + CW, 0);
  update_to(347);
  EXPECT_EQ(pipes.get_pairs().front().top.x + CW, -4);
  size_t before = pipes.get_pairs().size();
  update_to(348);
  EXPECT_EQ(pipes.get_pairs().size(), before - 1);
  EXPECT_EQ(pipes.get_pairs().front().top.x, gWidth - 4 * (348 - 241));
}

// A stopped course gets no new pairs, but the beat goes on counting: once
// the course moves again the next pair comes on the usual update.
TEST_F(ObjPipes, StoppedCourseAddsNoPairs) {
  gMoveSpeed = 0;
  update_to(241);
  EXPECT_TRUE(pipes.get_pairs().empty());
  update_to(5000);
  EXPECT_TRUE(pipes.get_pairs().empty());
  // 5000 = 241 + 39 * 121 + 40: the next beat is at update 5081.
  gMoveSpeed = DEFAULT_MOVE_SPEED;
  update_to(5080);
  EXPECT_TRUE(pipes.get_pairs().empty());
  update_to(5081);
  EXPECT_EQ(pipes.get_pairs().size(), 1u);
}

// A stopped course adds no pair on the beat but takes the pair's two draws,
// so the random sequence goes on as if the pair had come.
TEST_F(ObjPipes, StoppedCourseTakesThePairsDraws) {
  srand(99);
  std::vector<int> fresh(5);
  for (int& d : fresh) d = rand();
  srand(99);
  gMoveSpeed = 0;
  update_to(240);
  EXPECT_EQ(rand(), fresh[0]) << "no draw before the first beat";
  srand(99);
  update_to(241);
  EXPECT_TRUE(pipes.get_pairs().empty());
  EXPECT_EQ(rand(), fresh[2]);
  srand(99);
  update_to(362);
  EXPECT_TRUE(pipes.get_pairs().empty());
  EXPECT_EQ(rand(), fresh[2]);
}

TEST_F(ObjPipes, PairsStandStillOnceTheCourseStops) {
  update_to(300);
  ASSERT_EQ(pipes.get_pairs().size(), 1u);
  int x = pipes.get_pairs()[0].top.x;
  gMoveSpeed = 0;
  update_to(1000);
  ASSERT_EQ(pipes.get_pairs().size(), 1u);
  EXPECT_EQ(pipes.get_pairs()[0].top.x, x);
}

TEST_F(ObjPipes, MissingPicturesFailWithTheirLines) {
  struct Case {
    const char* file;
    const char* line;
  };
  const Case cases[] = {{"data/gfx/pipe-top.png", "ERROR:  Could not load pipe top texture\n"},
                        {"data/gfx/pipe-body.png", "ERROR:  Could not load pipe body texture\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string kept = read_file(c.file);
    ASSERT_EQ(std::remove(c.file), 0);
    Pipes p;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(p.init());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string("ERROR:  Could not create surface from '") + c.file +
                       "':  IMG Error:  " + SDL_GetError() + "\n" + c.line);
    write_file(c.file, kept);
  }
}

}  // namespace
