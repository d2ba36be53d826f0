#include "run.h"

#include <cstdio>
#include <string>

#include "face.h"
#include "input.h"
#include "menu.h"
#include "menu_list.h"
#include "note.h"
#include "options_screen.h"
#include "pacing.h"
#include "pause.h"
#include "pause_sign.h"
#include "record.h"
#include "relayout.h"
#include "reset.h"
#include "saves.h"
#include "util.h"
#include "watch.h"

namespace {

// What every state does. A live run (get ready, flying, held) pauses on P,
// Start, Escape and the window going away; every pause shows the pause
// menu. A pause ends with a flap (flying at once), or with P, Start,
// Escape or B (held): no stray key loses a run. Escape quits where there
// is no run to lose. The options screen opens from the pause menu and from
// the intro (O, Start) and goes back there with Back, Escape, B, P or
// Start. A run that flies or waits keeps going through a size change, laid
// out anew; one that had started is then paused, so the player picks it up
// when ready. A dead face goes on falling and its panel sliding whatever
// the window does. Once it lies still under the panel at rest nothing on
// screen moves, so the loop rests there as it does in a pause, while the
// music plays on. The options screen stands still but lets the sounds
// play, so a volume is heard as it is set. W watches the run just played
// from the panel and the best run from the title; a replay steps by
// itself, and any key, a size change included, ends it. H shows the
// records over the title's scene; a flap button's release, H or Escape
// goes back to the title.
// clang-format off
const RunRow TABLE[RUN_STATE_COUNT] = {
    // name     press         release     P            Start         Escape       B            O
    //   size change  away   W / Y   H / Back
    //   steps        still  away   rests  hushes mouse  menu         overlays
    {"intro", MOVE_LATCH, MOVE_START, MOVE_NONE, MOVE_OPTIONS, MOVE_QUIT, MOVE_NONE, MOVE_OPTIONS,
     MOVE_REBUILD, MOVE_NONE, MOVE_WATCH_BEST, MOVE_RECORDS,
     STEPS_HOVER, false, true, false, true, false, MENU_NONE, OVERLAY_INTRO},
    {"ready", MOVE_FLY, MOVE_NONE, MOVE_PAUSE, MOVE_PAUSE, MOVE_PAUSE, MOVE_NONE, MOVE_NONE,  //
     MOVE_RELAYOUT, MOVE_PAUSE, MOVE_NONE, MOVE_NONE,  //
     STEPS_HOVER, false, false, false, true, false, MENU_NONE, OVERLAY_PROMPT},
    {"flying", MOVE_FLY, MOVE_NONE, MOVE_PAUSE, MOVE_PAUSE, MOVE_PAUSE, MOVE_NONE, MOVE_NONE,  //
     MOVE_RELAYOUT_PAUSE, MOVE_PAUSE, MOVE_NONE, MOVE_NONE,  //
     STEPS_ALL, false, false, false, true, true, MENU_NONE, 0},
    {"held", MOVE_FLY, MOVE_NONE, MOVE_PAUSE, MOVE_PAUSE, MOVE_PAUSE, MOVE_NONE, MOVE_NONE,  //
     MOVE_RELAYOUT_PAUSE, MOVE_PAUSE, MOVE_NONE, MOVE_NONE,  //
     STEPS_NONE, false, false, false, true, false, MENU_NONE, OVERLAY_HELD},
    {"paused", MOVE_FLY, MOVE_NONE, MOVE_RESUME, MOVE_RESUME, MOVE_RESUME, MOVE_RESUME, MOVE_OPTIONS,  //
     MOVE_RELAYOUT, MOVE_NONE, MOVE_NONE, MOVE_NONE,  //
     STEPS_NONE, true, false, false, true, false, MENU_PAUSE, OVERLAY_PAUSE_SIGN | OVERLAY_BENEATH},
    {"dead", MOVE_LATCH, MOVE_NONE, MOVE_NONE, MOVE_NONE, MOVE_QUIT, MOVE_NONE, MOVE_NONE,  //
     MOVE_RELAYOUT, MOVE_NONE, MOVE_NONE, MOVE_NONE,  //
     STEPS_ALL, false, false, false, true, false, MENU_NONE, 0},
    {"panel", MOVE_RESTART, MOVE_NONE, MOVE_NONE, MOVE_NONE, MOVE_QUIT, MOVE_NONE, MOVE_NONE,  //
     MOVE_RELAYOUT, MOVE_NONE, MOVE_WATCH_LAST, MOVE_NONE,  //
     STEPS_ALL, false, false, true, true, false, MENU_NONE, 0},
    // The size change is that of the state the screen was opened from.
    {"options", MOVE_NONE, MOVE_NONE, MOVE_BACK, MOVE_BACK, MOVE_BACK, MOVE_BACK, MOVE_NONE,  //
     MOVE_RELAYOUT, MOVE_NONE, MOVE_NONE, MOVE_NONE,  //
     STEPS_NONE, true, false, false, false, false, MENU_OPTIONS, OVERLAY_OPTIONS | OVERLAY_BENEATH},
    {"watching", MOVE_BACK, MOVE_NONE, MOVE_BACK, MOVE_BACK, MOVE_BACK, MOVE_BACK, MOVE_BACK,  //
     MOVE_BACK, MOVE_NONE, MOVE_BACK, MOVE_BACK,  //
     STEPS_REPLAY, false, false, false, true, false, MENU_NONE, OVERLAY_REPLAY},
    // B flaps here, so that its release, like a flap button's, goes back.
    {"records", MOVE_LATCH, MOVE_BACK, MOVE_NONE, MOVE_NONE, MOVE_BACK, MOVE_NONE, MOVE_NONE,  //
     MOVE_REBUILD, MOVE_NONE, MOVE_NONE, MOVE_BACK,  //
     STEPS_HOVER, false, true, false, true, false, MENU_NONE, OVERLAY_RECORDS},
};
// clang-format on

RunState state = RUN_INTRO;
RunState beneath = RUN_INTRO;       // the state a pause left
RunState options_from = RUN_INTRO;  // RUN_PAUSED or RUN_INTRO
// A menu took a flap button's press, whose release is then nothing.
bool press_taken = false;
// Where a replay being watched began, to go back there.
RunState watched_from = RUN_INTRO;
int watched_screen = SCREEN_INTRO;
// The press that ended a replay, whose release is dropped.
SDL_Event ending_press;
bool swallowing = false;
// What sync_mouse_capture last set: 1 held, 0 free, -1 not yet.
int capture_set = -1;

bool is_live(RunState s) {
  if (s == RUN_OPTIONS) return options_from == RUN_PAUSED;
  return s == RUN_READY || s == RUN_FLYING || s == RUN_HELD || s == RUN_PAUSED;
}

bool face_alive() { return gFace != nullptr && gFace->is_alive(); }

// A dead face restarts only once it has fallen as far as it can and the
// panel is at rest, so a press mashed on after a death close to the ground
// cannot skip the scores. In a sky lower than the face it lies at the top.
bool face_at_rest() { return gFace != nullptr && gFace->at_rest_height() && (gMenu == nullptr || gMenu->is_static()); }

// The state as kept, on the screen it is kept for. A main screen that
// began without the intro's start, and a live face where a dead one was
// (brought back to life, or new objects made without a restart), are a run
// in flight.
RunState kept() {
  if (currentScreen == SCREEN_INTRO) {
    if (state == RUN_RECORDS) return RUN_RECORDS;
    return state == RUN_OPTIONS && options_from == RUN_INTRO ? RUN_OPTIONS : RUN_INTRO;
  }
  if (state == RUN_INTRO || state == RUN_RECORDS || (state == RUN_OPTIONS && options_from == RUN_INTRO)) {
    return RUN_FLYING;
  }
  if ((state == RUN_DEAD || state == RUN_PANEL) && face_alive()) return RUN_FLYING;
  return state;
}

// The state the objects show now: a live run whose face died is over, and
// a dead face at rest with its panel still is the panel's. It asks and
// changes nothing, so every question may use it.
RunState seen() {
  RunState s = kept();
  if (is_live(s) && !face_alive()) s = RUN_DEAD;
  if (s == RUN_DEAD || s == RUN_PANEL) s = face_at_rest() ? RUN_PANEL : RUN_DEAD;
  return s;
}

const RunRow& row() { return TABLE[seen()]; }

bool still_now() {
  const RunRow& r = row();
  return r.still || (r.still_when_away && window_away());
}

bool hushed_now() {
  const RunRow& r = row();
  return r.still ? r.hushes : r.still_when_away && window_away();
}

// Takes the state the objects show. A face that died in a live run ends
// that run, which hands its best on; a game that stands still holds its
// sounds.
void settle() {
  const RunState was = kept();
  const RunState now = seen();
  state = now;
  if (is_live(was) && now == RUN_DEAD && gFace != nullptr) keep_best(RUN_END_DEATH);
  hold_sound(hushed_now());
}

// Every pause opens its menu on "Resume".
void pause() {
  if (state == RUN_PAUSED || state == RUN_OPTIONS || !is_live(state)) return;
  beneath = state;
  state = RUN_PAUSED;
  pause_menu_list().select(PAUSE_RESUME);
  hold_sound(hushed_now());
}

void resume() {
  if (state != RUN_PAUSED) return;
  state = beneath;
  hold_sound(hushed_now());
}

// The intro starts on the release, as it always has: its press only
// latched. The start's flap holds no latch, so the run's first press after
// the start flaps.
void start() {
  if (gFace != nullptr) {
    gFace->flap();
    gFace->set_flapped(false);
  }
  currentScreen = SCREEN_MAIN;
  state = RUN_FLYING;
  begin_run_speed();
}

// Back where the replay began, as that was left (watch.h). A size change
// that ended it is then the restored state's to meet.
void end_watching(bool resized) {
  const int old_ground = watch_end(resized);
  currentScreen = watched_screen;
  state = watched_from;
  settle();
  if (resized) run_size_change(old_ground);
}

// The row whose size change applies: the options screen's is that of the
// state it was opened from.
const RunRow& size_row() { return seen() == RUN_OPTIONS ? TABLE[options_from] : row(); }

// What P, Start, Escape, B, O, W, H and the release on the records move
// to, in every state alike.
RunMove make_move(RunMove move) {
  switch (move) {
    case MOVE_PAUSE:
      pause();
      break;
    case MOVE_RESUME:
      resume_held();
      break;
    case MOVE_QUIT:
      gQuit = true;
      break;
    case MOVE_OPTIONS:
      open_options();
      break;
    case MOVE_WATCH_LAST:
      if (last_replay() != nullptr) {
        run_watch(*last_replay());
      } else {
        show_note("This run keeps no replay");  // its window changed size
      }
      break;
    case MOVE_WATCH_BEST:
      // Read beside the frame; watched if the title is still there then.
      fetch_best_replay([](const Replay& best) {
        if (seen() == RUN_INTRO) run_watch(best);
      });
      break;
    case MOVE_RECORDS:
      state = RUN_RECORDS;
      break;
    case MOVE_BACK:
      if (state == RUN_WATCHING) {
        end_watching(false);
      } else if (state == RUN_RECORDS) {
        state = RUN_INTRO;
      } else {
        close_options();
      }
      break;
    default:
      break;
  }
  return move;
}

}  // namespace

