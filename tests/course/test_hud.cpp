#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "hud.h"
#include "object_fixture.h"
#include "texture.h"

namespace {

using ObjHud = ObjectTest;


TEST_F(ObjHud, CentredInTheGroundStripFromTheSizeOfZero) {
  Hud hud;
  ASSERT_TRUE(hud.init());
  SDL_Point s = text_size(gFont, "00");
  EXPECT_EQ(hud.get_width(), s.x);
  EXPECT_EQ(hud.get_height(), s.y);
  EXPECT_EQ(hud.get_pos_x(), (1280 - s.x) / 2);
  EXPECT_EQ(hud.get_pos_y(), 576 + (720 - 576 - s.y) / 2);
  EXPECT_EQ(hud.get_score(), 0);
}

// Three-digit numbers grow to the right from the place of "00".
TEST_F(ObjHud, PointsRaiseTheBestScoreAtOnceAndTheDigitsOnUpdate) {
  Hud hud;
  ASSERT_TRUE(hud.init());
  const int x = hud.get_pos_x();
  gHighScore = 5;
  hud.set_score(5);
  hud.update();
  EXPECT_EQ(gHighScore, 5);
  hud.score();
  EXPECT_EQ(hud.get_score(), 6);
  EXPECT_EQ(gHighScore, 6);
  for (int i = 0; i < 94; ++i) hud.score();
  std::vector<Uint32> before = hud_picture(hud);
  hud.update();
  std::vector<Uint32> after = hud_picture(hud);
  EXPECT_NE(before, after);
  EXPECT_EQ(hud.get_width(), text_size(gFont, "100").x);
  EXPECT_EQ(hud.get_pos_x(), x);
  EXPECT_EQ(gHighScore, 100);

  // The picture is the same as a display made for 100 from the start.
  Hud fresh;
  ASSERT_TRUE(fresh.init());
  fresh.set_score(100);
  fresh.update();
  EXPECT_EQ(hud_picture(fresh), after);
}

// The shadow lies 4 pixels right and down, under the white digits.
TEST_F(ObjHud, ShadowUnderTheText) {
  Hud hud;
  ASSERT_TRUE(hud.init());
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 255, 255);
  SDL_RenderClear(gRenderer);
  hud.render();
  SDL_Rect area = {hud.get_pos_x(), hud.get_pos_y(), hud.get_width() + 4, hud.get_height() + 4};
  std::vector<Uint32> px = read_screen(&area);
  int white = 0;
  int black = 0;
  for (Uint32 p : px) {
    white += (p & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    black += (p & 0xFFFFFF) == 0x000000 ? 1 : 0;
  }
  EXPECT_GT(white, 50);
  EXPECT_GT(black, 50);
  // The lower-right corner strip can only be shadow or background.
  for (int y = area.h - 4; y < area.h; ++y) {
    for (int x = 0; x < area.w; ++x) {
      Uint32 p = px[static_cast<size_t>(y * area.w + x)] & 0xFFFFFF;
      EXPECT_NE(p, 0xFFFFFFu) << x << "," << y;
    }
  }
}

// Texts are filtered so they stay readable when drawn shrunk; at their own
// size the filter must leave every pixel as it was, or every text in a
// window that fits it would change.
TEST_F(ObjHud, TextAtItsOwnSizeKeepsItsExactPixels) {
  const char* text = "Best 07";
  SDL_Surface* s = TTF_RenderText_Blended(gFontSmall, text, colors[COLOR_WHITE]);
  ASSERT_NE(s, nullptr);
  SDL_Texture* unfiltered = SDL_CreateTextureFromSurface(gRenderer, s);
  ASSERT_NE(unfiltered, nullptr);
  SDL_SetTextureScaleMode(unfiltered, SDL_ScaleModeNearest);
  const SDL_Rect at = {13, 7, s->w, s->h};
  SDL_FreeSurface(s);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  SDL_RenderClear(gRenderer);
  SDL_RenderCopy(gRenderer, unfiltered, nullptr, &at);
  const std::vector<Uint32> want = read_screen();
  SDL_DestroyTexture(unfiltered);

  Texture t;
  ASSERT_TRUE(t.create_texture_from_string(gFontSmall, text, colors[COLOR_WHITE]));
  SDL_RenderClear(gRenderer);
  t.render(at.x, at.y, t.get_width(), t.get_height(), nullptr);
  EXPECT_EQ(read_screen(), want);
  EXPECT_GT(std::count(want.begin(), want.end(), 0xFFFFFFFFu), 50);
}

}  // namespace
