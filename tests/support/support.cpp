#include "support.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "close.h"
#include "events.h"
#include "files.h"
#include "init.h"
#include "load.h"
#include "medals.h"
#include "note.h"
#include "options_screen.h"
#include "pacing.h"
#include "pads.h"
#include "pause_sign.h"
#include "records_screen.h"
#include "render.h"
#include "run.h"
#include "saver.h"
#include "texture.h"
#include "update.h"
#include "util.h"

namespace {

// The suite runs headless wherever it is started from: a real renderer
// offscreen, and audio that goes nowhere. A caller's own choice wins.
struct HeadlessDrivers {
  HeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
} headless_drivers;

// The whole test process works in a scratch copy of data/, never in the
// checkout it was started from: the game reads and writes its score file
// relative to the working directory, and a player's best score in the
// checkout must not be touched by a test's. Removed again at exit.
struct ScratchWorkingDirectory {
  std::string dir;
  ScratchWorkingDirectory() : dir(make_game_dir()) {
    if (dir.empty() || chdir(dir.c_str()) != 0) {
      std::fprintf(stderr, "could not work in a scratch copy of data/\n");
      std::abort();
    }
  }
  ~ScratchWorkingDirectory() {
    if (chdir("/") == 0) remove_tree(dir);
  }
} scratch_working_directory;

// The live-texture count. The definitions below take the place of SDL's for
// every call made from this binary (the game's code included) and hand on
// to SDL's own; calls inside SDL itself go straight to SDL.
long live_texture_count = 0;
long made_texture_count = 0;

}  // namespace

void* sdl_own_symbol(const char* name) { return dlsym(RTLD_NEXT, name); }

extern "C" SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
  using Fn = SDL_Texture* (*)(SDL_Renderer*, Uint32, int, int, int);
  static const Fn own = sdl_own<Fn>("SDL_CreateTexture");
  SDL_Texture* made = own(renderer, format, access, w, h);
  if (made != nullptr) {
    ++live_texture_count;
    ++made_texture_count;
  }
  return made;
}

extern "C" SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  using Fn = SDL_Texture* (*)(SDL_Renderer*, SDL_Surface*);
  static const Fn own = sdl_own<Fn>("SDL_CreateTextureFromSurface");
  SDL_Texture* made = own(renderer, surface);
  if (made != nullptr) {
    ++live_texture_count;
    ++made_texture_count;
  }
  return made;
}

extern "C" void SDL_DestroyTexture(SDL_Texture* texture) {
  using Fn = void (*)(SDL_Texture*);
  static const Fn own = sdl_own<Fn>("SDL_DestroyTexture");
  if (texture != nullptr) --live_texture_count;
  own(texture);
}

// Every sound effect the game asks for, in order. The game starts its
// effects on the main thread alone, as do the tests.
static std::vector<Mix_Chunk*> sound_starts;

extern "C" int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
  using Fn = int (*)(int, Mix_Chunk*, int, int);
  static const Fn own = sdl_own<Fn>("Mix_PlayChannelTimed");
  sound_starts.push_back(chunk);
  return own(channel, chunk, loops, ticks);
}

void clear_sound_starts() { sound_starts.clear(); }

int count_sound_starts(Mix_Chunk* chunk) {
  int n = 0;
  for (Mix_Chunk* c : sound_starts) n += c == chunk ? 1 : 0;
  return n;
}

long live_textures() { return live_texture_count; }

long made_textures() { return made_texture_count; }

