#include "events.h"

#include "autopilot.h"
#include "face.h"
#include "load.h"
#include "pacing.h"
#include "pads.h"
#include "pause.h"
#include "reset.h"
#include "resize.h"
#include "sounds.h"
#include "util.h"

namespace {

void toggle_mouse_capture() {
  if (toggle_capture_on_resume()) return;
  SDL_bool capture = SDL_GetRelativeMouseMode() == SDL_TRUE ? SDL_FALSE : SDL_TRUE;
  SDL_SetRelativeMouseMode(capture);
  SDL_SetWindowGrab(gWindow, capture);
}

// The keys that act on every screen; they act when released.
void global_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_q:
      gQuit = true;
      break;
    case SDLK_f:
      toggle_fullscreen();
      break;
    case SDLK_g:
      toggle_mouse_capture();
      break;
    case SDLK_m:
      toggle_music();
      break;
    case SDLK_r:
      reset();
      break;
    case SDLK_s:
      toggle_sounds();
      break;
    default:
      break;
  }
}

// The volume keys act when pressed, and again with the key's repeat, so a
// key held down turns the volume all the way. Plus is also the '=' key it
// shares with '+' on many keyboards.
void volume_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      change_volume(-1);
      break;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      change_volume(+1);
      break;
    default:
      break;
  }
}

void global_action(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    gQuit = true;
  } else if (event.type == SDL_KEYUP) {
    global_key(event.key.keysym.sym);
  } else if (event.type == SDL_KEYDOWN) {
    volume_key(event.key.keysym.sym);
  }
}

// Pads come and go also while the run is paused. The player's pad (the
// one last pressed) unplugged during a live run pauses it: its player can
// no longer play. Another pad going is no reason to stop the run. When the
// first pad comes or the last one goes, the intro's prompt is made again.
void pads_come_and_go(const SDL_Event& event) {
  const bool had_pads = open_pad_count() > 0;
  if (pad_event(event) == PLAYED_PAD_WENT) pause_game();
  if (had_pads != (open_pad_count() > 0)) make_prompt();
}

void window_size(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
  gWidth = event.window.data1;
  gHeight = event.window.data2;
  bHeight = ground_line(gHeight);
  reset();
}

}  // namespace

void events(SDL_Event& event) {
  autopilot();
  while (SDL_PollEvent(&event) != 0) {
    global_action(event);
    window_size(event);
    if (changes_display(event)) gPacer.set_rate(window_refresh_rate());
    pads_come_and_go(event);
    // A paused run hears only what resumes it and the releases that clear
    // the flap latch.
    if (pause_events(event)) continue;
    // Read afresh for every event: the intro's start input and a reset both
    // change who gets the events after it.
    if (currentScreen == SCREEN_MAIN) {
      events_main(event);
    } else if (currentScreen == SCREEN_INTRO) {
      events_intro(event);
    }
  }
}

void events_main(SDL_Event& event) {
  if (gFace != nullptr) gFace->events(event);
}

void events_intro(SDL_Event& event) {
  bool start = (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_SPACE) || event.type == SDL_MOUSEBUTTONUP ||
               pad_role(event) == PAD_FLAP_RELEASE;
  if (!start) return;
  if (gFace != nullptr) {
    gFace->flap();
    // The flap above set the latch; clear it so the first press of play flaps.
    gFace->set_flapped(false);
  }
  currentScreen = SCREEN_MAIN;
}
