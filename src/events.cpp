#include "events.h"

#include "autopilot.h"
#include "face.h"
#include "pacing.h"
#include "pads.h"
#include "pause.h"
#include "reset.h"
#include "resize.h"
#include "sounds.h"
#include "util.h"
#include "world.h"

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

void global_action(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    gQuit = true;
  } else if (event.type == SDL_KEYUP) {
    global_key(event.key.keysym.sym);
  }
}

void window_size(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
  follow_window(event.window.data1, event.window.data2);
  reset();
}

}  // namespace

void events(SDL_Event& event) {
  autopilot();
  while (SDL_PollEvent(&event) != 0) {
    global_action(event);
    window_size(event);
    if (changes_display(event)) gPacer.set_rate(window_refresh_rate());
    // Pads come and go also while the run is paused.
    pad_event(event);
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
               event.type == SDL_JOYBUTTONUP;
  if (!start) return;
  if (gFace != nullptr) {
    gFace->flap();
    // The flap above set the latch; clear it so the first press of play flaps.
    gFace->set_flapped(false);
  }
  currentScreen = SCREEN_MAIN;
}
