// Where the game finds its data and keeps its best score: the path helpers,
// and the real program started in source-tree, installed and broken layouts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "close.h"
#include "init.h"
#include "paths.h"
#include "support.h"
#include "util.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

TEST(Paths, JoinFolderFoldsDotsAndEndsInASlash) {
  struct Case {
    const char* dir;
    const char* relative;
    const char* joined;
  };
  const Case cases[] = {
      {"/usr/bin/", "../share/bonkhead", "/usr/share/bonkhead/"},
      {"/usr/games", "../share/games/bonkhead", "/usr/share/games/bonkhead/"},
      {"/opt/bonkhead/bin/", "./../share//bonkhead/", "/opt/bonkhead/share/bonkhead/"},
      {"/", "../../data", "/data/"},
      {"/srv/bin/", "/usr/share/bonkhead", "/usr/share/bonkhead/"},
      {"/tmp/x", "", "/tmp/x/"},
  };
  for (const Case& c : cases) EXPECT_EQ(join_folder(c.dir, c.relative), c.joined) << c.dir << " + " << c.relative;
}

TEST(Paths, UserDataFolderTakesOnlyAnAbsoluteXdgDataHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/bonkhead/"},
      {"/x/data/", "/home/p", "/x/data/bonkhead/"},
      {nullptr, "/home/p", "/home/p/.local/share/bonkhead/"},
      {"", "/home/p/", "/home/p/.local/share/bonkhead/"},
      {"relative/data", "/home/p", "/home/p/.local/share/bonkhead/"},
      {"relative/data", "also/relative", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(user_data_folder(c.xdg, c.home), c.folder)
        << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
}

// Before find_folders decides anything the game has the source tree's
// layout, which the rest of the suite relies on.
TEST(Paths, TheSourceTreeLayoutIsTheDefault) {
  EXPECT_EQ(data_file("gfx/face1.png"), "data/gfx/face1.png");
  EXPECT_EQ(user_file("bh.dat"), "data/bh.dat");
}

// --- The real program in prepared layouts ---------------------------------

// Every file under `root` with its size and modification time, and every
// folder, so a run that writes, truncates or touches anything shows.
std::map<std::string, std::string> snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    struct stat st;
    if (lstat(e.path().c_str(), &st) != 0) continue;
    std::string what = S_ISDIR(st.st_mode) ? "dir"
                                           : std::to_string(st.st_size) + "@" + std::to_string(st.st_mtim.tv_sec) +
                                                 "." + std::to_string(st.st_mtim.tv_nsec);
    entries[e.path().string()] = what;
  }
  return entries;
}

// What changed between two snapshots: new, changed and removed paths.
std::set<std::string> changes(const std::map<std::string, std::string>& before,
                              const std::map<std::string, std::string>& after) {
  std::set<std::string> changed;
  for (const auto& [path, what] : after) {
    auto it = before.find(path);
    if (it == before.end() || it->second != what) changed.insert(path);
  }
  for (const auto& [path, what] : before) {
    if (after.count(path) == 0) changed.insert(path);
  }
  return changed;
}

struct GameRun {
  int status = -1;
  std::string out;
  std::string err;
};

// In an environment change: the variable is removed.
const std::string kUnset = "(unset)";

