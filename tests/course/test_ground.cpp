#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground.h"
#include "object_fixture.h"

namespace {

// The tile picture in data/gfx is 64 x 18: the grass edge alone.
constexpr int W = 64;
constexpr int H = 18;

using ObjGround = ObjectTest;

void expect_flush_row(const std::vector<SDL_Rect>& tiles) {
  for (size_t i = 1; i < tiles.size(); ++i) EXPECT_EQ(tiles[i].x, tiles[i - 1].x + W) << "tile " << i;
}

TEST_F(ObjGround, RowCoversTheWindowFromZero) {
  struct Case {
    int width;
    size_t tiles;
  };
  for (Case c : {Case{1280, 21u}, Case{1300, 22u}, Case{50, 2u}, Case{64, 2u}, Case{1279, 21u}}) {
    SCOPED_TRACE(c.width);
    gWidth = c.width;
    Ground g;
    ASSERT_TRUE(g.init());
    ASSERT_EQ(g.get_tiles().size(), c.tiles);
    for (size_t i = 0; i < c.tiles; ++i) {
      const SDL_Rect& t = g.get_tiles()[i];
      EXPECT_EQ(t.x, static_cast<int>(i) * W);
      EXPECT_EQ(t.y, bHeight);
      EXPECT_EQ(t.w, W);
      EXPECT_EQ(t.h, H);
    }
  }
}

// At 4 pixels per frame the first tile reaches exactly -64 after 16 frames
// and stays; the 17th frame recycles it flush behind the last tile.
TEST_F(ObjGround, TilesRecycleFlushAndKeepTheirCount) {
  Ground g;
  ASSERT_TRUE(g.init());
  for (int i = 0; i < 16; ++i) g.update();
  EXPECT_EQ(g.get_tiles().front().x, -W);
  EXPECT_EQ(g.get_tiles().size(), 21u);
  g.update();
  EXPECT_EQ(g.get_tiles().front().x, -4);
  EXPECT_EQ(g.get_tiles().back().x, -4 + 20 * W);
  expect_flush_row(g.get_tiles());
  for (int i = 0; i < 1000; ++i) g.update();
  ASSERT_EQ(g.get_tiles().size(), 21u);
  expect_flush_row(g.get_tiles());
  EXPECT_GE(g.get_tiles().front().x, -W);
  EXPECT_LE(g.get_tiles().front().x, 0);
  EXPECT_EQ(g.get_tiles().front().x, -((1017 * 4) % W));
}

// A single tile (only a window without width has one) is placed from its
// own moved position and moved again in the same pass.
TEST_F(ObjGround, SingleTileRecycles) {
  gWidth = 0;
  Ground g;
  ASSERT_TRUE(g.init());
  for (int i = 0; i < 16; ++i) g.update();
  EXPECT_EQ(g.get_tiles()[0].x, -W);
  g.update();
  ASSERT_EQ(g.get_tiles().size(), 1u);
  EXPECT_EQ(g.get_tiles()[0].x, -68 + W - 4);
}

// The first tile stays until it is past -W, so the row must reach the right
// edge from there: at every scroll phase the tiles cover the whole width,
// whatever the width and the speed.
TEST_F(ObjGround, RowReachesTheRightEdgeAtEveryPhase) {
  for (int width : {1279, 1000, 800, 1280, 640, 400, 65, 63, 50, 1}) {
    for (int speed : {DEFAULT_MOVE_SPEED, 1, 3, 7}) {
      SCOPED_TRACE(testing::Message() << "width " << width << " speed " << speed);
      gWidth = width;
      gMoveSpeed = speed;
      Ground g;
      ASSERT_TRUE(g.init());
      int short_frames = 0;
      for (int i = 0; i < 2 * W; ++i) {
        g.update();
        short_frames += g.get_tiles().front().x > 0 || g.get_tiles().back().x + W < width ? 1 : 0;
      }
      EXPECT_EQ(short_frames, 0);
    }
  }
}

TEST_F(ObjGround, StoppedCourseMovesNothing) {
  Ground g;
  ASSERT_TRUE(g.init());
  gMoveSpeed = 0;
  for (int i = 0; i < 100; ++i) g.update();
  EXPECT_EQ(g.get_tiles().front().x, 0);
  EXPECT_EQ(g.get_tiles().back().x, 20 * W);
}

// Day: untinted tiles over a tan fill; night: tinted tiles over a darker
// fill. The fill is drawn opaque from the ground line, behind the tiles,
// and below the grass edge the ground is the fill colour alone, by day and
// by night: no band of tinted soil between grass and fill.
TEST_F(ObjGround, DayAndNightLook) {
  struct Case {
    int time;
    SDL_Color fill;
    SDL_Color tint;
  };
  const Case cases[] = {{TIME_DAY, {210, 180, 140, 255}, {255, 255, 255, 255}},
                        {TIME_NIGHT, {146, 127, 112, 255}, {59, 89, 152, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    currentTimeOfDay = c.time;
    Ground g;
    ASSERT_TRUE(g.init());
    SDL_Color fill = g.get_fill_color();
    EXPECT_EQ(fill.r, c.fill.r);
    EXPECT_EQ(fill.g, c.fill.g);
    EXPECT_EQ(fill.b, c.fill.b);
    Uint8 r = 0, gr = 0, b = 0;
    g.get_texture()->get_color_mod(&r, &gr, &b);
    EXPECT_EQ(r, c.tint.r);
    EXPECT_EQ(gr, c.tint.g);
    EXPECT_EQ(b, c.tint.b);

    SDL_SetRenderDrawColor(gRenderer, 1, 2, 3, 255);
    SDL_RenderClear(gRenderer);
    g.render();
    // From 18 pixels below the ground line (the deepest the grass reaches)
    // to the bottom, the whole width is the fill colour.
    SDL_Rect soil = {0, bHeight + 18, gWidth, gHeight - bHeight - 18};
    std::vector<Uint32> px = read_screen(&soil);
    for (size_t i = 0; i < px.size(); ++i) {
      const Uint32 p = px[i];
      ASSERT_TRUE(red_of(p) == c.fill.r && green_of(p) == c.fill.g && blue_of(p) == c.fill.b)
          << "not the fill colour at " << i % static_cast<size_t>(soil.w) << ","
          << soil.y + static_cast<int>(i / static_cast<size_t>(soil.w)) << ": " << std::hex << p;
    }
    // The tiles lie above it, in the strip from the ground line down.
    SDL_Rect strip = {0, bHeight, gWidth, H};
    int tile_pixels = 0;
    for (Uint32 p : read_screen(&strip)) {
      bool fill_colour = red_of(p) == c.fill.r && green_of(p) == c.fill.g && blue_of(p) == c.fill.b;
      bool clear_colour = red_of(p) == 1 && green_of(p) == 2 && blue_of(p) == 3;
      tile_pixels += fill_colour || clear_colour ? 0 : 1;
    }
    EXPECT_GT(tile_pixels, gWidth * H / 4);
  }
}

TEST_F(ObjGround, MissingPictureFailsWithItsLine) {
  ASSERT_EQ(std::remove("data/gfx/ground1.png"), 0);
  Ground g;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(g.init());
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.substr(out.find('\n') + 1), "ERROR:  Could not load ground texture\n");
  EXPECT_TRUE(g.get_tiles().empty());
}

}  // namespace
