// Clouds, skyline, bushes and stars. Every layer is checked against the
// random sequence itself: after srand(seed) and the work under test, the
// next rand() must be the entry of a fresh sequence that follows exactly
// the draws the layer should have made, so a missing, extra or reordered
// draw shows up.
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "buildings.h"
#include "bushes.h"
#include "close.h"
#include "clouds.h"
#include "init.h"
#include "load.h"
#include "stars.h"
#include "support.h"
#include "util.h"

namespace {

constexpr unsigned SEED = 4242u;
constexpr int CLOUD_SIZE = 128;  // width of data/gfx/clouds.png

std::vector<int> first_draws(unsigned seed, size_t n) {
  srand(seed);
  std::vector<int> draws(n);
  for (int& d : draws) d = rand();
  return draws;
}

// Takes the next draw of the running sequence and compares it with entry
// `used` of a fresh sequence from `seed`. Leaves the generator reseeded.
::testing::AssertionResult drew_exactly(unsigned seed, size_t used) {
  const int next = rand();
  const int expected = first_draws(seed, used + 1).back();
  if (next == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the next draw is not draw #" << used << " of the fresh sequence";
}

// The first seed from 1 on whose draw #index leaves `residue` modulo `modulus`.
unsigned seed_where(size_t index, int modulus, int residue) {
  for (unsigned seed = 1;; ++seed) {
    if (first_draws(seed, index + 1).back() % modulus == residue) return seed;
  }
}

// Index of the first draw of a fresh sequence that is a multiple of 1000.
size_t first_spawn_draw(unsigned seed) {
  srand(seed);
  for (size_t i = 0;; ++i) {
    if (rand() % 1000 == 0) return i;
  }
}

void set_window(int w, int h) {
  gWidth = w;
  gHeight = h;
  bHeight = ground_line(h);
}

struct Rgb {
  Uint8 r, g, b;
};

Rgb color_mod(SDL_Texture* t) {
  Rgb c{0, 0, 0};
  SDL_GetTextureColorMod(t, &c.r, &c.g, &c.b);
  return c;
}

Uint8 alpha_mod(SDL_Texture* t) {
  Uint8 a = 0;
  SDL_GetTextureAlphaMod(t, &a);
  return a;
}

// Sum of the alpha channel of a render-target texture's pixels.
long alpha_sum_of_target(SDL_Texture* t, int w, int h) {
  std::vector<Uint32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  SDL_SetRenderTarget(gRenderer, t);
  SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
  SDL_SetRenderTarget(gRenderer, nullptr);
  long sum = 0;
  for (Uint32 p : pixels) sum += static_cast<long>(p >> 24);
  return sum;
}

// Sum of the alpha channel of sprite `k` of the cloud strip, from the file.
long alpha_sum_of_sprite(int k) {
  SDL_Surface* loaded = IMG_Load("data/gfx/clouds.png");
  if (loaded == nullptr) return -1;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (s == nullptr) return -1;
  long sum = 0;
  for (int y = k * s->w; y < (k + 1) * s->w; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) sum += static_cast<long>(row[x] >> 24);
  }
  SDL_FreeSurface(s);
  return sum;
}

using SceneryClouds = GameTest;
using SceneryBuildings = GameTest;
using SceneryBushes = GameTest;
using SceneryStars = GameTest;

// ---------------------------------------------------------------- clouds

TEST_F(SceneryClouds, InitMakesNoCloudAndNoDraw) {
  Clouds clouds;
  srand(SEED);
  ASSERT_TRUE(clouds.init());
  EXPECT_TRUE(clouds.get_clouds().empty());
  EXPECT_TRUE(drew_exactly(SEED, 0));
}

// Height, sprite and alpha, in that order, with the night tint; a sky too
// low for the height rule still takes the height draw and puts the cloud
// at the top.
TEST_F(SceneryClouds, AddCloudDrawsHeightSpriteAlpha) {
  struct Row {
    int height;
    int time;
    int expected_y_modulus;  // 0: the top must be 0
    Rgb tint;
  } rows[] = {
      {720, TIME_DAY, 526, {255, 255, 255}}, {720, TIME_NIGHT, 526, {59, 44, 152}}, {64, TIME_DAY, 2, {255, 255, 255}},
      {63, TIME_DAY, 1, {255, 255, 255}},    {62, TIME_NIGHT, 0, {59, 44, 152}},    {10, TIME_DAY, 0, {255, 255, 255}},
      {0, TIME_DAY, 0, {255, 255, 255}},
  };
  long sprite_sums[3];
  for (int k = 0; k < 3; ++k) sprite_sums[k] = alpha_sum_of_sprite(k);
  ASSERT_NE(sprite_sums[0], sprite_sums[1]);
  ASSERT_NE(sprite_sums[1], sprite_sums[2]);
  ASSERT_NE(sprite_sums[0], sprite_sums[2]);

  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "window height " << row.height << " time " << row.time);
    set_window(320, row.height);
    currentTimeOfDay = row.time;
    Clouds clouds;
    ASSERT_TRUE(clouds.init());
    srand(SEED);
    clouds.add_cloud();
    EXPECT_TRUE(drew_exactly(SEED, 3));
    const std::vector<int> d = first_draws(SEED, 3);

