#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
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

// What a save may have left in data/ besides the score file itself.
std::vector<std::string> temporary_files() {
  std::vector<std::string> found;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator("data")) {
    const std::string name = e.path().filename().string();
    if (name.rfind("bh.dat.", 0) == 0) found.push_back(name);
  }
  return found;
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
  EXPECT_EQ(temporary_files(), std::vector<std::string>{});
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

// A directory where the file should be: it exists but cannot be read, so
// it is never replaced. The read warning, no attempt to create the file,
// best score 0; every save is refused with the write warning, and the
// directory and what it holds stay as they were.
TEST_F(ObjFiles, NeitherReadableNorWritable) {
  ASSERT_EQ(mkdir("data/bh.dat", 0755), 0);
  write_file("data/bh.dat/keep", "x");
  std::string out = output_of([] { EXPECT_TRUE(load_files()); });
  EXPECT_EQ(out, kReadWarning);
  EXPECT_TRUE(gFiles->is_unreadable());
  EXPECT_EQ(gHighScore, 0);
  gHighScore = 12;
  bool ok = true;
  EXPECT_EQ(output_of([&] { ok = gFiles->write_score(); }), kWriteWarning);
  EXPECT_FALSE(ok);
  EXPECT_EQ(read_file("data/bh.dat/keep"), "x");
  EXPECT_EQ(temporary_files(), std::vector<std::string>{});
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
// old file (here a second link to it) still sees the whole old score.
TEST_F(ObjFiles, SaveReplacesTheOldFileWhole) {
  write_file("data/bh.dat", bytes({0x2A, 0, 0, 0}));
  ASSERT_EQ(link("data/bh.dat", "old-score"), 0);
  gHighScore = 43;
  Files f;
  EXPECT_TRUE(f.write_score());
  EXPECT_EQ(read_file("data/bh.dat"), bytes({0x2B, 0, 0, 0}));
  EXPECT_EQ(read_file("old-score"), bytes({0x2A, 0, 0, 0})) << "the old file was rewritten in place";

  // Names that a crashed save might have left are not in the way.
  ASSERT_EQ(mkdir("data/bh.dat.tmp", 0755), 0);
  write_file("data/bh.dat.XXXXXX", "left over");
  gHighScore = 44;
  EXPECT_TRUE(f.write_score());
  EXPECT_EQ(read_file("data/bh.dat"), bytes({0x2C, 0, 0, 0}));
  EXPECT_EQ(read_file("data/bh.dat.XXXXXX"), "left over");
}

// A save goes through any chain of symbolic links, relative ones counted
// from their own folder, and replaces the file at its end; the links stay.
TEST_F(ObjFiles, SavesThroughLinksBesideTheirTarget) {
  ASSERT_EQ(mkdir("scores", 0755), 0);
  write_file("scores/best", bytes({0x2A, 0, 0, 0}));
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(symlink("best", "scores/link"), 0);                                       // relative, in another folder
  ASSERT_EQ(symlink((std::string(cwd) + "/scores/link").c_str(), "data/bh.dat"), 0);  // absolute
  Files f;
  ASSERT_TRUE(f.read_score());
  EXPECT_EQ(gHighScore, 42);
  gHighScore = 43;
  EXPECT_TRUE(f.write_score());
  EXPECT_EQ(read_file("scores/best"), bytes({0x2B, 0, 0, 0}));
  struct stat st;
  ASSERT_EQ(lstat("data/bh.dat", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(lstat("scores/link", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("scores"), std::filesystem::directory_iterator()), 2)
      << "a temporary file was left beside the target";
}

// A first file gets what the umask allows, like any new file, not the
// private mode of a temporary file.
TEST_F(ObjFiles, FirstFileFollowsTheUmask) {
  for (mode_t mask : {022, 027, 077}) {
    SCOPED_TRACE(mask);
    std::remove("data/bh.dat");
    const mode_t old_mask = umask(mask);
    Files f;
    const bool ok = f.write_score();
    umask(old_mask);
    EXPECT_TRUE(ok);
    struct stat st;
    ASSERT_EQ(stat("data/bh.dat", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
  }
}

TEST_F(ObjFiles, OpenFileKeepsTheHandle) {
  Files f;
  EXPECT_FALSE(f.open_file("data/nothing-here", "r"));
  EXPECT_TRUE(f.open_file("data/prefs-test", "w"));
  EXPECT_TRUE(exists("data/prefs-test"));
}

}  // namespace
