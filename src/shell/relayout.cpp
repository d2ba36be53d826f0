#include "relayout.h"

#include <algorithm>
#include <vector>

#include "buildings.h"
#include "bushes.h"
#include "clouds.h"
#include "collision.h"
#include "face.h"
#include "ground.h"
#include "hud.h"
#include "load.h"
#include "menu.h"
#include "pipes.h"
#include "stars.h"
#include "util.h"
#include "world.h"

namespace {

// What the first of a row of size changes keeps, so that every later one
// in the row lays out the same run afresh from it rather than from the
// last window's (which may have had to move things to fit): a window
// shrunk and grown back shows the run as it was. The row ends with the
// first step of the game.
struct Kept {
  bool valid = false;
  const Face* face = nullptr;
  int width = 0, height = 0;  // the world it was laid out for
  // The scenery of that size, put back when the window comes back to it;
  // in use while the globals point at it.
  Ground* ground = nullptr;
  Buildings* buildings = nullptr;
  Bushes* bushes = nullptr;
  Stars* stars = nullptr;
  bool in_use = false;
  // The face then: its centre across and its centre's height above the
  // ground line, the pair whose columns it was between (-1: none) and its
  // centre's height above that gap's lower edge.
  int centre_x = 0;
  int above = 0;
  int in_pair = -1;
  int in_gap = 0;
  // The pair nearest to the face's sides that it was not between: which,
  // how far from the face it stood across, and whether the face then lay
  // within its gap's height (and where in it).
  int near_pair = -1;
  int near_clear = 0;
  bool near_in_height = false;
  int near_in_gap = 0;
  // How far the pipes have been moved across since.
  int moved = 0;
};
Kept kept;

int centre_y(int y, int h) { return y + h / 2; }

// Takes the run's place as it stands before this size change, in the
// world the window had.
void keep_place(int old_ground) {
  kept.valid = true;
  kept.face = gFace;
  kept.width = world_before().width;
  kept.height = world_before().height;
  kept.ground = gGround;
  kept.buildings = gBuildings;
  kept.bushes = gBushes;
  kept.stars = gStars;
  kept.in_use = true;
  kept.moved = 0;
  kept.in_pair = -1;
  kept.near_pair = -1;
  if (gFace == nullptr) return;
  const int x = gFace->get_pos_x();
  const int y = gFace->get_pos_y();
  const int w = gFace->get_width();
  const int h = gFace->get_height();
  kept.centre_x = x + w / 2;
  kept.above = old_ground - centre_y(y, h);
  if (gPipes == nullptr) return;
  const std::vector<PipeStruct>& pairs = gPipes->get_pairs();
  int nearest = 1 << 30;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const PipeStruct& p = pairs[i];
    const int clear = p.top.x >= x + w ? p.top.x - (x + w) : x - (p.top.x + p.top.w);
    if (p.top.x < x + w && x < p.top.x + p.top.w) {
      kept.in_pair = static_cast<int>(i);
      kept.in_gap = p.bottom.y - centre_y(y, h);
    } else if (clear < nearest) {
      nearest = clear;
      kept.near_pair = static_cast<int>(i);
      kept.near_clear = clear;
      kept.near_in_height = y >= p.top.h && y + h <= p.bottom.y;
      kept.near_in_gap = p.bottom.y - centre_y(y, h);
    }
  }
}

// The highest and lowest top a face of height h can have in the pair's
// gap, as far as it lies above the ground line; false where it cannot.
bool room_in_gap(const PipeStruct& p, int h, int& lo, int& hi) {
  lo = std::max(0, p.top.h);
  hi = std::min(p.bottom.y, bHeight) - h;
  return lo <= hi;
}

// Whether the face, put at (x, y), touches a pipe of the pair at `index`,
// by its pixel rows as in play.
bool face_hits_pair(size_t index, int x, int y) {
  gFace->set_position(x, y);
  std::vector<SDL_Rect> rects = gPipes->get_colliders();
  std::vector<Collider> rows = gFace->get_colliders();
  for (size_t i = 4 * index; i < 4 * index + 4 && i < rects.size(); ++i) {
    if (check_collision_colliders_box(rows, rects[i])) return true;
  }
  return false;
}

// Moves every pair across by `dx`, kept in the tally.
void move_pipes(int dx) {
  if (dx == 0) return;
  gPipes->relayout(dx);
  kept.moved += dx;
}

// Moves the pipes across so the face's box, `w` wide at `x`, stands
// `clear` pixels from the pair's columns, on the side it is on.
void keep_clear_of(const PipeStruct& p, int x, int w, int clear) {
  if (p.top.x + p.top.w / 2 >= x + w / 2) {
    move_pipes(std::max(0, x + w + clear - p.top.x));
  } else {
    move_pipes(-std::max(0, p.top.x + p.top.w + clear - x));
  }
}