const RunRow& run_row(RunState s) { return TABLE[s]; }

RunState run_state() { return seen(); }

RunState run_beneath() {
  const RunState s = seen();
  if (s == RUN_PAUSED || (s == RUN_OPTIONS && options_from == RUN_PAUSED)) return beneath;
  return s == RUN_OPTIONS ? RUN_INTRO : s;
}

// A fresh press of a flap button. Every press of a live run flaps: in
// get-ready it starts the course, after P it lets the held run go on, while
// paused it resumes as well; the face flaps it through its own events.
RunMove run_flap_press() {
  settle();
  if (gFace == nullptr || gFace->get_flapped()) return MOVE_NONE;
  const RunMove move = row().press;
  switch (move) {
    case MOVE_FLY:
      resume();
      state = RUN_FLYING;
      break;
    case MOVE_RESTART:
      gFace->set_flapped(true);
      restart();
      break;
    case MOVE_LATCH:
      gFace->set_flapped(true);
      break;
    default:
      break;
  }
  return move;
}

// On the main screen the face's own events let its latch go. The intro's
// start waits while the intro stands still: nobody is looking.
RunMove run_flap_release() {
  settle();
  if (press_taken) {
    press_taken = false;
    return MOVE_NONE;
  }
  RunMove move = row().release;
  if (move == MOVE_BACK) {
    if (gFace != nullptr) gFace->set_flapped(false);
    make_move(move);
  }
  if (move != MOVE_START) return move;
  if (game_still()) {
    if (gFace != nullptr) gFace->set_flapped(false);
    return MOVE_NONE;
  }
  start();
  return move;
}

