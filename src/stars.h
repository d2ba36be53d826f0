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
  // The stars of one colour, as points for one draw.
  struct Batch {
    SDL_Color color;
    std::vector<SDL_Point> points;
  };

  std::vector<StarStruct> stars;
  std::vector<Batch> batches;
};
