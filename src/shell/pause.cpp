#include "pause.h"

#include <SDL_mixer.h>

#include "face.h"
#include "util.h"

namespace {

bool paused = false;
// Why the window is out of the player's eye; each reason ends with its own
// counterpart event, so a window restored but still unfocused stays away.
bool unfocused = false;
bool minimised = false;
bool hidden = false;
bool sound_held = false;

void hold_sound(bool hold) {
  if (hold == sound_held) return;
  sound_held = hold;
  if (hold) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void sync_sound() { hold_sound(game_still()); }

}  // namespace

bool game_paused() { return paused; }

bool run_is_live() { return currentScreen == SCREEN_MAIN && gFace != nullptr && gFace->is_alive(); }

bool game_still() { return paused || (currentScreen == SCREEN_INTRO && (unfocused || minimised || hidden)); }

void pause_game() {
  if (paused || !run_is_live()) return;
  paused = true;
  sync_sound();
}

void resume_game() {
  if (!paused) return;
  paused = false;
  sync_sound();
}

void watch_window(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      unfocused = true;
      pause_game();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised = true;
      pause_game();
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      hidden = true;
      pause_game();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      unfocused = false;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised = false;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      hidden = false;
      break;
    default:
      return;
  }
  sync_sound();
}

void clear_pause() {
  paused = false;
  unfocused = minimised = hidden = false;
  hold_sound(false);
}
