#include "pause.h"

#include <SDL_mixer.h>

#include "face.h"
#include "pads.h"
#include "util.h"

namespace {

bool paused = false;
// Whether the mouse was captured (relative mode and grab, which G switches
// together). Read from the relative mode: SDL already lets go of the grab
// of a window that has lost the focus.
SDL_bool captured_before = SDL_FALSE;

bool run_is_live() { return currentScreen == SCREEN_MAIN && gFace != nullptr && gFace->is_alive(); }

// P, the Pause key, and a pad's Start.
bool is_pause_key(const SDL_Event& e) {
  return (e.type == SDL_KEYUP && (e.key.keysym.sym == SDLK_p || e.key.keysym.sym == SDLK_PAUSE)) ||
         pad_role(e) == PAD_PAUSE;
}

bool looks_away(const SDL_Event& e) {
  if (e.type != SDL_WINDOWEVENT) return false;
  const Uint8 what = e.window.event;
  return what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_HIDDEN;
}

// A fresh press of what flaps: space (not its key repeat), any mouse
// button, a pad's flap button.
bool is_flap_press(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      return e.key.keysym.sym == SDLK_SPACE && e.key.repeat == 0;
    case SDL_MOUSEBUTTONDOWN:
      return true;
    default:
      return pad_role(e) == PAD_FLAP_PRESS;
  }
}

bool is_flap_release(const SDL_Event& e) {
  return (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_SPACE) || e.type == SDL_MOUSEBUTTONUP ||
         pad_role(e) == PAD_FLAP_RELEASE;
}

void set_capture(SDL_bool capture) {
  SDL_SetRelativeMouseMode(capture);
  SDL_SetWindowGrab(gWindow, capture);
}

}  // namespace

bool game_paused() { return paused; }

void pause_game() {
  if (paused || !run_is_live()) return;
  paused = true;
  captured_before = SDL_GetRelativeMouseMode();
  set_capture(SDL_FALSE);
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void resume_game() {
  if (!paused) return;
  paused = false;
  set_capture(captured_before);
  Mix_Resume(-1);
  Mix_ResumeMusic();
}

// The resuming press sets the flap latch instead of flapping, so neither
// it nor its key repeat flaps; its release clears the latch as usual.
bool pause_events(const SDL_Event& event) {
  if (looks_away(event)) pause_game();
  if (is_pause_key(event)) {
    if (paused) {
      resume_game();
    } else {
      pause_game();
    }
    return true;
  }
  if (!paused) return false;
  if (is_flap_press(event)) {
    resume_game();
    if (gFace != nullptr) gFace->set_flapped(true);
    return true;
  }
  return !is_flap_release(event);
}

bool toggle_capture_on_resume() {
  if (!paused) return false;
  captured_before = captured_before == SDL_TRUE ? SDL_FALSE : SDL_TRUE;
  return true;
}
