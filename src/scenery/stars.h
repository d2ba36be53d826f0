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
  void render() {
    render([](int, int) { return false; });
  }
  // Leaves out the stars at pixels that `hidden(x, y)` says a later draw of
  // the frame gives its own colour: they would never show.
  template <typename Hidden>
  void render(Hidden hidden);

  const std::vector<StarStruct>& get_stars() const { return stars; }

 private:
  // The stars of one colour, as points for one draw.
  struct Batch {
    SDL_Color color;
    std::vector<SDL_Point> points;
  };

  void draw(const Batch& batch, const std::vector<SDL_Point>& points);
  // Appends a star of palette entry `color`.
  void place_star(int x, int y, int color);

  std::vector<StarStruct> stars;
  std::vector<Batch> batches;
  // The points of one batch that show, made room for once.
  std::vector<SDL_Point> shown;
};

template <typename Hidden>
void Stars::render(Hidden hidden) {
  for (const Batch& batch : batches) {
    shown.clear();
    for (const SDL_Point& p : batch.points) {
      if (!hidden(p.x, p.y)) shown.push_back(p);
    }
    draw(batch, shown);
  }
}