RunMove run_pause_key() {
  settle();
  return make_move(row().pause_key);
}

RunMove run_start_button() {
  settle();
  return make_move(row().start);
}

RunMove run_escape() {
  settle();
  return make_move(row().escape);
}

RunMove run_watch_key() {
  settle();
  return make_move(row().watch);
}

RunMove run_records_key() {
  settle();
  return make_move(row().records);
}

bool run_press_ends_watching(const SDL_Event& event) {
  if (swallowing && releases(ending_press, event)) {
    swallowing = false;
    return true;
  }
  if (!is_any_press(event)) return false;
  swallowing = false;  // a new press: the release waited for went elsewhere
  settle();
  if (state != RUN_WATCHING || row().press != MOVE_BACK) return false;
  make_move(MOVE_BACK);
  ending_press = event;
  swallowing = true;
  return true;
}

bool run_watch(const Replay& replay) {
  std::string why;
  const RunState from = seen();
  if (from != RUN_PANEL && from != RUN_INTRO) return false;
  if (!watch_begin(replay, why)) {
    printf("WARNING:  The replay cannot be watched:  %s\n", why.c_str());
    show_note("This replay cannot be watched");
    return false;
  }
  watched_from = from;
  watched_screen = currentScreen;
  currentScreen = SCREEN_MAIN;
  state = RUN_WATCHING;
  hold_sound(hushed_now());
  return true;
}

