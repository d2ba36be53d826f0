// The nearest scenery layer: a row of bushes at half the course speed that
// never gaps.
#pragma once

#include <SDL.h>

#include <vector>

#include "texture.h"

struct BushStruct {
  int x;
  int y;
  int w;
  int h;
  SDL_Rect clip;
};

class Bushes {
 public:
  Bushes();
  ~Bushes();
  Bushes(const Bushes&) = delete;
  Bushes& operator=(const Bushes&) = delete;

  bool init();
  void add_bush(int x, int y);
  void update();
  // Draws the row; the lowest `hidden` world pixels are left out (as whole
  // picture rows), for a later draw replaces them pixel for pixel.
  void render(int hidden = 0);
  // Whether that draw gives the world pixel (x, y) its own colour whatever
  // lies beneath (a wholly opaque pixel of an unfiltered picture).
  bool replaces(int x, int y, int hidden) const;
  void layout();
  void free_textures();

  const std::vector<BushStruct>& get_bushes() const { return bushes; }

  // The height, from the ground line up, that the row covers with wholly
  // opaque pixels across the whole window at the present time of day: the
  // lowest rows that every bush has opaque, at the bushes' scale. None where
  // the picture is filtered (its edge rows blend into their neighbours).
  int solid_height() const;

 private:
  std::vector<BushStruct> bushes;
  Texture* textures[2];
  int scale;
  SDL_Rect clips[3];
};
