// A save cut short by a kill leaves its temporary file beside the score.
// The real game, its disk made slow by the sync stand-in so that a kill
// lands inside a save: the next start clears away what the killed copy
// left, and a start while another copy is still in its save leaves that
// copy's file alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support.h"

namespace {

namespace fs = std::filesystem;

// The files in `data` named as a save names its temporary file.
std::vector<std::string> temporaries(const std::string& data) {
  std::vector<std::string> found;
  for (const fs::directory_entry& e : fs::directory_iterator(data)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("bh.dat.", 0) == 0) found.push_back(name);
  }
  return found;
}

// The game started in `dir` whose every sync takes a minute: its first
// save, at start-up, holds the save's lock and its temporary file that
// long.
pid_t start_slow_copy(const std::string& dir) {
  const std::string cmd = "exec env LD_PRELOAD=" + quoted(BONKHEAD_FSYNC_SHIM) +
                          " BONKHEAD_FSYNC_DELAY_MS=60000"
                          " ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0:detect_leaks=0\""
                          " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          quoted(BONKHEAD_BIN) + " </dev/null >/dev/null 2>&1";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Whatever the test's end, the slow copy ends and the scratch folder goes.
struct Cleanup {
  pid_t slow = -1;
  std::string dir;
  ~Cleanup() {
    if (slow > 0) {
      kill(slow, SIGKILL);
      waitpid(slow, nullptr, 0);
    }
    if (!dir.empty()) remove_tree(dir);
  }
};

TEST(RealGameKilledSave, TheNextStartRemovesWhatAKilledSaveLeft) {
  Cleanup cleanup;
  const std::string dir = cleanup.dir = make_game_dir();
  ASSERT_FALSE(dir.empty());
  const std::string data = dir + "/data";
  const pid_t slow = cleanup.slow = start_slow_copy(dir);
  ASSERT_GT(slow, 0);
  std::vector<std::string> left;
  for (int i = 0; i < 600 && left.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    left = temporaries(data);
  }
  ASSERT_EQ(left.size(), 1u) << "the slow copy's first save never began";

  // Another copy starts and quits while the slow one is in its save: the
  // file in use stays.
  std::string out;
  std::string err;
  EXPECT_EQ(run_game(dir, {}, out, err), 0) << out << err;
  EXPECT_EQ(temporaries(data), left) << out;

  // Killed in the middle of its save, the slow copy leaves the file for
  // good; the next start removes it and makes the score file.
  kill(slow, SIGKILL);
  waitpid(slow, nullptr, 0);
  cleanup.slow = -1;
  EXPECT_EQ(temporaries(data), left);
  out.clear();
  EXPECT_EQ(run_game(dir, {}, out, err), 0) << out << err;
  EXPECT_EQ(temporaries(data), std::vector<std::string>{}) << out;
  EXPECT_EQ(read_file(data + "/bh.dat"), std::string(4, '\0'));
}

}  // namespace