RunMove run_back() {
  settle();
  return make_move(row().back);
}

RunMove run_options_key() {
  settle();
  return make_move(row().options_key);
}

RunMenu run_menu() { return row().menu; }

// Opened on its first item; the pause menu keeps "Options" selected for
// the way back.
void open_options() {
  settle();
  if (state != RUN_PAUSED && state != RUN_INTRO) return;
  options_from = state;
  state = RUN_OPTIONS;
  options_list().select(0);
  hold_sound(hushed_now());
}

void close_options() {
  settle();
  if (state != RUN_OPTIONS) return;
  state = options_from;
  hold_sound(hushed_now());
}

// A run resumed by a key does not go on by itself: the face and the course
// wait for the next flap.
void resume_held() {
  settle();
  if (state != RUN_PAUSED) return;
  resume();
  if (state == RUN_FLYING) state = RUN_HELD;
}

void run_menu_took_press() { press_taken = true; }

// A run keeps going through a size change (laid out anew, and paused where
// the table says); the intro simply starts again at the new size.
RunMove run_size_change(int old_ground) {
  settle();
  const RunMove move = size_row().size_change;
  if (move == MOVE_BACK && state == RUN_WATCHING) {
    end_watching(true);
    return move;
  }
  if (move == MOVE_REBUILD) {
    reset();
  } else if (move == MOVE_RELAYOUT || move == MOVE_RELAYOUT_PAUSE) {
    relayout(old_ground, getting_ready());
    record_size_changed();
    if (move == MOVE_RELAYOUT_PAUSE) pause();
  }
  settle();
  return move;
}

