// The frame is drawn with less work than the plain way (stars in one draw
// per colour and none that a later draw covers, opaque pictures and the
// ground's fill without blending, the intro's first pass without what its
// second pass covers), and must stay the same frame. Each frame below is drawn both ways on the same renderer,
// from the same state, and compared pixel for pixel: by day and by night,
// on the intro, in play and under the game-over panel, for several seeds
// and window sizes.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "abuse_fixture.h"
#include "autopilot.h"
#include "buildings.h"
#include "bushes.h"
#include "close.h"
#include "clouds.h"
#include "events.h"
#include "face.h"
#include "ground.h"
#include "hud.h"
#include "load.h"
#include "menu.h"
#include "pipes.h"
#include "pixel_analysis.h"
#include "render.h"
#include "stars.h"
#include "support.h"
#include "texture.h"
#include "update.h"
#include "util.h"

namespace {

// While set, every draw blends, whatever blend mode the game chose: the
// plain way of drawing, which the game's saving must not change.
bool plain_blending = false;

// Point draws made, one for each call however many points it draws, and
// the points they draw.
size_t draw_calls = 0;
size_t drawn_points = 0;

// Window pixels that picture copies were asked to cover (before clipping).
long copied_pixels = 0;

}  // namespace

// These stand in front of SDL's own for the calls this binary makes.
extern "C" int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
  using Fn = int (*)(SDL_Renderer*, SDL_BlendMode);
  static const Fn own = sdl_own<Fn>("SDL_SetRenderDrawBlendMode");
  return own(renderer, plain_blending ? SDL_BLENDMODE_BLEND : mode);
}

extern "C" int SDL_RenderDrawPoint(SDL_Renderer* renderer, int x, int y) {
  using Fn = int (*)(SDL_Renderer*, int, int);
  static const Fn own = sdl_own<Fn>("SDL_RenderDrawPoint");
  ++draw_calls;
  ++drawn_points;
  return own(renderer, x, y);
}

extern "C" int SDL_RenderDrawPoints(SDL_Renderer* renderer, const SDL_Point* points, int count) {
  using Fn = int (*)(SDL_Renderer*, const SDL_Point*, int);
  static const Fn own = sdl_own<Fn>("SDL_RenderDrawPoints");
  ++draw_calls;
  drawn_points += static_cast<size_t>(std::max(0, count));
  return own(renderer, points, count);
}

namespace {

// Runs `draw` with `texture` blending when plain blending is asked for.
template <typename Draw>
int blending(SDL_Texture* texture, Draw draw) {
  if (!plain_blending || texture == nullptr) return draw();
  SDL_BlendMode chosen = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &chosen);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const int r = draw();
  SDL_SetTextureBlendMode(texture, chosen);
  return r;
}

}  // namespace

extern "C" int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst) {
  using Fn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
  static const Fn own = sdl_own<Fn>("SDL_RenderCopy");
  if (dst != nullptr) copied_pixels += static_cast<long>(dst->w) * dst->h;
  return blending(texture, [&] { return own(renderer, texture, src, dst); });
}

extern "C" int SDL_RenderCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect* dst,
                                const double angle, const SDL_Point* center, const SDL_RendererFlip flip) {
  using Fn = int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*, double, const SDL_Point*,
                     SDL_RendererFlip);
  static const Fn own = sdl_own<Fn>("SDL_RenderCopyEx");
  return blending(texture, [&] { return own(renderer, texture, src, dst, angle, center, flip); });
}

namespace {

// The plain drawing of a frame: every layer of the main list blended in
// order, each star its own colour change and point, and on the intro the
// scenery, face and ground all drawn a second time under the texts.
void plain_layers() {
  if (currentTimeOfDay == TIME_NIGHT && gStars != nullptr) {
    for (const StarStruct& star : gStars->get_stars()) {
      SDL_SetRenderDrawColor(gRenderer, star.color.r, star.color.g, star.color.b, 255);
      SDL_RenderDrawPoint(gRenderer, star.x, star.y);
    }
  }
  gClouds->render();
  gBuildings->render();
  gBushes->render();
  gFace->render();
  gPipes->render();
  gGround->render();
  gHud->render();
  gMenu->render();
}

void plain_frame() {
  plain_blending = true;
  const SDL_Color& sky = colors[currentTimeOfDay == TIME_NIGHT ? COLOR_SKY_NIGHT : COLOR_SKY_DAY];
  SDL_SetRenderDrawColor(gRenderer, sky.r, sky.g, sky.b, sky.a);
  SDL_RenderClear(gRenderer);
  plain_layers();
  if (currentScreen == SCREEN_INTRO) {
    gClouds->render();
    gBuildings->render();
    gBushes->render();
    gFace->render();
    gGround->render();
    render_intro_texts();
  }
  plain_blending = false;
}

// Draws the present state both ways; the number of pixels that differ.
size_t differing_pixels(int w, int h) {
  std::vector<Uint32> game(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::vector<Uint32> plain(game.size());
  render();
  SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, game.data(), w * 4);
  plain_frame();
  SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, plain.data(), w * 4);
  size_t differ = 0;
  for (size_t i = 0; i < game.size(); ++i) differ += game[i] != plain[i];
  // DUMP_DIFF=folder keeps both pictures of a frame that differs, to look at.
  if (differ > 0 && getenv("DUMP_DIFF")) {
    static int n = 0;
    for (auto* v : {&game, &plain}) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(v->data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
      std::string name =
          std::string(getenv("DUMP_DIFF")) + "/" + std::to_string(n) + (v == &game ? "game" : "plain") + ".bmp";
      SDL_SaveBMP(s, name.c_str());
      SDL_FreeSurface(s);
    }
    ++n;
  }
  return differ;
}

