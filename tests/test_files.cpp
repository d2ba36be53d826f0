#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "files.h"
#include "load.h"
#include "support.h"
#include "util.h"

namespace {

const char* const kReadWarning = "WARNING:  Could not read from data file 'data/bh.dat' \n";
const char* const kWriteWarning = "WARNING:  Could not open data file 'data/bh.dat' for writing\n";

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += static_cast<char>(c);
  return s;
}

bool exists(const char* path) {
  struct stat st;
  return stat(path, &st) == 0;
}

// Every case runs in its own copy of the game directory, never in the
// repository, whose score file must stay as it is.
class ObjFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_dir_.enter());
    gHighScore = 0;
  }
  void TearDown() override {
    delete gFiles;
    gFiles = nullptr;
    game_dir_.leave();
  }

  // Runs `step` and returns what it printed.
  template <typename F>
  static std::string output_of(F step) {
    testing::internal::CaptureStdout();
    step();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

  GameDir game_dir_;
};

TEST_F(ObjFiles, PathsAreFixed) {
  Files f;
  EXPECT_STREQ(f.get_data_path(), "data/bh.dat");
  EXPECT_STREQ(f.get_prefs_path(), "data/prefs.cfg");
  EXPECT_FALSE(exists("data/prefs.cfg"));
}

TEST_F(ObjFiles, ReadsFourLittleEndianSignedBytes) {
  struct Case {
    const char* name;
    bool present;
    std::string content;
    bool ok;
    int score;
  };
  const Case cases[] = {
      {"missing", false, "", false, 7},
      {"42", true, bytes({0x2A, 0, 0, 0}), true, 42},
      {"empty", true, "", false, 7},
      {"short", true, bytes({0x2A, 0, 0}), false, 7},
      {"longer", true, bytes({0x2A, 0, 0, 0, 0xFF, 0x01}), true, 42},
      {"minus one", true, bytes({0xFF, 0xFF, 0xFF, 0xFF}), true, -1},
      {"all four bytes", true, bytes({0x78, 0x56, 0x34, 0x12}), true, 0x12345678},
      {"lowest", true, bytes({0, 0, 0, 0x80}), true, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove("data/bh.dat");
    if (c.present) write_file("data/bh.dat", c.content);
    gHighScore = 7;
    Files f;
    bool ok = false;
    std::string out = output_of([&] { ok = f.read_score(); });
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(gHighScore, c.score);
    EXPECT_EQ(out, c.ok ? "" : kReadWarning);
  }
}

TEST_F(ObjFiles, WritesExactlyFourLittleEndianBytes) {
  struct Case {
    int score;
    std::string content;
  };
  const Case cases[] = {{0, bytes({0, 0, 0, 0})},
                        {42, bytes({0x2A, 0, 0, 0})},
                        {-1, bytes({0xFF, 0xFF, 0xFF, 0xFF})},
                        {0x12345678, bytes({0x78, 0x56, 0x34, 0x12})}};
  write_file("data/bh.dat", bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    gHighScore = c.score;
    Files f;
    bool ok = false;
    EXPECT_EQ(output_of([&] { ok = f.write_score(); }), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(read_file("data/bh.dat"), c.content);
    gHighScore = 99;
    EXPECT_TRUE(f.read_score());
    EXPECT_EQ(gHighScore, c.score);
  }
  EXPECT_FALSE(exists("data/bh.dat.tmp"));
}

// What start-up does with the file: read it, or make a fresh one holding 0.
TEST_F(ObjFiles, StartUpCreatesAMissingOrEmptyFile) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "empty" : "missing");
    std::remove("data/bh.dat");
    if (empty) write_file("data/bh.dat", "");
    delete gFiles;
    gFiles = nullptr;
    gHighScore = 0;
    std::string out = output_of([] { EXPECT_TRUE(load_files()); });
    EXPECT_EQ(out, std::string(kReadWarning) + "Created file 'data/bh.dat'\n");
    EXPECT_EQ(read_file("data/bh.dat"), bytes({0, 0, 0, 0}));
    EXPECT_EQ(gHighScore, 0);
  }
}

