/*
 * Turns a score into a medal and owns the medal pictures, from load_medals until free_medals. The
 * names and pictures are indexed by Medal, so both tables follow the enum's order.
 */
#include "medals.h"

#include <string>

#include "paths.h"

namespace {

struct MedalFile {
  const char* file;
  const char* message;
};

const MedalFile kFiles[MEDAL_COUNT] = {
    {"gfx/medal-bronze.png", "ERROR:  Could not load 'bronze medal' texture"},
    {"gfx/medal-silver.png", "ERROR:  Could not load 'silver medal' texture"},
    {"gfx/medal-gold.png", "ERROR:  Could not load 'gold medal' texture"},
    {"gfx/medal-platinum.png", "ERROR:  Could not load 'platinum medal' texture"},
};

Texture* pictures[MEDAL_COUNT] = {};

}  // namespace

// Past platinum there is nothing higher: 90 points still earn platinum.
Medal medal_for(int score) {
  if (score < MEDAL_STEP) return MEDAL_NONE;
  // 10 gives 0, bronze; 25 gives 1, silver; 90 gives 8, which is capped to platinum.
  const int rank = score / MEDAL_STEP - 1;
  return rank >= MEDAL_COUNT - 1 ? MEDAL_PLATINUM : static_cast<Medal>(rank);
}

bool load_medals() {
  for (int i = 0; i < MEDAL_COUNT; ++i) {
    if (!load_texture(pictures[i], data_file(kFiles[i].file).c_str(), false, kFiles[i].message)) return false;
  }
  return true;
}

Texture* medal_picture(Medal medal) {
  // Keeps -1 and MEDAL_COUNT from being used as an index.
  if (medal <= MEDAL_NONE || medal >= MEDAL_COUNT) return nullptr;
  return pictures[medal];
}

void free_medals() {
  // By reference, so the slots themselves become null and a second call does nothing.
  for (Texture*& t : pictures) {
    delete t;
    t = nullptr;
  }
}
