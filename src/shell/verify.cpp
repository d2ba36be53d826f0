/*
 * Reads the replay before it opens any video, so a bad file fails early, then steps the playback
 * until it is done and only afterwards asks whether it went astray. Once opening has been tried,
 * both ways out pass through close_headless.
 */
#include "verify.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "close.h"
#include "hud.h"
#include "init.h"
#include "load.h"
#include "medals.h"
#include "playback.h"
#include "texture.h"
#include "util.h"

namespace {

void cannot_play(const char* path, const std::string& why) {
  printf("ERROR:  Could not play the replay '%s':  %s\n", path, why.c_str());
}

// Video alone, drawing into memory: the pictures are needed for the
// face's pixel rows and the pipes' sizes, the fonts for the score's
// texts; no window is shown and nothing plays.
bool open_headless() {
  // Overrides a driver already set in the environment; SDL reads it in SDL_Init, so it must be set
  // first.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    SDL_Quit();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return false;
  }
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0 || TTF_Init() == -1) return false;
  gWindow = SDL_CreateWindow("Bonkhead", 0, 0, DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT, SDL_WINDOW_HIDDEN);
  if (gWindow == nullptr) return false;
  gRenderer = SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_SOFTWARE);
  if (gRenderer == nullptr) return false;
  init_colors();
  return load_gfx() && load_fonts();
}

// Also runs after open_headless gave up halfway, hence the null tests. What holds textures goes
// before the renderer, which frees its textures with itself, and the fonts close before TTF_Quit.
void close_headless() {
  kill_objects();
  delete_object(gAButton);
  free_medals();
  for (TTF_Font** font : {&gFont, &gFontSmall, &gFontTiny}) {
    if (*font != nullptr) TTF_CloseFont(*font);
    *font = nullptr;
  }
  if (gRenderer != nullptr) SDL_DestroyRenderer(gRenderer);
  if (gWindow != nullptr) SDL_DestroyWindow(gWindow);
  gRenderer = nullptr;
  gWindow = nullptr;
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

}  // namespace

int verify_replay(const char* path) {
  Replay replay;
  std::string why;
  if (!read_replay_file(path, replay, why)) {
    cannot_play(path, why);
    return 1;
  }
  if (!open_headless()) {
    // The error text is taken before close_headless, whose SDL calls could replace it.
    cannot_play(path, std::string("no headless video:  ") + SDL_GetError());
    close_headless();
    return 1;
  }
  // Failure until proved otherwise: only a playback that did not go astray sets 0.
  int status = 1;
  if (!playback_begin(replay, why)) {
    cannot_play(path, why);
  } else {
    while (!playback_done()) playback_step();
    if (playback_astray() != 0) {
      printf("Replay went astray at step %u\n", static_cast<unsigned>(playback_astray()));
    } else {
      printf("Replay played the same:  score %d\n", gHud != nullptr ? gHud->get_score() : 0);
      status = 0;
    }
    playback_end();
  }
  close_headless();
  return status;
}