    ASSERT_EQ(clouds.get_clouds().size(), 1u);
    const CloudStruct& cloud = clouds.get_clouds()[0];
    const int y = row.expected_y_modulus > 0 ? d[0] % row.expected_y_modulus : 0;
    EXPECT_EQ(cloud.rect.x, 320);
    EXPECT_EQ(cloud.rect.y, y);
    EXPECT_EQ(cloud.rect.w, CLOUD_SIZE);
    EXPECT_EQ(cloud.rect.h, CLOUD_SIZE);
    EXPECT_EQ(alpha_mod(cloud.texture), d[2] % 191 + 64);
    const Rgb tint = color_mod(cloud.texture);
    EXPECT_EQ(tint.r, row.tint.r);
    EXPECT_EQ(tint.g, row.tint.g);
    EXPECT_EQ(tint.b, row.tint.b);
    EXPECT_EQ(alpha_sum_of_target(cloud.texture, CLOUD_SIZE, CLOUD_SIZE), sprite_sums[d[1] % 3]);
    EXPECT_EQ(SDL_GetRenderTarget(gRenderer), nullptr);
  }
}

// The ends of the ranges at a ground line of 576: the top in 0..525 and the
// alpha in 64..254, reached by seeds whose draws hit the extremes.
TEST_F(SceneryClouds, HeightAndAlphaReachBothEndsOfTheirRanges) {
  struct Row {
    size_t draw;
    int modulus;
    int residue;
    bool is_alpha;
    int expected;
  } rows[] = {
      {0, 526, 0, false, 0},
      {0, 526, 525, false, 525},
      {2, 191, 0, true, 64},
      {2, 191, 190, true, 254},
  };
  Clouds clouds;
  ASSERT_TRUE(clouds.init());
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "expected " << row.expected);
    srand(seed_where(row.draw, row.modulus, row.residue));
    clouds.add_cloud();
    const CloudStruct& cloud = clouds.get_clouds().back();
    EXPECT_EQ(row.is_alpha ? alpha_mod(cloud.texture) : cloud.rect.y, row.expected);
  }
}

// A cloud whose own texture cannot be made is left out, but its draws are
// made, so the sequence goes on as if it had been added.
TEST_F(SceneryClouds, CloudWithoutTextureIsSkippedAfterItsDraws) {
  Clouds clouds;
  ASSERT_TRUE(clouds.init());
  // A format of zero bytes per pixel: the renderer refuses every texture.
  gPixelFormat = SDL_DEFINE_PIXELFORMAT(SDL_PIXELTYPE_PACKED32, SDL_PACKEDORDER_ARGB, SDL_PACKEDLAYOUT_8888, 32, 0);
  ASSERT_EQ(SDL_CreateTexture(gRenderer, gPixelFormat, SDL_TEXTUREACCESS_TARGET, CLOUD_SIZE, CLOUD_SIZE), nullptr);
  srand(SEED);
  clouds.add_cloud();
  EXPECT_TRUE(clouds.get_clouds().empty());
  EXPECT_TRUE(drew_exactly(SEED, 3));
  EXPECT_EQ(SDL_GetRenderTarget(gRenderer), nullptr);

  // A moving course that hits a spawn draw still adds nothing and goes on.
  const unsigned seed = SEED;
  const size_t spawn = first_spawn_draw(seed);
  srand(seed);
  for (size_t i = 0; i <= spawn; ++i) clouds.update();
  clouds.render();
  EXPECT_TRUE(clouds.get_clouds().empty());
  EXPECT_TRUE(drew_exactly(seed, spawn + 1 + 3));
}

