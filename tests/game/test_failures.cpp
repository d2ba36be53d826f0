// Failures as a player meets them: the built game in a scratch directory,
// what it prints and the status it ends with, and the score file on a real
// file system. Where permissions matter and the tests run as root (as in
// CI), the game is played by an unprivileged user, so that they mean what
// they mean to a player.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support.h"

namespace {

namespace fs = std::filesystem;

const std::string kReadWarning = "WARNING:  Could not read from data file 'data/bh.dat' \n";
const std::string kWriteWarning = "WARNING:  Could not open data file 'data/bh.dat' for writing\n";
const std::string kCreated = "Created file 'data/bh.dat'\n";
const std::string kZero("\0\0\0\0", 4);
const std::string kFortyTwo("\x2A\0\0\0", 4);

bool running_as_root() { return geteuid() == 0; }

// The unprivileged player when the tests run as root: nobody.
constexpr uid_t kPlayer = 65534;
const std::string kAsPlayer = "setpriv --reuid=65534 --regid=65534 --clear-groups";

// Shell functions for the set-up, which runs in the copy's data/ as the
// tests' own user: `mine` gives paths to the player, `theirs` to someone
// else (root); run without root, the player is the tests' own user and
// `theirs` can do nothing.
const std::string kPrelude =
    "mine() { if [ \"$(id -u)\" = 0 ]; then chown -hR 65534:65534 \"$@\"; fi; }; "
    "theirs() { if [ \"$(id -u)\" = 0 ]; then chown -h 0:0 \"$@\"; fi; }; ";

// A game directory the player owns, as they own their own game folder,
// with a copy of the game in it so that an unprivileged player reaches it
// wherever the checkout is.
std::string make_player_dir() {
  const std::string dir = make_game_dir();
  if (dir.empty()) return dir;
  std::string cmd = "chmod 755 " + quoted(dir) + " && cp " + quoted(BONKHEAD_BIN) + " " + quoted(dir + "/bonkhead");
  if (running_as_root()) cmd += " && chown -R 65534:65534 " + quoted(dir + "/data");
  return std::system(cmd.c_str()) == 0 ? dir : "";
}

struct GameRun {
  std::string dir;
  std::vector<std::string> args;
  std::string launcher;
  std::string binary = BONKHEAD_BIN;
  int status = -2;
  std::string out;
  std::string err;
};

// All at once: each game plays the frames that run_game gives it.
// Runs without a directory are left out.
void run_all(std::vector<GameRun>& runs) {
  std::vector<std::thread> games;
  for (GameRun& r : runs) {
    if (r.dir.empty()) continue;
    games.emplace_back([&r] { r.status = run_game(r.dir, r.args, r.out, r.err, r.launcher, r.binary); });
  }
  for (std::thread& t : games) t.join();
}

std::string first_line(const std::string& s) { return s.substr(0, s.find('\n')); }

// --- Start-up failures --------------------------------------------------------

// Every start-up failure ends with status 1 after its chain of lines.
TEST(RealGameFailures, StartUpFailuresEndWithStatusOne) {
  struct Case {
    const char* name;
    std::string setup;     // shell commands run in data/ before the game
    std::string launcher;  // in front of the game
    std::function<void(const std::string& out)> check;
  };
  const std::vector<Case> cases = {
      // A music file cut short loads but cannot be played.
      {"music that cannot start", "head -c 5000 music/silly-fun.ogg > cut && mv cut music/silly-fun.ogg", "",
       [](const std::string& out) {
         const std::string play = "ERROR:  Unable to play music:  ";
         ASSERT_EQ(out.rfind(kReadWarning + kCreated + play, 0), 0u) << out;
         EXPECT_GT(out.size(), kReadWarning.size() + kCreated.size() + play.size() + 1) << "no SDL error in " << out;
         EXPECT_EQ(out.find('\n', kReadWarning.size() + kCreated.size()), out.size() - 1) << "one line: " << out;
       }},
      // Nobody chose a video driver and there is no display: SDL falls back
      // on one that shows nothing.
      {"no display", "", "env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY",
       [](const std::string& out) {
         const std::string sdl = "ERROR:  Could not init SDL:  ";
         ASSERT_EQ(out.rfind(sdl, 0), 0u) << out;
         const std::string reason = first_line(out).substr(sdl.size());
         EXPECT_NE(reason.find("No display"), std::string::npos) << reason;
         EXPECT_NE(reason.find("DISPLAY or WAYLAND_DISPLAY"), std::string::npos) << reason;
         EXPECT_EQ(out.substr(out.find('\n') + 1), "ERROR:  Could not init\n");
       }},
      // The line names the file that could not be opened, as SDL reports it.
      {"a sound that cannot be opened", "rm sfx/sound_flap.ogg", "",
       [](const std::string& out) {
         const std::string line = first_line(out);
         const std::string head = "ERROR:  Could not load the flap sound:  Couldn't open ";
         EXPECT_EQ(line.rfind(head, 0), 0u) << line;
         EXPECT_EQ(line.substr(line.size() - std::string("sfx/sound_flap.ogg").size()), "sfx/sound_flap.ogg") << line;
         EXPECT_EQ(out.substr(out.find('\n') + 1), "ERROR:  Could not load sounds\nERROR:  Could not load media\n");
       }},
  };
  std::vector<GameRun> runs;
  for (const Case& c : cases) {
    GameRun r;
    r.dir = make_game_dir();
    ASSERT_FALSE(r.dir.empty());
    if (!c.setup.empty()) {
      ASSERT_EQ(std::system(("cd " + quoted(r.dir + "/data") + " && " + c.setup).c_str()), 0);
    }
    r.args = {"-l"};
    r.launcher = c.launcher;
    runs.push_back(r);
  }
  run_all(runs);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(runs[i].status, 1) << runs[i].out << runs[i].err;
    cases[i].check(runs[i].out);
    remove_tree(runs[i].dir);
  }
}

