// Shared by the long-play and abuse tests: a headless game in a copy of
// data/ (the repository's score file is never touched) and the check that
// what the live objects hold stays within what the window allows.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "buildings.h"
#include "bushes.h"
#include "clouds.h"
#include "ground.h"
#include "load.h"
#include "note.h"
#include "pipes.h"
#include "stars.h"
#include "support.h"
#include "util.h"

class GameDirTest : public InGameDir<> {
 protected:
  // load_shared_assets() with its lines about the score file kept out of
  // the test output; returns them.
  static std::string load_assets_quietly(bool* ok) {
    testing::internal::CaptureStdout();
    *ok = load_shared_assets();
    return testing::internal::GetCapturedStdout();
  }
};

// Every scrolling list may only hold what fits the window: pipe pairs come
// 484 pixels apart and none while the course stands still, the ground and
// the bushes recycle and never thin out, the skyline only ever loses
// buildings, and clouds leave at the left edge. Empty when all hold, else
// what broke.
inline std::string unbounded_counts(size_t max_clouds) {
  std::ostringstream why;
  const size_t width = gWidth > 0 ? static_cast<size_t>(gWidth) : 0;
  if (gPipes != nullptr && gPipes->get_pairs().size() > width / 484 + 3) {
    why << "pipe pairs " << gPipes->get_pairs().size() << "; ";
  }
  if (gClouds != nullptr && gClouds->get_clouds().size() > max_clouds) {
    why << "clouds " << gClouds->get_clouds().size() << "; ";
  }
  if (gGround != nullptr && gGround->get_texture() != nullptr) {
    const size_t tile = static_cast<size_t>(gGround->get_texture()->get_width());
    if (gGround->get_tiles().size() != (width + tile - 1) / tile + 1) {
      why << "ground tiles " << gGround->get_tiles().size() << "; ";
    }
  }
  if (gBuildings != nullptr && !gBuildings->get_buildings().empty()) {
    const size_t w = static_cast<size_t>(gBuildings->get_buildings().front().w);
    // The row and the empty slots that fill a building's round trip.
    if (gBuildings->get_buildings().size() > (width + w + 1 + w / 2) / w) {
      why << "buildings " << gBuildings->get_buildings().size() << "; ";
    }
  }
  if (gBushes != nullptr && !gBushes->get_bushes().empty()) {
    const size_t w = static_cast<size_t>(gBushes->get_bushes().front().w);
    // Enough to span the window, a bush's width and one step of 2 pixels.
    if (gBushes->get_bushes().size() != (width + w + 2 + w - 1) / w) {
      why << "bushes " << gBushes->get_bushes().size() << "; ";
    }
  }
  if ((gStars != nullptr) != (currentTimeOfDay == TIME_NIGHT)) why << "stars by day or none at night; ";
  return why.str();
}

// Textures the game holds apart from the clouds' own and the one the notes
// of M, S and F share: the same after every reset, whatever happened in the
// run.
inline long textures_besides_clouds() {
  return live_textures() - (gClouds != nullptr ? static_cast<long>(gClouds->get_clouds().size()) : 0) -
         (note_kept() ? 1 : 0);
}
