// The states of a run, and every move between them. One enum says where
// the game stands; one table says what each state does with the player's
// inputs and the window's, whether the face and the course step, whether
// play holds the mouse and which overlays show. The frame's dispatch, the
// update, the render, the rest and the autopilot ask here; nothing else
// decides a move. currentScreen, the intro or the main screen, is written
// here alone and follows the state.
#pragma once

#include <SDL.h>

#include "replay.h"

enum RunState {
  RUN_INTRO,     // the title, the face hovering; the first release starts play
  RUN_READY,     // a new run waits for its first press, the face hovering
  RUN_FLYING,    // play
  RUN_HELD,      // resumed with P: the face and the course wait for a flap
  RUN_PAUSED,    // a live run paused; it remembers the state it left
  RUN_DEAD,      // the face died: it falls, the panel slides in
  RUN_PANEL,     // the face lies on the ground and the panel is at rest
  RUN_OPTIONS,   // the options screen, over the pause menu or the intro
  RUN_WATCHING,  // a replay plays in the window; it goes back where it began
  RUN_RECORDS,   // the records screen, over the title's scene
  RUN_STATE_COUNT
};

// What a state makes of one input.
enum RunMove {
  MOVE_NONE,
  MOVE_LATCH,    // a press that only holds the flap latch
  MOVE_FLY,      // the face flaps and the run flies (a paused one resumes)
  MOVE_START,    // the intro's start: the face flaps, play begins
  MOVE_RESTART,  // a new run, waiting for its first press
  MOVE_PAUSE,
  MOVE_RESUME,  // back to the state paused; a flying run comes back held
  MOVE_QUIT,
  MOVE_REBUILD,         // the intro made again for the new size
  MOVE_RELAYOUT,        // the same run laid out for the new size
  MOVE_RELAYOUT_PAUSE,  // the same, then paused
  MOVE_OPTIONS,         // the options screen opens
  MOVE_WATCH_LAST,      // watch the replay of the run just played
  MOVE_WATCH_BEST,      // watch the best run's replay, if there is one
  MOVE_RECORDS,         // show the records
  MOVE_BACK             // the options, a replay or the records end: back where they began
};

// The menu a state shows, which takes the menu's inputs first (menus.h).
enum RunMenu { MENU_NONE, MENU_PAUSE, MENU_OPTIONS };

// What steps in a state.
enum RunSteps {
  STEPS_NONE,   // nothing moves
  STEPS_HOVER,  // the face hovers at its start, ground and scenery go by
  STEPS_ALL,    // the face, the course, the panel and the scenery
  STEPS_REPLAY  // the replay's own steps (watch.h)
};

// Overlays drawn over the scene.
enum {
  OVERLAY_INTRO = 1,       // the intro's second pass, prompt and credits
  OVERLAY_PROMPT = 2,      // the start prompt in place of the score
  OVERLAY_PAUSE_SIGN = 4,  // the pause sign
  OVERLAY_BENEATH = 8,     // also those of the state a pause (or the options) left
  OVERLAY_OPTIONS = 16,    // the options screen, in place of the pause sign
  OVERLAY_REPLAY = 32,     // the replay's mark and date
  OVERLAY_RECORDS = 64,    // the records screen
  OVERLAY_HELD = 128       // the held run's prompt in place of the score
};

struct RunRow {
  const char* name;
  RunMove press;      // a fresh press of a flap button
  RunMove release;    // a flap button let go
  RunMove pause_key;  // P, Pause
  RunMove start;      // a pad's Start
  RunMove escape;
  RunMove back;         // a pad's B; where a state has none, B flaps
  RunMove options_key;  // O
  RunMove size_change;  // the window's size changed
  RunMove away;         // the window lost the player's eye, or the pad in use went
  RunMove watch;        // W, a pad's Y
  RunMove records;      // H, a pad's Back
  RunSteps steps;
  bool still;            // nothing steps and the loop rests
  bool still_when_away;  // so while the window is out of the player's eye
  bool rests;            // the loop rests once the face lies still; the sounds play on
  bool hushes;           // a still state holds the sounds too
  bool holds_mouse;      // play captures the mouse (where G allows it)
  RunMenu menu;
  unsigned overlays;
};