// --- The score file -------------------------------------------------------------

struct FileState {
  bool exists = false;
  mode_t mode = 0;  // type and permission bits
  uid_t uid = 0;
  gid_t gid = 0;
  ino_t ino = 0;
  long long mtime_ns = 0;
  std::string link;   // the text of a symbolic link
  std::string bytes;  // the content of a regular file
};

FileState state_of(const std::string& path) {
  FileState s;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.mode = st.st_mode;
  s.uid = st.st_uid;
  s.gid = st.st_gid;
  s.ino = st.st_ino;
  s.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  if (S_ISLNK(st.st_mode)) s.link = fs::read_symlink(path).string();
  if (S_ISREG(st.st_mode)) s.bytes = read_file(path);
  return s;
}

// Left alone: the same file, with the same content, owner and mode.
void expect_untouched(const FileState& before, const FileState& after) {
  EXPECT_TRUE(after.exists);
  EXPECT_EQ(after.ino, before.ino);
  EXPECT_EQ(after.mtime_ns, before.mtime_ns) << "written";
  EXPECT_EQ(after.mode, before.mode);
  EXPECT_EQ(after.uid, before.uid);
  EXPECT_EQ(after.gid, before.gid);
  EXPECT_EQ(after.link, before.link);
  EXPECT_EQ(after.bytes, before.bytes);
}

// Saved by replacing the file: a new file with the old one's mode.
void expect_replaced(const FileState& before, const FileState& after, const std::string& bytes) {
  EXPECT_NE(after.ino, before.ino) << "not saved";
  EXPECT_EQ(after.mode, before.mode) << std::oct << after.mode << " instead of " << before.mode;
  EXPECT_EQ(after.bytes, bytes);
}

