#include "relayout.h"

#include <algorithm>
#include <vector>

#include "buildings.h"
#include "bushes.h"
#include "clouds.h"
#include "face.h"
#include "ground.h"
#include "hud.h"
#include "load.h"
#include "menu.h"
#include "pipes.h"
#include "stars.h"
#include "util.h"

namespace {

// The pair whose columns the face is between, or -1.
int pair_around_face() {
  if (gPipes == nullptr) return -1;
  const int left = gFace->get_pos_x();
  const int right = left + gFace->get_width();
  const std::vector<PipeStruct>& pairs = gPipes->get_pairs();
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].top.x < right && left < pairs[i].top.x + pairs[i].top.w) return static_cast<int>(i);
  }
  return -1;
}

// The face at the new scale, centred across, and the pipes moved with its
// centre. A waiting face goes to its start place; any other keeps its
// height above the ground line, or, while it is between the columns of a
// pair, its place in that pair's gap (which the gap may have moved by).
void place_face_and_pipes(int old_ground, bool waiting) {
  const int old_y = gFace->get_pos_y();
  const int above = old_ground - (old_y + gFace->get_height());
  const int old_centre = gFace->get_pos_x() + gFace->get_width() / 2;
  const int in_pair = pair_around_face();
  const int old_gap_top = in_pair >= 0 ? gPipes->get_pairs()[static_cast<size_t>(in_pair)].top.h : 0;
  gFace->set_scale(gScale);
  gFace->scale_colliders(gScale);
  const int w = gFace->get_width();
  const int h = gFace->get_height();
  const SDL_Point start = face_start(*gFace);
  const int x = start.x;
  gFace->set_default_position(start.x, start.y);
  if (gPipes != nullptr) gPipes->relayout(x + w / 2 - old_centre);
  int y = bHeight - h - above;
  if (waiting) {
    y = start.y;
  } else if (in_pair >= 0) {
    const PipeStruct& pair = gPipes->get_pairs()[static_cast<size_t>(in_pair)];
    y = std::min(old_y + pair.top.h - old_gap_top, pair.bottom.y - h);
  }
  gFace->set_position(x, std::clamp(y, 0, std::max(0, bHeight - h)));
}

// The scenery is made again for the new size, in the same time of day.
// Clouds drift across the whole sky and only keep out of the ground.
void lay_out_scenery() {
  delete_object(gGround);
  load_ground();
  delete_object(gBuildings);
  load_buildings();
  delete_object(gBushes);
  load_bushes();
  delete_object(gStars);
  if (currentTimeOfDay == TIME_NIGHT) load_stars();
  if (gClouds != nullptr) gClouds->keep_in_sky();
}

}  // namespace

void relayout(int old_ground, bool waiting) {
  if (gFace != nullptr) {
    place_face_and_pipes(old_ground, waiting);
  } else if (gPipes != nullptr) {
    gPipes->relayout(0);
  }
  lay_out_scenery();
  // The score's digits are made again at the fonts' size, which a new
  // world scale changed.
  if (gHud != nullptr && gHud->create_textures()) gHud->layout();
  if (gMenu != nullptr) gMenu->relayout();
}
