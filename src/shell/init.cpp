#include "init.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "audio.h"
#include "autopilot.h"
#include "pads.h"
#include "paths.h"
#include "rand_state.h"
#include "resize.h"
#include "settings.h"
#include "signals.h"
#include "sounds.h"
#include "util.h"

// The id of the game's desktop entry; the build sets it with the entry's name.
#ifndef BONKHEAD_APP_ID
#define BONKHEAD_APP_ID "io.github.bonkhead.Bonkhead"
#endif

SDL_Color init_color(Uint8 r, Uint8 g, Uint8 b) { return SDL_Color{r, g, b, 255}; }

// The first ten entries are the stars' colour pool, drawn by index.
void init_colors() {
  colors[COLOR_WHITE] = init_color(255, 255, 255);
  colors[COLOR_RED] = init_color(255, 0, 0);
  colors[COLOR_GREEN] = init_color(0, 255, 0);
  colors[COLOR_BLUE] = init_color(0, 0, 255);
  colors[COLOR_YELLOW] = init_color(255, 255, 0);
  colors[COLOR_MAGENTA] = init_color(255, 0, 255);
  colors[COLOR_CYAN] = init_color(0, 255, 255);
  colors[COLOR_ORANGE] = init_color(255, 127, 0);
  colors[COLOR_ROSE] = init_color(255, 0, 127);
  colors[COLOR_CHARTREUSE] = init_color(127, 255, 0);
  colors[COLOR_TAN] = init_color(210, 180, 140);
  colors[COLOR_SKY_DAY] = init_color(153, 204, 255);
  colors[COLOR_SKY_NIGHT] = init_color(59, 89, 152);
  colors[COLOR_GROUND_NIGHT] = init_color(146, 127, 112);
  colors[COLOR_BLACK] = init_color(0, 0, 0);
}

namespace {

// With no display to open, SDL falls back on a driver that draws into
// memory: the game would run unseen. Only a driver asked for by name (as
// the tests and headless runs do) may be one of those.
bool video_shows_nothing() {
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (chosen != nullptr && chosen[0] != '\0') return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0)) return false;
  SDL_SetError(
      "No display to open a window on (check DISPLAY or WAYLAND_DISPLAY); SDL could only fall back to its '%s' "
      "video driver, which shows nothing",
      driver);
  return true;
}

}  // namespace

bool init_sdl() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) < 0 || video_shows_nothing()) {
    printf("ERROR:  Could not init SDL:  %s\n", SDL_GetError());
    return false;
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    printf("ERROR:  Could not init SDL_image:  %s\n", SDL_GetError());
    return false;
  }
  if (!open_audio()) return false;
  if (TTF_Init() == -1) {
    printf("ERROR:  Could not init SDL_ttf:  %s\n", SDL_GetError());
    return false;
  }
  open_pads();
  gPad1 = open_pad_joystick(0);
  return true;
}

namespace {

// The desktop ties the window to the game's menu entry (its
// StartupWMClass) by the X11 class and the Wayland app id. SDL reads both
// from the environment when it starts; a value the player set is kept.
void name_window_class() {
  setenv("SDL_VIDEO_X11_WMCLASS", BONKHEAD_APP_ID, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", BONKHEAD_APP_ID, 0);
}

// The same picture as the menu's icon. Without it the game still plays.
void set_window_icon() {
  const std::string path = data_file("icons/bonkhead-128.png");
  SDL_Surface* icon = IMG_Load(path.c_str());
  if (icon == nullptr) {
    printf("WARNING:  Could not load the window icon '%s':  %s\n", path.c_str(), SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(gWindow, icon);
  SDL_FreeSurface(icon);
}

// BONKHEAD_SEED, a whole number, fixes the random seed so that a run
// repeats: the time of day, the course, the clouds and the stars. For
// measuring and for chasing a fault; without it every start differs.
unsigned start_seed() {
  const char* pinned = getenv("BONKHEAD_SEED");
  if (pinned == nullptr || pinned[0] == '\0') return static_cast<unsigned>(time(nullptr));
  char* end = nullptr;
  const unsigned long seed = strtoul(pinned, &end, 10);
  if (*end != '\0' || pinned[0] == '-') {
    printf("WARNING:  BONKHEAD_SEED is not a whole number:  '%s'\n", pinned);
    return static_cast<unsigned>(time(nullptr));
  }
  return static_cast<unsigned>(seed);
}

}  // namespace

// The window opens as it was when the game last quit (size and place, on a
// display that is there), then goes full screen when the settings say so;
// the game is laid out for the size it then really has before anything is
// loaded.
bool init_window_stuff() {
  const SDL_Rect place = opening_window(display_areas());
  // Shown only once in its mode: a window made to cover the display after
  // it showed could have its size changed under it by the X server's
  // answers to its first placing.
  gWindow = SDL_CreateWindow("Bonkhead", place.x, place.y, place.w, place.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (gWindow == nullptr) {
    printf("ERROR:  Could not create window:  %s\n", SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED;
  if (!gLimitFPS) flags |= SDL_RENDERER_PRESENTVSYNC;
  gRenderer = SDL_CreateRenderer(gWindow, -1, flags);
  if (gRenderer == nullptr) {
    printf("ERROR:  Could not create renderer:  %s\n", SDL_GetError());
    return false;
  }
  open_window_mode();
  return true;
}

bool init() {
  name_window_class();
  load_settings();
  take_saved_window();
  if (!init_sdl() || !init_window_stuff()) return false;
  quit_on_hangup();
  set_window_icon();
  init_colors();
  seed_randomness(start_seed());
  SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_BLEND);
  currentTimeOfDay = rand() % 2;
  autopilot_start();
  apply_volumes();
  return true;
}