// Temporary files left in a folder: anything but the names given.
std::vector<std::string> strays(const std::string& folder, const std::vector<std::string>& known) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    bool is_known = false;
    for (const std::string& k : known) is_known = is_known || name == k;
    if (!is_known) found.push_back(name);
  }
  return found;
}

const std::vector<std::string> kDataNames = {"bh.dat", "fonts", "gfx", "icons", "music", "sfx"};

// How the game is started for a case.
enum class Player {
  kUser,
  kUserInGroup100,
  kTestUser,
  kFsyncEinval,
  kFsyncEnotsup,
  kFsyncEio,
  kUserFsyncEio,
  kFolderFsyncEio,
  kFlockEnolck,
  kFlockEopnotsupp
};

std::string launcher_for(Player p) {
  const std::string shim = std::string("env LD_PRELOAD=") + BONKHEAD_FSYNC_SHIM +
                           " ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\" BONKHEAD_FSYNC_ERROR=";
  switch (p) {
    case Player::kUser:
      // The leak check needs files of the checkout that the player may not
      // reach; the other runs of the game check for leaks.
      return running_as_root() ? "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" " + kAsPlayer : "";
    case Player::kUserInGroup100:
      return "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" setpriv --reuid=65534 --regid=65534 --groups=100";
    case Player::kTestUser:
      return "";
    case Player::kFsyncEinval:
      return shim + "EINVAL";
    case Player::kFsyncEnotsup:
      return shim + "ENOTSUP";
    case Player::kFsyncEio:
      return shim + "EIO";
    case Player::kUserFsyncEio:
      // As for kUser, without the leak check, which the shim's own
      // ASAN_OPTIONS would otherwise bring back.
      return (running_as_root() ? kAsPlayer + " " : "") + "env LD_PRELOAD=" + BONKHEAD_FSYNC_SHIM +
             " ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0:verify_asan_link_order=0\" BONKHEAD_FSYNC_ERROR=EIO";
    case Player::kFolderFsyncEio:
      return shim + "EIO BONKHEAD_FSYNC_FOLDERS_ONLY=1";
    case Player::kFlockEnolck:
    case Player::kFlockEopnotsupp:
      return std::string("env LD_PRELOAD=") + BONKHEAD_FLOCK_SHIM +
             " ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\" BONKHEAD_FLOCK_ERROR=" +
             (p == Player::kFlockEnolck ? "ENOLCK" : "EOPNOTSUPP");
  }
  return "";
}

