#include "input.h"

#include "face.h"
#include "menu.h"
#include "pads.h"
#include "pause.h"
#include "reset.h"
#include "settings.h"
#include "util.h"

namespace {

Run state = Run::FLYING;
bool held = false;
// What sync_mouse_capture last set: 1 held, 0 free, -1 not yet.
int capture_set = -1;

// The intro starts on the release, as it always has: its press only
// latches, so the run's first press after the start flaps.
void start_from_intro() {
  if (gFace != nullptr) gFace->flap();
  currentScreen = SCREEN_MAIN;
  state = Run::FLYING;
}

// A dead face restarts only once it lies on the ground and the panel is at
// rest, so a press mashed on after a death close to the ground cannot skip
// the scores.
bool may_restart() {
  return gFace->get_pos_y() == bHeight - gFace->get_height() && (gMenu == nullptr || gMenu->is_static());
}

// A fresh press of a flap button on the main screen. Every press of a live
// run flaps: in get-ready it starts the course, after P it lets the held
// run go on, while paused it resumes as well.
void press() {
  if (currentScreen != SCREEN_MAIN || gFace == nullptr) return;
  if (!gFace->is_alive()) {
    if (may_restart()) restart();
    return;
  }
  resume_game();
  state = Run::FLYING;
  gFace->flap();
}

// P and Pause switch. A run resumed by them does not go on by itself: the
// face and the course wait for the next flap.
void pause_key() {
  if (!game_paused()) {
    pause_game();
    return;
  }
  resume_game();
  if (state == Run::FLYING) state = Run::HELD;
}

}  // namespace

Input classify(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      return e.key.keysym.sym == SDLK_SPACE && e.key.repeat == 0 ? Input::FLAP_PRESS : Input::NONE;
    case SDL_KEYUP:
      switch (e.key.keysym.sym) {
        case SDLK_SPACE:
          return Input::FLAP_RELEASE;
        case SDLK_p:
        case SDLK_PAUSE:
          return Input::PAUSE;
        case SDLK_ESCAPE:
          return Input::ESCAPE;
        default:
          return Input::NONE;
      }
    case SDL_MOUSEBUTTONDOWN:
      return Input::FLAP_PRESS;
    case SDL_MOUSEBUTTONUP:
      return Input::FLAP_RELEASE;
    default:
      break;
  }
  // A pad's buttons: what each one does is the pads' own knowledge.
  switch (pad_role(e)) {
    case PAD_FLAP_PRESS:
      return Input::FLAP_PRESS;
    case PAD_FLAP_RELEASE:
      return Input::FLAP_RELEASE;
    case PAD_PAUSE:
      return Input::PAUSE;
    default:
      return Input::NONE;
  }
}

Run run_state() { return state; }
void set_run_state(Run r) { state = r; }

bool run_flying() { return run_is_live() && state == Run::FLYING && !game_paused(); }
bool getting_ready() { return run_is_live() && state == Run::READY; }

void restart() {
  reset();
  resume_game();
  state = Run::READY;
}

bool play_event(const SDL_Event& e) {
  // A button let go in another window never sends its release here.
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held = false;
  switch (classify(e)) {
    case Input::FLAP_PRESS:
      if (!held) {
        held = true;
        press();
      }
      return true;
    case Input::FLAP_RELEASE:
      held = false;
      if (currentScreen == SCREEN_INTRO && !game_still()) start_from_intro();
      return true;
    case Input::PAUSE:
      pause_key();
      return true;
    case Input::ESCAPE:
      // Escape pauses what P would pause, and quits everywhere else: on the
      // intro, on the panel and while paused.
      if (run_is_live() && !game_paused()) {
        pause_game();
      } else {
        gQuit = true;
      }
      return true;
    case Input::NONE:
      break;
  }
  return false;
}

bool flap_held() { return held; }

void clear_input() {
  held = false;
  capture_set = -1;
  state = Run::FLYING;
}

// Set only when the wanted state changes, so SDL is not asked every frame
// (SDL itself lets go of a window's grab when it loses the focus and takes
// it again when it comes back).
void sync_mouse_capture() {
  const int want = gCaptureMouse && run_flying() ? 1 : 0;
  if (gWindow == nullptr || want == capture_set) return;
  capture_set = want;
  SDL_SetRelativeMouseMode(want != 0 ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowGrab(gWindow, want != 0 ? SDL_TRUE : SDL_FALSE);
}

void toggle_mouse_capture() {
  gCaptureMouse = !gCaptureMouse;
  keep_setting(SETTING_MOUSE);
}
