// The skyline: buildings on the ground line drifting one pixel per frame,
// with now and then a gap where a departure is not replaced.
#pragma once

#include <SDL.h>

#include <vector>

#include "texture.h"
#include "util.h"

struct BuildingStruct {
  SDL_Rect clip;
  int x;
  int y;
  int w;
  int h;
  // A slot left empty: it moves and departs like a building but is not
  // drawn, so a gap keeps its place in the row and its departure draws
  // again for a building.
  bool empty;
};

class Buildings {
 public:
  Buildings();
  ~Buildings();
  Buildings(const Buildings&) = delete;
  Buildings& operator=(const Buildings&) = delete;

  bool init();
  void add_building(int x, int y);
  void add_gap(int x, int y);
  void update();
  // Draws the skyline; the lowest `hidden` world pixels above the ground
  // line are left out (as whole picture rows), for a later draw replaces
  // them pixel for pixel.
  void render(int hidden = 0);
  // Whether that draw gives the world pixel (x, y) its own colour whatever
  // lies beneath (a wholly opaque pixel of an unfiltered picture).
  bool replaces(int x, int y, int hidden) const;
  void layout();

  const std::vector<BuildingStruct>& get_buildings() const { return buildings; }
  // The picture drawn at the present time of day.
  const Texture* get_texture() const { return textures[currentTimeOfDay]; }

 private:
  bool drawn(const BuildingStruct& building, int hidden, SDL_Rect& clip, int& h) const;

  std::vector<BuildingStruct> buildings;
  Texture* textures[2];
  SDL_Rect clips[3];
  int scale;
};
