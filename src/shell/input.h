// What the player's buttons mean, decided in one place: which events flap,
// start a run (from the intro or from its get-ready), resume a pause,
// restart after a death and pause; and when play holds the mouse. The
// face, the intro and the pause all ask here, so a new input or a new
// capture rule is one change.
#pragma once

#include <SDL.h>

// What one event is to play. A key's auto-repeat is nothing: one press,
// one flap.
enum class Input { NONE, FLAP_PRESS, FLAP_RELEASE, PAUSE, ESCAPE };
Input classify(const SDL_Event& e);

// Where a run with a live face stands on the main screen. READY: a new run
// waits for its first press, the face hovering at its start place and the
// course not yet started. FLYING: play. HELD: resumed with P, the face and
// the course wait for the next flap.
enum class Run { READY, FLYING, HELD };
Run run_state();
void set_run_state(Run r);

// The course moves: a live run that flies and is not paused.
bool run_flying();
// A new run waits for its first press, with the start prompt shown.
bool getting_ready();

// A new run, R's and the panel's: brand-new objects, not paused, waiting
// for the first press.
void restart();

// Acts on one event by the rules above; true when the event was play's
// (a flap button's press or release, P, Pause or Escape) and is used up.
bool play_event(const SDL_Event& e);

// A flap button is held: it flapped (or started, or restarted) already, and
// only its release lets the next press act.
bool flap_held();

// Back to how the game starts: no button held, a run flying once started.
void clear_input();

// Captures the mouse while the run flies and G's setting allows it, frees
// it otherwise. The only place that sets the capture; the event loop calls
// it after every batch of events.
void sync_mouse_capture();

// G: whether play captures the mouse, kept with the settings.
void toggle_mouse_capture();
