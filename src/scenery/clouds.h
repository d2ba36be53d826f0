// The farthest scenery layer: clouds that drift in at random moments, each
// with its own picture carrying its transparency and night tint.
#pragma once

#include <SDL.h>

#include <vector>

#include "texture.h"

struct CloudStruct {
  SDL_Texture* texture;
  SDL_Rect rect;
};

class Clouds {
 public:
  Clouds();
  ~Clouds();
  Clouds(const Clouds&) = delete;
  Clouds& operator=(const Clouds&) = delete;

  bool init();
  void add_cloud();
  void update();
  void render();
  // After a size change: a cloud now below its lowest place moves up to it.
  void keep_in_sky();
  void free_textures();

  const std::vector<CloudStruct>& get_clouds() const { return clouds; }

 private:
  std::vector<CloudStruct> clouds;
  Texture* texture;
  SDL_Rect clips[3];
};
