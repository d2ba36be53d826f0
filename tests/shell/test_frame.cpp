#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "events.h"
#include "resize.h"
#include "sounds.h"
#include "support.h"
#include "timer.h"
#include "util.h"

namespace {

const char* const kHelp =
    "Usage:  bonkhead [OPTION]\n"
    "\n"
    "Bonkhead is a Wingflutz knockoff.  If you aren't familar\n"
    "with the genre, your goal in this game is to pilot the face between\n"
    "pairs of pipes.  The more pipes you pass, the higher your score.\n"
    "\n"
    "To flap the head, you can press the spacebar, click the mouse or push a button\n"
    "on your gamepad (assuming it's plugged in).  To quit, press ESCAPE or 'Q'.\n"
    "\n"
    "Additionally, you may press 'S' to mute sound effects, 'M' to mute the music,\n"
    "'G' to toggle mouse grabbing and 'R' to reset the game.\n"
    "\n"
    "Options:\n"
    "\n"
    "  -h or --help:\t\tPrint this help text\n"
    "  -v or --version:\tPrint version and author info\n"
    "  -l or --limit-fps:\tLimit FPS to 60, disable vsync\n"
    "  -m or --mute:\t\tStart with music and sound muted\n"
    "  --replay FILE:\t\tWatch the replay in FILE, then play\n"
    "  --verify-replay FILE:\tPlay the replay in FILE headless and say whether it played the same\n";

const char* const kVersion =
    "Bonkhead version 1.0\n"
    "Morvaldt <morvaldt@bonkhead.example>\n"
    "https://bonkhead.example/\n";

std::string warning(const std::string& arg) { return "WARNING:  Unknown option:  '" + arg + "'\n"; }

}  // namespace

TEST(CommandLine, TextsAndExitStatusByteForByte) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"-h"}, kHelp},
      {{"--help"}, kHelp},
      {{"-v"}, kVersion},
      {{"--version"}, kVersion},
      {{"-m", "-l", "-v"}, kVersion},
      {{"-v", "-h"}, kVersion},
      {{"-h", "-v"}, kHelp},
      {{"bogus", "-h"}, warning("bogus") + kHelp},
      {{"%s%n%x", "-v"}, warning("%s%n%x") + kVersion},  // data, never a format
      {{"", "-v"}, warning("") + kVersion},
      {{"-H", "-help", "-hv", "help", "--Version", "-v"},
       warning("-H") + warning("-help") + warning("-hv") + warning("help") + warning("--Version") + kVersion},
  };
  // A directory of its own: the help and version runs touch nothing in it.
  const std::string dir = make_game_dir();
  ASSERT_FALSE(dir.empty());
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(run_game(dir, c.args, out, err), 0) << c.args[0];
    EXPECT_EQ(out, c.out) << c.args[0];
    EXPECT_EQ(err, "") << c.args[0];
  }
  EXPECT_EQ(read_file(dir + "/data/bh.dat"), "");
  remove_tree(dir);
}

TEST(CommandLine, UnknownArgumentIsWarnedAndTheGameRuns) {
  std::string dir = make_game_dir();
  ASSERT_FALSE(dir.empty());
  std::string out, err;
  // The run ends as every run_game run does: a quit after its frames.
  EXPECT_EQ(run_game(dir, {"--bogus", "-m", "-l"}, out, err), 0);
  EXPECT_EQ(out.rfind(warning("--bogus"), 0), 0u) << out;
  EXPECT_NE(out.find("Created file 'data/bh.dat'\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
  EXPECT_EQ(err, "");
  EXPECT_EQ(read_file(dir + "/data/bh.dat"), std::string(4, '\0'));
  remove_tree(dir);
}

TEST(Timer, CountsPausesAndStops) {
  ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
  Timer t;
  EXPECT_FALSE(t.is_started());
  EXPECT_EQ(t.get_ticks(), 0u);
  t.toggle();  // not started: nothing
  EXPECT_FALSE(t.is_paused());
  t.start();
  SDL_Delay(30);
  Uint32 running = t.get_ticks();
  EXPECT_GE(running, 30u);
  t.toggle();
  EXPECT_TRUE(t.is_paused());
  Uint32 frozen = t.get_ticks();
  EXPECT_GE(frozen, running);
  SDL_Delay(30);
  EXPECT_EQ(t.get_ticks(), frozen);
  const Uint32 resumed_at = SDL_GetTicks();
  t.toggle();
  EXPECT_FALSE(t.is_paused());
  const Uint32 resumed = t.get_ticks();
  // The paused 30 ms do not count: only the time since the resume is added,
  // however long the machine takes between these lines.
  EXPECT_GE(resumed, frozen);
  EXPECT_LE(resumed, frozen + (SDL_GetTicks() - resumed_at));
  t.stop();
  EXPECT_FALSE(t.is_started());
  EXPECT_EQ(t.get_ticks(), 0u);
  SDL_Quit();
}

// The real game on SDL's offscreen driver, whose renderer accepts vsync and
// never waits, for 120 frames: the frames it presents, counted by a
// preloaded counter that then asks it to quit, never come faster than one
// per 16 ms, with the frame-limit option or without. (SDL_GetTicks counts
// whole milliseconds, so a 16 ms floor can show as up to 1000 / 15 frames
// a second.)
TEST(FramePace, NeverFasterThanTheFrameFloor) {
  for (const char* option : {"", "-l"}) {
    SCOPED_TRACE(testing::Message() << "option '" << option << "'");
    const std::string dir = make_game_dir();
    ASSERT_FALSE(dir.empty());
    std::string log;
    EXPECT_EQ(run_counted_game(dir, "BONKHEAD_PRESENT_QUIT_AFTER=120", option, log), 0);
    long presents = 0;
    double seconds = 0.0;
    std::istringstream in(log);
    in >> presents >> seconds;
    remove_tree(dir);
    ASSERT_GE(presents, 120) << "the game must have run its frames and quit";
    ASSERT_GT(seconds, 0.0);
    const double rate = static_cast<double>(presents - 1) / seconds;
    EXPECT_LE(rate, 1000.0 / 15.0) << presents << " frames in " << seconds << " s";
  }
}

using GlobalKeys = GameTest;

TEST_F(GlobalKeys, QuitActsOnReleaseOnly) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_q}) {
    gQuit = false;
    SDL_Event e;
    push_key(SDL_KEYDOWN, key);
    events(e);
    EXPECT_FALSE(gQuit);
    push_key(SDL_KEYUP, key);
    events(e);
    EXPECT_TRUE(gQuit);
  }
  gQuit = false;
  SDL_Event e;
  push_quit();
  events(e);
  EXPECT_TRUE(gQuit);
}