// Whole frames without drawing, the autopilot flying the face in play.
void advance(int frames) {
  SDL_Event e;
  for (int i = 0; i < frames; ++i) {
    autopilot();
    events(e);
    update();
  }
}

// A new window and renderer of the given size in place of the fixture's.
void open_window(int w, int h) {
  SDL_DestroyRenderer(gRenderer);
  SDL_DestroyWindow(gWindow);
  gWindow =
      SDL_CreateWindow("Bonkhead test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_HIDDEN);
  gRenderer = gWindow != nullptr ? SDL_CreateRenderer(gWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (gRenderer != nullptr) SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_BLEND);
  gPixelFormat = 0;
}

// Rewrites the picture at `path` with `edit` applied to the alpha of each
// pixel (x, y).
template <typename Edit>
void edit_alpha(const char* path, Edit edit) {
  SDL_Surface* loaded = IMG_Load(path);
  ASSERT_NE(loaded, nullptr) << SDL_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(s, nullptr) << SDL_GetError();
  for (int y = 0; y < s->h; ++y) {
    Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
    for (int x = 0; x < s->w; ++x) edit(x, y, row[4 * x + 3]);  // RGBA32 keeps its bytes in that order
  }
  EXPECT_EQ(IMG_SavePNG(s, path), 0) << SDL_GetError();
  SDL_FreeSurface(s);
}

// The shared assets, their lines about the score file kept off the output.
bool load_shared_assets_quietly() {
  testing::internal::CaptureStdout();
  const bool loaded = load_shared_assets();
  testing::internal::GetCapturedStdout();
  return loaded;
}

using RenderSame = GameTest;

TEST_F(RenderSame, EveryFrameAsDrawnThePlainWay) {
  setenv("BONKHEAD_AUTOPILOT", "1", 1);
  autopilot_start();
  const SDL_Point sizes[] = {{1280, 720}, {1920, 1080}, {640, 480}, {1000, 760}};
  for (const SDL_Point& size : sizes) {
    // A window made at its size: the offscreen driver does not resize a
    // renderer's output.
    kill_objects();
    free_shared_assets();
    open_window(size.x, size.y);
    ASSERT_TRUE(load_shared_assets());
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(gRenderer, &w, &h);
    ASSERT_EQ(w, size.x);
    ASSERT_EQ(h, size.y);
    for (unsigned seed : {7u, 2024u}) {
      for (int tod : {TIME_DAY, TIME_NIGHT}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << ", seed " << seed
                                        << (tod == TIME_NIGHT ? ", night" : ", day"));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        gWidth = w;
        gHeight = h;
        bHeight = ground_line(h);
        kill_objects();
        ASSERT_NE(gRenderer, nullptr) << SDL_GetError();
        currentScreen = SCREEN_INTRO;
        currentTimeOfDay = tod;
        srand(seed);
        ASSERT_TRUE(load_objects());
        gMoveSpeed = DEFAULT_MOVE_SPEED;
        // Clouds come seldom: two now, over the skyline once they have
        // drifted in.
        gClouds->add_cloud();
        gClouds->add_cloud();
        for (int i = 0; i < 3; ++i) {
          advance(i == 0 ? 120 : 40);
          EXPECT_EQ(differing_pixels(w, h), 0u) << "intro, check " << i;
        }
        push_key(SDL_KEYUP, SDLK_SPACE);
        for (int i = 0; i < 6; ++i) {
          advance(i == 0 ? 1 : 70);
          ASSERT_EQ(currentScreen, SCREEN_MAIN);
          EXPECT_EQ(differing_pixels(w, h), 0u) << "play, check " << i;
        }
        gFace->kill();
        for (int i = 0; i < 3; ++i) {
          advance(15);
          EXPECT_EQ(differing_pixels(w, h), 0u) << "game over, check " << i;
        }
      }
    }
  }
  unsetenv("BONKHEAD_AUTOPILOT");
  autopilot_start();
}

