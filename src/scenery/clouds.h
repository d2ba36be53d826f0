// The farthest scenery layer: clouds that drift in at random moments, each
// with its own picture carrying its transparency and night tint.
#pragma once

#include <SDL.h>

#include <vector>

#include "texture.h"

struct CloudStruct {
  SDL_Texture* texture;
  SDL_Rect rect;
  // The top it was made with; a low window draws the cloud higher, and a
  // window tall enough again brings it back here.
  int top = 0;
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
  // After a size change: a cloud whose own top lies below its lowest place
  // is drawn there, every other at its own top.
  void keep_in_sky();
  void free_textures();

  const std::vector<CloudStruct>& get_clouds() const { return clouds; }

 private:
  std::vector<CloudStruct> clouds;
  Texture* texture;
  SDL_Rect clips[3];
};