// A face between the columns of the pair at `index` that would touch it
// where it is to go, or that has no room in its gap above the ground line:
// into the gap, at its place there (`in_gap`, its centre above the gap's
// lower edge) as far as it fits, when it may go in; else out of the
// columns, `clear` pixels from them. The pipes move across, not the face.
int keep_off_pair(int index, int x, int y, bool may_go_in, int in_gap, int clear) {
  const std::vector<PipeStruct>& pairs = gPipes->get_pairs();
  if (index < 0 || static_cast<size_t>(index) >= pairs.size()) return y;
  const size_t i = static_cast<size_t>(index);
  const int w = gFace->get_width();
  const int h = gFace->get_height();
  if (pairs[i].top.x >= x + w || x >= pairs[i].top.x + pairs[i].top.w) return y;
  int lo = 0;
  int hi = 0;
  const bool room = room_in_gap(pairs[i], h, lo, hi);
  if (room && !face_hits_pair(i, x, y)) return y;
  if (may_go_in && room) {
    const int in = std::clamp(pairs[i].bottom.y - in_gap - h / 2, lo, hi);
    if (!face_hits_pair(i, x, in)) return in;
  }
  keep_clear_of(pairs[i], x, w, clear);
  return y;
}

// The face at the new scale, centred across, and the pipes moved with its
// centre. A waiting face goes to its start place. Any other keeps its
// centre's height above the ground line, or, while it is between the
// columns of a pair, its place in that pair's gap. Where that would make
// it touch a pipe (a window too low for the gap, or the face drawn larger),
// it goes as far into the gap as it must, or, where it does not fit there,
// or it was beside the columns and not level with the gap, it stays out
// of the columns as far as it was: the pipes move across, not the face.
void place_face_and_pipes(bool waiting) {
  gFace->set_scale(gScale);
  gFace->scale_colliders(gScale);
  const int w = gFace->get_width();
  const int h = gFace->get_height();
  const SDL_Point start = face_start(*gFace);
  const int x = start.x;
  gFace->set_default_position(start.x, start.y);
  if (gPipes != nullptr) move_pipes(x + w / 2 - kept.centre_x - kept.moved);
  int y = std::clamp(bHeight - kept.above - h / 2, 0, std::max(0, bHeight - h));
  if (waiting) {
    y = start.y;
  } else if (gPipes != nullptr && gFace->is_alive()) {
    const std::vector<PipeStruct>& pairs = gPipes->get_pairs();
    if (kept.in_pair >= 0 && static_cast<size_t>(kept.in_pair) < pairs.size()) {
      // At its place in the gap, which may have moved.
      const PipeStruct& p = pairs[static_cast<size_t>(kept.in_pair)];
      y = std::clamp(p.bottom.y - kept.in_gap - h / 2, 0, std::max(0, bHeight - h));
    }
    y = keep_off_pair(kept.in_pair, x, y, true, kept.in_gap, 0);
    y = keep_off_pair(kept.near_pair, x, y, kept.near_in_height, kept.near_in_gap, kept.near_clear);
  }
  gFace->set_position(x, std::clamp(y, 0, std::max(0, bHeight - h)));
}

// The scenery for the new size, in the same time of day: the kept one when
// the window is back at its size, else made anew. Clouds drift across the
// whole sky and only keep out of the ground.
void lay_out_scenery() {
  if (kept.in_use) {
    kept.in_use = false;
    gGround = nullptr;
    gBuildings = nullptr;
    gBushes = nullptr;
    gStars = nullptr;
  } else {
    delete_object(gGround);
    delete_object(gBuildings);
    delete_object(gBushes);
    delete_object(gStars);
  }
  if (kept.valid && gWidth == kept.width && gHeight == kept.height) {
    gGround = kept.ground;
    gBuildings = kept.buildings;
    gBushes = kept.bushes;
    gStars = kept.stars;
    kept.in_use = true;
  } else {
    load_ground();
    load_buildings();
    load_bushes();
    if (currentTimeOfDay == TIME_NIGHT) load_stars();
  }
  if (gClouds != nullptr) gClouds->keep_in_sky();
}

}  // namespace

void relayout(int old_ground, bool waiting) {
  if (!kept.valid || kept.face != gFace) {
    forget_kept_place();
    keep_place(old_ground);
  }
  if (gFace != nullptr) {
    place_face_and_pipes(waiting);
  } else if (gPipes != nullptr) {
    gPipes->relayout(0);
  }
  lay_out_scenery();
  // The score's digits are made again at the fonts' size, which a new
  // world scale changed.
  if (gHud != nullptr && gHud->create_textures()) gHud->layout();
  if (gMenu != nullptr) gMenu->relayout();
}

void forget_kept_place() {
  if (!kept.valid) return;
  if (!kept.in_use) {
    delete_object(kept.ground);
    delete_object(kept.buildings);
    delete_object(kept.bushes);
    delete_object(kept.stars);
  }
  kept = Kept{};
}