// The stars take one colour change and one draw for each colour they have.
TEST_F(RenderSame, StarsDrawnOnceForEachColour) {
  srand(7);
  Stars stars;
  ASSERT_GT(stars.get_stars().size(), 100u);
  std::vector<Uint32> seen;
  for (const StarStruct& s : stars.get_stars()) {
    const Uint32 c = (Uint32(s.color.r) << 16) | (Uint32(s.color.g) << 8) | s.color.b;
    if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
  }
  draw_calls = 0;
  stars.render();
  EXPECT_EQ(draw_calls, seen.size());
}

// The buildings' rows that the bushes' opaque rows cover are not drawn:
// a frame in play copies fewer pixels than the plain one, and is the same.
TEST_F(RenderSame, BuildingsBehindTheBushesAreLeftOut) {
  ASSERT_TRUE(load_shared_assets());
  srand(7);
  ASSERT_TRUE(load_objects());
  EXPECT_GE(gBushes->solid_height(), 2);
  currentScreen = SCREEN_MAIN;
  gMoveSpeed = DEFAULT_MOVE_SPEED;
  advance(30);
  copied_pixels = 0;
  render();
  const long game = copied_pixels;
  copied_pixels = 0;
  plain_frame();
  EXPECT_LT(game, copied_pixels);
  EXPECT_EQ(differing_pixels(DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT), 0u);
}

// The stars that the pipes, the buildings or the bushes cover with opaque
// pixels later in the frame are not drawn, on the intro and in play; the
// frames are the same.
TEST_F(RenderSame, StarsBehindOpaqueLayersAreLeftOut) {
  setenv("BONKHEAD_AUTOPILOT", "1", 1);
  autopilot_start();
  ASSERT_TRUE(load_shared_assets());
  currentTimeOfDay = TIME_NIGHT;
  srand(7);
  ASSERT_TRUE(load_objects());
  gMoveSpeed = DEFAULT_MOVE_SPEED;
  const size_t stars = gStars->get_stars().size();
  currentScreen = SCREEN_INTRO;
  advance(10);
  drawn_points = 0;
  render();
  const size_t intro = drawn_points;
  EXPECT_EQ(differing_pixels(DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT), 0u);
  push_key(SDL_KEYUP, SDLK_SPACE);
  advance(400);
  ASSERT_EQ(currentScreen, SCREEN_MAIN);
  ASSERT_GE(gPipes->get_pairs().size(), 2u);
  drawn_points = 0;
  render();
  const size_t play = drawn_points;
  EXPECT_EQ(differing_pixels(DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT), 0u);
  EXPECT_LT(intro, stars);
  EXPECT_LT(play, intro);
  unsetenv("BONKHEAD_AUTOPILOT");
  autopilot_start();
}

// Bushes with holes: clear pixels in every bush's 51st row, every 8th
// column. Only the 13 rows under them cover the buildings (and, on the
// intro, the bushes' own first draw), and what lies behind shows through the
// holes as in the plain frame.
class RenderSameHoledBushes : public GameDirTest {};

TEST_F(RenderSameHoledBushes, OnlyTheRowsUnderTheHolesAreLeftOut) {
  for (const char* path : {"data/gfx/bushes-day.png", "data/gfx/bushes-night.png"}) {
    ASSERT_NO_FATAL_FAILURE(edit_alpha(path, [](int x, int y, Uint8& alpha) {
      if (y % 64 == 50 && x % 8 == 0) alpha = 0;
    }));
  }
  ASSERT_TRUE(load_shared_assets_quietly());
  for (int tod : {TIME_DAY, TIME_NIGHT}) {
    SCOPED_TRACE(tod == TIME_NIGHT ? "night" : "day");
    kill_objects();
    currentTimeOfDay = tod;
    srand(7);
    ASSERT_TRUE(load_objects());
    EXPECT_EQ(gBushes->solid_height(), 13);
    gMoveSpeed = DEFAULT_MOVE_SPEED;
    for (int screen : {SCREEN_INTRO, SCREEN_MAIN}) {
      currentScreen = screen;
      for (int i = 0; i < 3; ++i) {
        advance(i == 0 ? 1 : 9);
        EXPECT_EQ(differing_pixels(DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT), 0u)
            << (screen == SCREEN_INTRO ? "intro" : "play") << ", check " << i;
      }
    }
  }
}

// Buildings with partly clear pixels, as a redrawn skyline may have: the
// intro's first pass must draw them too, as the second pass blends them
// over the first.
class RenderSameSoftSkyline : public GameDirTest {};

TEST_F(RenderSameSoftSkyline, IntroDrawsSoftBuildingsOnBothPasses) {
  ASSERT_NO_FATAL_FAILURE(edit_alpha("data/gfx/buildings-day.png", [](int, int, Uint8& alpha) {
    if (alpha == 255) alpha = 160;
  }));
  ASSERT_TRUE(load_shared_assets_quietly());
  srand(7);
  ASSERT_TRUE(load_objects());
  ASSERT_EQ(gBuildings->get_texture()->get_alpha_kind(), ALPHA_SOFT);
  currentScreen = SCREEN_INTRO;
  advance(10);
  EXPECT_EQ(differing_pixels(DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT), 0u);
}

}  // namespace
