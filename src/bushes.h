// The nearest scenery layer: a row of bushes at half the course speed that
// never gaps.
#pragma once

#include <SDL.h>

#include <vector>

#include "parts.h"
#include "texture.h"
#include "util.h"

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
  // With `soft_only`, only the partly clear parts of each sprite: for a
  // pass that draws the row again on top.
  void render(bool soft_only = false);
  void layout();
  void free_textures();

  const std::vector<BushStruct>& get_bushes() const { return bushes; }
  // The picture drawn at the present time of day.
  Texture* get_texture() const { return textures[currentTimeOfDay]; }

 private:
  std::vector<BushStruct> bushes;
  Texture* textures[2];
  int scale;
  SDL_Rect clips[3];
  // The pieces of each clip, by time of day, made at load.
  std::vector<ClipParts> parts[2];
};
