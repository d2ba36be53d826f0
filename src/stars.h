// The night sky's fixed star field: single pixels, mostly white.
#pragma once

#include <SDL.h>

#include <vector>

struct StarStruct {
  int x;
  int y;
  SDL_Color color;
};

class Stars {
 public:
  Stars();
  ~Stars() {}
  void add_star(int x, int y);
  void render();

  const std::vector<StarStruct>& get_stars() const { return stars; }

 private:
  std::vector<StarStruct> stars;
  // Each star as a square of two triangles, for one draw of them all.
  std::vector<SDL_Vertex> corners;
  std::vector<int> order;
};
