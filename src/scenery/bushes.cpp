#include "bushes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "paths.h"
#include "util.h"

Bushes::Bushes() : bushes(), textures{nullptr, nullptr}, scale(1), clips() {}

Bushes::~Bushes() { free_textures(); }

bool Bushes::init() {
  if (!load_texture(textures[TIME_DAY], data_file("gfx/bushes-day.png").c_str(), false,
                    "ERROR:  Could not load daytime bushes texture") ||
      !load_texture(textures[TIME_NIGHT], data_file("gfx/bushes-night.png").c_str(), false,
                    "ERROR:  Could not load nighttime bushes texture")) {
    return false;
  }
  for (int i = 0; i < 3; ++i) clips[i] = SDL_Rect{0, i * 64, 128, 64};
  layout();
  return true;
}

// A bush is removed only when an update finds it wholly left of the window,
// at up to one step (2 pixels) past -w, so on the frame before it still
// stands in the row though it hides nothing. The row therefore spans the
// window's width plus one bush and one step: it covers the window at every
// scroll phase, whatever the width. The first bushes stand at 0, w, 2w, ...
void Bushes::layout() {
  const int w = 128 * scale;
  const int span = gWidth + w + DEFAULT_MOVE_SPEED / 2;
  const int count = (span + w - 1) / w;
  for (int i = 0; i < count; ++i) add_bush(i * w, bHeight - 64 * scale);
}

void Bushes::add_bush(int x, int y) {
  BushStruct bush{x, y, 128 * scale, 64 * scale, SDL_Rect{}};
  bush.clip = clips[rand() % 3];
  bushes.push_back(bush);
}

// Half the course speed, and every departure is replaced at once, so the
// row never thins out. The replacement joins the end of the last bush: that
// one stands later in the walk than the departing bush and has not moved
// yet, and the new bush, appended behind it, moves later in the same walk
// too, so the two still touch after the update and no seam ever opens.
void Bushes::update() {
  for (size_t i = 0; i < bushes.size();) {
    BushStruct& bush = bushes[i];
    if (bush.x < -bush.w) {
      const int joined_x = bushes.back().x + bushes.back().w;
      bushes.erase(bushes.begin() + static_cast<std::ptrdiff_t>(i));
      add_bush(joined_x, bHeight - 64 * scale);
      continue;
    }
    if (gMoveSpeed > 0) bush.x -= gMoveSpeed / 2;
    ++i;
  }
}

void Bushes::render(int hidden) {
  Texture* picture = textures[currentTimeOfDay];
  const int drop = std::max(0, hidden) / scale;
  for (BushStruct& bush : bushes) {
    SDL_Rect clip = bush.clip;
    clip.h -= std::min(clip.h, drop);
    if (clip.h > 0) picture->render(bush.x, bush.y, bush.w, clip.h * scale, &clip);
  }
}

// Bushes touch but never overlap, so the first one across x decides (and
// were they to, a wrong "no" only draws something the frame covers anyway).
bool Bushes::replaces(int x, int y, int hidden) const {
  const Texture* picture = textures[currentTimeOfDay];
  if (picture == nullptr) return false;
  const int drop = std::max(0, hidden) / scale;
  for (const BushStruct& bush : bushes) {
    if (x < bush.x || x >= bush.x + bush.w || y < bush.y) continue;
    const int rows = bush.clip.h - std::min(bush.clip.h, drop);
    if (y >= bush.y + rows * scale) return false;
    return picture->replaces_at(bush.clip.x + (x - bush.x) / scale, bush.clip.y + (y - bush.y) / scale);
  }
  return false;
}

int Bushes::solid_height() const {
  const Texture* picture = textures[currentTimeOfDay];
  if (picture == nullptr || !picture->is_loaded() || picture->is_filtered() || bushes.empty()) return 0;
  int rows = 64;
  for (const SDL_Rect& clip : clips) rows = std::min(rows, picture->opaque_rows_above(clip.y + clip.h, clip.y));
  return rows * scale;
}

void Bushes::free_textures() {
  for (Texture*& picture : textures) {
    delete picture;
    picture = nullptr;
  }
}
