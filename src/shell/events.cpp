#include "events.h"

#include "autopilot.h"
#include "input.h"
#include "load.h"
#include "pacing.h"
#include "pads.h"
#include "pause.h"
#include "relayout.h"
#include "reset.h"
#include "resize.h"
#include "saver.h"
#include "signals.h"
#include "sounds.h"
#include "util.h"
#include "world.h"

namespace {

// The keys that act on every screen; they act when released. Escape is
// play's (input.h): it pauses a live run.
void global_key(SDL_Keycode key) {
  switch (key) {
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
      restart();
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

// Pads come and go also while the run is paused. The player's pad (the
// one last pressed) unplugged during a live run pauses it: its player can
// no longer play. Another pad going is no reason to stop the run. When the
// first pad comes or the last one goes, the intro's prompt is made again.
void pads_come_and_go(const SDL_Event& event) {
  const bool had_pads = open_pad_count() > 0;
  if (pad_event(event) == PLAYED_PAD_WENT) pause_game();
  if (had_pads != (open_pad_count() > 0)) make_prompt();
}

// A run keeps going through a size change (laid out anew and paused); the
// intro simply starts again at the new size.
void window_size(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
  const int old_ground = bHeight;
  if (!follow_window(event.window.data1, event.window.data2)) return;
  if (currentScreen == SCREEN_INTRO) {
    reset();
  } else {
    relayout(old_ground);
  }
}

}  // namespace

void events(SDL_Event& event) {
  if (quit_signalled()) gQuit = true;
  saver_poll();
  autopilot();
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) gQuit = true;
    window_size(event);
    if (changes_display(event)) gPacer.set_rate(window_refresh_rate());
    watch_window(event);
    pads_come_and_go(event);
    // Read afresh for every event: a start or a restart changes what the
    // events after it in the same batch mean.
    if (play_event(event)) continue;
    if (event.type == SDL_KEYUP) global_key(event.key.keysym.sym);
    if (event.type == SDL_KEYDOWN) volume_key(event.key.keysym.sym);
  }
  sync_mouse_capture();
}