// One draw per frame whatever the speed; a standing course adds nothing
// even on a hit and leaves every cloud where it is.
TEST_F(SceneryClouds, StandingCourseDrawsEveryFrameButAddsAndMovesNothing) {
  Clouds clouds;
  ASSERT_TRUE(clouds.init());
  clouds.add_cloud();
  gMoveSpeed = 0;
  const size_t frames = 5000;
  ASSERT_LT(first_spawn_draw(SEED), frames) << "the seed must hit a spawn draw";
  srand(SEED);
  for (size_t i = 0; i < frames; ++i) clouds.update();
  EXPECT_TRUE(drew_exactly(SEED, frames));
  ASSERT_EQ(clouds.get_clouds().size(), 1u);
  EXPECT_EQ(clouds.get_clouds()[0].rect.x, gWidth);
}

// The first cloud comes on the frame of the first hit, at the right edge,
// and drifts one pixel per frame at any positive speed.
TEST_F(SceneryClouds, FirstCloudComesOnFirstHitAndDriftsOnePixel) {
  for (int speed : {4, 1}) {
    SCOPED_TRACE(testing::Message() << "speed " << speed);
    gMoveSpeed = speed;
    Clouds clouds;
    ASSERT_TRUE(clouds.init());
    const size_t spawn = first_spawn_draw(SEED);
    srand(SEED);
    for (size_t i = 0; i < spawn; ++i) clouds.update();
    EXPECT_TRUE(clouds.get_clouds().empty());
    srand(SEED);
    for (size_t i = 0; i <= spawn; ++i) clouds.update();
    ASSERT_EQ(clouds.get_clouds().size(), 1u);
    EXPECT_EQ(clouds.get_clouds()[0].rect.x, gWidth);
    EXPECT_TRUE(drew_exactly(SEED, spawn + 1 + 3));
    for (int i = 1; i <= 10; ++i) clouds.update();
    EXPECT_EQ(clouds.get_clouds()[0].rect.x, gWidth - 10);
    clouds.render();
  }
}

// Kept while at x = -W - 1 (just out of sight), removed by the next update.
TEST_F(SceneryClouds, CloudFoundPastItsWidthIsRemoved) {
  set_window(64, 720);
  Clouds clouds;
  ASSERT_TRUE(clouds.init());
  srand(SEED);
  clouds.add_cloud();
  for (int i = 0; i < 64 + CLOUD_SIZE + 1; ++i) clouds.update();
  ASSERT_FALSE(clouds.get_clouds().empty());
  EXPECT_EQ(clouds.get_clouds().front().rect.x, -CLOUD_SIZE - 1);
  clouds.update();
  const std::vector<CloudStruct>& left = clouds.get_clouds();
  EXPECT_TRUE(left.empty() || left.front().rect.x > -CLOUD_SIZE - 1);
}

// ------------------------------------------------- buildings and bushes

// The first row: `count` sprites at x = i * w on the ground line, each with
// the sprite of its own draw, and no draw beyond.
template <typename Row>
void expect_row(const std::vector<Row>& row, size_t count, int w, int h) {
  ASSERT_EQ(row.size(), count);
  const std::vector<int> d = first_draws(SEED, count);
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(testing::Message() << "entry " << i);
    EXPECT_EQ(row[i].x, static_cast<int>(i) * w);
    EXPECT_EQ(row[i].y, bHeight - h);
    EXPECT_EQ(row[i].w, w);
    EXPECT_EQ(row[i].h, h);
    EXPECT_EQ(row[i].clip.x, 0);
    EXPECT_EQ(row[i].clip.y, d[i] % 3 * 64);
    EXPECT_EQ(row[i].clip.w, 128);
    EXPECT_EQ(row[i].clip.h, 64);
  }
}

