#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "face.h"
#include "files.h"
#include "load.h"
#include "paths.h"
#include "saver.h"
#include "saves.h"
#include "settings.h"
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
class ObjFiles : public InGameDir<::testing::Test> {
 protected:
  void SetUp() override {
    InGameDir::SetUp();
    if (HasFatalFailure()) return;
    gHighScore = 0;
  }
  void TearDown() override {
    saver_finish();
    delete gFiles;
    gFiles = nullptr;
    InGameDir::TearDown();
  }

  // Runs `step` and returns what it printed.
  template <typename F>
  static std::string output_of(F step) {
    testing::internal::CaptureStdout();
    step();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(ObjFiles, PathsAreFixed) {
  Files f;
  EXPECT_STREQ(f.get_data_path(), "data/bh.dat");
  EXPECT_STREQ(f.get_prefs_path(), "data/prefs.cfg");
  EXPECT_FALSE(exists("data/prefs.cfg"));
}

// The settings path is the file the settings themselves read. Installed,
// the settings and the score live in folders of their own, so a path made
// by any other rule than the settings' shows here.
TEST_F(ObjFiles, PrefsPathIsTheSettingsFile) {
  gMute = false;  // which would silence the music whatever the file says
  const std::string root = game_dir_.path();
  const char* const names[] = {DATA_DIR_ENV, "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
  const std::string values[] = {root + "/data", root + "/share", root + "/config"};
  std::vector<std::pair<bool, std::string>> before;
  for (size_t i = 0; i < 3; ++i) {
    const char* v = getenv(names[i]);
    before.emplace_back(v != nullptr, v != nullptr ? v : "");
    setenv(names[i], values[i].c_str(), 1);
  }
  const bool found = find_folders();
  const std::string prefs = Files().get_prefs_path();
  const bool made = make_config_folder();
  write_file(prefs, "music = off\nvolume = 30\n");
  load_settings();
  const bool music = gPlayMusic;
  const int volume = gMusicVolume;

  // Back to the source tree's layout and the defaults, for the tests after
  // this one.
  for (size_t i = 0; i < 3; ++i) {
    if (before[i].first) {
      setenv(names[i], before[i].second.c_str(), 1);
    } else {
      unsetenv(names[i]);
    }
  }
  EXPECT_TRUE(find_folders());
  load_settings();
  EXPECT_STREQ(Files().get_data_path(), "data/bh.dat") << "the source tree's layout did not come back";

  EXPECT_TRUE(found);
  EXPECT_TRUE(made);
  EXPECT_EQ(prefs, root + "/config/bonkhead/prefs.cfg");
  EXPECT_FALSE(music);
  EXPECT_EQ(volume, 3);
}

// How many of this process's descriptors are open on `path`: counted by
// what each leads to, so a descriptor something else opens meanwhile
// never counts.
int open_on(const std::string& path) {
  const std::filesystem::path want = std::filesystem::weakly_canonical(path);
  int n = 0;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code gone;  // the iterator's own descriptor, closed by now
    const std::filesystem::path target = std::filesystem::read_symlink(e.path(), gone);
    if (!gone && target == want) ++n;
  }
  return n;
}

// open_file keeps one file open at a time, the last one asked for, until
// the object goes; a file that is not there is no file.
TEST_F(ObjFiles, OpenFileKeepsOneHandleUntilTheEnd) {
  write_file("first", "1");
  write_file("second", "2");
  {
    Files f;
    EXPECT_FALSE(f.open_file("missing", "rb"));
    EXPECT_EQ(f.file, nullptr);
    ASSERT_TRUE(f.open_file("first", "rb"));
    ASSERT_NE(f.file, nullptr);
    EXPECT_EQ(fgetc(f.file), '1');
    EXPECT_EQ(open_on("first"), 1);
    ASSERT_TRUE(f.open_file("second", "rb"));
    EXPECT_EQ(fgetc(f.file), '2');
    EXPECT_EQ(open_on("first"), 0) << "the first file was left open";
    EXPECT_EQ(open_on("second"), 1);
    EXPECT_FALSE(f.open_file("missing", "rb"));
    EXPECT_EQ(f.file, nullptr);
    EXPECT_EQ(open_on("second"), 0) << "a failed open kept the file before it";
    ASSERT_TRUE(f.open_file("first", "rb"));
    EXPECT_EQ(open_on("first"), 1);
  }
  EXPECT_EQ(open_on("first"), 0) << "left open by the destructor";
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
      {"all four bytes", true, bytes({0x78, 0x56, 0x34, 0x12}), true, 0x12345678},
      {"highest", true, bytes({0xFF, 0xFF, 0xFF, 0x7F}), true, INT_MAX},
      // Below 0 is no score: one warning, and the best starts from 0.
      {"minus one", true, bytes({0xFF, 0xFF, 0xFF, 0xFF}), true, 0},
      {"lowest", true, bytes({0, 0, 0, 0x80}), true, 0},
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
    const bool negative = c.content.size() >= 4 && (static_cast<unsigned char>(c.content[3]) & 0x80) != 0;
    const std::string warning = negative ? "WARNING:  The data file 'data/bh.dat' holds no score (" +
                                               std::to_string(c.content[0] == 0 ? INT_MIN : -1) + "); starting from 0\n"
                                         : (c.ok ? "" : kReadWarning);
    EXPECT_EQ(out, warning);
  }
}

// A file holding a best below 0 is saved over by the first new best, and
// the panel of a run of 0 shows no "New best" over it.
TEST_F(ObjFiles, ABestBelowZeroIsSavedOverByTheNextBest) {
  write_file("data/bh.dat", bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  Files f;
  output_of([&] { f.read_score(); });
  ASSERT_EQ(gHighScore, 0);
  f.save_new_best();
  saver_finish();
  EXPECT_EQ(read_file("data/bh.dat"), bytes({0xFF, 0xFF, 0xFF, 0xFF})) << "saved without a new best";
  gHighScore = 1;
  f.save_new_best();
  saver_finish();
  EXPECT_EQ(read_file("data/bh.dat"), bytes({1, 0, 0, 0}));
}

// What the README says of a best below 0: one warning, play from 0, and
// the quit's save, new best or not, writes 0 over it at once.
TEST_F(ObjFiles, ABestBelowZeroIsGoneAfterTheFirstQuit) {
  write_file("data/bh.dat", bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  std::string out;
  std::string err;
  EXPECT_EQ(run_game(game_dir_.path(), {}, out, err), 0) << err;
  EXPECT_EQ(out, "WARNING:  The data file 'data/bh.dat' holds no score (-1); starting from 0\n");
  EXPECT_EQ(read_file("data/bh.dat"), bytes({0, 0, 0, 0}));
}

// Every score goes to the real file as four little-endian bytes and comes
// back the same, whatever its bytes' high bits.
TEST_F(ObjFiles, ScoresRoundTripThroughTheFile) {
  struct Case {
    int score;
    std::string content;
  };
  const Case cases[] = {{0, bytes({0, 0, 0, 0})},
                        {42, bytes({0x2A, 0, 0, 0})},
                        {127, bytes({0x7F, 0, 0, 0})},
                        {128, bytes({0x80, 0, 0, 0})},
                        {200, bytes({0xC8, 0, 0, 0})},
                        {255, bytes({0xFF, 0, 0, 0})},
                        {256, bytes({0, 1, 0, 0})},
                        {65535, bytes({0xFF, 0xFF, 0, 0})},
                        {0x12345678, bytes({0x78, 0x56, 0x34, 0x12})},
                        {INT_MAX, bytes({0xFF, 0xFF, 0xFF, 0x7F})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    std::remove("data/bh.dat");
    gHighScore = c.score;
    bool ok = false;
    EXPECT_EQ(output_of([&] { ok = Files().write_score(); }), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(read_file("data/bh.dat"), c.content);
    gHighScore = 99;
    EXPECT_TRUE(Files().read_score());
    EXPECT_EQ(gHighScore, c.score);
  }
  EXPECT_EQ(temporary_files(), std::vector<std::string>{});
}

struct Stamp {
  ino_t ino = 0;
  long long mtime_ns = 0;
  bool operator==(const Stamp& o) const { return ino == o.ino && mtime_ns == o.mtime_ns; }
};

Stamp stamp_of(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) return {};
  return {st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// A save reads the file again first: a higher best saved there meanwhile
// (by another copy of the game) stays and becomes ours, and a file that
// already holds exactly the best is not written again.
TEST_F(ObjFiles, ASaveKeepsTheHigherBestAndSkipsAnUnchangedFile) {
  struct Case {
    const char* name;
    std::string held;  // the file before the save
    int best;          // gHighScore before the save
    std::string after;
    int best_after;
    bool rewritten;
  };
  const Case cases[] = {
      {"higher in the file", bytes({200, 0, 0, 0}), 100, bytes({200, 0, 0, 0}), 200, false},
      {"lower in the file", bytes({100, 0, 0, 0}), 200, bytes({200, 0, 0, 0}), 200, true},
      {"the same", bytes({100, 0, 0, 0}), 100, bytes({100, 0, 0, 0}), 100, false},
      {"higher, with bytes after it", bytes({200, 0, 0, 0, 9}), 100, bytes({200, 0, 0, 0}), 200, true},
      {"the same, with bytes after it", bytes({100, 0, 0, 0, 9}), 100, bytes({100, 0, 0, 0}), 100, true},
      {"too short to hold a score", bytes({200, 0}), 5, bytes({5, 0, 0, 0}), 5, true},
      {"minus one", bytes({0xFF, 0xFF, 0xFF, 0xFF}), 0, bytes({0, 0, 0, 0}), 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("data/bh.dat", c.held);
    const Stamp before = stamp_of("data/bh.dat");
    gHighScore = c.best;
    bool ok = false;
    EXPECT_EQ(output_of([&] { ok = Files().write_score(); }), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(read_file("data/bh.dat"), c.after);
    EXPECT_EQ(gHighScore, c.best_after);
    EXPECT_EQ(!(stamp_of("data/bh.dat") == before), c.rewritten);
  }
  EXPECT_EQ(temporary_files(), std::vector<std::string>{});
}

// The end of a run with a new best saves it at once: a game that is then
// killed, or loses its power, keeps it. A run without a new best writes
// nothing, and a higher best another copy saved meanwhile is kept.
TEST_F(ObjFiles, ANewBestIsSavedWhenTheFaceDies) {
  write_file("data/bh.dat", bytes({42, 0, 0, 0}));
  output_of([] { load_files(); });
  ASSERT_EQ(gHighScore, 42);

  gHighScore = 43;  // as the run's points raise it
  EXPECT_EQ(output_of([&] {
              keep_best(RUN_END_DEATH);
              saver_finish();
            }),
            "");
  EXPECT_EQ(read_file("data/bh.dat"), bytes({43, 0, 0, 0}));

  const Stamp saved = stamp_of("data/bh.dat");
  keep_best(RUN_END_DEATH);
  saver_finish();
  EXPECT_TRUE(stamp_of("data/bh.dat") == saved) << "written again without a new best";

  write_file("data/bh.dat.other", bytes({90, 0, 0, 0}));
  ASSERT_EQ(rename("data/bh.dat.other", "data/bh.dat"), 0);
  gHighScore = 44;
  keep_best(RUN_END_DEATH);
  saver_finish();
  EXPECT_EQ(read_file("data/bh.dat"), bytes({90, 0, 0, 0}));
  EXPECT_EQ(gHighScore, 90);
}

// Where the file cannot be written, a death without a new best (a tie
// included) tries no save and warns of nothing; a new best is tried once
// and warned of once, not again at every later death.
TEST_F(ObjFiles, OnlyARaisedBestIsSavedAndOnlyOnce) {
  write_file("data/bh.dat", bytes({42, 0, 0, 0}));
  output_of([] { load_files(); });
  ASSERT_EQ(gHighScore, 42);
  ASSERT_EQ(rename("data", "elsewhere"), 0);
  struct Death {
    const char* name;
    int best;
    const char* out;
  };
  const Death deaths[] = {{"a tie", 42, ""}, {"a new best", 43, kWriteWarning}, {"the same best again", 43, ""}};
  for (const Death& d : deaths) {
    SCOPED_TRACE(d.name);
    gHighScore = d.best;
    // The save runs on the saver; its warning comes back with the outcome.
    EXPECT_EQ(output_of([] {
                gFiles->save_new_best();
                saver_finish();
              }),
              d.out);
  }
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

  // A crashed save leaves its temporary file, named as a save names it and
  // holding a score of its own. The reader never takes it for the score,
  // the next save goes on, and it is left alone: it could be the file of
  // a save still under way in another copy.
  std::string left = "data/bh.dat.XXXXXX";
  const int fd = mkstemp(&left[0]);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "\x63\0\0\0", 4), 4);
  close(fd);
  gHighScore = 0;
  ASSERT_TRUE(f.read_score());
  EXPECT_EQ(gHighScore, 43);
  gHighScore = 44;
  EXPECT_TRUE(f.write_score());
  EXPECT_EQ(read_file("data/bh.dat"), bytes({0x2C, 0, 0, 0}));
  EXPECT_EQ(read_file(left), bytes({0x63, 0, 0, 0}));
  EXPECT_EQ(temporary_files(), std::vector<std::string>{left.substr(5)});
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

// A link is followed only where a score can be: to a name not made yet, or
// to a regular file of at most four bytes. A link to anything else is
// treated as a file that cannot be read: the read warning, no file made,
// every save refused, and what the link leads to stays as it was.
TEST_F(ObjFiles, ALinkIsFollowedOnlyToAScoreOrToNothing) {
  struct Case {
    const char* name;
    std::string setup;  // shell commands run in the game folder
    bool followed;
  };
  const Case cases[] = {
      {"a text file", "printf '%67s' notes > notes.txt && ln -s ../notes.txt data/bh.dat", false},
      {"five bytes", "printf '\\052\\0\\0\\0\\011' > five && ln -s ../five data/bh.dat", false},
      {"a folder", "mkdir folder && ln -s ../folder data/bh.dat", false},
      {"a link to a text file", "printf '%67s' notes > notes.txt && ln -s notes.txt hop && ln -s ../hop data/bh.dat",
       false},
      {"a loop", "ln -s loop-b loop-a && ln -s loop-a loop-b && ln -s ../loop-a data/bh.dat", false},
      {"four bytes", "printf '\\052\\0\\0\\0' > four && ln -s ../four data/bh.dat", true},
      {"an empty file", ": > empty && ln -s ../empty data/bh.dat", true},
      {"nothing yet", "ln -s ../new data/bh.dat", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(std::system(
                  ("rm -rf data/bh.dat notes.txt hop five folder loop-a loop-b four empty new && " + c.setup).c_str()),
              0);
    const std::string before = read_file("notes.txt") + read_file("five");
    delete gFiles;
    gFiles = nullptr;
    gHighScore = 7;
    const std::string out = output_of([] { load_files(); });
    gHighScore = 50;
    bool saved = false;
    const std::string exit_out = output_of([&] { saved = gFiles->write_score(); });
    EXPECT_EQ(saved, c.followed);
    EXPECT_EQ(gFiles->is_unreadable(), !c.followed);
    if (c.followed) {
      EXPECT_EQ(exit_out, "");
      EXPECT_EQ(read_file(std::filesystem::canonical("data/bh.dat").string()), bytes({50, 0, 0, 0}));
    } else {
      EXPECT_EQ(out, kReadWarning);
      EXPECT_EQ(exit_out, kWriteWarning);
      EXPECT_EQ(read_file("notes.txt") + read_file("five"), before);
      EXPECT_FALSE(exists("folder/bh.dat"));
    }
  }
}

// A first file gets what the umask the game started with allows, like any
// new file, not the private mode of a temporary file: the real game, started
// under each umask, makes its score file.
TEST_F(ObjFiles, FirstFileFollowsTheUmask) {
  for (mode_t mask : {022, 027, 077}) {
    SCOPED_TRACE(mask);
    std::remove("data/bh.dat");
    char launcher[64];
    snprintf(launcher, sizeof launcher, "sh -c 'umask %03o; exec \"$@\"' sh", static_cast<unsigned>(mask));
    std::string out;
    std::string err;
    EXPECT_EQ(run_game(game_dir_.path(), {}, out, err, launcher), 0) << out << err;
    struct stat st;
    ASSERT_EQ(stat("data/bh.dat", &st), 0) << out;
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
  }
}

}  // namespace
