// The floor that the game's frame cost is measured against: a window and a
// renderer made as the game makes them (same window and renderer flags,
// blending on), paced by the game's own frame pacer, that only
// clears and presents ("clear"), or also blends one window-sized picture
// over the whole window every frame ("blend").
// Usage: bonkhead_floor clear|blend WIDTH HEIGHT
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pacing.h"
#include "util.h"

namespace {

volatile std::sig_atomic_t stop = 0;

void on_signal(int) { stop = 1; }

// A picture with every alpha between 0 and 255, so the blend is real work
// for every pixel (a fully opaque or fully clear one could be skipped).
SDL_Texture* make_picture(SDL_Renderer* renderer, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t == nullptr) return nullptr;
  std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Uint32 a = static_cast<Uint32>(1 + (x + y) % 254);
      pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          (a << 24) | (static_cast<Uint32>(x & 255) << 16) | (static_cast<Uint32>(y & 255) << 8) | 0x80u;
    }
  }
  SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4 || (std::strcmp(argv[1], "clear") != 0 && std::strcmp(argv[1], "blend") != 0)) {
    std::fprintf(stderr, "Usage:  bonkhead_floor clear|blend WIDTH HEIGHT\n");
    return 2;
  }
  const bool blend = std::strcmp(argv[1], "blend") == 0;
  const int w = std::atoi(argv[2]);
  const int h = std::atoi(argv[3]);
  if (w <= 0 || h <= 0 || SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  std::signal(SIGTERM, on_signal);
  std::signal(SIGINT, on_signal);
  SDL_Window* window = SDL_CreateWindow("Bonkhead floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window != nullptr
                               ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                               : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "bonkhead_floor:  %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_Texture* picture = blend ? make_picture(renderer, w, h) : nullptr;
  if (blend && picture == nullptr) return 1;
  // The game's pacer decides the frames as in the game's loop; the steps it
  // hands out have nothing to move here.
  gWindow = window;
  FramePacer pacer;
  pacer.start(window_refresh_rate(), false);
  SDL_Event event;
  while (stop == 0) {
    const double start = pacing_clock();
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) stop = 1;
      if (changes_display(event)) pacer.set_rate(window_refresh_rate());
    }
    pacer.steps(start);
    SDL_SetRenderDrawColor(renderer, 153, 204, 255, 255);
    SDL_RenderClear(renderer);
    if (picture != nullptr) SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    const double called = pacing_clock();
    SDL_RenderPresent(renderer);
    sleep_until(pacer.frame_end(start, called, pacing_clock()));
  }
  gWindow = nullptr;
  if (picture != nullptr) SDL_DestroyTexture(picture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