// The row of buildings; where the width is no multiple of a building,
// empty slots (no draw) follow it to fill a building's round trip at its
// pitch.
TEST_F(SceneryBuildings, FirstRowReachesPastTheRightEdge) {
  struct Case {
    int width;
    size_t count;
    size_t gaps;
  } rows[] = {{1280, 6, 0}, {1279, 5, 1}, {800, 4, 0}, {640, 3, 1}, {400, 2, 1}, {256, 2, 0}, {255, 1, 1}};
  for (const Case& c : rows) {
    SCOPED_TRACE(testing::Message() << "width " << c.width);
    set_window(c.width, 720);
    Buildings buildings;
    srand(SEED);
    ASSERT_TRUE(buildings.init());
    EXPECT_TRUE(drew_exactly(SEED, c.count));
    std::vector<BuildingStruct> row = buildings.get_buildings();
    ASSERT_EQ(row.size(), c.count + c.gaps);
    for (size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(row[i].empty, i >= c.count) << "slot " << i;
      EXPECT_EQ(row[i].x, static_cast<int>(i) * 256) << "slot " << i;
    }
    row.resize(c.count);
    expect_row(row, c.count, 256, 128);
  }
}

// The row reaches a bush's width and one step (2 pixels) past the right
// edge, so that it still fills the window while its first bush, not yet
// removed, stands wholly left of it.
TEST_F(SceneryBushes, FirstRowReachesPastTheRightEdge) {
  const std::pair<int, size_t> rows[] = {{1280, 12}, {1279, 12}, {1278, 11}, {128, 3}, {127, 3}};
  for (const auto& [width, count] : rows) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    set_window(width, 720);
    Bushes bushes;
    srand(SEED);
    ASSERT_TRUE(bushes.init());
    EXPECT_TRUE(drew_exactly(SEED, count));
    expect_row(bushes.get_bushes(), count, 128, 64);
  }
}

// Buildings drift one pixel per frame at any positive speed; a course that
// stands from the start moves nothing and draws nothing.
TEST_F(SceneryBuildings, DriftOnePixelAtAnySpeedAndStandWithoutDraws) {
  const std::pair<int, int> rows[] = {{4, 1}, {1, 1}, {7, 1}, {0, 0}};
  for (const auto& [speed, step] : rows) {
    SCOPED_TRACE(testing::Message() << "speed " << speed);
    gMoveSpeed = speed;
    Buildings buildings;
    srand(SEED);
    ASSERT_TRUE(buildings.init());
    const int frames = speed == 0 ? 2000 : 100;
    for (int i = 0; i < frames; ++i) buildings.update();
    EXPECT_TRUE(drew_exactly(SEED, 6));
    EXPECT_EQ(buildings.get_buildings().front().x, -frames * step);
    EXPECT_EQ(buildings.get_buildings().back().x, 1280 - frames * step);
    buildings.render();
  }
}

TEST_F(SceneryBushes, DriftAtHalfTheSpeedAndStandWithoutDraws) {
  const std::pair<int, int> rows[] = {{4, 2}, {6, 3}, {1, 0}, {0, 0}};
  for (const auto& [speed, step] : rows) {
    SCOPED_TRACE(testing::Message() << "speed " << speed);
    gMoveSpeed = speed;
    Bushes bushes;
    srand(SEED);
    ASSERT_TRUE(bushes.init());
    const int frames = speed <= 1 ? 2000 : 40;
    for (int i = 0; i < frames; ++i) bushes.update();
    EXPECT_TRUE(drew_exactly(SEED, 12));
    EXPECT_EQ(bushes.get_bushes().front().x, -frames * step);
    EXPECT_EQ(bushes.get_bushes().back().x, 1408 - frames * step);
    bushes.render();
  }
}

