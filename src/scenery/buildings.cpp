#include "buildings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "paths.h"
#include "util.h"

Buildings::Buildings() : buildings(), textures{nullptr, nullptr}, clips(), scale(2) {}

Buildings::~Buildings() {
  delete textures[TIME_DAY];
  delete textures[TIME_NIGHT];
}

bool Buildings::init() {
  if (!load_texture(textures[TIME_DAY], data_file("gfx/buildings-day.png").c_str(), false,
                    "ERROR:  Could not init buildings (day) texture") ||
      !load_texture(textures[TIME_NIGHT], data_file("gfx/buildings-night.png").c_str(), false,
                    "ERROR:  Could not init buildings (night) texture")) {
    return false;
  }
  for (int i = 0; i < 3; ++i) clips[i] = SDL_Rect{0, i * 64, 128, 64};
  layout();
  return true;
}

// The bound is inclusive so the row reaches past the right edge and the
// skyline has no hole at the start. A slot comes back to the right edge
// gWidth + step + 1 frames after it last entered there; where the row's
// slots are too few to fill that round at one building's pitch (a width
// that is no multiple of it), empty slots after the row make up the
// difference, so the departures keep coming a building's width apart.
void Buildings::layout() {
  const int step = 128 * scale;
  const int y = bHeight - 64 * scale;
  int i = 0;
  for (; i <= gWidth / step; ++i) add_building(i * step, y);
  const int round_trip = gWidth + step + 1;
  for (; i < (round_trip + step / 2) / step; ++i) add_gap(i * step, y);
}

void Buildings::add_building(int x, int y) {
  const SDL_Rect& clip = clips[rand() % 3];
  buildings.push_back(BuildingStruct{clip, x, y, 128 * scale, 64 * scale, false});
}

// An empty slot of one building's size; it draws no sprite.
void Buildings::add_gap(int x, int y) {
  buildings.push_back(BuildingStruct{SDL_Rect{0, 0, 0, 0}, x, y, 128 * scale, 64 * scale, true});
}

// A departure is replaced two times in three, which leaves the odd gap. A
// gap is an empty slot that travels and departs like a building, so the
// skyline keeps about two thirds of its width however long it runs. The
// removal test does not look at the speed, so a slot already gone is still
// dropped after the course stops; a stopped course draws nothing else.
void Buildings::update() {
  for (size_t i = 0; i < buildings.size();) {
    BuildingStruct& building = buildings[i];
    if (building.x < -building.w) {
      buildings.erase(buildings.begin() + static_cast<std::ptrdiff_t>(i));
      if (rand() % 3 > 0) {
        add_building(gWidth, bHeight - 64 * scale);
      } else {
        add_gap(gWidth, bHeight - 64 * scale);
      }
      continue;
    }
    if (gMoveSpeed > 0) building.x -= 1;
    ++i;
  }
}

// The part of `building` drawn when the lowest `hidden` world pixels above
// the ground line are left out: its picture rows in `clip`, its height in
// `h`. False where nothing of it is drawn.
bool Buildings::drawn(const BuildingStruct& building, int hidden, SDL_Rect& clip, int& h) const {
  if (building.empty) return false;
  const int band_top = bHeight - std::max(0, hidden);
  clip = building.clip;
  h = building.h;
  const int bottom = building.y + building.h;
  if (bottom <= bHeight && bottom > band_top) {
    // Whole rows only: a part of a row would be drawn at another place.
    const int drop = std::min(clip.h, (bottom - std::max(band_top, building.y)) / scale);
    clip.h -= drop;
    h -= drop * scale;
  }
  return clip.h > 0;
}

void Buildings::render(int hidden) {
  Texture* picture = textures[currentTimeOfDay];
  SDL_Rect clip;
  int h = 0;
  for (const BuildingStruct& building : buildings) {
    if (drawn(building, hidden, clip, h)) picture->render(building.x, building.y, building.w, h, &clip);
  }
}

// The first building across x decides: slots never overlap, and were they
// to, a wrong "no" only draws something that the frame would cover anyway.
bool Buildings::replaces(int x, int y, int hidden) const {
  const Texture* picture = textures[currentTimeOfDay];
  if (picture == nullptr) return false;
  SDL_Rect clip;
  int h = 0;
  for (const BuildingStruct& building : buildings) {
    if (x < building.x || x >= building.x + building.w || y < building.y) continue;
    if (!drawn(building, hidden, clip, h) || y >= building.y + h) return false;
    return picture->replaces_at(clip.x + (x - building.x) / scale, clip.y + (y - building.y) / scale);
  }
  return false;
}
