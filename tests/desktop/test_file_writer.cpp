// The writer's own contract, apart from the score and the settings that
// use it: what a save's choice is shown under the lock, and what comes of
// its answer.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "file_writer.h"
#include "support.h"

namespace {

using FileWriter = InGameDir<::testing::Test>;

TEST_F(FileWriter, TheChoiceSeesTheFileAndDecidesWhatIsWritten) {
  const std::string none = "(no file)";
  struct Case {
    const char* name;
    bool present;
    std::string held;  // the file before the save
    size_t limit;
    bool accept;       // the choice's answer; it writes "new+" and what it saw
    std::string seen;  // what the choice was shown
    std::string after;
  };
  const std::string long_file(100, 'x');
  const Case cases[] = {
      {"no file yet", false, "", 16, true, none, "new+"},
      {"declined", true, "old", 16, false, "old", "old"},
      {"changed by the choice", true, "old", 16, true, "old", "new+old"},
      {"a long file, seen to the limit and one byte more", true, long_file, 8, true, long_file.substr(0, 9),
       "new+" + long_file.substr(0, 9)},
      {"an empty file", true, "", 16, true, "", "new+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove("saved");
    struct stat before {};
    if (c.present) {
      write_file("saved", c.held);
      ASSERT_EQ(stat("saved", &before), 0);
    }
    std::string seen = "(not asked)";
    const bool ok = save_file("saved", "new", c.limit, [&](const std::string* current, std::string& bytes) {
      seen = current != nullptr ? *current : none;
      bytes = "new+" + (current != nullptr ? *current : std::string());
      return c.accept;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(read_file("saved"), c.after);
    if (!c.accept) {
      struct stat after {};
      ASSERT_EQ(stat("saved", &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino) << "a declined save replaced the file";
    }
  }
}

// The umask is the whole process's: a save that set it, even for a moment,
// would give a file another thread made in that moment the mask set then.
// The stand-in below holds every umask call of the game open until the
// other thread has made a file, so such a moment is never missed.
std::atomic<bool> hold_umask_calls{false};
std::atomic<int> files_made{0};

}  // namespace

extern "C" mode_t umask(mode_t mask) {
  static auto* const own = reinterpret_cast<mode_t (*)(mode_t)>(dlsym(RTLD_NEXT, "umask"));
  const mode_t old = own(mask);
  if (hold_umask_calls) {
    const int made = files_made;
    for (int i = 0; i < 2000 && files_made == made; ++i) usleep(500);
  }
  return old;
}

namespace {

TEST_F(FileWriter, AFirstSaveLeavesTheUmaskOfOtherThreadsAlone) {
  const mode_t mask = umask(022);
  umask(mask);
  if (mask == 0) GTEST_SKIP() << "with a umask of 0 every file is world-writable anyway";
  std::atomic<bool> stop{false};
  std::vector<std::string> loose;  // files the other thread made with another mode than the umask's
  std::thread maker([&] {
    for (int n = 0; !stop; ++n) {
      const std::string name = "made-" + std::to_string(n);
      const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) continue;
      struct stat st {};
      fstat(fd, &st);
      ::close(fd);
      unlink(name.c_str());
      if ((st.st_mode & 07777) != (0666 & ~mask)) loose.push_back(name);
      ++files_made;
    }
  });
  hold_umask_calls = true;
  for (int i = 0; i < 20; ++i) {
    std::remove("saved");
    EXPECT_TRUE(save_file("saved", "new", 16));
    struct stat st {};
    EXPECT_EQ(stat("saved", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << "the first file takes what the umask allows";
  }
  hold_umask_calls = false;
  stop = true;
  maker.join();
  EXPECT_TRUE(loose.empty()) << loose.size() << " files made beside the saves with another mode, the first "
                             << loose.front();
  EXPECT_GT(files_made.load(), 0);
}

// Only what a killed save can have left goes: a small regular file named
// as a save names its temporary file, older than the start. Anything else
// beside the score stays, whatever it is called.
TEST_F(FileWriter, OnlyALeftoverOfASaveIsRemoved) {
  struct Case {
    const char* name;
    std::string bytes;
    bool newer;  // changed at or after the start
    bool gone;
  };
  const Case cases[] = {
      {"saved.a1B2c3", "old", false, true},  {"saved.ZZZZZZ", "", false, true},
      {"saved.a1B2c", "old", false, false},  {"saved.a1B2c3d", "old", false, false},
      {"saved.a1-2c3", "old", false, false}, {"saved.a1B2c3.keep", "old", false, false},
      {"other.a1B2c3", "old", false, false}, {"saved.q9W8e7", std::string(17, 'x'), false, false},
      {"saved.n0W1st", "old", true, false},
  };
  const time_t start = time(nullptr);
  for (const Case& c : cases) {
    write_file(c.name, c.bytes);
    if (!c.newer) {
      const struct timespec then[2] = {{start - 60, 0}, {start - 60, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, c.name, then, 0), 0);
    }
  }
  ASSERT_EQ(symlink("saved", "saved.L1nk00"), 0);
  ASSERT_EQ(mkdir("saved.F0lder", 0700), 0);
  EXPECT_EQ(remove_stale_temporaries("saved", 16, start), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct stat st;
    EXPECT_EQ(lstat(c.name, &st) != 0, c.gone);
  }
  struct stat st;
  EXPECT_EQ(lstat("saved.L1nk00", &st), 0);
  EXPECT_EQ(lstat("saved.F0lder", &st), 0);
}

}  // namespace