void reset_globals() {
  gWidth = DEFAULT_SCREEN_WIDTH;
  gHeight = DEFAULT_SCREEN_HEIGHT;
  bHeight = ground_line(gHeight);
  gWorldScale = 1;
  gScale = 4;
  gMoveSpeed = DEFAULT_MOVE_SPEED;
  gTPF = DEFAULT_TPF;
  gQuit = false;
  gLimitFPS = false;
  gMute = false;
  gFullscreen = false;
  gPlayMusic = true;
  gPlaySounds = true;
  gCaptureMouse = true;
  gMusicVolume = VOLUME_FULL;
  gEffectsVolume = VOLUME_FULL;
  set_game_speed_percent(100);
  currentScreen = SCREEN_INTRO;
  currentTimeOfDay = TIME_DAY;
  gHighScore = 0;
  gPixelFormat = 0;
  init_colors();
  clear_run();
}

void GameTest::SetUp() {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  ASSERT_TRUE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0) << SDL_GetError();
  ASSERT_EQ(TTF_Init(), 0) << SDL_GetError();
  gWindow = SDL_CreateWindow("Bonkhead test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, DEFAULT_SCREEN_WIDTH,
                             DEFAULT_SCREEN_HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  ASSERT_NE(gWindow, nullptr) << SDL_GetError();
  gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED);
  ASSERT_NE(gRenderer, nullptr) << SDL_GetError();
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_BLEND);
  reset_globals();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void GameTest::TearDown() {
  // The saves a test started finish in its own folder, before it goes.
  saver_finish();
  clear_run();  // a replay still watched brings back what it put aside
  kill_objects();
  free_shared_assets();
  free_note();
  free_records_screen();
  close_pads();
  if (gRenderer != nullptr) SDL_DestroyRenderer(gRenderer);
  if (gWindow != nullptr) SDL_DestroyWindow(gWindow);
  gRenderer = nullptr;
  gWindow = nullptr;
  TTF_Quit();
  Mix_CloseAudio();
  Mix_Quit();
  IMG_Quit();
  SDL_Quit();
}

bool load_shared_assets() {
  return load_gfx() && load_sounds() && load_music() && load_fonts() && load_text() && load_pause_sign() &&
         load_files();
}

namespace {

void delete_texture(Texture*& t) {
  delete t;
  t = nullptr;
}

}  // namespace

void free_shared_assets() {
  delete_texture(gAButton);
  free_medals();
  delete_texture(gIntroText);
  delete_texture(gIntroTextShadow);
  delete_texture(gHeldText);
  delete_texture(gHeldTextShadow);
  delete_texture(gCreditsText1);
  delete_texture(gCreditsText2);
  delete_texture(gCreditsText3);
  delete_texture(gTitleText);
  delete_texture(gTitleTextShadow);
  delete_texture(gKeysText);
  delete_texture(gKeysTextShadow);
  delete_texture(gBestText);
  free_pause_sign();
  free_options_screen();
  delete gFiles;
  gFiles = nullptr;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  Mix_FreeChunk(gFaceKilled);
  Mix_FreeChunk(gFlap);
  Mix_FreeChunk(gScore);
  gFaceKilled = gFlap = gScore = nullptr;
  Mix_FreeMusic(gMusic);
  gMusic = nullptr;
  for (TTF_Font** f : {&gFont, &gFontSmall, &gFontTiny}) {
    if (*f != nullptr) TTF_CloseFont(*f);
    *f = nullptr;
  }
}

