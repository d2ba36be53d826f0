// The best score in the real game, against what a desktop does to it: the
// terminal it was started from closing (SIGHUP), a second copy saving its
// own best meanwhile, and that copy's save holding the lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support.h"

extern char** environ;

namespace {

const std::string kReadWarning = "WARNING:  Could not read from data file 'data/bh.dat' \n";
const std::string kWriteWarning = "WARNING:  Could not open data file 'data/bh.dat' for writing\n";
const std::string kCreated = "Created file 'data/bh.dat'\n";

// Only a safety net for a game that hangs: every wait below ends on an
// event (a file made, the game's exit) long before it.
constexpr auto kHang = std::chrono::seconds(90);

// The built game, headless, in `dir`; standard output to dir/out.txt.
// Everything the child needs is made before the fork: the tests start
// games from several threads at once, and only plain system calls are
// safe between fork and exec there. With `ignore_term` the game inherits
// SIGTERM ignored, as from a shell's `trap '' TERM`.
pid_t start_game(const std::string& dir, bool ignore_term) {
  std::vector<std::string> vars = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string kv = *e;
    if (kv.rfind("SDL_VIDEODRIVER=", 0) != 0 && kv.rfind("SDL_AUDIODRIVER=", 0) != 0) vars.push_back(kv);
  }
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(&v[0]);
  envp.push_back(nullptr);
  const std::string out_path = dir + "/out.txt";
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int in = open("/dev/null", O_RDONLY);
  if (out < 0 || in < 0 || chdir(dir.c_str()) != 0) _exit(127);
  dup2(in, 0);
  dup2(out, 1);
  signal(SIGTERM, ignore_term ? SIG_IGN : SIG_DFL);
  execle(BONKHEAD_BIN, BONKHEAD_BIN, "-l", static_cast<char*>(nullptr), envp.data());
  _exit(127);
}

// Waits until `path` exists, which a game without a score file makes while
// it loads, once its signal handling is up. False when the game ends first.
bool wait_for_file(pid_t game, const std::string& path) {
  const auto give_up = std::chrono::steady_clock::now() + kHang;
  struct stat st;
  while (stat(path.c_str(), &st) != 0) {
    int status = 0;
    if (waitpid(game, &status, WNOHANG) == game || std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// The game's wait status once it has ended.
int wait_for_exit(pid_t game) {
  const auto give_up = std::chrono::steady_clock::now() + kHang;
  int status = 0;
  while (waitpid(game, &status, WNOHANG) != game) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(game, SIGKILL);
      waitpid(game, &status, 0);
      ADD_FAILURE() << "the game did not end";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status;
}

ino_t inode_of(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct Case {
  const char* name;
  int signal;
  std::string saved;  // what another copy saves once the game has started
  bool hold_lock;     // whether that copy still holds the lock as the game quits
  bool ignore_term;   // SIGTERM inherited as ignored
  std::string out;    // everything the game prints
  std::string after;  // the score file once the game has ended
  bool rewritten;     // whether the game's exit replaced the file
};

// Each game starts without a score file and makes one holding 0; then
// another copy saves its best, and the game is told to quit.
TEST(BestScoreRun, QuitsOnSignalsAndNeverSavesALowerBest) {
  const std::string forty_two_and_more("\x2A\0\0\0\x09", 5);
  const std::vector<Case> cases = {
      // The terminal closes: a normal quit, whose save cuts the file to
      // the four bytes of the best.
      {"hang-up", SIGHUP, forty_two_and_more, false, false, kReadWarning + kCreated, std::string("\x2A\0\0\0", 4),
       true},
      // SDL leaves an ignored SIGTERM alone; the hang-up, and SIGTERM
      // itself, still quit with the save.
      {"hang-up with SIGTERM ignored", SIGHUP, forty_two_and_more, false, true, kReadWarning + kCreated,
       std::string("\x2A\0\0\0", 4), true},
      {"SIGTERM inherited as ignored", SIGTERM, forty_two_and_more, false, true, kReadWarning + kCreated,
       std::string("\x2A\0\0\0", 4), true},
      // The other copy's higher best stays, and the file is not touched.
      {"a higher best saved meanwhile", SIGTERM, std::string("\xC8\0\0\0", 4), false, false, kReadWarning + kCreated,
       std::string("\xC8\0\0\0", 4), false},
      // The other copy is still saving: the game never writes past its lock;
      // it gives up and says so.
      {"the lock held by another save", SIGTERM, forty_two_and_more, true, false,
       kReadWarning + kCreated + kWriteWarning, forty_two_and_more, false},
  };
  struct Result {
    std::string dir;
    bool started = false;
    std::string out_when_started;
    int status = 0;
    ino_t before = 0;
  };
  std::vector<Result> results(cases.size());
  std::vector<std::thread> games;
  for (size_t i = 0; i < cases.size(); ++i) {
    results[i].dir = make_game_dir();
    ASSERT_FALSE(results[i].dir.empty());
    games.emplace_back([&c = cases[i], &r = results[i]] {
      const std::string score = r.dir + "/data/bh.dat";
      const pid_t game = start_game(r.dir, c.ignore_term);
      r.started = wait_for_file(game, score);
      r.out_when_started = read_file(r.dir + "/out.txt");
      save_as_another_copy(score, c.saved);
      r.before = inode_of(score);
      int lock = -1;
      if (c.hold_lock) {
        lock = open((r.dir + "/data").c_str(), O_RDONLY | O_DIRECTORY);
        if (lock < 0 || flock(lock, LOCK_EX) != 0) ADD_FAILURE() << "could not lock the folder";
      }
      kill(game, c.signal);
      r.status = wait_for_exit(game);
      if (lock >= 0) close(lock);
    });
  }
  for (std::thread& t : games) t.join();
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const Result& r = results[i];
    SCOPED_TRACE(c.name);
    const std::string score = r.dir + "/data/bh.dat";
    EXPECT_TRUE(r.started) << read_file(r.dir + "/out.txt");
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0)
        << (WIFSIGNALED(r.status) ? "killed by signal " + std::to_string(WTERMSIG(r.status)) : "exited");
    EXPECT_EQ(read_file(r.dir + "/out.txt"), c.out);
    // The read warning comes before the file is made: a log shows each
    // line as it is printed, not at exit.
    EXPECT_EQ(r.out_when_started.rfind(kReadWarning, 0), 0u) << "not yet in the log: " << r.out_when_started;
    EXPECT_EQ(read_file(score), c.after);
    EXPECT_EQ(inode_of(score) != r.before, c.rewritten);
    remove_tree(r.dir);
  }
}

}  // namespace
