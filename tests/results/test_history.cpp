// The history of runs: what the game writes it reads back; the last 100
// runs kept with the totals of all; two copies of the game that add runs
// at once keep both; a file that is not one of ours is refused in one
// phrase and kept as it is.
#include <gtest/gtest.h>

#include <string>

#include "face.h"
#include "history.h"
#include "hud.h"
#include "object_fixture.h"
#include "records_screen.h"
#include "run.h"
#include "saver.h"
#include "support.h"

namespace {

HistoryRun run_of(int score, std::int64_t date = 1766161800, int speed = 100) {
  HistoryRun r;
  r.date = date;
  r.speed = speed;
  r.score = score;
  r.seconds = score * 2 + 3;
  r.medal = medal_for(score);
  return r;
}

}  // namespace

TEST(HistoryFile, RunsAndTotalsAreKeptAndReadBack) {
  History h;
  for (int i = 0; i < 130; ++i) add_run(h, run_of(i % 45, 1766161800 + i));
  add_run(h, run_of(7, 1766170000, 150));
  EXPECT_EQ(h.played, 131);
  ASSERT_EQ(h.runs.size(), HISTORY_MAX_RUNS);
  EXPECT_EQ(h.runs.front().date, 1766161800 + 31) << "the oldest runs go first";
  EXPECT_EQ(h.runs.back().speed, 150);
  // 130 runs of 0 to 44 points: 10 to 19 bronze, 20 to 29 silver, ...
  EXPECT_EQ(h.medals[MEDAL_BRONZE], 30);
  EXPECT_EQ(h.medals[MEDAL_PLATINUM], 5 * 2);
  ASSERT_EQ(h.bests.size(), 2u);
  EXPECT_EQ(h.bests[0].speed, 100);
  EXPECT_EQ(h.bests[0].best, 44);
  EXPECT_EQ(h.bests[1].best, 7);

  History back;
  std::string why;
  ASSERT_TRUE(parse_history(format_history(h), back, why)) << why;
  EXPECT_TRUE(back == h);
  EXPECT_EQ(back.runs[5].medal, h.runs[5].medal);
}

