#include "clouds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "paths.h"
#include "util.h"

namespace {

// A cloud's top lies at least 50 pixels above the ground line. The height
// is drawn even when the sky is too low for that, so every cloud takes the
// same draws and the rest of the sequence stays where it was; such a cloud
// sits at the top of the window.
int draw_cloud_top() {
  const int r = rand();
  const int room = bHeight - 50;
  return room > 0 ? r % room : 0;
}

// A transparent render target of its own for one cloud, so its alpha and
// tint are set once here instead of on every frame. Null when the renderer
// cannot make it.
SDL_Texture* create_cloud_texture(int size) {
  SDL_Texture* made = SDL_CreateTexture(gRenderer, gPixelFormat, SDL_TEXTUREACCESS_TARGET, size, size);
  if (made == nullptr) return nullptr;
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  return made;
}

// Night clouds take the night sky's colour with its green halved.
void tint_for_night(SDL_Texture* cloud) {
  const SDL_Color& sky = colors[COLOR_SKY_NIGHT];
  SDL_SetTextureColorMod(cloud, sky.r, static_cast<Uint8>(sky.g >> 1), sky.b);
}

}  // namespace

Clouds::Clouds() : clouds(), texture(nullptr), clips() {}

Clouds::~Clouds() {
  free_textures();
  clouds.clear();
}

bool Clouds::init() {
  if (!load_texture(texture, data_file("gfx/clouds.png").c_str(), false, "ERROR:  Could not create clouds texture"))
    return false;
  texture->set_position(0, 0);
  const int size = texture->get_width();
  for (int i = 0; i < 3; ++i) clips[i] = SDL_Rect{0, i * size, size, size};
  return true;
}

// Draw order: height, sprite, alpha. A cloud whose texture cannot be made
// is skipped after all three, so later draws are the same either way.
void Clouds::add_cloud() {
  const int size = texture->get_width();
  const int y = draw_cloud_top();
  SDL_Texture* cloud = create_cloud_texture(size);
  const int sprite = rand() % 3;
  const Uint8 alpha = static_cast<Uint8>(rand() % 191 + 64);
  if (cloud == nullptr) return;

  SDL_SetRenderTarget(gRenderer, cloud);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 0);
  SDL_RenderClear(gRenderer);
  texture->render(0, 0, size, size, &clips[sprite]);
  SDL_SetRenderTarget(gRenderer, nullptr);

  SDL_SetTextureAlphaMod(cloud, alpha);
  if (currentTimeOfDay == TIME_NIGHT) tint_for_night(cloud);
  clouds.push_back(CloudStruct{cloud, SDL_Rect{gWidth, y, size, size}, y});
}

// The spawn draw is made every frame, moving or not, so a stopped course
// still advances the sequence by one per frame.
void Clouds::update() {
  for (size_t i = 0; i < clouds.size();) {
    CloudStruct& cloud = clouds[i];
    if (cloud.rect.x < -cloud.rect.w) {
      SDL_DestroyTexture(cloud.texture);
      clouds.erase(clouds.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (gMoveSpeed > 0) cloud.rect.x -= 1;
    ++i;
  }
  if (rand() % 1000 == 0 && gMoveSpeed > 0) add_cloud();
}

void Clouds::keep_in_sky() {
  const int lowest = std::max(0, bHeight - 50 - 1);
  for (CloudStruct& cloud : clouds) cloud.rect.y = std::min(cloud.top, lowest);
}

void Clouds::render() {
  for (const CloudStruct& cloud : clouds) SDL_RenderCopy(gRenderer, cloud.texture, nullptr, &cloud.rect);
}

void Clouds::free_textures() {
  delete texture;
  texture = nullptr;
  for (CloudStruct& cloud : clouds) {
    if (cloud.texture != nullptr) SDL_DestroyTexture(cloud.texture);
    cloud.texture = nullptr;
  }
}
