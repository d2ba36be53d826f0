#include "menus.h"

#include <SDL_mixer.h>

#include <cstdio>

#include "menu_list.h"
#include "options_screen.h"
#include "pacing.h"
#include "pause_sign.h"
#include "resize.h"
#include "run.h"
#include "settings.h"
#include "sounds.h"
#include "util.h"

namespace {

MenuList& list_of(RunMenu menu) { return menu == MENU_PAUSE ? pause_menu_list() : options_list(); }

// A volume turned on the options screen is meant to be heard: one that M
// or S had switched off comes back on.
void turn_music(int step) {
  if (!gPlayMusic) {
    toggle_music();
    keep_setting(SETTING_MUSIC, false);
  }
  change_music_volume(step);
  keep_setting(SETTING_MUSIC_VOLUME, false);
}

// The flap plays at the new level, so the player hears it.
void turn_effects(int step) {
  if (!gPlaySounds) {
    toggle_sounds();
    keep_setting(SETTING_SOUNDS, false);
  }
  change_effects_volume(step);
  keep_setting(SETTING_EFFECTS_VOLUME, false);
  if (gFlap != nullptr) Mix_PlayChannelTimed(-1, gFlap, 0, -1);
}

// The speeds are listed fastest first: a step along the list is slower.
void change_speed(int slower) {
  int at = 0;
  for (int i = 0; i < GAME_SPEED_COUNT; ++i) {
    if (GAME_SPEEDS[i] == game_speed_percent()) at = i;
  }
  at = ((at + slower) % GAME_SPEED_COUNT + GAME_SPEED_COUNT) % GAME_SPEED_COUNT;
  set_game_speed_percent(GAME_SPEEDS[at]);
  keep_setting(SETTING_SPEED, false);
}

void next_step(int& tenths) { tenths = tenths >= VOLUME_FULL ? 0 : tenths + 1; }

// Left (-1) or right (+1) on an option; right is louder, and faster.
void change_option(int item, int dir) {
  switch (item) {
    case OPTION_MUSIC_VOLUME:
      turn_music(dir);
      break;
    case OPTION_EFFECTS_VOLUME:
      turn_effects(dir);
      break;
    case OPTION_FULLSCREEN:
      toggle_fullscreen();
      keep_setting(SETTING_FULLSCREEN, false);
      break;
    case OPTION_MOUSE:
      toggle_mouse_capture();
      keep_setting(SETTING_MOUSE, false);
      break;
    case OPTION_SPEED:
      // At either end the speed stays; only a step goes round.
      if ((dir < 0 && game_speed_percent() > GAME_SPEEDS[GAME_SPEED_COUNT - 1]) ||
          (dir > 0 && game_speed_percent() < GAME_SPEEDS[0]))
        change_speed(-dir);
      break;
    default:
      break;
  }
}

// Enter, space or A on an option: a volume one tenth up and round to
// nothing after full, a switch the other way, the speed one slower and
// round to full after the slowest; "Back" goes back.
void step_option(int item) {
  switch (item) {
    case OPTION_MUSIC_VOLUME: {
      int next = gMusicVolume;
      next_step(next);
      turn_music(next - gMusicVolume);
      break;
    }
    case OPTION_EFFECTS_VOLUME: {
      int next = gEffectsVolume;
      next_step(next);
      turn_effects(next - gEffectsVolume);
      break;
    }
    case OPTION_SPEED:
      change_speed(+1);
      break;
    case OPTION_BACK:
      close_options();
      break;
    default:
      change_option(item, +1);
      break;
  }
}

// "Resume" picked by a key that is no flap: the run comes back held.
void pick_pause_item(int item) {
  switch (item) {
    case PAUSE_RESUME:
      resume_held();
      break;
    case PAUSE_NEW_RUN:
      restart();
      break;
    case PAUSE_OPTIONS:
      open_options();
      break;
    case PAUSE_QUIT:
      gQuit = true;
      break;
    default:
      break;
  }
}

void pick(RunMenu menu, int item) {
  if (menu == MENU_PAUSE) {
    pick_pause_item(item);
  } else {
    step_option(item);
  }
}

// A flap button's press. A click picks the item under the pointer; one
// beside every item is nothing, but for the flap that resumes a pause. A
// flap with "Resume" selected is left to the run: it resumes with a flap.
bool flap_press(const SDL_Event& event, RunMenu menu, MenuList& list) {
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    const int under = list.item_at(event.button.x, event.button.y);
    if (under >= 0) list.select(under);
    const bool resume = menu == MENU_PAUSE && list.selected() == PAUSE_RESUME;
    if (under < 0 && !resume) return true;
  }
  if (menu == MENU_PAUSE && list.selected() == PAUSE_RESUME) return false;
  run_menu_took_press();
  pick(menu, list.selected());
  return true;
}

}  // namespace

bool menu_event(const SDL_Event& event, Input input) {
  const RunMenu menu = run_menu();
  if (menu == MENU_NONE) return false;
  MenuList& list = list_of(menu);
  switch (input) {
    case Input::UP:
      list.move(-1);
      return true;
    case Input::DOWN:
      list.move(+1);
      return true;
    case Input::LEFT:
    case Input::RIGHT:
      if (menu == MENU_OPTIONS) change_option(list.selected(), input == Input::LEFT ? -1 : +1);
      return true;
    case Input::POINT: {
      const int under = list.item_at(event.motion.x, event.motion.y);
      if (under >= 0) list.select(under);
      return true;
    }
    case Input::ENTER:
      pick(menu, list.selected());
      return true;
    case Input::FLAP_PRESS:
      return flap_press(event, menu, list);
    default:
      return false;
  }
}

namespace {

void show_percent(MenuList& list, int item, int percent) {
  char text[8];
  snprintf(text, sizeof text, "%d %%", percent);
  if (list.value(item) != text) list.set_value(item, text);
}

void show_switch(MenuList& list, int item, bool on) {
  const char* text = on ? "On" : "Off";
  if (list.value(item) != text) list.set_value(item, text);
}

}  // namespace

// A volume that M or S switched off shows "Off".
void show_option_values() {
  MenuList& list = options_list();
  if (gPlayMusic) {
    show_percent(list, OPTION_MUSIC_VOLUME, gMusicVolume * 10);
  } else {
    show_switch(list, OPTION_MUSIC_VOLUME, false);
  }
  if (gPlaySounds) {
    show_percent(list, OPTION_EFFECTS_VOLUME, gEffectsVolume * 10);
  } else {
    show_switch(list, OPTION_EFFECTS_VOLUME, false);
  }
  show_switch(list, OPTION_FULLSCREEN, gFullscreen);
  show_switch(list, OPTION_MOUSE, gCaptureMouse);
  show_percent(list, OPTION_SPEED, game_speed_percent());
}

Uint64 menus_look() {
  const RunMenu menu = run_menu();
  if (menu == MENU_NONE) return 0;
  const Uint64 values = static_cast<Uint64>(gMusicVolume) | static_cast<Uint64>(gEffectsVolume) << 4 |
                        static_cast<Uint64>(game_speed_percent()) << 8 | static_cast<Uint64>(gPlayMusic) << 16 |
                        static_cast<Uint64>(gPlaySounds) << 17 | static_cast<Uint64>(gFullscreen) << 18 |
                        static_cast<Uint64>(gCaptureMouse) << 19;
  return static_cast<Uint64>(menu) << 40 | static_cast<Uint64>(list_of(menu).selected()) << 32 | values;
}