// At 1280 the first building is found at -257 by the 258th update. The
// departure draw decides on a replacement (then the sprite draw follows),
// which is moved in the same walk to 1279. A course that stopped just
// before still removes it, and the replacement stays at 1280.
TEST_F(SceneryBuildings, FirstBuildingLeavesOnThe258thUpdate) {
  struct Row {
    bool replaced;
    bool stopped;
  } rows[] = {{true, false}, {false, false}, {true, true}, {false, true}};
  const unsigned kept_seed = seed_where(6, 3, 1);
  const unsigned gap_seed = seed_where(6, 3, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "replaced " << row.replaced << " stopped " << row.stopped);
    const unsigned seed = row.replaced ? kept_seed : gap_seed;
    gMoveSpeed = DEFAULT_MOVE_SPEED;
    Buildings buildings;
    srand(seed);
    ASSERT_TRUE(buildings.init());
    for (int i = 0; i < 257; ++i) buildings.update();
    ASSERT_EQ(buildings.get_buildings().size(), 6u);
    EXPECT_EQ(buildings.get_buildings().front().x, -257);
    if (row.stopped) gMoveSpeed = 0;
    buildings.update();

    const std::vector<BuildingStruct>& left = buildings.get_buildings();
    const int moved = row.stopped ? 0 : 1;
    EXPECT_EQ(left.front().x, 256 - 257 - moved);
    if (row.replaced) {
      ASSERT_EQ(left.size(), 6u);
      EXPECT_EQ(left.back().x, 1280 - moved);
      EXPECT_EQ(left.back().clip.y, first_draws(seed, 8)[7] % 3 * 64);
      EXPECT_TRUE(drew_exactly(seed, 8));
    } else {
      // The gap is an empty slot that takes the departed building's turn.
      ASSERT_EQ(left.size(), 6u);
      EXPECT_TRUE(left.back().empty);
      EXPECT_EQ(left.back().x, 1280 - moved);
      EXPECT_EQ(left[4].x, 1280 - 257 - moved);
      EXPECT_TRUE(drew_exactly(seed, 7));
    }
    for (size_t i = 0; i + 1 < left.size(); ++i) EXPECT_FALSE(left[i].empty);
  }
}

// Share of the window's width that the drawn buildings cover.
double skyline_cover(const std::vector<BuildingStruct>& row, int width) {
  std::vector<bool> covered(static_cast<size_t>(width), false);
  for (const BuildingStruct& b : row) {
    if (b.empty) continue;
    for (int x = std::max(0, b.x); x < std::min(width, b.x + b.w); ++x) covered[static_cast<size_t>(x)] = true;
  }
  return static_cast<double>(std::count(covered.begin(), covered.end(), true)) / width;
}

// A gap is an empty slot that moves and departs like a building, and its
// departure draws again: the skyline keeps its number of slots and, over
// 30 seeds, about two thirds of its width after five minutes of play.
TEST_F(SceneryBuildings, SkylineKeepsAboutTwoThirdsOfItsWidth) {
  for (int width : {1280, 1279, 800, 640, 400}) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    set_window(width, 720);
    double start = 0.0;
    double later = 0.0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
      Buildings buildings;
      srand(seed);
      ASSERT_TRUE(buildings.init());
      const size_t slots = buildings.get_buildings().size();
      start += skyline_cover(buildings.get_buildings(), width) / 30;
      for (int i = 0; i < 5 * 60 * 60; ++i) buildings.update();
      EXPECT_EQ(buildings.get_buildings().size(), slots);
      later += skyline_cover(buildings.get_buildings(), width) / 30;
    }
    EXPECT_NEAR(start, 1.0, 1e-9);
    EXPECT_GT(later, 0.5);
    EXPECT_LT(later, 0.85);
  }
}

