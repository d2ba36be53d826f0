#include "events.h"

#include "autopilot.h"
#include "face.h"
#include "input.h"
#include "load.h"
#include "menus.h"
#include "pacing.h"
#include "pads.h"
#include "record.h"
#include "resize.h"
#include "run.h"
#include "saver.h"
#include "settings.h"
#include "signals.h"
#include "sounds.h"
#include "util.h"
#include "world.h"

namespace {

// The keys that change a setting, and the setting each changes: the one
// place that knows a key's change is to be kept (and shown in the note).
struct SettingKey {
  SDL_Keycode key;
  void (*change)();
  Setting setting;
};
constexpr SettingKey SETTING_KEYS[] = {
    {SDLK_f, toggle_fullscreen, SETTING_FULLSCREEN},
    {SDLK_g, toggle_mouse_capture, SETTING_MOUSE},
    {SDLK_m, toggle_music, SETTING_MUSIC},
    {SDLK_s, toggle_sounds, SETTING_SOUNDS},
};

// The keys that act on every screen; they act when released. Escape is
// play's: what it does depends on the run's state.
void global_key(SDL_Keycode key) {
  for (const SettingKey& k : SETTING_KEYS) {
    if (k.key != key) continue;
    k.change();
    keep_setting(k.setting);
    return;
  }
  if (key == SDLK_q) gQuit = true;
  if (key == SDLK_r) restart();
}

// The volume keys act when pressed, and again with the key's repeat, so a
// key held down turns the volume all the way. Plus is also the '=' key it
// shares with '+' on many keyboards. At either end a press still shows the
// level.
void volume_key(SDL_Keycode key) {
  int step = 0;
  switch (key) {
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      step = -1;
      break;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      step = +1;
      break;
    default:
      return;
  }
  change_volume(step);
  keep_setting(SETTING_VOLUME);
}

// Pads come and go also while the run is paused. The player's pad (the
// one last pressed) unplugged takes the player away from the run; another
// pad going is no reason to stop it. When the first pad comes or the last
// one goes, the intro's prompt is made again.
void pads_come_and_go(const SDL_Event& event) {
  const bool had_pads = open_pad_count() > 0;
  if (pad_event(event) == PLAYED_PAD_WENT) run_player_pad_went();
  if (had_pads != (open_pad_count() > 0)) make_prompt();
}

void window_size(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
  const int old_ground = bHeight;
  if (follow_window(event.window.data1, event.window.data2)) run_size_change(old_ground);
}

// P, Pause, a pad's Start, Escape, O, W and H mean the same on both
// screens; the run's table says what.
void run_key(Input input) {
  switch (input) {
    case Input::PAUSE:
      run_pause_key();
      break;
    case Input::START:
      run_start_button();
      break;
    case Input::ESCAPE:
      run_escape();
      break;
    case Input::OPTIONS:
      run_options_key();
      break;
    case Input::WATCH:
      run_watch_key();
      break;
    case Input::RECORDS:
      run_records_key();
      break;
    default:
      break;
  }
}

// The menu showing takes its inputs first. A pad's B goes back where the
// run's state has somewhere to go back to, and its release is then
// nothing (on the intro it would start); elsewhere it is the face button
// it is, and flaps.
Input menus_first(const SDL_Event& event) {
  const Input input = classify(event);
  if (menu_event(event, input)) return Input::NONE;
  if (input != Input::BACK) return input;
  if (run_back() == MOVE_NONE) return Input::FLAP_PRESS;
  run_menu_took_press();
  return Input::NONE;
}

}  // namespace

void events_main(SDL_Event& event) {
  const Input input = menus_first(event);
  switch (input) {
    case Input::FLAP_PRESS: {
      const bool flaps = run_flap_press() == MOVE_FLY;
      record_input(false, flaps);
      if (flaps) gFace->events(event);
      break;
    }
    case Input::FLAP_RELEASE:
      if (gFace != nullptr) gFace->events(event);
      record_input(true, run_flap_release() == MOVE_START);
      break;
    default:
      run_key(input);
      break;
  }
}

// The intro's press only holds the latch; the face is not handed the
// event, the start flaps it.
void events_intro(SDL_Event& event) {
  const Input input = menus_first(event);
  switch (input) {
    case Input::FLAP_PRESS:
      record_input(false, run_flap_press() == MOVE_FLY);
      break;
    case Input::FLAP_RELEASE:
      record_input(true, run_flap_release() == MOVE_START);
      break;
    default:
      run_key(input);
      break;
  }
}

void events(SDL_Event& event) {
  if (quit_signalled()) gQuit = true;
  saver_poll();
  autopilot();
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) gQuit = true;
    if (run_press_ends_watching(event)) continue;
    if (event.type == SDL_KEYUP) global_key(event.key.keysym.sym);
    if (event.type == SDL_KEYDOWN) volume_key(event.key.keysym.sym);
    window_size(event);
    if (changes_display(event)) gPacer.set_rate(window_refresh_rate());
    run_window_event(event);
    pads_come_and_go(event);
    // Read afresh for every event: a start or a restart changes what the
    // events after it in the same batch mean.
    if (currentScreen == SCREEN_MAIN) {
      events_main(event);
    } else if (currentScreen == SCREEN_INTRO) {
      events_intro(event);
    }
  }
  sync_mouse_capture();
}
