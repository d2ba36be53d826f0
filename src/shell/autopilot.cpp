#include "autopilot.h"

#include <cstdio>
#include <cstdlib>

#include "face.h"
#include "pipes.h"
#include "run.h"
#include "util.h"

namespace {

bool enabled = false;
bool reported_death = false;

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
}

// A paused run waits for the player: the pilot's presses would resume it.
// A death ends the measure of play: it is told once, and the face is left
// lying (a press would start a new run, which may change the time of day).
void autopilot() {
  // A paused run is the player's: a pushed press would resume it, and in a
  // menu pick an item.
  if (!enabled || currentScreen != SCREEN_MAIN || gFace == nullptr || game_paused() || run_menu() != MENU_NONE) return;
  if (!gFace->is_alive()) {
    if (!reported_death) puts("AUTOPILOT:  the face died");
    reported_death = true;
    return;
  }
  if (!autopilot_wants_flap()) return;
  push_space(SDL_KEYDOWN);
  push_space(SDL_KEYUP);
}
