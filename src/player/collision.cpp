/*
 * Boxes and collider lists go through one shared interval test, while circles compare squared
 * distances with squared radii so that no root is taken.
 */
#include "collision.h"

#include <algorithm>

double distance_squared(int x1, int y1, int x2, int y2) {
  int dx = x2 - x1;
  int dy = y2 - y1;
  return static_cast<double>(dx * dx + dy * dy);
}

namespace {

bool overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
  return ax + aw > bx && ax < bx + bw && ay + ah > by && ay < by + bh;
}

}  // namespace

bool check_collision_box(SDL_Rect& a, SDL_Rect& b) { return overlap(a.x, a.y, a.w, a.h, b.x, b.y, b.w, b.h); }

// Zero-width colliders count here: a line inside the box still hits.
bool check_collision_colliders_box(std::vector<Collider>& a, SDL_Rect& b) {
  for (const Collider& c : a) {
    if (overlap(c.x, c.y, c.w, c.h, b.x, b.y, b.w, b.h)) return true;
  }
  return false;
}

bool check_collision_colliders(std::vector<Collider>& a, std::vector<Collider>& b) {
  for (const Collider& ca : a) {
    // Colliders without width are skipped, since the strict test alone would count one lying
    // inside another: x 5, w 0 against x 0, w 10 passes both x comparisons.
    if (ca.w <= 0) continue;
    for (const Collider& cb : b) {
      if (cb.w <= 0) continue;
      if (overlap(ca.x, ca.y, ca.w, ca.h, cb.x, cb.y, cb.w, cb.h)) return true;
    }
  }
  return false;
}

bool check_collision_circ(Circle& a, Circle& b) {
  int s = a.r + b.r;
  return distance_squared(a.x, a.y, b.x, b.y) < static_cast<double>(s * s);
}

// Closest point of the closed box to the circle's centre.
bool check_collision_rect_circ(SDL_Rect& a, Circle& b) {
  // Clamping each axis leaves a centre inside the box where it is, so the distance is 0 and any
  // non-zero radius hits.
  int cx = b.x < a.x ? a.x : std::min(b.x, a.x + a.w);
  int cy = b.y < a.y ? a.y : std::min(b.y, a.y + a.h);
  return distance_squared(cx, cy, b.x, b.y) < static_cast<double>(b.r) * b.r;
}
