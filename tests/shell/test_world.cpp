// The world a window plays: whole scales for big windows, texts as sharp
// as the window's pixels, and the intro's texts clear of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "close.h"
#include "face.h"
#include "load.h"
#include "object_fixture.h"
#include "render.h"
#include "texture.h"
#include "world.h"

namespace {

// 1280 k across and 640 k down: maximised windows, which lose a title bar's
// height, keep the display's whole scale.
TEST(WorldScale, LargestWholeScaleThatHolds1280x640) {
  struct Case {
    int w, h;
    World world;
  };
  const Case cases[] = {
      {320, 240, {1, 320, 240, 192}},        {1280, 720, {1, 1280, 720, 576}},
      {1920, 1080, {1, 1920, 1080, 864}},    {2559, 1440, {1, 2559, 1440, 1152}},
      {2560, 1439, {2, 1280, 719, 576}},     {2560, 1440, {2, 1280, 720, 576}},
      {2561, 1441, {2, 1280, 720, 576}},
      {2560, 1421, {2, 1280, 710, 568}},     {2560, 1280, {2, 1280, 640, 512}},
      {2560, 1279, {1, 2560, 1279, 1024}},   {2559, 2000, {1, 2559, 2000, 1600}},
      {3840, 2160, {3, 1280, 720, 576}},     {3840, 2131, {3, 1280, 710, 568}},
      {3840, 1920, {3, 1280, 640, 512}},     {3840, 1919, {2, 1920, 959, 768}},
      {3440, 1440, {2, 1720, 720, 576}},     {5120, 2160, {3, 1706, 720, 576}},
      {1, 1, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const World w = world_for_window(c.w, c.h);
    EXPECT_EQ(w.scale, c.world.scale);
    EXPECT_EQ(w.width, c.world.width);
    EXPECT_EQ(w.height, c.world.height);
    EXPECT_EQ(w.ground, c.world.ground);
  }
}

using WorldTexts = ObjectTest;

// At 2560 x 1440 the game is laid out as at 1280 x 720 and drawn twice as
// large; its texts are made at twice the size (so one world pixel of text
// is two of the window's) and take the world room they take at 1280 x 720.
// Back at 1280 x 720, all is as before.
TEST_F(WorldTexts, TextsMadeAtTheScaleAndSizedInTheWorld) {
  Texture* const texts[] = {gIntroText, gCreditsText1, gTitleText, gKeysText};
  std::vector<SDL_Point> at_one;
  for (Texture* t : texts) at_one.push_back({t->get_width(), t->get_height()});
  EXPECT_TRUE(follow_window(2560, 1440));
  EXPECT_EQ(gWidth, 1280);
  EXPECT_EQ(gHeight, 720);
  EXPECT_EQ(bHeight, 576);
  float sx = 0;
  float sy = 0;
  SDL_RenderGetScale(gRenderer, &sx, &sy);
  EXPECT_EQ(sx, 2.0f);
  EXPECT_EQ(sy, 2.0f);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Texture* t = texts[i];
    EXPECT_EQ(t->get_density(), 2);
    EXPECT_NEAR(t->get_width(), at_one[i].x, at_one[i].x / 50 + 2);
    EXPECT_NEAR(t->get_height(), at_one[i].y, at_one[i].y / 50 + 2);
  }
  EXPECT_FALSE(follow_window(2561, 1441)) << "the same world";
  EXPECT_TRUE(follow_window(1280, 720));
  SDL_RenderGetScale(gRenderer, &sx, &sy);
  EXPECT_EQ(sx, 1.0f);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(texts[i]->get_density(), 1);
    EXPECT_EQ(texts[i]->get_width(), at_one[i].x);
  }
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

SDL_Rect rect_of(const Texture* t) { return {t->get_pos_x(), t->get_pos_y(), t->get_width(), t->get_height()}; }

// From 320 x 240 up the title and the keys line lie whole inside the
// window and stay readable, and no two of the intro's texts, the credits
// box's lines, the prompt or the face (as low as it bobs) overlap.
TEST_F(WorldTexts, TitleAndKeysClearOfFacePromptAndCredits) {
  for (SDL_Point size : {SDL_Point{320, 240}, SDL_Point{400, 300}, SDL_Point{480, 800}, SDL_Point{640, 480},
                         SDL_Point{800, 450}, SDL_Point{1280, 720}}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    follow_window(size.x, size.y);
    ASSERT_TRUE(load_objects());
    render_intro();
    // The face bobs from its start down to 35 pixels below it.
    const SDL_Rect face = {gFace->get_pos_x(), gFace->get_default_pos_y(), gFace->get_width(),
                           gFace->get_height() + 35};
    const std::vector<std::pair<const char*, SDL_Rect>> parts = {
        {"title", rect_of(gTitleText)},       {"keys", rect_of(gKeysText)},
        {"prompt", rect_of(gIntroText)},      {"credits 1", rect_of(gCreditsText1)},
        {"credits 2", rect_of(gCreditsText2)}, {"credits 3", rect_of(gCreditsText3)},
        {"face", face}};
    for (size_t i = 0; i < parts.size(); ++i) {
      const SDL_Rect& r = parts[i].second;
      if (i < 2) {
        SCOPED_TRACE(parts[i].first);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, size.x);
        EXPECT_LE(r.y + r.h, size.y);
        EXPECT_GE(r.h, 12) << "too small to read";
      }
      for (size_t j = i + 1; j < parts.size(); ++j) {
        EXPECT_FALSE(overlap(r, parts[j].second)) << parts[i].first << " over " << parts[j].first;
      }
    }
    kill_objects();
  }
}

}  // namespace