// At 1280 the first bush is found at -130 by the 66th update and replaced
// at once by a bush joined to the last one of the row (then at 1278, not yet
// moved in this walk); both move later in the same walk and still touch.
// Stopped just before, it is still replaced and neither moves.
TEST_F(SceneryBushes, FirstBushIsReplacedOnThe66thUpdate) {
  for (bool stopped : {false, true}) {
    SCOPED_TRACE(testing::Message() << "stopped " << stopped);
    gMoveSpeed = DEFAULT_MOVE_SPEED;
    Bushes bushes;
    srand(SEED);
    ASSERT_TRUE(bushes.init());
    for (int i = 0; i < 65; ++i) bushes.update();
    ASSERT_EQ(bushes.get_bushes().size(), 12u);
    EXPECT_EQ(bushes.get_bushes().front().x, -130);
    EXPECT_EQ(bushes.get_bushes().back().x, 1278);
    if (stopped) gMoveSpeed = 0;
    bushes.update();

    const std::vector<BushStruct>& row = bushes.get_bushes();
    const int moved = stopped ? 0 : 2;
    ASSERT_EQ(row.size(), 12u);
    EXPECT_EQ(row.front().x, 128 - 130 - moved);
    EXPECT_EQ(row[10].x, 1278 - moved);
    EXPECT_EQ(row.back().x, 1278 + 128 - moved);
    EXPECT_EQ(row.back().y, bHeight - 64);
    EXPECT_EQ(row.back().clip.y, first_draws(SEED, 13)[12] % 3 * 64);
    EXPECT_TRUE(drew_exactly(SEED, 13));
  }
}

// Columns 0 .. width - 1 that no bush covers.
int uncovered_columns(const std::vector<BushStruct>& row, int width) {
  std::vector<bool> covered(static_cast<size_t>(width), false);
  for (const BushStruct& b : row) {
    for (int x = std::max(0, b.x); x < std::min(width, b.x + b.w); ++x) covered[static_cast<size_t>(x)] = true;
  }
  return static_cast<int>(std::count(covered.begin(), covered.end(), false));
}

// The opening between neighbours in the row that is furthest from 0:
// positive for a gap, negative for an overlap, 0 when every bush touches
// the next.
int widest_seam(const std::vector<BushStruct>& row) {
  int widest = 0;
  for (size_t i = 1; i < row.size(); ++i) {
    const int seam = row[i].x - (row[i - 1].x + row[i - 1].w);
    if (seam != 0 && (widest == 0 || std::abs(seam) > std::abs(widest))) widest = seam;
  }
  return widest;
}

// The row never thins out, every replacement joins the bush before it, and
// the hedge covers the whole width of the window on every frame, whatever
// the width: no seam opens and none travels through the row.
TEST_F(SceneryBushes, RowStaysUnbrokenAcrossTheWindow) {
  for (int width : {1280, 1279, 1000, 800, 640, 400, 127}) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    set_window(width, 720);
    Bushes bushes;
    srand(SEED);
    ASSERT_TRUE(bushes.init());
    const size_t count = bushes.get_bushes().size();
    int widest = 0;
    int worst_uncovered = 0;
    int first_bad_frame = -1;
    for (int frame = 1; frame <= 3000; ++frame) {
      bushes.update();
      const std::vector<BushStruct>& row = bushes.get_bushes();
      ASSERT_EQ(row.size(), count) << "update " << frame;
      const int seam = widest_seam(row);
      const int uncovered = uncovered_columns(row, width);
      if ((seam != 0 || uncovered != 0) && first_bad_frame < 0) first_bad_frame = frame;
      if (std::abs(seam) > std::abs(widest)) widest = seam;
      worst_uncovered = std::max(worst_uncovered, uncovered);
    }
    EXPECT_EQ(widest, 0) << "first broken on update " << first_bad_frame;
    EXPECT_EQ(worst_uncovered, 0) << "first broken on update " << first_bad_frame;
  }
}

// ----------------------------------------------------------------- stars

// The field as the rules give it, from its own pass over the sequence:
// column by column, one draw per sky pixel, then the colour draws.
std::vector<StarStruct> reference_field(unsigned seed, int& next_draw) {
  std::vector<StarStruct> field;
  srand(seed);
  for (int x = 0; x < gWidth; ++x) {
    for (int y = 0; y < bHeight; ++y) {
      if (rand() % 1000 != 0) continue;
      int color = COLOR_WHITE;
      if (rand() % 10 == 0) color = rand() % 10;
      field.push_back(StarStruct{x, y, colors[color]});
    }
  }
  next_draw = rand();
  return field;
}