void push_key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void push_mouse(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void push_joy(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.jbutton.button = button;
  e.jbutton.state = type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void push_resize(int w, int h) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = w;
  e.window.data2 = h;
  SDL_PushEvent(&e);
}

void push_quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

void run_frame() {
  SDL_Event event;
  events(event);
  update();
  render();
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void save_as_another_copy(const std::string& path, const std::string& bytes) {
  write_file(path + ".other", bytes);
  ASSERT_EQ(std::rename((path + ".other").c_str(), path.c_str()), 0);
}

namespace {

// The one way the tests start the built game: headless in `dir`, with the
// frame counter (tests/standins/present_counter.cpp) preloaded beside whatever the
// launcher preloads, `env` (NAME=value words) set, standard output and
// error to files of this run's own. SIGTERM after two minutes (and SIGKILL
// one more on) only ends a game that hangs. Returns the exit status, or
// -1 when the game did not exit by itself.
int run_headless(const std::string& dir, const std::string& env, const std::vector<std::string>& args, std::string& out,
                 std::string& err, const std::string& launcher, const std::string& binary) {
  // Never fixed names that another run (a parallel test, another
  // checkout's suite) could share.
  char tmpl[] = "/tmp/bonkhead-test-XXXXXX";
  const char* made = mkdtemp(tmpl);
  if (made == nullptr) return -1;
  const std::string out_dir = made;
  const std::string out_path = out_dir + "/stdout";
  const std::string err_path = out_dir + "/stderr";
  // AddressSanitizer is told that the counter, not it, is first in the
  // list.
  const std::string preload =
      "export LD_PRELOAD=\"${LD_PRELOAD:+$LD_PRELOAD:}$0\" "
      "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:verify_asan_link_order=0\"; exec \"$@\"";
  std::string cmd = "cd " + ::quoted(dir) + " && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + launcher +
                    " timeout --preserve-status -s TERM -k 60 120 env " + env + " sh -c " + ::quoted(preload) + " " +
                    ::quoted(BONKHEAD_PRESENT_COUNTER) + " " + ::quoted(binary);
  for (const std::string& a : args) cmd += " " + ::quoted(a);
  cmd += " </dev/null >" + ::quoted(out_path) + " 2>" + ::quoted(err_path);
  int status = std::system(cmd.c_str());
  out = read_file(out_path);
  err = read_file(err_path);
  remove_tree(out_dir);
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

int run_counted_game(const std::string& dir, const std::string& env, const std::string& option, std::string& log) {
  const std::string log_path = dir + "/presents.txt";
  std::string out;
  std::string err;
  std::vector<std::string> args;
  if (!option.empty()) args.push_back(option);
  const int status =
      run_headless(dir, env + " BONKHEAD_PRESENT_LOG=" + ::quoted(log_path), args, out, err, "", BONKHEAD_BIN);
  log = read_file(log_path);
  return status;
}

// A game that starts plays 30 frames and quits as if its window were
// closed: the preloaded frame counter asks it to. So every run loads,
// plays and shuts down normally however slow the machine is, where a
// signal after a fixed time could come before the game is ready for it.
int run_game(const std::string& dir, const std::vector<std::string>& args, std::string& out, std::string& err,
             const std::string& launcher, const std::string& binary) {
  return run_headless(dir, "BONKHEAD_PRESENT_QUIT_AFTER=30", args, out, err, launcher, binary);
}

std::string make_game_dir() {
  char tmpl[] = "/tmp/bonkhead-test-XXXXXX";
  char* made = mkdtemp(tmpl);
  if (made == nullptr) return "";
  std::string dir = made;
  std::string cmd = "cp -r " + ::quoted(std::string(BONKHEAD_SOURCE_DIR) + "/data") + " " + ::quoted(dir) + "/";
  if (std::system(cmd.c_str()) != 0) return "";
  // The player's own best score and settings stay behind: every test starts
  // as a first start does, whatever the checkout holds.
  std::remove((dir + "/data/bh.dat").c_str());
  std::remove((dir + "/data/prefs.cfg").c_str());
  return dir;
}

bool GameDir::enter() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return false;
  home_ = cwd;
  dir_ = make_game_dir();
  return !dir_.empty() && chdir(dir_.c_str()) == 0;
}

void GameDir::leave() {
  if (!home_.empty() && chdir(home_.c_str()) != 0) ADD_FAILURE() << "could not go back to " << home_;
  if (!dir_.empty()) remove_tree(dir_);
  home_.clear();
  dir_.clear();
}

void remove_tree(const std::string& dir) {
  if (dir.rfind("/tmp/bonkhead-test-", 0) != 0) return;  // never outside our own temp dirs
  std::string cmd = "rm -rf " + ::quoted(dir);
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
}