RunMove run_away() {
  settle();
  const RunMove move = row().away;
  if (move == MOVE_PAUSE) pause();
  return move;
}

// The pad that went holds no button any more: a press it latched lets go,
// so the next press of another device (the keyboard, the mouse) flaps.
RunMove run_player_pad_went() {
  if (gFace != nullptr) gFace->set_flapped(false);
  press_taken = false;
  return run_away();
}

void run_window_event(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return;
  // A button let go in another window never sends its release here.
  if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    if (gFace != nullptr) gFace->set_flapped(false);
    press_taken = false;
  }
  // Back in view, an intro that stood still lets its sounds go again.
  if (watch_window(event)) {
    run_away();
  } else {
    settle();
  }
}

void run_step_done() { settle(); }

// A run ended by R, or by the panel's press, keeps its new best (a death
// not yet taken is taken first, and keeps its own).
void restart() {
  settle();
  keep_best(RUN_END_RESTART);
  reset();
  state = currentScreen == SCREEN_MAIN ? RUN_READY : RUN_INTRO;
  settle();
}

bool game_paused() { return seen() == RUN_PAUSED; }

bool getting_ready() { return run_beneath() == RUN_READY; }

bool game_still() { return still_now(); }

bool game_resting() { return still_now() || (row().rests && gFace != nullptr && gFace->lies_still()); }

RunSteps run_steps() { return still_now() ? STEPS_NONE : row().steps; }

// The options screen stands in place of the pause sign it was opened over.
unsigned run_overlays() {
  RunState s = seen();
  unsigned overlays = TABLE[s].overlays;
  while ((overlays & OVERLAY_BENEATH) != 0) {
    s = s == RUN_OPTIONS ? options_from : beneath;
    unsigned under = TABLE[s].overlays;
    if ((overlays & OVERLAY_OPTIONS) != 0) under &= ~static_cast<unsigned>(OVERLAY_PAUSE_SIGN);
    overlays = (overlays & ~static_cast<unsigned>(OVERLAY_BENEATH)) | under;
  }
  return overlays;
}

bool flap_held() { return gFace != nullptr && gFace->get_flapped(); }

void pause_game() {
  settle();
  pause();
}

void resume_game() {
  settle();
  resume();
}

// Set only when the wanted state changes, so SDL is not asked every frame
// (SDL itself lets go of a window's grab when it loses the focus and takes
// it again when it comes back).
void sync_mouse_capture() {
  const int want = gCaptureMouse && row().holds_mouse ? 1 : 0;
  if (gWindow == nullptr || want == capture_set) return;
  capture_set = want;
  SDL_SetRelativeMouseMode(want != 0 ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowGrab(gWindow, want != 0 ? SDL_TRUE : SDL_FALSE);
}

void clear_pause() {
  resume();
  clear_window_watch();
}

void clear_run() {
  // A replay being watched ends first: what it put aside comes back.
  if (state == RUN_WATCHING) {
    watch_end(false);
    currentScreen = watched_screen;
  }
  state = currentScreen == SCREEN_MAIN ? RUN_FLYING : RUN_INTRO;
  beneath = state;
  swallowing = false;
  options_from = RUN_INTRO;
  press_taken = false;
  capture_set = -1;
  clear_window_watch();
}