bool same_star(const StarStruct& a, const StarStruct& b) {
  return a.x == b.x && a.y == b.y && a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
         a.color.a == b.color.a;
}

bool is_palette_star(const SDL_Color& c, int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (c.r == colors[i].r && c.g == colors[i].g && c.b == colors[i].b) return true;
  }
  return false;
}

TEST_F(SceneryStars, FieldAt1280x576IsAboutOneStarPerThousandSkyPixels) {
  srand(SEED);
  Stars stars;
  const std::vector<StarStruct>& field = stars.get_stars();
  EXPECT_GT(field.size(), 600u);
  EXPECT_LT(field.size(), 880u);
  size_t coloured = 0;
  for (size_t i = 0; i < field.size(); ++i) {
    const StarStruct& s = field[i];
    EXPECT_TRUE(s.x >= 0 && s.x < 1280 && s.y >= 0 && s.y < 576) << s.x << "," << s.y;
    EXPECT_TRUE(is_palette_star(s.color, COLOR_WHITE, COLOR_CHARTREUSE)) << "star " << i;
    if (!is_palette_star(s.color, COLOR_WHITE, COLOR_WHITE)) ++coloured;
    if (i > 0) {
      const StarStruct& p = field[i - 1];
      EXPECT_TRUE(p.x < s.x || (p.x == s.x && p.y < s.y)) << "column order broken at star " << i;
    }
  }
  // Nine colours with one chance in a hundred each.
  EXPECT_GT(coloured, 20u);
  EXPECT_LT(coloured, 140u);
}

// Exactly the reference field and exactly its draws, for a few windows;
// the same seed always gives the same field, another seed another one.
TEST_F(SceneryStars, FieldFollowsTheSequenceExactly) {
  const std::pair<int, int> windows[] = {{1280, 720}, {333, 250}, {1, 2000}};
  for (const auto& [w, h] : windows) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    set_window(w, h);
    for (unsigned seed : {SEED, SEED + 1}) {
      srand(seed);
      const Stars stars;
      const int next = rand();
      int expected_next = 0;
      const std::vector<StarStruct> expected = reference_field(seed, expected_next);
      const std::vector<StarStruct>& field = stars.get_stars();
      ASSERT_EQ(field.size(), expected.size());
      for (size_t i = 0; i < field.size(); ++i) EXPECT_TRUE(same_star(field[i], expected[i])) << "star " << i;
      EXPECT_EQ(next, expected_next);
    }
  }
  set_window(1280, 720);
  srand(SEED);
  const Stars a;
  srand(SEED + 1);
  const Stars b;
  const bool differ = a.get_stars().size() != b.get_stars().size() ||
                      !std::equal(a.get_stars().begin(), a.get_stars().end(), b.get_stars().begin(), same_star);
  EXPECT_TRUE(differ);
}

TEST_F(SceneryStars, NoSkyGivesNoStarsAndNoDraws) {
  const std::pair<int, int> rows[] = {{0, 576}, {-4, 576}, {1280, 0}, {1280, -3}, {0, 0}};
  for (const auto& [w, ground] : rows) {
    SCOPED_TRACE(testing::Message() << "width " << w << " ground line " << ground);
    gWidth = w;
    bHeight = ground;
    srand(SEED);
    const Stars stars;
    EXPECT_TRUE(stars.get_stars().empty());
    EXPECT_TRUE(drew_exactly(SEED, 0));
  }
}

// Every star is one opaque point of its own colour on the frame, a k x k
// square of pixels where the world is drawn k times larger.
TEST_F(SceneryStars, RenderDrawsOnePixelPerStarAtTheWorldScale) {
  for (int k : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "world scale " << k);
    set_window(1280 / k, 720 / k);
    SDL_RenderSetScale(gRenderer, static_cast<float>(k), static_cast<float>(k));
    srand(SEED);
    Stars stars;
    ASSERT_GT(stars.get_stars().size(), 100u);
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    stars.render();
    std::vector<Uint32> pixels(1280u * 720u);
    ASSERT_EQ(SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 1280 * 4), 0)
        << SDL_GetError();
    std::set<std::pair<int, int>> lit;
    for (const StarStruct& s : stars.get_stars()) {
      const Uint32 want = 0xFF000000u | (Uint32(s.color.r) << 16) | (Uint32(s.color.g) << 8) | s.color.b;
      for (int dy = 0; dy < k; ++dy) {
        for (int dx = 0; dx < k; ++dx) {
          const int x = s.x * k + dx;
          const int y = s.y * k + dy;
          EXPECT_EQ(pixels[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)], want) << x << "," << y;
          lit.insert({x, y});
        }
      }
    }
    size_t non_black = 0;
    for (Uint32 p : pixels) non_black += (p & 0xFFFFFFu) != 0;
    EXPECT_EQ(non_black, lit.size());
  }
  SDL_RenderSetScale(gRenderer, 1.0f, 1.0f);
  set_window(1280, 720);
}