TEST(HistoryFile, FilesThatAreNotOursAreRefused) {
  const std::string good = format_history([] {
    History h;
    add_run(h, run_of(12));
    return h;
  }());
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  const Case cases[] = {
      {"a settings file", "# Bonkhead settings\nmusic = on\n", "not a history (line 2)"},
      {"another format", "format = 2\nplayed = 1\n", "a history of format 2, this game reads format 1"},
      {"binary", std::string("format = 1\n\0\x01", 13), "not a history"},
      {"huge", good + std::string(HISTORY_MAX_BYTES, '#'), "too large to be a history"},
      {"truncated in a run", good.substr(0, good.size() - 4), "garbled (line 6)"},
      {"a flipped digit's sign", "format = 1\nplayed = -1\n", "garbled (line 2)"},
      {"a number too large", "format = 1\nplayed = 99999999999999999999\n", "garbled (line 2)"},
      {"an unknown medal", "format = 1\nplayed = 1\nrun = 1 100 3 4 tin\n", "garbled (line 3)"},
      {"a speed twice", "format = 1\nbest = 100 3\nbest = 100 4\n", "garbled (line 3)"},
      {"more runs than played", "format = 1\nplayed = 0\nrun = 1 100 3 4 none\n",
       "garbled (fewer runs played than listed)"},
      {"an unknown name", "format = 1\nstreak = 4\n", "garbled (line 2)"},
      {"nothing", "", "not a history"},
  };
  for (const Case& c : cases) {
    History h;
    std::string why;
    EXPECT_FALSE(parse_history(c.text, h, why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
  std::string many = "format = 1\nplayed = 200\n";
  for (int i = 0; i < 101; ++i) many += "run = 1 100 3 4 none\n";
  History h;
  std::string why;
  EXPECT_FALSE(parse_history(many, h, why)) << "more than 100 runs";
}

// Each copy adds its run to what the file holds under the lock, so another
// copy's run, saved between, stays; a file that is not a history is kept.
TEST(HistoryFile, TwoCopiesKeepBothTheirRunsAndAForeignFileIsKept) {
  const std::string dir = make_game_dir();
  ASSERT_FALSE(dir.empty());
  const std::string path = dir + "/history.txt";
  History merged;
  std::string why;
  ASSERT_TRUE(add_to_history_file(path, run_of(3), merged, why)) << why;
  // Another copy adds its run as it saves: a whole new file.
  History other;
  ASSERT_TRUE(parse_history(read_file(path), other, why));
  add_run(other, run_of(25, 1766165000));
  save_as_another_copy(path, format_history(other));
  ASSERT_TRUE(add_to_history_file(path, run_of(11), merged, why)) << why;
  History now;
  ASSERT_TRUE(parse_history(read_file(path), now, why)) << why;
  EXPECT_TRUE(now == merged);
  EXPECT_EQ(now.played, 3);
  ASSERT_EQ(now.runs.size(), 3u);
  EXPECT_EQ(now.runs[1].score, 25);
  EXPECT_EQ(now.bests[0].best, 25);
  EXPECT_EQ(now.medals[MEDAL_BRONZE], 1);
  EXPECT_EQ(now.medals[MEDAL_SILVER], 1);

  write_file(path, "my own notes\n");
  EXPECT_FALSE(add_to_history_file(path, run_of(5), merged, why));
  EXPECT_EQ(why, "not a history (line 1)");
  EXPECT_EQ(read_file(path), "my own notes\n");
  remove_tree(dir);
}

// The game keeps each run that ends in its history and its file, and the
// records screen shows it: runs played, medals, each speed's best and the
// last runs, the latest first.
class HistoryInGame : public ObjectTest {};

TEST_F(HistoryInGame, EachRunThatEndsIsKeptAndShownOnTheRecords) {
  ASSERT_TRUE(load_objects());
  EXPECT_EQ(records_line_count(), 4);  // the title, played, medals, and that there are no runs yet
  EXPECT_STREQ(records_line(3), "No runs played yet");
  currentScreen = SCREEN_MAIN;
  clear_run();
  for (int points : {12, 3}) play_a_run_of(points);
  saver_finish();
  History file;
  std::string why;
  ASSERT_TRUE(parse_history(read_file("data/history.txt"), file, why)) << why;
  EXPECT_TRUE(file == kept_history());
  EXPECT_EQ(file.played, 2);
  EXPECT_EQ(file.medals[MEDAL_BRONZE], 1);
  ASSERT_EQ(file.bests.size(), 1u);
  EXPECT_EQ(file.bests[0].best, 12);
  EXPECT_STREQ(records_line(0), "Records");
  EXPECT_STREQ(records_line(1), "Runs played  2");
  EXPECT_STREQ(records_line(2), "Medals   1 bronze  0 silver  0 gold  0 platinum");
  EXPECT_STREQ(records_line(3), "Best at 100% speed  12");
  EXPECT_STREQ(records_line(4), "Last runs");
  EXPECT_NE(std::string(records_line(5)).find("   3 points   "), std::string::npos) << records_line(5);
  EXPECT_NE(std::string(records_line(6)).find("   12 points   "), std::string::npos) << records_line(6);
  EXPECT_NE(std::string(records_line(6)).find("   bronze"), std::string::npos) << records_line(6);
  // The screen's texts are made once for a history, not at every frame.
  currentScreen = SCREEN_INTRO;
  clear_run();
  push_key(SDL_KEYUP, SDLK_h);
  run_frame();
  ASSERT_EQ(run_state(), RUN_RECORDS);
  const long made = made_textures();
  for (int i = 0; i < 5; ++i) run_frame();
  EXPECT_EQ(made_textures(), made);
}
