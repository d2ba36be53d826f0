/*
 * Pins down where contact starts to count as a hit for boxes, collider rows and circles. Boxes and
 * circles that merely touch do not collide. The two list checks part ways on rows of width zero:
 * tested against a box such a row can hit, tested against another list it is passed over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "collision.h"

namespace {

struct BoxCase {
  SDL_Rect a;
  SDL_Rect b;
  bool hit;
};

}  // namespace

TEST(Collision, BoxesOverlapOnlyStrictly) {
  // Sharing one column is enough: 9 is below 10. A line of zero width hits at x 5, strictly
  // between 0 and 10, but not at 0 or 10, where it lies on an edge.
  const BoxCase cases[] = {
      {{0, 0, 10, 10}, {10, 0, 10, 10}, false},                                            // edge on edge
      {{9, 0, 10, 10}, {0, 0, 10, 10}, true},   {{0, 10, 10, 10}, {0, 0, 10, 10}, false},  // touching below
      {{0, 9, 10, 10}, {0, 0, 10, 10}, true},   {{5, 0, 0, 10}, {0, 0, 10, 10}, true},     // a zero-width line inside
      {{0, 0, 0, 10}, {0, 0, 10, 10}, false},   {{10, 0, 0, 10}, {0, 0, 10, 10}, false},
      {{-5, -5, 3, 3}, {0, 0, 10, 10}, false},
  };
  for (const BoxCase& c : cases) {
    SDL_Rect a = c.a;
    SDL_Rect b = c.b;
    EXPECT_EQ(check_collision_box(a, b), c.hit) << a.x << "," << a.y << "," << a.w << "," << a.h;
  }
}

TEST(Collision, ColliderListAgainstBoxCountsZeroWidthRows) {
  SDL_Rect box = {0, 0, 10, 10};
  std::vector<Collider> line = {{5, 5, 0, 1, false}};
  EXPECT_TRUE(check_collision_colliders_box(line, box));

  // The first row ends at x -15, so the hit must come from the second: one miss may not end the
  // search.
  std::vector<Collider> second = {{-20, 0, 5, 1, false}, {3, 4, 2, 1, false}};
  EXPECT_TRUE(check_collision_colliders_box(second, box));

  std::vector<Collider> outside = {{-20, 0, 5, 1, false}, {10, 4, 2, 1, false}};
  EXPECT_FALSE(check_collision_colliders_box(outside, box));

  std::vector<Collider> empty;
  EXPECT_FALSE(check_collision_colliders_box(empty, box));
}

TEST(Collision, ColliderListsSkipZeroWidthRows) {
  std::vector<Collider> line = {{5, 5, 0, 1, false}};
  std::vector<Collider> block = {{0, 0, 10, 10, false}};
  // Both orders are tried, so the skip holds whichever list has the thin row.
  EXPECT_FALSE(check_collision_colliders(line, block));
  EXPECT_FALSE(check_collision_colliders(block, line));

  // Same place as the skipped row; only the width differs.
  std::vector<Collider> run = {{5, 5, 2, 1, false}};
  EXPECT_TRUE(check_collision_colliders(run, block));
  std::vector<Collider> beside = {{10, 5, 2, 1, false}};
  EXPECT_FALSE(check_collision_colliders(beside, block));
  std::vector<Collider> empty;
  EXPECT_FALSE(check_collision_colliders(empty, block));
}

TEST(Collision, Circles) {
  struct Case {
    Circle a, b;
    bool hit;
  };
  // Squares are compared: 6*6 + 8*8 = 100 against (5 + 6) squared = 121 is a hit.
  const Case cases[] = {
      {{0, 0, 5}, {6, 8, 5}, false},  // rims touch: 100 is not below 100
      {{0, 0, 5}, {6, 8, 6}, true},
      {{0, 0, 0}, {0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    Circle a = c.a;
    Circle b = c.b;
    EXPECT_EQ(check_collision_circ(a, b), c.hit);
  }
  EXPECT_EQ(distance_squared(1, 2, 4, 6), 25.0);
}

TEST(Collision, RectangleAndCircleUseTheClosestPoint) {
  struct Case {
    Circle c;
    bool hit;
  };
  // From (-3, -4) the closest point is the corner (0, 0), at 9 + 16 = 25, so radius 5 misses and
  // 6, with 36, hits.
  const Case cases[] = {
      {{15, 5, 5}, false},                        // 25 is not below 25
      {{15, 5, 6}, true},   {{12, 5, 2}, false},  // closest point (10, 5) is on the far edge
      {{12, 5, 3}, true},   {{5, 5, 1}, true},    // centre inside
      {{5, 5, 0}, false},                         // a radius of 0 never collides
      {{-3, -4, 5}, false}, {{-3, -4, 6}, true},
  };
  for (const Case& k : cases) {
    SDL_Rect r = {0, 0, 10, 10};
    Circle c = k.c;
    EXPECT_EQ(check_collision_rect_circ(r, c), k.hit) << c.x << "," << c.y << " r" << c.r;
  }
}