// The player's score file as the game leaves it after a start and a normal
// quit: what it prints, and the file (`watch`, relative to data/) before
// and after.
TEST(RealGameScoreFile, NeverLostNeverOverwrittenUnread) {
  struct Case {
    const char* name;
    bool needs_root;
    Player player;
    std::string setup;  // shell commands run in data/ (kPrelude first)
    std::string watch;
    std::string out;
    std::function<void(const std::string& data, const FileState& before, const FileState& after)> check;
  };
  // Unreadable for the player: another user's file with mode 600, or
  // without root the player's own with mode 000.
  const std::string unreadable = running_as_root() ? "600" : "000";
  const std::vector<Case> cases = {
      {"exists but cannot be read", false, Player::kUser,
       "printf '\\052\\0\\0\\0' > bh.dat && chmod " + unreadable + " bh.dat", "bh.dat", kReadWarning + kWriteWarning,
       [](const std::string&, const FileState& before, const FileState& after) { expect_untouched(before, after); }},
      {"a FIFO", false, Player::kUser, "mkfifo bh.dat && mine bh.dat", "bh.dat", kReadWarning + kWriteWarning,
       [](const std::string&, const FileState& before, const FileState& after) { expect_untouched(before, after); }},
      {"a directory", false, Player::kUser, "mkdir bh.dat && echo keep > bh.dat/keep && mine bh.dat", "bh.dat",
       kReadWarning + kWriteWarning,
       [](const std::string& data, const FileState& before, const FileState& after) {
         expect_untouched(before, after);
         EXPECT_EQ(read_file(data + "/bh.dat/keep"), "keep\n");
       }},
      {"a link to a device", false, Player::kUser, "ln -s /dev/null bh.dat && mine bh.dat", "bh.dat",
       kReadWarning + kWriteWarning,
       [](const std::string&, const FileState& before, const FileState& after) { expect_untouched(before, after); }},
      // Saved beside the link's target, in another folder; the link stays.
      // The target is too short to hold a score, so a fresh one is made.
      {"a link to a score elsewhere", false, Player::kUser,
       "mkdir ../scores && printf '\\052\\0\\0' > ../scores/best && ln -s ../scores/best bh.dat && "
       "mine ../scores bh.dat",
       "../scores/best", kReadWarning + kCreated,
       [](const std::string& data, const FileState& before, const FileState& after) {
         expect_replaced(before, after, kZero);
         EXPECT_EQ(state_of(data + "/bh.dat").link, "../scores/best");
         EXPECT_EQ(strays(data + "/../scores", {"best"}), std::vector<std::string>{});
       }},
      // A link to a file that cannot be a score (here 67 bytes of text) is
      // never followed: no save cuts it down to four bytes.
      {"a link to a text file", false, Player::kUser,
       "printf '%67s' notes > ../notes.txt && ln -s ../notes.txt bh.dat && mine ../notes.txt bh.dat", "../notes.txt",
       kReadWarning + kWriteWarning,
       [](const std::string&, const FileState& before, const FileState& after) { expect_untouched(before, after); }},
      // A link to a file not made yet: the first start makes the target.
      {"a link to a missing score", false, Player::kUser,
       "mkdir ../scores && ln -s ../scores/best bh.dat && mine ../scores bh.dat", "../scores/best",
       kReadWarning + kCreated,
       [](const std::string& data, const FileState& before, const FileState& after) {
         EXPECT_FALSE(before.exists);
         EXPECT_EQ(after.bytes, kZero);
         EXPECT_EQ(state_of(data + "/bh.dat").link, "../scores/best");
       }},
      {"mode 660", false, Player::kUser, "printf '\\052\\0\\0\\0\\011' > bh.dat && chmod 660 bh.dat && mine bh.dat",
       "bh.dat", "",
       [](const std::string&, const FileState& before, const FileState& after) {
         expect_replaced(before, after, kFortyTwo);
         EXPECT_EQ(after.uid, before.uid);
       }},
      // Another user's score, shared through a group the player is in: the
      // player may not keep the owner, but keeps group and mode, so the
      // others can still save.
      {"shared through its group", true, Player::kUserInGroup100,
       "printf '\\052\\0\\0\\0\\011' > bh.dat && chgrp 100 bh.dat && chmod 664 bh.dat", "bh.dat", "",
       [](const std::string&, const FileState& before, const FileState& after) {
         expect_replaced(before, after, kFortyTwo);
         EXPECT_EQ(after.gid, 100u);
         EXPECT_EQ(after.uid, kPlayer);
       }},
      // Root playing in a player's folder leaves the file the player's.
      {"saved by root, owner kept", true, Player::kTestUser,
       "printf '\\052\\0\\0\\0\\011' > bh.dat && chmod 640 bh.dat && mine bh.dat", "bh.dat", "",
       [](const std::string&, const FileState& before, const FileState& after) {
         expect_replaced(before, after, kFortyTwo);
         EXPECT_EQ(after.uid, kPlayer);
         EXPECT_EQ(after.gid, kPlayer);
       }},
      // No file can be made beside the score: it is written in place, and
      // the bytes after the score are cut off.
      {"folder not writable", false, Player::kUser,
       "printf '\\052\\0\\0\\0\\011\\011\\011' > bh.dat && mine bh.dat && theirs . && chmod 555 .", "bh.dat", "",
       [](const std::string&, const FileState& before, const FileState& after) {
         EXPECT_EQ(after.ino, before.ino);
         EXPECT_EQ(after.mode, before.mode);
         EXPECT_EQ(after.bytes, kFortyTwo);
       }},
      // Written in place, the file must still reach the disk: a failed sync
      // there is a failed save.
      {"folder not writable, fsync answers EIO", false, Player::kUserFsyncEio,
       "printf '\\052\\0\\0\\0\\011' > bh.dat && mine bh.dat && theirs . && chmod 555 .", "bh.dat", kWriteWarning,
       [](const std::string&, const FileState& before, const FileState& after) { EXPECT_EQ(after.ino, before.ino); }},
      // File systems that cannot sync a file say so with these two.
      {"fsync answers EINVAL", false, Player::kFsyncEinval, "", "bh.dat", kReadWarning + kCreated,
       [](const std::string&, const FileState&, const FileState& after) { EXPECT_EQ(after.bytes, kZero); }},
      {"fsync answers ENOTSUP", false, Player::kFsyncEnotsup, "", "bh.dat", kReadWarning + kCreated,
       [](const std::string&, const FileState&, const FileState& after) { EXPECT_EQ(after.bytes, kZero); }},
      // The new file's name reaches the disk with its folder: a folder that
      // cannot be synced is a failed save, even with the file in place.
      {"the folder's fsync answers EIO", false, Player::kFolderFsyncEio, "", "bh.dat", kReadWarning + kWriteWarning,
       [](const std::string&, const FileState&, const FileState& after) { EXPECT_EQ(after.bytes, kZero); }},
      // A file system without locks still keeps the score: saved unlocked.
      {"flock answers ENOLCK", false, Player::kFlockEnolck, "printf '\\052\\0\\0\\0\\011' > bh.dat", "bh.dat", "",
       [](const std::string&, const FileState& before, const FileState& after) {
         expect_replaced(before, after, kFortyTwo);
       }},
      {"flock answers EOPNOTSUPP", false, Player::kFlockEopnotsupp, "", "bh.dat", kReadWarning + kCreated,
       [](const std::string&, const FileState&, const FileState& after) { EXPECT_EQ(after.bytes, kZero); }},
      // Any other answer is a failed save: the old file stays as it was,
      // and nothing is left behind.
      {"fsync answers EIO", false, Player::kFsyncEio, "printf '\\052\\0\\0\\0\\011' > bh.dat", "bh.dat", kWriteWarning,
       [](const std::string&, const FileState& before, const FileState& after) { expect_untouched(before, after); }},
  };
  std::vector<GameRun> runs;
  std::vector<FileState> before;
  for (const Case& c : cases) {
    GameRun r;
    if (c.needs_root && !running_as_root()) {
      runs.push_back(r);
      before.emplace_back();
      continue;
    }
    r.dir = make_player_dir();
    ASSERT_FALSE(r.dir.empty());
    const std::string data = r.dir + "/data";
    if (!c.setup.empty()) {
      ASSERT_EQ(std::system(("cd " + quoted(data) + " && " + kPrelude + c.setup).c_str()), 0) << c.setup;
    }
    before.push_back(state_of(data + "/" + c.watch));
    r.args = {"-l"};
    r.launcher = launcher_for(c.player);
    r.binary = r.dir + "/bonkhead";
    runs.push_back(r);
  }
  run_all(runs);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const GameRun& r = runs[i];
    SCOPED_TRACE(c.name);
    if (r.dir.empty()) {
      std::printf("skipped \"%s\": only root can give a file to another user\n", c.name);
      continue;
    }
    const std::string data = r.dir + "/data";
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, c.out);
    c.check(data, before[i], state_of(data + "/" + c.watch));
    EXPECT_EQ(strays(data, kDataNames), std::vector<std::string>{}) << "temporary files left behind";
    ASSERT_EQ(std::system(("chmod -R u+w " + quoted(r.dir)).c_str()), 0);
    remove_tree(r.dir);
  }
}

}  // namespace
