#include "autopilot.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "face.h"
#include "hud.h"
#include "pipes.h"
#include "run.h"
#include "util.h"

namespace {

bool enabled = false;
bool reported_death = false;
// The plan: after `plan_points` points, climb or fall; -1 without a plan.
int plan_points = -1;
bool plan_climb = false;
bool plan_started = false;

void push_space(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = SDLK_SPACE;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  e.key.windowID = SDL_GetWindowID(gWindow);
  SDL_PushEvent(&e);
}

}  // namespace

// Flaps when the face's bottom has sunk below a line a little above the
// next pair's lower pipe while it falls; with no pair ahead it holds the
// middle of the sky.
bool autopilot_wants_flap() {
  const int bottom = gFace->get_pos_y() + gFace->get_height();
  int target = bHeight / 2 + gFace->get_height();
  if (gPipes != nullptr) {
    for (const PipeStruct& p : gPipes->get_pairs()) {
      if (p.top.x + p.top.w >= gFace->get_pos_x()) {
        target = p.bottom.y - 16;
        break;
      }
    }
  }
  return bottom > target && gFace->get_lift() >= 0;
}

void autopilot_start() {
  const char* wanted = std::getenv("BONKHEAD_AUTOPILOT");
  enabled = wanted != nullptr && wanted[0] != '\0' && wanted[0] != '0';
  const char* plan = std::getenv("BONKHEAD_AUTOPILOT_PLAN");
  if (plan == nullptr) return;
  int points = 0;
  char kind[8] = {};
  if (std::sscanf(plan, "%7[a-z]-after=%d", kind, &points) == 2 && points >= 0 &&
      (std::strcmp(kind, "climb") == 0 || std::strcmp(kind, "fall") == 0)) {
    enabled = true;
    plan_points = points;
    plan_climb = std::strcmp(kind, "climb") == 0;
  } else {
    printf("WARNING:  BONKHEAD_AUTOPILOT_PLAN is not 'climb-after=N' or 'fall-after=N':  '%s'\n", plan);
  }
}

// A paused run waits for the player: the pilot's presses would resume it.
// A death ends the measure of play: it is told once, and the face is left
// lying (a press would start a new run, which may change the time of day).
void autopilot() {
  if (enabled && plan_points >= 0 && !plan_started && run_state() == RUN_INTRO && !game_still()) {
    plan_started = true;
    push_space(SDL_KEYDOWN);
    push_space(SDL_KEYUP);
    return;
  }
  // A paused run is the player's: a pushed press would resume it, and in a
  // menu pick an item. A replay plays by itself.
  if (!enabled || currentScreen != SCREEN_MAIN || gFace == nullptr || game_paused() || run_menu() != MENU_NONE ||
      run_state() == RUN_WATCHING)
    return;
  if (!gFace->is_alive()) {
    if (!reported_death) {
      const bool ground = gFace->get_pos_y() + gFace->get_height() >= bHeight;
      printf("AUTOPILOT:  the face died%s\n", plan_points < 0 ? "" : ground ? " on the ground" : " in a pipe");
    }
    reported_death = true;
    return;
  }
  const bool planned_end = plan_points >= 0 && gHud != nullptr && gHud->get_score() >= plan_points;
  if (planned_end && !plan_climb) return;
  if (!planned_end && !autopilot_wants_flap()) return;
  // Climbing: a press every few steps, each a fresh one.
  if (planned_end && gFace->get_lift() < 0) return;
  push_space(SDL_KEYDOWN);
  push_space(SDL_KEYUP);
}
