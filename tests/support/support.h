// Shared test fixtures: a headless SDL with a real renderer, and helpers
// that drive the game through SDL's own event queue.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Brings up SDL (video, audio, joystick), SDL_image, SDL_mixer and SDL_ttf
// once per test, creates a hidden 1280x720 window with an accelerated
// renderer (offscreen driver), fills the palette and puts every global back
// to its start value. TearDown deletes whatever the test left behind.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Globals back to their values before main runs (palette filled, no
// pause).
void reset_globals();

// Loads what load_media loads except the game objects (fonts, sounds,
// music, the A button, the intro texts, the pause sign, the score file
// object), from the repository's data/. Returns false when an asset is
// missing.
bool load_shared_assets();

// Frees what load_shared_assets loaded.
void free_shared_assets();

// Event helpers: push onto SDL's queue.
void push_key(Uint32 type, SDL_Keycode key);
void push_mouse(Uint32 type, Uint8 button);
void push_joy(Uint32 type, Uint8 button);
void push_resize(int w, int h);
void push_quit();

// One whole frame: events, update, render (no present).
void run_frame();

// Runs the built game binary in `dir` with `args`; returns the exit status
// and puts standard output into `out` (standard error into `err`). A game
// that starts quits by itself after 30 frames. The
// `launcher` goes in front of the command, after the headless drivers are
// set (for instance "env -u SDL_VIDEODRIVER", or a change of user).
int run_game(const std::string& dir, const std::vector<std::string>& args, std::string& out, std::string& err,
             const std::string& launcher = "", const std::string& binary = BONKHEAD_BIN);

// SDL's own definition of `name`, for a test binary that stands in front
// of an SDL function with one of its own and hands the call on.
void* sdl_own_symbol(const char* name);
template <typename Fn>
Fn sdl_own(const char* name) {
  void* found = sdl_own_symbol(name);
  Fn fn = nullptr;
  static_assert(sizeof fn == sizeof found, "function and object pointers differ in size");
  std::memcpy(&fn, &found, sizeof fn);
  return fn;
}

// The sound effects started through Mix_PlayChannelTimed, counted since
// the last clear by chunk: every start the game asked for, whether or not
// the mixer had a free channel for it. (Tests step frames far faster than
// sounds play out, so the mixer's eight channels can all be taken by then;
// what a test counts must not hang on that.)
void clear_sound_starts();
int count_sound_starts(Mix_Chunk* chunk);

// Textures created through SDL_CreateTexture or SDL_CreateTextureFromSurface
// and not yet passed to SDL_DestroyTexture, counted since the test binary
// started. SDL keeps no such count, so the test binary stands in front of
// those three calls. Textures that SDL_DestroyRenderer frees by itself are
// not seen: compare counts taken under one renderer.
long live_textures();

// Textures created through the same two calls since the test binary
// started, destroyed or not.
long made_textures();

// A fresh temporary directory holding a copy of the repository's data/,
// without the score file and the settings a player may have left there.
std::string make_game_dir();

// Moves the process into a fresh copy of data/ (make_game_dir) and back
// out again, so no test reads or writes the repository's own score file.
class GameDir {
 public:
  // Creates the directory and changes into it; false when either fails.
  bool enter();
  // Changes back and removes the directory; safe to call when not entered.
  void leave();
  const std::string& path() const { return dir_; }

 private:
  std::string home_;
  std::string dir_;
};

// A fixture that works in a fresh scratch copy of the game folder (GameDir):
// entered once `Base` is set up, left once `Base` has torn down, so the
// saves Base's TearDown finishes land in the copy. On GameTest for a game
// with its window; on ::testing::Test for tests of the files alone.
template <typename Base = GameTest>
class InGameDir : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (this->HasFatalFailure()) return;
    ASSERT_TRUE(game_dir_.enter());
  }
  void TearDown() override {
    Base::TearDown();
    game_dir_.leave();
  }

  // The copy the test works in; its path() is the folder.
  GameDir game_dir_;
};
void remove_tree(const std::string& dir);
std::string read_file(const std::string& path);
// `s` as one word for the shell, whatever it holds.
std::string quoted(const std::string& s);
// Runs the built game in `dir` as run_game does, but without the quit after
// 30 frames: `env` (more NAME=value words) set and `option` (when not
// empty) on its command line. Returns the exit status as run_game does;
// `log` gets what the frame counter wrote.
int run_counted_game(const std::string& dir, const std::string& env, const std::string& option, std::string& log);
void write_file(const std::string& path, const std::string& bytes);
// How another copy of the game saves `bytes` to `path`: a whole new file
// renamed over the old one.
void save_as_another_copy(const std::string& path, const std::string& bytes);