TEST_F(ObjFiles, LongerFileIsRewrittenAsFourBytes) {
  write_file("data/bh.dat", bytes({0x2A, 0, 0, 0, 9, 9, 9}));
  EXPECT_EQ(output_of([] { EXPECT_TRUE(load_files()); }), "");
  EXPECT_EQ(gHighScore, 42);
  EXPECT_TRUE(gFiles->write_score());
  EXPECT_EQ(read_file("data/bh.dat"), bytes({0x2A, 0, 0, 0}));
}

// A directory where the file should be: it can be neither read nor
// replaced. Both warnings, no "Created" line, best score 0, and the
// directory and what it holds stay as they were.
TEST_F(ObjFiles, NeitherReadableNorWritable) {
  ASSERT_EQ(mkdir("data/bh.dat", 0755), 0);
  write_file("data/bh.dat/keep", "x");
  std::string out = output_of([] { EXPECT_TRUE(load_files()); });
  EXPECT_EQ(out, std::string(kReadWarning) + kWriteWarning);
  EXPECT_EQ(gHighScore, 0);
  gHighScore = 12;
  bool ok = true;
  EXPECT_EQ(output_of([&] { ok = gFiles->write_score(); }), kWriteWarning);
  EXPECT_FALSE(ok);
  EXPECT_EQ(read_file("data/bh.dat/keep"), "x");
  EXPECT_FALSE(exists("data/bh.dat.tmp")) << "the temporary file is removed";
}

TEST_F(ObjFiles, NoDataDirectory) {
  ASSERT_EQ(rename("data", "elsewhere"), 0);
  gHighScore = 3;
  Files f;
  bool ok = true;
  EXPECT_EQ(output_of([&] { ok = f.read_score(); }), kReadWarning);
  EXPECT_FALSE(ok);
  EXPECT_EQ(output_of([&] { ok = f.write_score(); }), kWriteWarning);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(exists("data"));
  EXPECT_EQ(gHighScore, 3);
}

// The new score replaces the old file in one step: a reader holding the
// old file (here a second link to it) still sees the whole old score, and
// a failure before the replacement leaves the old file as it was.
TEST_F(ObjFiles, SaveReplacesTheOldFileWhole) {
  write_file("data/bh.dat", bytes({0x2A, 0, 0, 0}));
  ASSERT_EQ(link("data/bh.dat", "old-score"), 0);
  gHighScore = 43;
  Files f;
  EXPECT_TRUE(f.write_score());
  EXPECT_EQ(read_file("data/bh.dat"), bytes({0x2B, 0, 0, 0}));
  EXPECT_EQ(read_file("old-score"), bytes({0x2A, 0, 0, 0})) << "the old file was rewritten in place";

  // The temporary file cannot be made: nothing changes.
  ASSERT_EQ(mkdir("data/bh.dat.tmp", 0755), 0);
  gHighScore = 44;
  bool ok = true;
  EXPECT_EQ(output_of([&] { ok = f.write_score(); }), kWriteWarning);
  EXPECT_FALSE(ok);
  EXPECT_EQ(read_file("data/bh.dat"), bytes({0x2B, 0, 0, 0}));
  ASSERT_EQ(rmdir("data/bh.dat.tmp"), 0);

  // A temporary file left by a crash is simply overwritten.
  write_file("data/bh.dat.tmp", "left over");
  EXPECT_TRUE(f.write_score());
  EXPECT_EQ(read_file("data/bh.dat"), bytes({0x2C, 0, 0, 0}));
  EXPECT_FALSE(exists("data/bh.dat.tmp"));
}

TEST_F(ObjFiles, OpenFileKeepsTheHandle) {
  Files f;
  EXPECT_FALSE(f.open_file("data/nothing-here", "r"));
  EXPECT_TRUE(f.open_file("data/prefs-test", "w"));
  EXPECT_TRUE(exists("data/prefs-test"));
}

}  // namespace
