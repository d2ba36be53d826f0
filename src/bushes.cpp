#include "bushes.h"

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

// The bound is inclusive so the row reaches past the right edge.
void Bushes::layout() {
  const int step = 128 * scale;
  for (int i = 0; i <= gWidth / step; ++i) add_bush(i * step, bHeight - 64 * scale);
}

void Bushes::add_bush(int x, int y) {
  BushStruct bush{x, y, 128 * scale, 64 * scale, SDL_Rect{}};
  bush.clip = clips[rand() % 3];
  bushes.push_back(bush);
}

// Half the course speed, and every departure is replaced at once, so the
// row never thins out. The new bush is reached later in the same walk and
// moves with the others.
void Bushes::update() {
  for (size_t i = 0; i < bushes.size();) {
    BushStruct& bush = bushes[i];
    if (bush.x < -bush.w) {
      bushes.erase(bushes.begin() + static_cast<std::ptrdiff_t>(i));
      add_bush(gWidth, bHeight - 64 * scale);
      continue;
    }
    if (gMoveSpeed > 0) bush.x -= gMoveSpeed / 2;
    ++i;
  }
}

void Bushes::render() {
  Texture* picture = textures[currentTimeOfDay];
  for (BushStruct& bush : bushes) picture->render(bush.x, bush.y, bush.w, bush.h, &bush.clip);
}

void Bushes::free_textures() {
  for (Texture*& picture : textures) {
    delete picture;
    picture = nullptr;
  }
}
