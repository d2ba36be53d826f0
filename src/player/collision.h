// Stateless overlap tests. Every overlap is strict: shapes that only touch
// edge on edge do not collide.
#pragma once

#include <SDL.h>

#include <vector>

#include "texture.h"

struct Circle {
  int x;
  int y;
  int r;
};

double distance_squared(int x1, int y1, int x2, int y2);
bool check_collision_box(SDL_Rect& a, SDL_Rect& b);
bool check_collision_colliders_box(std::vector<Collider>& a, SDL_Rect& b);
bool check_collision_colliders(std::vector<Collider>& a, std::vector<Collider>& b);
bool check_collision_circ(Circle& a, Circle& b);
bool check_collision_rect_circ(SDL_Rect& a, Circle& b);
