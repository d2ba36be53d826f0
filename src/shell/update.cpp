#include "update.h"

#include <vector>

#include "buildings.h"
#include "bushes.h"
#include "clouds.h"
#include "collision.h"
#include "face.h"
#include "ground.h"
#include "hud.h"
#include "menu.h"
#include "pipes.h"
#include "relayout.h"
#include "run.h"
#include "util.h"

// A failed reset can leave some objects absent; every step skips those.
namespace {

void update_scenery() {
  if (gClouds != nullptr) gClouds->update();
  if (gBuildings != nullptr) gBuildings->update();
  if (gBushes != nullptr) gBushes->update();
}

// Kills the face on its first pipe contact of the frame. The box test is
// the cheap guard: the face's pixel rows are only copied for a rectangle
// whose box the face box overlaps.
void check_pipe_hits() {
  if (gFace == nullptr || gPipes == nullptr || !gFace->is_alive()) return;
  std::vector<SDL_Rect> rects = gPipes->get_colliders();
  for (SDL_Rect& rect : rects) {
    SDL_Rect face_box = {gFace->get_pos_x(), gFace->get_pos_y(), gFace->get_width(), gFace->get_height()};
    if (!check_collision_box(face_box, rect)) continue;
    std::vector<Collider> colliders = gFace->get_colliders();
    if (check_collision_colliders_box(colliders, rect)) {
      gFace->kill();
      return;
    }
  }
}

// True when the face's coming update would take it below the ground line,
// which kills it.
bool face_would_land() { return gFace->get_pos_y() + gFace->get_height() + gFace->coming_lift() > bHeight; }

// The hover's own flap is no press of the player's: the latch stays as
// the player's buttons left it, so the first press still flaps.
void hover_flap() {
  const bool latched = gFace->get_flapped();
  gFace->flap();
  gFace->set_flapped(latched);
}

// The intro's face must never die. In a window too low for its whole bob it
// flaps early, before it would reach the ground; where even a flap cannot
// keep it off the ground (a sky lower than the face) it stays where it is.
void hover_face() {
  if (face_would_land() && gFace->coming_lift() > 0) hover_flap();
  if (!face_would_land()) gFace->update();
}

// The face hovers at its start height: a flap whenever its speed comes
// back to 5, and never above where it started. The ground and the scenery
// go by; no pipe comes.
void hover() {
  if (gFace != nullptr) hover_face();
  if (gGround != nullptr) gGround->update();
  update_scenery();
  if (gFace == nullptr) return;
  if (gFace->get_lift() == 5) hover_flap();
  if (gFace->get_pos_y() < gFace->get_default_pos_y()) {
    gFace->set_position(gFace->get_pos_x(), gFace->get_default_pos_y());
  }
}

}  // namespace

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
      hover();
      return;
    case STEPS_ALL:
      break;
  }
  if (gFace != nullptr) gFace->update();
  if (gPipes != nullptr) gPipes->update();
  if (gGround != nullptr) gGround->update();
  if (gHud != nullptr) gHud->update();
  if (gMenu != nullptr) gMenu->update();
  update_scenery();
  check_pipe_hits();
  run_step_done();
}

void update_intro() { hover(); }
