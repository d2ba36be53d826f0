/*
 * Keeps three independent flags from SDL window events, and holds or frees all mixer channels and
 * the music together. Only an event that sets a flag returns true; one that clears it returns
 * false, so coming back into view must be read from window_away.
 */
#include "pause.h"

#include <SDL_mixer.h>

namespace {

bool unfocused = false;
bool minimised = false;
bool hidden = false;
bool sound_held = false;

}  // namespace

bool window_away() { return unfocused || minimised || hidden; }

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

bool watch_window(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      unfocused = true;
      return true;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised = true;
      return true;
    case SDL_WINDOWEVENT_HIDDEN:
      hidden = true;
      return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      unfocused = false;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    // A minimised window can come back maximised, so either event ends the minimised state.
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimised = false;
      break;
    case SDL_WINDOWEVENT_SHOWN:
      hidden = false;
      break;
    default:
      break;
  }
  return false;
}

void clear_window_watch() {
  unfocused = minimised = hidden = false;
  hold_sound(false);
}