TEST_F(GlobalKeys, MusicAndSoundTogglesSetVolumes) {
  SDL_Event e;
  push_key(SDL_KEYUP, SDLK_m);
  events(e);
  EXPECT_FALSE(gPlayMusic);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  push_key(SDL_KEYUP, SDLK_m);
  events(e);
  EXPECT_TRUE(gPlayMusic);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);

  push_key(SDL_KEYUP, SDLK_s);
  events(e);
  EXPECT_FALSE(gPlaySounds);
  EXPECT_EQ(Mix_Volume(0, -1), 0);
  push_key(SDL_KEYDOWN, SDLK_s);  // a press alone changes nothing
  events(e);
  EXPECT_FALSE(gPlaySounds);
  push_key(SDL_KEYUP, SDLK_s);
  events(e);
  EXPECT_TRUE(gPlaySounds);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
}

TEST_F(GlobalKeys, FullScreenDecidesByItsOwnFlag) {
  SDL_Event e;
  push_key(SDL_KEYUP, SDLK_f);
  events(e);
  EXPECT_TRUE(gFullscreen);
  EXPECT_EQ(gScale, 3);
  gFullscreen = false;  // whatever the window says, the flag decides
  toggle_fullscreen();
  EXPECT_TRUE(gFullscreen);
  EXPECT_EQ(gScale, 3);
  push_key(SDL_KEYUP, SDLK_f);
  events(e);
  EXPECT_FALSE(gFullscreen);
  EXPECT_EQ(gScale, 4);
}

// G decides whether play holds the mouse; off the run (here the intro) it
// holds nothing either way. Whether play then holds it: Pause tests.
TEST_F(GlobalKeys, MouseCaptureSettingFlips) {
  SDL_Event e;
  ASSERT_TRUE(gCaptureMouse);
  push_key(SDL_KEYUP, SDLK_g);
  events(e);
  EXPECT_FALSE(gCaptureMouse);
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
  push_key(SDL_KEYUP, SDLK_g);
  events(e);
  EXPECT_TRUE(gCaptureMouse);
  EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE) << "the intro holds the mouse";
}

TEST_F(GlobalKeys, WindowSizeChangeSetsGeometry) {
  struct Case {
    int w, h, ground;
  };
  const Case cases[] = {{800, 600, 480}, {1280, 721, 577}, {10, 4, 4}, {1920, 1080, 864}};
  for (const Case& c : cases) {
    SDL_Event e;
    push_resize(c.w, c.h);
    testing::internal::CaptureStdout();
    events(e);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gWidth, c.w);
    EXPECT_EQ(gHeight, c.h);
    EXPECT_EQ(bHeight, c.ground);
  }
}

TEST_F(GlobalKeys, PaletteIsOpaqueAndStarPoolOrdered) {
  for (const SDL_Color& c : colors) EXPECT_EQ(c.a, 255);
  EXPECT_EQ(colors[COLOR_ORANGE].g, 127);
  EXPECT_EQ(colors[COLOR_ROSE].b, 127);
  EXPECT_EQ(colors[COLOR_CHARTREUSE].r, 127);
  EXPECT_EQ(colors[COLOR_SKY_NIGHT].g, 89);
}