// Stars exist only at night, and their field is made after every other
// object's draws: a day load that makes the same draws, followed by a
// star field, gives the night load's field.
TEST_F(SceneryStars, NightLoadMakesStarsLast) {
  ASSERT_TRUE(load_shared_assets());
  currentTimeOfDay = TIME_DAY;
  srand(SEED);
  ASSERT_TRUE(load_objects());
  EXPECT_EQ(gStars, nullptr);
  const Stars after_day_load;
  kill_objects();

  currentTimeOfDay = TIME_NIGHT;
  srand(SEED);
  ASSERT_TRUE(load_objects());
  ASSERT_NE(gStars, nullptr);
  const std::vector<StarStruct>& night = gStars->get_stars();
  ASSERT_EQ(night.size(), after_day_load.get_stars().size());
  EXPECT_TRUE(std::equal(night.begin(), night.end(), after_day_load.get_stars().begin(), same_star));
}

// A restart and a size change by night at 1920 x 1080 each fit in a frame
// of a 60 Hz display: the real game, each such frame timed from its first
// poll of the events to the end of its present by the preloaded counter,
// which goes on until it has timed three of each kind by night. What a
// frame costs is the CPU time the game's thread spent in it (the frame
// waits for nothing: the offscreen present does not wait), which other
// work on a busy machine does not add to; of the three, the least counts.
TEST(StarsInTheGame, NightRestartAndSizeChangeTakeLessThanAFrame) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a measure of the plain build: the sanitizers make every frame slower";
#endif
  init_colors();
  const std::string dir = make_game_dir();
  ASSERT_FALSE(dir.empty());
  const std::string timed = dir + "/timed.txt";
  const SDL_Color& night = colors[COLOR_SKY_NIGHT];
  std::ostringstream env;
  env << "BONKHEAD_SEED=33 BONKHEAD_TIMED_SIZE=1920x1080 BONKHEAD_TIMED_NIGHTS=3 BONKHEAD_TIMED_LOG=" << timed
      << " BONKHEAD_NIGHT_SKY=" << int{night.r} << "," << int{night.g} << "," << int{night.b};
  std::string log;
  EXPECT_EQ(run_counted_game(dir, env.str(), "", log), 0);
  std::istringstream in(read_file(timed));
  remove_tree(dir);
  double fastest[2] = {1e9, 1e9};  // a restart, a size change
  int nights[2] = {0, 0};
  std::ostringstream seen;
  double ms = 0.0;
  double cpu_ms = 0.0;
  char kind = 0;
  int r = 0, g = 0, b = 0;
  while (in >> ms >> cpu_ms >> kind >> r >> g >> b) {
    const bool by_night = r == night.r && g == night.g && b == night.b;
    seen << (kind == 'r' ? "restart" : "size change") << (by_night ? " by night: " : " by day: ") << ms << " ms, "
         << cpu_ms << " ms of CPU\n";
    if (!by_night) continue;
    const int k = kind == 'r' ? 0 : 1;
    ++nights[k];
    fastest[k] = std::min(fastest[k], cpu_ms);
  }
  SCOPED_TRACE(seen.str());
  ASSERT_GE(nights[0], 3);
  ASSERT_GE(nights[1], 3);
  EXPECT_LE(fastest[0], 16.0) << "a restart by night";
  EXPECT_LE(fastest[1], 16.0) << "a size change by night";
}

}  // namespace