// The table's row of `state`.
const RunRow& run_row(RunState state);

// Where the game stands now.
RunState run_state();
// The state a pause left (RUN_PAUSED's, and that of the options screen
// opened from the pause menu); the intro under the intro's options screen;
// run_state() otherwise.
RunState run_beneath();

// The player's flap press and release. The press answers MOVE_FLY when the
// face, which there is then, is to flap it (the dispatch hands it to the
// face); a held latch makes a press nothing.
RunMove run_flap_press();
RunMove run_flap_release();
// P or Pause; a pad's Start; Escape; a pad's B; O.
RunMove run_pause_key();
RunMove run_start_button();
RunMove run_escape();
RunMove run_back();
RunMove run_options_key();
// The menu showing now.
RunMenu run_menu();
// The pause menu's and the options screen's own moves: the options screen
// opened (from the pause menu or the intro), closed back to where it came
// from, and a paused run resumed held, as P resumes it.
void open_options();
void close_options();
void resume_held();
// A menu took a flap button's press: its release is nothing (on the intro
// it would start the game).
void run_menu_took_press();
// After the window's size changed (the geometry already follows it;
// `old_ground` is the ground line the run was laid out for).
RunMove run_size_change(int old_ground);
// The pad the player used went, or the window went out of the player's eye.
RunMove run_away();
// The pad the player used went: away, and whatever it held is let go.
RunMove run_player_pad_went();
// W or a pad's Y; H or a pad's Back.
RunMove run_watch_key();
RunMove run_records_key();
// Any key or button pressed while a replay is watched: it ends, and the
// game goes back where the replay began. True when it did, and for that
// press's release: they then do nothing else (the release would act where
// the game went back to: start the title's run, restart, switch the music).
bool run_press_ends_watching(const SDL_Event& event);
// Watches `replay` now, from the panel or the title; false (and a note)
// when this version cannot play it.
bool run_watch(const Replay& replay);
// Every window event: the window's comings and goings (pause.h), a live run
// paused when it goes away; a flap button held when the focus went lets go.
void run_window_event(const SDL_Event& event);

// After an update step: a face that died ends its run (its best is kept),
// and a dead face at rest on the ground with its panel still lets a press
// restart.
void run_step_done();

// A new run (R, and a press on the panel): brand-new objects, not paused,
// waiting for the first press. On the intro the intro stays.
void restart();

// The run's questions.
bool game_paused();
// A new run waits for its first press (also while paused).
bool getting_ready();
// Nothing moves: a pause and the options screen, or the intro in a window
// that is out of the player's eye. The sounds hold too, but for the
// options screen's (its volumes are to be heard).
bool game_still();
// Nothing on screen changes by itself, so the loop may wait for events and
// draw only what changes (rest.h): the game stands still, or the state
// rests and its face lies still (the panel at rest over a dead face that
// has stopped tilting).
bool game_resting();
// What steps now (STEPS_NONE while still).
RunSteps run_steps();
// The overlays to draw now.
unsigned run_overlays();
// A flap button is held: it flapped (or started, or restarted) already, and
// only its release lets the next press act.
bool flap_held();

// Pauses a live run; otherwise nothing.
void pause_game();
// Ends a pause; otherwise nothing.
void resume_game();

// Captures the mouse while the state holds it and G's setting allows it,
// frees it otherwise. The only place that sets the capture; the event loop
// calls it after every batch of events.
void sync_mouse_capture();

// Back to how the game starts on the current screen: not paused, the
// window in view, sounds on, no capture set.
void clear_pause();
void clear_run();
