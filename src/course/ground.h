// The scrolling ground strip: a row of tiles on the ground line and a
// plain fill below them, tinted by night.
#pragma once

#include <SDL.h>

#include <vector>

#include "texture.h"

class Ground {
 public:
  Ground();
  ~Ground();
  Ground(const Ground&) = delete;
  Ground& operator=(const Ground&) = delete;

  bool init();
  void update();
  void render();
  void free_texture();

  const std::vector<SDL_Rect>& get_tiles() const { return tiles; }
  SDL_Color get_fill_color() const { return fill_color; }
  Texture* get_texture() const { return texture; }

 private:
  std::vector<SDL_Rect> tiles;
  Texture* texture;
  SDL_Color fill_color;
};