// Starts `bin` in `cwd` with the test's environment changed by `env`
// (kUnset removes a variable), headless. When `ready` appears (the score file,
// written during loading) the game gets SIGTERM, which SDL turns into a
// quit event, so it shuts down normally and writes its score; a game that
// fails to start ends by itself.
GameRun run_in(const std::string& bin, const std::string& cwd, const std::map<std::string, std::string>& env,
               const std::string& ready, const std::string& logs) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string kv = *e;
    size_t eq = kv.find('=');
    if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  vars.erase("XDG_DATA_HOME");
  vars.erase(DATA_DIR_ENV);
  vars["SDL_VIDEODRIVER"] = "offscreen";
  vars["SDL_AUDIODRIVER"] = "dummy";
  for (const auto& [k, v] : env) {
    if (v == kUnset) {
      vars.erase(k);
    } else {
      vars[k] = v;
    }
  }
  std::vector<std::string> flat;
  for (const auto& [k, v] : vars) flat.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (std::string& s : flat) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string bin_copy = bin;
  char* argv[] = {bin_copy.data(), nullptr};
  const std::string out_path = logs + "/stdout";
  const std::string err_path = logs + "/stderr";

  GameRun run;
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(bin_copy.c_str(), argv, envp.data());
    _exit(127);
  }
  if (pid < 0) return run;
  int status = 0;
  bool signalled = false;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the game did not end";
      break;
    }
    if (!signalled && access(ready.c_str(), F_OK) == 0) {
      kill(pid, SIGTERM);
      signalled = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.out = read_file(out_path);
  run.err = read_file(err_path);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

// A scratch root with a copy of data/, a home folder, an empty folder to
// start from and, when asked, a prefix with a copy of the game binary.
class Layout {
 public:
  bool make() {
    root = make_game_dir();
    if (root.empty()) return false;
    logs = root + "-logs";
    fs::create_directories(logs);
    fs::create_directories(root + "/home");
    fs::create_directories(root + "/start");
    return true;
  }
  ~Layout() {
    if (!root.empty()) {
      remove_tree(root);
      remove_tree(logs);
    }
  }
  // The binary copied to prefix/bin, as an install would place it.
  std::string install_binary() {
    fs::create_directories(root + "/prefix/bin");
    fs::copy_file(BONKHEAD_BIN, root + "/prefix/bin/bonkhead");
    return root + "/prefix/bin/bonkhead";
  }
  // Moves the data copy to `where` under the root.
  void put_data(const std::string& where) {
    fs::create_directories(fs::path(root + "/" + where).parent_path());
    fs::rename(root + "/data", root + "/" + where);
  }
  std::string root;
  std::string logs;
};

std::vector<std::string> lines_of(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A game that finds its data plays, quits with status 0, and its one write
// anywhere is the score file (and the folders made for it).
TEST(PathsRun, EachLayoutFindsItsDataAndWritesOnlyItsScoreFile) {
  struct Case {
    const char* name;
    bool installed;                          // a copy in prefix/bin, else the build's binary
    std::vector<const char*> data;           // where copies of data/ go
    std::map<std::string, std::string> env;  // "@" stands for the scratch root
    const char* score;                       // under the root
    const char* created;                     // the "Created file" path, "@" for the root
    std::vector<const char*> made_folders;   // folders the game makes, under the root
  };
  const std::vector<Case> cases = {
      {"source tree", false, {"start/data"}, {}, "start/data/bh.dat", "data/bh.dat", {}},
      {"installed, XDG_DATA_HOME set",
       true,
       {"prefix/share/bonkhead"},
       {{"XDG_DATA_HOME", "@/xdg"}},
       "xdg/bonkhead/bh.dat",
       "@/xdg/bonkhead/bh.dat",
       {"xdg", "xdg/bonkhead"}},
      {"installed, started inside a source tree",
       true,
       {"prefix/share/bonkhead", "start/data"},
       {{"XDG_DATA_HOME", "@/xdg"}},
       "xdg/bonkhead/bh.dat",
       "@/xdg/bonkhead/bh.dat",
       {"xdg", "xdg/bonkhead"}},
      {"installed, XDG_DATA_HOME unset",
       true,
       {"prefix/share/bonkhead"},
       {{"HOME", "@/home"}},
       "home/.local/share/bonkhead/bh.dat",
       "@/home/.local/share/bonkhead/bh.dat",
       {"home/.local", "home/.local/share", "home/.local/share/bonkhead"}},
      {"installed, XDG_DATA_HOME relative",
       true,
       {"prefix/share/bonkhead"},
       {{"HOME", "@/home"}, {"XDG_DATA_HOME", "xdg"}},
       "home/.local/share/bonkhead/bh.dat",
       "@/home/.local/share/bonkhead/bh.dat",
       {"home/.local", "home/.local/share", "home/.local/share/bonkhead"}},
      {"data folder from BONKHEAD_DATA_DIR, no data beside the binary",
       true,
       {"elsewhere"},
       {{DATA_DIR_ENV, "@/elsewhere"}, {"XDG_DATA_HOME", "@/xdg"}},
       "xdg/bonkhead/bh.dat",
       "@/xdg/bonkhead/bh.dat",
       {"xdg", "xdg/bonkhead"}},
      // Set but empty is as good as unset: never the root folder.
      {"BONKHEAD_DATA_DIR empty, source tree",
       false,
       {"start/data"},
       {{DATA_DIR_ENV, ""}},
       "start/data/bh.dat",
       "data/bh.dat",
       {}},
      {"BONKHEAD_DATA_DIR wins over the source tree",
       false,
       {"start/data", "elsewhere"},
       {{DATA_DIR_ENV, "@/elsewhere/"}, {"XDG_DATA_HOME", "@/xdg"}},
       "xdg/bonkhead/bh.dat",
       "@/xdg/bonkhead/bh.dat",
       {"xdg", "xdg/bonkhead"}},
  };
  auto at_root = [](std::string s, const std::string& root) {
    if (!s.empty() && s[0] == '@') s = root + s.substr(1);
    return s;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layout layout;
    ASSERT_TRUE(layout.make());
    const std::string& root = layout.root;
    std::string bin = c.installed ? layout.install_binary() : BONKHEAD_BIN;
    for (size_t i = 1; i < c.data.size(); ++i)
      fs::copy(root + "/data", root + "/" + c.data[i], fs::copy_options::recursive);
    layout.put_data(c.data[0]);
    std::map<std::string, std::string> env = {{"HOME", root + "/home"}};
    for (const auto& [k, v] : c.env) env[k] = at_root(v, root);
    const std::string score = root + "/" + c.score;

    auto before = snapshot(root);
    GameRun run = run_in(bin, root + "/start", env, score, layout.logs);
    auto after = snapshot(root);

    EXPECT_EQ(run.status, 0) << run.out << run.err;
    std::vector<std::string> lines = lines_of(run.out);
    const std::string created = at_root(c.created, root);
    std::vector<std::string> want = {"WARNING:  Could not read from data file '" + created + "' ",
                                     "Created file '" + created + "'"};
    EXPECT_EQ(lines, want);
    EXPECT_EQ(read_file(score), std::string(4, '\0'));
    std::set<std::string> want_changes = {score};
    for (const char* f : c.made_folders) {
      want_changes.insert(root + "/" + f);
      struct stat st;
      ASSERT_EQ(stat((root + "/" + f).c_str(), &st), 0) << f;
      EXPECT_EQ(st.st_mode & 0777, 0700u) << f;
    }
    EXPECT_EQ(changes(before, after), want_changes);
  }
}

// The build's own binary plays from any folder it is started in: it finds
// the data/ of the source tree it was built from, by the way from its own
// folder, and keeps the best score there as a game started in the tree
// does. A copy of the scratch tree stands in for the real one, whose files
// stay untouched. Without the tree's CMakeLists.txt beside that data/ it is
// no source tree, and the start fails with the lines it always printed.
TEST(PathsRun, TheBuildsBinaryFindsItsSourceTreeFromAnyFolder) {
  std::string way = BONKHEAD_SOURCE_DATA_RELATIVE;
  std::string bin_folder;
  while (way.rfind("../", 0) == 0) {
    way = way.substr(3);
    bin_folder += "/build";
  }
  ASSERT_FALSE(bin_folder.empty()) << "the build folder lies inside the source tree's data/?";
  for (bool in_a_tree : {true, false}) {
    SCOPED_TRACE(in_a_tree ? "in a source tree" : "no CMakeLists.txt beside the data");
    Layout layout;
    ASSERT_TRUE(layout.make());
    const std::string& root = layout.root;
    layout.put_data(way);
    const std::string data = root + "/" + way;
    if (in_a_tree) write_file(fs::path(data).parent_path().string() + "/CMakeLists.txt", "");
    fs::create_directories(root + bin_folder);
    const std::string bin = root + bin_folder + "/bonkhead";
    fs::copy_file(BONKHEAD_BIN, bin);
    const std::string score = data + "/bh.dat";

    GameRun run = run_in(bin, root + "/start", {{"HOME", root + "/home"}}, score, layout.logs);
    if (in_a_tree) {
      EXPECT_EQ(run.status, 0) << run.out << run.err;
      EXPECT_EQ(lines_of(run.out), (std::vector<std::string>{"WARNING:  Could not read from data file '" + score + "' ",
                                                             "Created file '" + score + "'"}));
      EXPECT_EQ(read_file(score), std::string(4, '\0'));
    } else {
      EXPECT_EQ(run.status, 1);
      const std::string beside = fs::path(bin).parent_path().string();
      EXPECT_EQ(lines_of(run.out),
                (std::vector<std::string>{"ERROR:  No game data in '" + join_folder(beside, BONKHEAD_DATA_RELATIVE) +
                                              "' (beside the executable)",
                                          "ERROR:  No game data in '" + root + "/start/data/' (the working directory)",
                                          "ERROR:  Could not find the game data; set BONKHEAD_DATA_DIR to its folder",
                                          "ERROR:  Could not find the game's folders"}));
      EXPECT_FALSE(fs::exists(score));
    }
  }
}

// With neither HOME nor XDG_DATA_HOME the installed game finds the
// account's home in the password database and keeps its best score there.
// That is the real home of whoever runs the tests: a best score already
// kept there is left alone (the test is skipped), and what the game made
// is removed again.
TEST(PathsRun, WithoutHomeTheAccountsHomeKeepsTheScore) {
  const passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  const std::string home = account->pw_dir;
  if (access(home.c_str(), W_OK) != 0) GTEST_SKIP() << "the account's home " << home << " is not writable";
  const std::string score = home + "/.local/share/bonkhead/bh.dat";
  if (access(score.c_str(), F_OK) == 0) GTEST_SKIP() << "a best score is already kept in " << score;
  std::vector<std::string> made;
  for (const char* folder : {"/.local", "/.local/share", "/.local/share/bonkhead"}) {
    if (access((home + folder).c_str(), F_OK) != 0) made.push_back(home + folder);
  }
  Layout layout;
  ASSERT_TRUE(layout.make());
  const std::string bin = layout.install_binary();
  layout.put_data("prefix/share/bonkhead");
  GameRun run = run_in(bin, layout.root + "/start", {{"HOME", kUnset}}, score, layout.logs);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(lines_of(run.out), (std::vector<std::string>{"WARNING:  Could not read from data file '" + score + "' ",
                                                         "Created file '" + score + "'"}));
  EXPECT_EQ(read_file(score), std::string(4, '\0'));
  std::remove(score.c_str());
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) rmdir(folder->c_str());
}

// The data is looked for in fixed places only; a game that finds none says
// where it looked, exits 1 before opening a window and writes nothing.
TEST(PathsRun, WithoutDataTheGameSaysWhereItLookedAndExits1) {
  struct Case {
    const char* name;
    bool installed;
    std::vector<const char*> data;
    std::map<std::string, std::string> env;
    std::vector<std::string> lines;  // "@" for the root
  };
  const std::string cause = "ERROR:  Could not find the game data; set BONKHEAD_DATA_DIR to its folder";
  const std::string caller = "ERROR:  Could not find the game's folders";
  const std::vector<Case> cases = {
      {"nothing anywhere",
       true,
       {"elsewhere"},
       {},
       {"ERROR:  No game data in '@/prefix/share/bonkhead/' (beside the executable)",
        "ERROR:  No game data in '@/start/data/' (the working directory)", cause, caller}},
      {"BONKHEAD_DATA_DIR names a missing folder, even in a source tree",
       false,
       {"start/data"},
       {{DATA_DIR_ENV, "@/missing"}, {"XDG_DATA_HOME", "@/xdg"}},
       {"ERROR:  No game data in '@/missing/' (BONKHEAD_DATA_DIR)", cause, caller}},
      {"BONKHEAD_DATA_DIR names a file",
       true,
       {"prefix/share/bonkhead"},
       {{DATA_DIR_ENV, "@/prefix/bin/bonkhead"}, {"XDG_DATA_HOME", "@/xdg"}},
       {"ERROR:  No game data in '@/prefix/bin/bonkhead/' (BONKHEAD_DATA_DIR)", cause, caller}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layout layout;
    ASSERT_TRUE(layout.make());
    const std::string& root = layout.root;
    std::string bin = c.installed ? layout.install_binary() : BONKHEAD_BIN;
    layout.put_data(c.data[0]);
    std::map<std::string, std::string> env = {{"HOME", root + "/home"}};
    for (const auto& [k, v] : c.env) env[k] = v[0] == '@' ? root + v.substr(1) : v;
    std::vector<std::string> want;
    for (const std::string& l : c.lines) {
      size_t at = l.find('@');
      want.push_back(at == std::string::npos ? l : l.substr(0, at) + root + l.substr(at + 1));
    }

    auto before = snapshot(root);
    GameRun run = run_in(bin, root + "/start", env, root + "/never", layout.logs);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines_of(run.out), want);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(changes(before, snapshot(root)), std::set<std::string>{});
  }
}

// The window icon is a comfort: a data folder without it still plays, and
// the warning names the file it looked for.
TEST(PathsRun, AMissingWindowIconIsAWarning) {
  Layout layout;
  ASSERT_TRUE(layout.make());
  const std::string& root = layout.root;
  std::string bin = layout.install_binary();
  layout.put_data("prefix/share/bonkhead");
  fs::remove_all(root + "/prefix/share/bonkhead/icons");
  const std::string score = root + "/xdg/bonkhead/bh.dat";
  GameRun run =
      run_in(bin, root + "/start", {{"HOME", root + "/home"}, {"XDG_DATA_HOME", root + "/xdg"}}, score, layout.logs);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  std::vector<std::string> lines = lines_of(run.out);
  ASSERT_EQ(lines.size(), 3u) << run.out;
  const std::string warning =
      "WARNING:  Could not load the window icon '" + root + "/prefix/share/bonkhead/icons/bonkhead-128.png':  ";
  EXPECT_EQ(lines[0].rfind(warning, 0), 0u) << lines[0];
  EXPECT_GT(lines[0].size(), warning.size());
  EXPECT_EQ(lines[2], "Created file '" + score + "'");
}

// The desktop ties the window to the game's menu entry by its X11 class
// and its Wayland app id, which SDL takes from the environment: after
// start-up both name the game, unless the player set them.
TEST(StartUp, TheWindowIsNamedForX11AndWayland) {
  for (bool players_own : {false, true}) {
    SCOPED_TRACE(players_own ? "the player's own" : "unset");
    if (players_own) {
      setenv("SDL_VIDEO_X11_WMCLASS", "my.Own.Class", 1);
      setenv("SDL_VIDEO_WAYLAND_WMCLASS", "my.Own.Id", 1);
    } else {
      unsetenv("SDL_VIDEO_X11_WMCLASS");
      unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
    }
    reset_globals();
    testing::internal::CaptureStdout();
    const bool ok = init();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ok) << out;
    const char* x11 = getenv("SDL_VIDEO_X11_WMCLASS");
    const char* wayland = getenv("SDL_VIDEO_WAYLAND_WMCLASS");
    EXPECT_STREQ(x11, players_own ? "my.Own.Class" : BONKHEAD_APP_ID);
    EXPECT_STREQ(wayland, players_own ? "my.Own.Id" : BONKHEAD_APP_ID);
    close();
  }
  unsetenv("SDL_VIDEO_X11_WMCLASS");
  unsetenv("SDL_VIDEO_WAYLAND_WMCLASS");
}

}  // namespace
