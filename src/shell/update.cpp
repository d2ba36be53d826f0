#include "update.h"

#include "record.h"
#include "relayout.h"
#include "run.h"
#include "steps.h"
#include "util.h"
#include "watch.h"

// A paused run, and an intro nobody looks at, take no step: nothing moves,
// counts or blinks.
void update() {
  if (game_still()) return;
  if (currentScreen == SCREEN_MAIN) {
    update_main();
  } else if (currentScreen == SCREEN_INTRO) {
    update_intro();
  }
}

// A new run waits for its first press as the intro does, and a run resumed
// with P waits for its next flap with nothing moving: the course (and the
// pipes' lead-in) starts from that press. The run's state says which.
// A step moves the run on, so a later size change lays it out from there.
void update_main() {
  const RunSteps steps = run_steps();
  if (steps != STEPS_NONE) forget_kept_place();
  switch (steps) {
    case STEPS_NONE:
      return;
    case STEPS_HOVER:
      step_hover();
      record_step();
      return;
    case STEPS_REPLAY:
      watch_step();
      return;
    case STEPS_ALL:
      break;
  }
  step_play();
  record_step();
  run_step_done();
}

void update_intro() {
  step_hover();
  record_step();
}
