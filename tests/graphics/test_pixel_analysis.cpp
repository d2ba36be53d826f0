// The analysis of a picture's pixels that a texture keeps from loading:
// which rows and pixels are wholly opaque, and where its ink lies.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "pixel_analysis.h"
#include "pixel_fixture.h"

TEST(TextureScan, WhollyOpaqueRowsAndPixels) {
  SDL_Surface* s = opaque_rows_surface();
  EXPECT_EQ(wholly_opaque_rows(s, alpha_kind(s)), (std::vector<bool>{true, false, false, true, true}));
  EXPECT_EQ(wholly_opaque_pixels(s, alpha_kind(s)),
            (std::vector<bool>{true, true, true, true, false, true, false, false, false, true, true, true, true,
                               true, true}));
  // A colour key clears pixels the alpha does not show; no alpha at all is
  // opaque everywhere.
  SDL_SetColorKey(s, SDL_TRUE, SDL_MapRGBA(s->format, 40, 80, 120, 255));
  EXPECT_EQ(wholly_opaque_rows(s, alpha_kind(s)), std::vector<bool>(5, false));
  EXPECT_EQ(wholly_opaque_pixels(s, alpha_kind(s)), std::vector<bool>(15, false));
  SDL_FreeSurface(s);
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
  EXPECT_EQ(wholly_opaque_rows(rgb, alpha_kind(rgb)), std::vector<bool>(2, true));
  EXPECT_EQ(wholly_opaque_pixels(rgb, alpha_kind(rgb)), std::vector<bool>(6, true));
  SDL_FreeSurface(rgb);
}

// The rectangle around a picture's pixels that are not wholly clear.
TEST(TextureScan, InkBoundsHoldEveryPixelNotWhollyClear) {
  struct Case {
    const char* name;
    std::vector<SDL_Point> inked;  // alpha 1 here, 0 elsewhere
    SDL_Rect want;
  };
  const Case cases[] = {
      {"all clear", {}, {0, 0, 0, 0}},
      {"one pixel", {{2, 3}}, {2, 3, 1, 1}},
      {"corners", {{0, 0}, {4, 5}}, {0, 0, 5, 6}},
      {"a diagonal inside", {{1, 4}, {3, 1}}, {1, 1, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 6, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
    for (const SDL_Point& p : c.inked) {
      const SDL_Rect r = {p.x, p.y, 1, 1};
      SDL_FillRect(s, &r, SDL_MapRGBA(s->format, 255, 255, 255, 1));
    }
    const SDL_Rect got = ink_bounds(s);
    EXPECT_TRUE(got.x == c.want.x && got.y == c.want.y && got.w == c.want.w && got.h == c.want.h)
        << got.x << "," << got.y << " " << got.w << "x" << got.h;
    SDL_FreeSurface(s);
  }
  // A picture without alpha is ink everywhere.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
  const SDL_Rect whole = ink_bounds(rgb);
  EXPECT_TRUE(whole.x == 0 && whole.y == 0 && whole.w == 3 && whole.h == 2);
  SDL_FreeSurface(rgb);
}
