// The saves of a run and of the settings: made beside the frame, so that a
// slow disk or another copy's lock never holds a frame up, and still right:
// a new best kept when a run ends by R, the panel telling the file's best,
// settings merged into the file rather than written over it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "face.h"
#include "files.h"
#include "hud.h"
#include "menu.h"
#include "note.h"
#include "object_fixture.h"
#include "run.h"
#include "saver.h"
#include "settings.h"
#include "update.h"

namespace {

// The disk as this test binary sees it: fsync can be made slow, and the
// syncs and folder locks taken on one thread (the frame's) are counted.
std::atomic<int> sync_delay_ms{0};
std::atomic<bool> watching{false};
pthread_t watched;
std::atomic<int> watched_waits{0};
std::atomic<int> other_syncs{0};

void note_wait() {
  if (!watching.load()) return;
  if (pthread_equal(pthread_self(), watched) != 0) {
    ++watched_waits;
  }
}

template <typename Fn>
Fn libc_own(const char* name) {
  void* found = dlsym(RTLD_NEXT, name);
  Fn fn = nullptr;
  std::memcpy(&fn, &found, sizeof fn);
  return fn;
}

int slow_sync(const char* name, int fd) {
  note_wait();
  if (watching.load() && pthread_equal(pthread_self(), watched) == 0) ++other_syncs;
  const int delay = sync_delay_ms.load();
  if (delay > 0) usleep(static_cast<useconds_t>(delay) * 1000);
  using Sync = int (*)(int);
  static const Sync real_fsync = libc_own<Sync>("fsync");
  static const Sync real_fdatasync = libc_own<Sync>("fdatasync");
  return std::strcmp(name, "fsync") == 0 ? real_fsync(fd) : real_fdatasync(fd);
}

}  // namespace

extern "C" int fsync(int fd) { return slow_sync("fsync", fd); }
extern "C" int fdatasync(int fd) { return slow_sync("fdatasync", fd); }
extern "C" int flock(int fd, int operation) {
  note_wait();
  using Lock = int (*)(int, int);
  static const Lock real = libc_own<Lock>("flock");
  return real(fd, operation);
}

namespace {

std::string bytes_of(int score) {
  std::string b(4, '\0');
  for (int i = 0; i < 4; ++i)
    b[static_cast<size_t>(i)] = static_cast<char>((static_cast<unsigned>(score) >> (8 * i)) & 0xFFu);
  return b;
}

class Saves : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(load_objects());
    currentScreen = SCREEN_MAIN;
  }
  void TearDown() override {
    watching = false;
    sync_delay_ms = 0;
    ObjectTest::TearDown();
  }

  // Starts the game afresh on a score file holding `best`.
  static void start_on(int best) {
    write_file("data/bh.dat", bytes_of(best));
    delete gFiles;
    gFiles = nullptr;
    gHighScore = 0;
    load_files();
    kill_objects();
    ASSERT_TRUE(load_objects());
    clear_run();  // a run in flight on the new objects
  }
};

// Every fsync takes 200 ms, as on a busy network home: a settings key, a
// death with a new best, a restart and a run ended by R with a new best
// never sync or take a lock on the frame's thread. (Counted, not timed: a
// frame that makes a new run's objects can take as long on a busy machine.)
// The saves are all on the disk once the saver has finished.
TEST_F(Saves, NoFrameWaitsForTheDiskOrALock) {
  testing::internal::CaptureStdout();
  load_settings();
  sync_delay_ms = 200;
  watched = pthread_self();
  watching = true;
  push_key(SDL_KEYUP, SDLK_m);
  run_frame();
  for (int i = 0; i < 3; ++i) gHud->score();
  run_frame();
  gFace->kill();  // a new best of 3
  run_frame();
  push_key(SDL_KEYUP, SDLK_r);
  run_frame();
  for (int i = 0; i < 5; ++i) gHud->score();
  run_frame();
  push_key(SDL_KEYUP, SDLK_r);  // a run of 5 ended by R
  run_frame();
  push_key(SDL_KEYUP, SDLK_s);
  run_frame();
  watching = false;
  saver_finish();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(watched_waits.load(), 0) << "the frame synced or locked";
  EXPECT_GT(other_syncs.load(), 0) << "the saves did not go through the slow disk";
  EXPECT_EQ(read_file("data/bh.dat"), bytes_of(5));
  EXPECT_EQ(read_file("data/prefs.cfg"), format_settings(Settings{false, false, false}));
}

// A run ended by R keeps its new best as a death does: on the disk without
// waiting for the exit (a crash later cannot lose it).
TEST_F(Saves, ANewBestIsSavedWhenARunEndsByR) {
  ASSERT_EQ(read_file("data/bh.dat"), bytes_of(0));
  for (int i = 0; i < 5; ++i) gHud->score();
  push_key(SDL_KEYUP, SDLK_r);
  run_frame();
  saver_finish();
  EXPECT_EQ(read_file("data/bh.dat"), bytes_of(5));
  EXPECT_EQ(gHud->get_score(), 0) << "R did not start a new run";
}

// The panel shows the best the file holds when the run ends, another
// copy's included, and "New best" only for a run that is that best and
// beat the best before it.
TEST_F(Saves, ThePanelTellsTheFilesBest) {
  struct Case {
    const char* name;
    int at_start;  // the file when this copy started
    int other;     // what another copy saved meanwhile; -1: nothing
    int points;
    int shown;
    bool mark;
    int file;  // the file afterwards
  };
  const std::vector<Case> cases = {
      {"another copy saved more", 0, 50, 20, 50, false, 50},
      {"another copy saved while this one knew 0", 0, 5, 0, 5, false, 5},
      {"this run beats the other copy", 0, 5, 7, 7, true, 7},
      {"this run ties the other copy", 0, 7, 7, 7, false, 7},
      {"a new best alone", 3, -1, 4, 4, true, 4},
      {"no new best", 9, -1, 4, 9, false, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    start_on(c.at_start);
    if (c.other >= 0) save_as_another_copy("data/bh.dat", bytes_of(c.other));
    for (int i = 0; i < c.points; ++i) gHud->score();
    gFace->kill();
    run_frame();  // the run takes the death
    saver_finish();
    run_frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(gMenu->get_best_shown(), c.shown);
    EXPECT_EQ(gMenu->shows_new_best(), c.mark);
    EXPECT_EQ(read_file("data/bh.dat"), bytes_of(c.file));
  }
}

// A file that cannot be read is neither saved over nor trusted; the
// player learns it from the note, not only from a terminal.
TEST_F(Saves, AScoreFileThatCannotBeKeptIsToldInTheNote) {
  std::remove("data/bh.dat");
  ASSERT_EQ(mkdir("data/bh.dat", 0700), 0);
  testing::internal::CaptureStdout();
  start_on(0);  // its write finds the folder and does nothing
  gHud->score();
  gFace->kill();
  update();  // the run takes the death
  saver_finish();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARNING:  Could not read from data file 'data/bh.dat' \n"
            "WARNING:  Could not open data file 'data/bh.dat' for writing\n");
  // Each in turn, the second once the first has had its time.
  ASSERT_TRUE(show_waiting(SDL_GetTicks() + NOTE_MS));
  EXPECT_EQ(note_text(), "Best score cannot be read");
  ASSERT_TRUE(show_waiting(SDL_GetTicks() + NOTE_MS));
  EXPECT_EQ(note_text(), "Best score cannot be saved");
  EXPECT_FALSE(show_waiting(SDL_GetTicks() + NOTE_MS)) << "a warning shown twice";
}

}  // namespace
