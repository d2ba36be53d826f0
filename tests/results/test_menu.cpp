#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "face.h"
#include "files.h"
#include "hud.h"
#include "medals.h"
#include "menu.h"
#include "object_fixture.h"
#include "pacing.h"
#include "saver.h"
#include "texture.h"

namespace {

class ObjMenuLoaded : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(load_objects());
  }
};

TEST_F(ObjMenuLoaded, SizedFromItsTextsAndHiddenAboveTheWindow) {
  SDL_Point prompt = text_size(gFontSmall, "Press space to restart or 'Q' to quit");
  SDL_Point value = text_size(gFont, "00");
  EXPECT_EQ(gMenu->get_width(), prompt.x + 100);
  EXPECT_EQ(gMenu->get_height(), 4 * value.y);
  EXPECT_EQ(gMenu->get_pos_x(), (1280 - gMenu->get_width()) / 2);
  EXPECT_EQ(gMenu->get_pos_y(), -gMenu->get_height());
  EXPECT_FALSE(gMenu->is_present());
  gMenu->update();
  EXPECT_TRUE(gMenu->is_static());
  EXPECT_EQ(gMenu->get_pos_y(), -gMenu->get_height());
}

// 360 pixels to go in a 720-high window: 12 moves of 32, then at rest.
TEST_F(ObjMenuLoaded, SlidesTwelveFramesAndRestsAt384) {
  gMenu->start(1);
  gMenu->start(1);  // a second start before any update changes nothing
  EXPECT_TRUE(gMenu->is_present());
  const int h = gMenu->get_height();
  for (int i = 1; i <= 12; ++i) {
    gMenu->update();
    EXPECT_EQ(gMenu->get_pos_y(), -h + 32 * i);
    EXPECT_FALSE(gMenu->is_static());
  }
  EXPECT_EQ(gMenu->get_pos_y() + h, 384);
  gMenu->update();
  EXPECT_TRUE(gMenu->is_static());
  for (int i = 0; i < 10; ++i) gMenu->update();
  EXPECT_EQ(gMenu->get_pos_y() + h, 384);
}

// The panel over a plain sky: its box is black at alpha 192, the frame
// runs 10 pixels inside, and the texts are white.
void expect_panel_picture(int px, int py, int w, int h, SDL_Color sky) {
  auto dark = [&](Uint8 c) { return static_cast<int>(c) * 63 / 255; };
  Uint32 box = read_pixel_at(px + 3, py + h / 2);
  EXPECT_NEAR(red_of(box), dark(sky.r), 2);
  EXPECT_NEAR(green_of(box), dark(sky.g), 2);
  EXPECT_NEAR(blue_of(box), dark(sky.b), 2);
  for (SDL_Point p : {SDL_Point{px + w / 2, py + 10}, SDL_Point{px + 10, py + h / 2},
                      SDL_Point{px + w - 10, py + h / 2}, SDL_Point{px + w / 2, py + h - 10}}) {
    EXPECT_EQ(read_pixel_at(p.x, p.y) & 0xFFFFFF, 0xFFFFFFu) << "frame at " << p.x << "," << p.y;
  }
  EXPECT_EQ(read_pixel_at(px + w / 2, py + 9) & 0xFFFFFF, read_pixel_at(px + w / 2, py + 5) & 0xFFFFFF);
}

std::vector<Uint32> draw_resting_panel(Menu& menu) {
  menu.start(1);
  for (int i = 0; i < 13; ++i) menu.update();
  SDL_SetRenderDrawColor(gRenderer, 153, 204, 255, 255);
  SDL_RenderClear(gRenderer);
  menu.render();
  return read_screen();
}

// Without render targets the same picture is drawn straight on the screen.
TEST_F(ObjMenuLoaded, SamePictureWithAndWithoutRenderTargets) {
  const SDL_Color sky = {153, 204, 255, 255};
  std::vector<Uint32> through_panel = draw_resting_panel(*gMenu);
  const int px = gMenu->get_pos_x();
  const int py = gMenu->get_pos_y();
  const int w = gMenu->get_width();
  const int h = gMenu->get_height();
  {
    SCOPED_TRACE("through the panel texture");
    expect_panel_picture(px, py, w, h, sky);
  }

  const Uint32 kept_format = gPixelFormat;
  gPixelFormat = SDL_PIXELFORMAT_INDEX8;  // no renderer makes targets of that
  Menu direct;
  ASSERT_TRUE(direct.init());
  gPixelFormat = kept_format;
  std::vector<Uint32> straight = draw_resting_panel(direct);
  {
    SCOPED_TRACE("straight on the screen");
    expect_panel_picture(px, py, w, h, sky);
  }
  ASSERT_EQ(straight.size(), through_panel.size());
  size_t same = 0;
  size_t white = 0;
  for (size_t i = 0; i < straight.size(); ++i) {
    Uint32 a = straight[i];
    Uint32 b = through_panel[i];
    bool close = std::abs(red_of(a) - red_of(b)) <= 3 && std::abs(green_of(a) - green_of(b)) <= 3 &&
                 std::abs(blue_of(a) - blue_of(b)) <= 3;
    same += close ? 1 : 0;
    white += (a & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
  }
  EXPECT_GT(white, 1000u);
  EXPECT_GE(same, straight.size() - straight.size() / 200) << "more than 0.5% of the pixels differ";
}

// Wherever the panel fits the window's height it comes to rest wholly
// inside the window; where the usual slide already left it inside (600 and
// 720 pixels high) it rests where it always did.
TEST_F(ObjMenuLoaded, RestsInsideEveryWindowItFits) {
  const int h = gMenu->get_height();
  for (int height : {720, 600, 540, 480, 449, 400, 300, h + 31, h + 1, h}) {
    SCOPED_TRACE(testing::Message() << "height " << height);
    gHeight = height;
    bHeight = ground_line(height);
    Menu menu;
    ASSERT_TRUE(menu.init());
    menu.start(1);
    for (int i = 0; i < 100 && !menu.is_static(); ++i) menu.update();
    ASSERT_TRUE(menu.is_static());
    const int distance = (height - h) / 2 + h / 2;
    const int usual = -h + 32 * ((distance + 31) / 32);
    if (usual >= 0 && usual + h <= height) {
      EXPECT_EQ(menu.get_pos_y(), usual);
    }
    EXPECT_GE(menu.get_pos_y(), 0);
    EXPECT_LE(menu.get_pos_y() + h, height);
  }
}

struct Ink {
  int left, top, right, bottom;  // inclusive; left > right when none
};

// The box around the white pixels of `area` in a screen read whole.
Ink white_ink(const std::vector<Uint32>& screen, int screen_w, SDL_Rect area) {
  Ink ink = {area.x + area.w, area.y + area.h, -1, -1};
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      Uint32 p = screen[static_cast<size_t>(y * screen_w + x)];
      if (red_of(p) < 250 || green_of(p) < 250 || blue_of(p) < 250) continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
    }
  }
  return ink;
}

// The restart prompt ends w / 20 left of the panel's right edge, its top
// two of its heights below the panel's middle, and is drawn there, in
// every window as wide as the panel or wider.
TEST_F(ObjMenuLoaded, RestartPromptKeepsItsPlaceInThePanel) {
  const char* text = "Press space to restart or 'Q' to quit";
  const SDL_Point size = text_size(gFontSmall, text);
  Texture alone;
  ASSERT_TRUE(alone.create_texture_from_string(gFontSmall, text, colors[COLOR_WHITE]));
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  SDL_RenderClear(gRenderer);
  alone.render(0, 0, size.x, size.y, nullptr);
  const Ink own = white_ink(read_screen(), 1280, {0, 0, size.x, size.y});
  ASSERT_LE(own.left, own.right);

  for (int width : {1280, 800, gMenu->get_width()}) {
    SCOPED_TRACE(testing::Message() << "width " << width);
    gWidth = width;
    Menu menu;
    ASSERT_TRUE(menu.init());
    std::vector<Uint32> screen = draw_resting_panel(menu);
    const int px = menu.get_pos_x();
    const int py = menu.get_pos_y();
    const int w = menu.get_width();
    const int h = menu.get_height();
    const SDL_Point at = {px + w - w / 20 - size.x, py + h / 2 + 2 * size.y};
    // Inside the frame, below the scores, as far as the screen shows it.
    const int left = std::max(0, px + 11);
    SDL_Rect area = {left, py + h / 2, std::min(1280, px + w - 11) - left, h / 2 - 11};
    const Ink drawn = white_ink(screen, 1280, area);
    ASSERT_LE(drawn.left, drawn.right) << "no prompt drawn";
    EXPECT_EQ(drawn.right, at.x + own.right);
    EXPECT_EQ(drawn.top, at.y + own.top);
    EXPECT_EQ(drawn.bottom, at.y + own.bottom);
    if (at.x + own.left >= left) {
      EXPECT_EQ(drawn.left, at.x + own.left);
    }
  }
}

TEST_F(ObjMenuLoaded, NothingDrawnUntilStarted) {
  SDL_SetRenderDrawColor(gRenderer, 153, 204, 255, 255);
  SDL_RenderClear(gRenderer);
  std::vector<Uint32> before = read_screen();
  gMenu->update();
  gMenu->render();
  EXPECT_EQ(read_screen(), before);
}

// The values shown are the run's score and the best score of the moment
// the panel starts, whatever they were when it was made.
TEST_F(ObjMenuLoaded, ShowsTheRunAndTheBestScoreWhenStarted) {
  gHighScore = 9;
  Menu made_early;  // made with 00 and 09
  ASSERT_TRUE(made_early.init());
  for (int i = 0; i < 7; ++i) gHud->score();
  EXPECT_EQ(gHighScore, 9);
  std::vector<Uint32> shown = draw_resting_panel(made_early);

  Menu made_late;  // made with 07 and 09
  ASSERT_TRUE(made_late.init());
  EXPECT_EQ(draw_resting_panel(made_late), shown);

  kill_objects();
  ASSERT_TRUE(load_objects());
  EXPECT_EQ(gHud->get_score(), 0);
  EXPECT_NE(draw_resting_panel(*gMenu), shown) << "a run of 00 with best 07 looks different";
}

// The yellow of the "New best" mark, as drawn over the panel's dark box.
bool yellow(Uint32 p) { return red_of(p) > 180 && green_of(p) > 180 && blue_of(p) < 120; }

// The box around the yellow pixels of a screen read whole; empty (left >
// right) when there are none.
Ink yellow_ink(const std::vector<Uint32>& screen) {
  Ink ink = {1280, 720, -1, -1};
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      if (!yellow(screen[static_cast<size_t>(y * 1280 + x)])) continue;
      ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x), std::max(ink.bottom, y)};
    }
  }
  return ink;
}

// A panel of a run that started against `best` and scored `points`.
std::vector<Uint32> panel_of_run(int best, int points) {
  gHighScore = best;
  kill_objects();
  EXPECT_TRUE(load_objects());
  for (int i = 0; i < points; ++i) gHud->score();
  return draw_resting_panel(*gMenu);
}

// The mark shows exactly when the run raised the best score: not for a
// run that only equals it, nor for a run of 0 against a best of 0.
TEST_F(ObjMenuLoaded, NewBestMarkOnlyWhenTheRunRaisedTheBest) {
  struct Case {
    int best, points;
    bool mark;
  };
  for (Case c : {Case{0, 0, false}, Case{5, 5, false}, Case{7, 3, false}, Case{5, 7, true}, Case{0, 1, true}}) {
    SCOPED_TRACE(testing::Message() << "best " << c.best << ", run " << c.points);
    const Ink ink = yellow_ink(panel_of_run(c.best, c.points));
    EXPECT_EQ(gMenu->shows_new_best(), c.mark);
    EXPECT_EQ(ink.left <= ink.right, c.mark);
  }
}

// A run that beat the best it started against, while a higher best came
// in from elsewhere meanwhile (another copy's, read back by an earlier
// run's save), is not the best there is: no mark beside that higher best.
TEST_F(ObjMenuLoaded, NoMarkBelowABestThatCameFromElsewhere) {
  gHighScore = 5;
  kill_objects();
  ASSERT_TRUE(load_objects());
  for (int i = 0; i < 7; ++i) gHud->score();
  gHighScore = 9;
  gMenu->start(1);
  EXPECT_FALSE(gMenu->shows_new_best());
  EXPECT_EQ(gMenu->get_best_shown(), 9);
}

// 07 and 07 with and without the mark: the two pictures differ only where
// the mark is, and the mark lies inside the panel's frame.
TEST_F(ObjMenuLoaded, NewBestMarkMovesNothingElse) {
  const std::vector<Uint32> tie = panel_of_run(7, 7);
  const std::vector<Uint32> raised = panel_of_run(5, 7);
  const Ink mark = yellow_ink(raised);
  ASSERT_LE(mark.left, mark.right);
  const int px = gMenu->get_pos_x();
  const int py = gMenu->get_pos_y();
  EXPECT_GT(mark.left, px + 10);
  EXPECT_GT(mark.top, py + 10);
  EXPECT_LT(mark.right, px + gMenu->get_width() - 10);
  EXPECT_LT(mark.bottom, py + gMenu->get_height() - 10);
  int differ = 0;
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      const size_t i = static_cast<size_t>(y * 1280 + x);
      if (tie[i] == raised[i]) continue;
      ++differ;
      // The mark's anti-aliased rim may be too dark to count as yellow.
      const bool by_mark = x >= mark.left - 2 && x <= mark.right + 2 && y >= mark.top - 2 && y <= mark.bottom + 2;
      ASSERT_TRUE(by_mark) << "a pixel away from the mark changed at " << x << "," << y;
    }
  }
  EXPECT_GT(differ, 100);
}

// Where a text's ink lies in its own box: the text alone at the top-left
// corner of a black screen, measured by `measure`.
template <typename Measure>
Ink own_ink(TTF_Font* font, const char* text, int color, Measure measure) {
  Texture t;
  EXPECT_TRUE(t.create_texture_from_string(font, text, colors[color]));
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  SDL_RenderClear(gRenderer);
  t.render(0, 0, t.get_width(), t.get_height(), nullptr);
  return measure(read_screen(), t.get_width(), t.get_height());
}

// The mark lies midway between the best score above it and the prompt
// below it: as much room between the score's box and the mark's as between
// the mark's and the prompt's, each box found from the ink drawn.
TEST_F(ObjMenuLoaded, NewBestMarkMidwayBetweenTheBestScoreAndThePrompt) {
  const std::vector<Uint32> screen = panel_of_run(5, 7);
  const Ink mark = yellow_ink(screen);
  ASSERT_LE(mark.left, mark.right) << "no mark";
  auto white = [](const std::vector<Uint32>& s, int w, int h) { return white_ink(s, 1280, {0, 0, w, h}); };
  auto yellow = [](const std::vector<Uint32>& s, int, int) { return yellow_ink(s); };
  const Ink own_mark = own_ink(gFontSmall, "New best", COLOR_YELLOW, yellow);
  const Ink own_score = own_ink(gFont, "07", COLOR_WHITE, white);
  const Ink own_prompt = own_ink(gFontSmall, "Press space to restart or 'Q' to quit", COLOR_WHITE, white);
  const int mark_h = text_size(gFontSmall, "New best").y;
  const int score_h = text_size(gFont, "07").y;
  // The white ink nearest the mark above and below it, inside the frame.
  const int px = gMenu->get_pos_x();
  const int py = gMenu->get_pos_y();
  auto white_row = [&](int y) {
    const Ink row = white_ink(screen, 1280, {px + 11, y, gMenu->get_width() - 22, 1});
    return row.left <= row.right;
  };
  int score_bottom = mark.top - 1;
  while (score_bottom > py + 10 && !white_row(score_bottom)) --score_bottom;
  int prompt_top = mark.bottom + 1;
  while (prompt_top < py + gMenu->get_height() - 10 && !white_row(prompt_top)) ++prompt_top;
  // Boxes: top edge, and bottom edge one past the last row.
  const int score_box_bottom = score_bottom + score_h - own_score.bottom;
  const int mark_box_top = mark.top - own_mark.top;
  const int mark_box_bottom = mark.bottom + mark_h - own_mark.bottom;
  const int prompt_box_top = prompt_top - own_prompt.top;
  EXPECT_NEAR(mark_box_top - score_box_bottom, prompt_box_top - mark_box_bottom, 2)
      << "score ends " << score_box_bottom << ", mark from " << mark_box_top << " to " << mark_box_bottom
      << ", prompt starts " << prompt_box_top;
}

// From 320 x 240 up the whole panel, its texts, frame and mark, lies inside
// the window: shrunk as one where it does not fit, and readable (its
// labels at least 16 pixels high). Nothing is drawn outside the window,
// the scores of both columns show, and the mark stays inside the frame.
TEST_F(ObjMenuLoaded, ShrunkAsOneInsideSmallWindows) {
  const SDL_Color sky = {153, 204, 255, 255};
  const int native_w = gMenu->get_width();
  const int native_h = gMenu->get_height();
  const int label_h = text_size(gFontSmall, "Best score").y;
  for (SDL_Point size : {SDL_Point{320, 240}, SDL_Point{400, 300}, SDL_Point{480, 800}, SDL_Point{640, 480},
                         SDL_Point{native_w, native_h}, SDL_Point{1280, 720}}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    gWidth = size.x;
    gHeight = size.y;
    bHeight = ground_line(size.y);
    gHighScore = 3;
    Menu menu;
    ASSERT_TRUE(menu.init());
    for (int i = 0; i < 5; ++i) gHud->score();  // a new best: the mark shows
    const std::vector<Uint32> screen = draw_resting_panel(menu);
    const int px = menu.get_pos_x();
    const int py = menu.get_pos_y();
    const int w = menu.get_width();
    const int h = menu.get_height();
    EXPECT_GE(px, 0);
    EXPECT_GE(py, 0);
    EXPECT_LE(px + w, size.x);
    EXPECT_LE(py + h, size.y);
    const bool fits = native_w <= size.x && native_h <= size.y;
    if (fits) {
      EXPECT_EQ(w, native_w);
      EXPECT_EQ(h, native_h);
    } else {
      EXPECT_NEAR(w * native_h / native_w, h, 1) << "shrunk as one";
    }
    EXPECT_GE(label_h * h / native_h, 16) << "too small to read";
    expect_nothing_outside(screen, size, sky);
    // Bright text in the left and in the right half of the score rows.
    const int rows_top = py + h / 5;
    const int rows_h = h / 4;
    for (int half : {0, 1}) {
      int bright = 0;
      for (int y = rows_top; y < rows_top + rows_h; ++y) {
        for (int x = px + half * w / 2; x < px + (half + 1) * w / 2; ++x) {
          const Uint32 p = screen[static_cast<size_t>(y * 1280 + x)];
          bright += red_of(p) > 200 && green_of(p) > 200 && blue_of(p) > 200 ? 1 : 0;
        }
      }
      EXPECT_GT(bright, 20) << "no score in the " << (half == 0 ? "left" : "right") << " column";
    }
    const Ink mark = yellow_ink(screen);
    ASSERT_LE(mark.left, mark.right) << "no mark";
    EXPECT_GT(mark.left, px + 10 * w / native_w);
    EXPECT_GT(mark.top, py + 10 * h / native_h);
    EXPECT_LT(mark.right, px + w - 10 * w / native_w);
    EXPECT_LT(mark.bottom, py + h - 10 * h / native_h);
  }
}

bool is_white(Uint32 p) { return red_of(p) > 235 && green_of(p) > 235 && blue_of(p) > 235; }

// The white frame shows on all four sides at every size from 320 x 240,
// whether the panel is shrunk or not: along each side, most of the pixels
// of one row or column near where the frame belongs are white.
TEST_F(ObjMenuLoaded, FrameShowsOnAllFourSidesAtEverySize) {
  for (SDL_Point size :
       {SDL_Point{320, 240}, SDL_Point{400, 300}, SDL_Point{480, 800}, SDL_Point{640, 480}, SDL_Point{1280, 720}}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    gWidth = size.x;
    gHeight = size.y;
    bHeight = ground_line(size.y);
    Menu menu;
    ASSERT_TRUE(menu.init());
    const std::vector<Uint32> screen = draw_resting_panel(menu);
    const int px = menu.get_pos_x();
    const int py = menu.get_pos_y();
    const int w = menu.get_width();
    const int h = menu.get_height();
    // The best share of white along one line of each side, within the
    // outer quarter of the panel on that side.
    auto best_row = [&](int from, int to) {
      double best = 0;
      for (int y = from; y <= to; ++y) {
        int white = 0;
        for (int x = px + w / 4; x < px + 3 * w / 4; ++x) white += is_white(screen[size_t(y * 1280 + x)]) ? 1 : 0;
        best = std::max(best, white / double(w / 2));
      }
      return best;
    };
    auto best_column = [&](int from, int to) {
      double best = 0;
      for (int x = from; x <= to; ++x) {
        int white = 0;
        for (int y = py + h / 4; y < py + 3 * h / 4; ++y) white += is_white(screen[size_t(y * 1280 + x)]) ? 1 : 0;
        best = std::max(best, white / double(h / 2));
      }
      return best;
    };
    EXPECT_GT(best_row(py, py + h / 8), 0.9) << "top";
    EXPECT_GT(best_row(py + h - 1 - h / 8, py + h - 1), 0.9) << "bottom";
    EXPECT_GT(best_column(px, px + w / 8), 0.9) << "left";
    EXPECT_GT(best_column(px + w - 1 - w / 8, px + w - 1), 0.9) << "right";
  }
}

// The largest best and score there are fit whole: on the panel, each value
// stays inside the frame and in its own half; the score display stays
// inside the narrowest window.
TEST_F(ObjMenuLoaded, AnyBestFitsThePanelAndTheScoreDisplay) {
  for (SDL_Point size : {SDL_Point{320, 240}, SDL_Point{1280, 720}}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    gWidth = size.x;
    gHeight = size.y;
    bHeight = ground_line(size.y);
    gHighScore = 2147483647;
    Hud hud;
    ASSERT_TRUE(hud.init());
    hud.set_score(2147483647);
    hud.update();
    const SDL_Rect drawn = hud.drawn();
    EXPECT_GE(drawn.x, 0);
    EXPECT_LE(drawn.x + drawn.w + 4, size.x) << "the score display, shadow included";
    const std::vector<Uint32> digits = hud_picture(hud);
    int outside = 0;
    for (int y = 0; y < 720; ++y) {
      for (int x = size.x; x < 1280; ++x) outside += is_white(digits[size_t(y * 1280 + x)]) ? 1 : 0;
    }
    EXPECT_EQ(outside, 0) << "score drawn outside the window";
    Menu menu;
    ASSERT_TRUE(menu.init());
    const std::vector<Uint32> screen = draw_resting_panel(menu);
    const int px = menu.get_pos_x();
    const int py = menu.get_pos_y();
    const int w = menu.get_width();
    const int h = menu.get_height();
    // Each value inside the frame, in its own half of the picture.
    const int native_w = gMenu->get_width();
    for (bool best : {false, true}) {
      SCOPED_TRACE(best ? "best" : "run");
      const SDL_Rect v = menu.value_area(best);
      EXPECT_GT(v.w, 0);
      EXPECT_GE(v.x, best ? native_w / 2 : 10);
      EXPECT_LE(v.x + v.w, best ? native_w - 10 : native_w / 2);
    }
    // Between the frame and the panel's edge, left and right, nothing white.
    const int in = std::max(1, 10 * w / gMenu->get_width()) - 1;
    int past = 0;
    for (int y = py + h / 8; y < py + h / 2; ++y) {
      for (int d = 0; d < in - 1; ++d) {
        past += is_white(screen[size_t(y * 1280 + px + d)]) ? 1 : 0;
        past += is_white(screen[size_t(y * 1280 + px + w - 1 - d)]) ? 1 : 0;
      }
    }
    EXPECT_EQ(past, 0) << "a value past the frame";
    // Both values show, the left one within the left half.
    const Ink left = white_ink(screen, 1280, SDL_Rect{px + in + 2, py + h / 5, w / 2 - in - 2, h / 4});
    const Ink right = white_ink(screen, 1280, SDL_Rect{px + w / 2, py + h / 5, w / 2 - in - 2, h / 4});
    EXPECT_LE(left.left, left.right);
    EXPECT_LE(right.left, right.right);
  }
}

// --- Medals -------------------------------------------------------------------

struct Rgb {
  double r, g, b;
};

double distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A block on the medal's rim, lower left of the disc, as a share of the
// picture: the metal itself, away from the ribbon and the star.
constexpr double kRimX0 = 0.19, kRimY0 = 0.82, kRimX1 = 0.26, kRimY1 = 0.88;

SDL_Rect rim_block(const SDL_Rect& area) {
  const int x0 = area.x + static_cast<int>(area.w * kRimX0);
  const int y0 = area.y + static_cast<int>(area.h * kRimY0);
  const int x1 = area.x + static_cast<int>(area.w * kRimX1);
  const int y1 = area.y + static_cast<int>(area.h * kRimY1);
  return SDL_Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

Rgb mean_of(const std::vector<Uint32>& px) {
  Rgb sum = {0, 0, 0};
  for (Uint32 p : px) sum = {sum.r + red_of(p), sum.g + green_of(p), sum.b + blue_of(p)};
  const double n = static_cast<double>(std::max<size_t>(1, px.size()));
  return {sum.r / n, sum.g / n, sum.b / n};
}

// The rim's colour in the medal's own picture file.
Rgb rim_of_file(const char* path) {
  SDL_Surface* loaded = IMG_Load(path);
  EXPECT_NE(loaded, nullptr) << path << ": " << SDL_GetError();
  if (loaded == nullptr) return {0, 0, 0};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  const SDL_Rect b = rim_block(SDL_Rect{0, 0, s->w, s->h});
  std::vector<Uint32> px;
  for (int y = b.y; y < b.y + b.h; ++y) {
    for (int x = b.x; x < b.x + b.w; ++x) px.push_back(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]);
  }
  SDL_FreeSurface(s);
  return mean_of(px);
}

// The medal on the screen whose rim is nearest in colour to the screen's
// block, or MEDAL_NONE when the area is empty.
Medal medal_seen(const std::vector<Uint32>& screen, const SDL_Rect& area) {
  if (area.w <= 0 || area.h <= 0) return MEDAL_NONE;
  const SDL_Rect b = rim_block(area);
  std::vector<Uint32> px;
  for (int y = b.y; y < b.y + b.h; ++y) {
    for (int x = b.x; x < b.x + b.w; ++x) px.push_back(screen[static_cast<size_t>(y * 1280 + x)]);
  }
  const Rgb seen = mean_of(px);
  const char* files[MEDAL_COUNT] = {"data/gfx/medal-bronze.png", "data/gfx/medal-silver.png", "data/gfx/medal-gold.png",
                                    "data/gfx/medal-platinum.png"};
  Medal best = MEDAL_NONE;
  double best_distance = 60;  // farther than this from every rim: no medal
  for (int m = 0; m < MEDAL_COUNT; ++m) {
    const double d = distance(seen, rim_of_file(files[m]));
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<Medal>(m);
    }
  }
  return best;
}

// Bright pixels inside `area` of the screen: a medal's metal, or text.
int bright_in(const std::vector<Uint32>& screen, const SDL_Rect& area) {
  int n = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      const Uint32 p = screen[static_cast<size_t>(y * 1280 + x)];
      n += red_of(p) + green_of(p) + blue_of(p) > 300 ? 1 : 0;
    }
  }
  return n;
}

// Below 10 no medal; 10, 20, 30 and 40 earn bronze, silver, gold and
// platinum, and a run past 40 keeps platinum; the run's points earn it,
// whatever the best is. The medal is seen on the
// screen by the colour of its rim, in a full window and in the smallest,
// where the whole panel is shrunk; it lies inside the frame, in the middle
// between the two columns, beside the run's score.
TEST_F(ObjMenuLoaded, MedalForTenTwentyThirtyFortyPoints) {
  struct Case {
    int points;
    Medal medal;
    int best;
  };
  const Case cases[] = {{9, MEDAL_NONE, 0},     {10, MEDAL_BRONZE, 0}, {19, MEDAL_BRONZE, 0},   {20, MEDAL_SILVER, 0},
                        {30, MEDAL_GOLD, 0},    {39, MEDAL_GOLD, 0},   {40, MEDAL_PLATINUM, 0}, {95, MEDAL_PLATINUM, 0},
                        {12, MEDAL_BRONZE, 45}, {0, MEDAL_NONE, 40}};
  for (SDL_Point size : {SDL_Point{1280, 720}, SDL_Point{320, 240}}) {
    gWidth = size.x;
    gHeight = size.y;
    bHeight = ground_line(size.y);
    SDL_Rect middle = {0, 0, 0, 0};  // where the bronze medal stood
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << size.x << " x " << size.y << ", " << c.points << " points, best " << c.best);
      const std::vector<Uint32> screen = panel_of_run(c.best, c.points);
      const SDL_Rect area = gMenu->medal_area();
      EXPECT_EQ(medal_seen(screen, area), c.medal);
      if (c.medal == MEDAL_NONE) {
        EXPECT_EQ(area.w, 0);
        continue;
      }
      if (middle.w == 0) middle = area;
      EXPECT_TRUE(area.x == middle.x && area.y == middle.y && area.w == middle.w) << "every medal in one place";
      EXPECT_GT(bright_in(screen, area), area.w * area.h / 10) << "the picture is not drawn";
      const int px = gMenu->get_pos_x();
      const int py = gMenu->get_pos_y();
      const int w = gMenu->get_width();
      const int h = gMenu->get_height();
      EXPECT_GT(area.x, px + w / 4);
      EXPECT_LT(area.x + area.w, px + 3 * w / 4);
      EXPECT_GT(area.y, py + h / 20);
      EXPECT_LT(area.y + area.h, py + h * 3 / 4) << "above the prompt";
      EXPECT_GE(area.h, h / 4) << "too small to see";
    }
    // A run of 9 leaves the medal's place as dark as the rest of the panel.
    const std::vector<Uint32> nine = panel_of_run(0, 9);
    EXPECT_EQ(bright_in(nine, middle), 0);
  }
}

// The medal covers no text: a run of 10 points with and without the medal
// pictures differs only inside the medal's area.
TEST_F(ObjMenuLoaded, MedalCoversNothingElse) {
  const std::vector<Uint32> with = panel_of_run(0, 10);
  const SDL_Rect area = gMenu->medal_area();
  ASSERT_GT(area.w, 0);
  free_medals();
  const std::vector<Uint32> without = panel_of_run(0, 10);
  ASSERT_TRUE(load_medals());
  int differ = 0;
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      const size_t i = static_cast<size_t>(y * 1280 + x);
      if (with[i] == without[i]) continue;
      ++differ;
      ASSERT_TRUE(x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h)
          << "a pixel away from the medal changed at " << x << "," << y;
    }
  }
  EXPECT_GT(differ, area.w * area.h / 2);
}

// Whatever the size of the medal pictures, the medal keeps to the middle
// of the panel, inside its frame and clear of both columns: a picture far
// wider or taller than the room is shrunk into it, a tiny one stays tiny.
TEST_F(ObjMenuLoaded, OddMedalPicturesStayInTheMiddle) {
  const SDL_Rect usual = (panel_of_run(0, 10), gMenu->medal_area());
  ASSERT_GT(usual.w, 0);
  const std::string bronze = "data/gfx/medal-bronze.png";
  const std::string kept = read_file(bronze);
  for (SDL_Point size : {SDL_Point{1, 1}, SDL_Point{4000, 2}, SDL_Point{2, 4000}, SDL_Point{600, 600}}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    SDL_Surface* odd = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(odd, nullptr);
    SDL_FillRect(odd, nullptr, SDL_MapRGBA(odd->format, 205, 127, 62, 255));
    ASSERT_EQ(IMG_SavePNG(odd, bronze.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(odd);
    free_medals();
    ASSERT_TRUE(load_medals());
    const std::vector<Uint32> screen = panel_of_run(0, 10);
    const SDL_Rect area = gMenu->medal_area();
    ASSERT_GT(area.w, 0);
    ASSERT_GT(area.h, 0);
    EXPECT_GE(area.x, usual.x - usual.w / 2) << "into the run's column";
    EXPECT_LE(area.x + area.w, usual.x + usual.w + usual.w / 2) << "into the best's column";
    EXPECT_GE(area.y, gMenu->get_pos_y() + 10);
    EXPECT_LE(area.y + area.h, usual.y + usual.h + usual.h / 4) << "onto the prompt";
    EXPECT_GT(bright_in(screen, area), 0);
  }
  write_file(bronze, kept);
  free_medals();
  ASSERT_TRUE(load_medals());
}

}  // namespace

namespace {

// A run played slower than full speed, even in part, leaves the best as
// it was, on the panel and in the file; it shows no "New best" but its
// speed under its score ("Speed 80 %") and beside the medal it earned as
// at full speed, each inside the panel and covering nothing else. The
// same run at full speed is a new best.
TEST_F(ObjMenuLoaded, ASlowerRunLeavesTheBestAndShowsItsSpeed) {
  for (int speed : {80, 100}) {
    SCOPED_TRACE(speed);
    kill_objects();
    reset_globals();
    gHighScore = 5;
    ASSERT_TRUE(gFiles->write_score());
    ASSERT_TRUE(load_objects());
    set_game_speed_percent(speed);
    push_key(SDL_KEYUP, SDLK_SPACE);  // the intro's start
    run_frame();
    set_game_speed_percent(100);  // back to full speed, too late for this run
    for (int i = 0; i < 12; ++i) gHud->score();
    EXPECT_EQ(gHighScore, speed == 100 ? 12 : 5);
    gFace->kill();
    for (int i = 0; i < 600 && !gMenu->is_static(); ++i) run_frame();
    saver_finish();
    run_frame();
    ASSERT_TRUE(gMenu->is_static());
    EXPECT_EQ(gMenu->get_best_shown(), speed == 100 ? 12 : 5);
    EXPECT_EQ(gMenu->shows_new_best(), speed == 100);
    EXPECT_EQ(gMenu->get_speed_shown(), speed);
    gHighScore = 0;
    ASSERT_TRUE(gFiles->read_score());
    EXPECT_EQ(gHighScore, speed == 100 ? 12 : 5) << "the file's best";
    const SDL_Rect medal = gMenu->medal_area();
    ASSERT_GT(medal.w, 0) << "the medal is earned as at full speed";
    const SDL_Rect under = gMenu->speed_area(false);
    const SDL_Rect beside = gMenu->speed_area(true);
    if (speed == 100) {
      EXPECT_EQ(under.w, 0);
      EXPECT_EQ(beside.w, 0);
      continue;
    }
    const SDL_Rect panel = {gMenu->get_pos_x(), gMenu->get_pos_y(), gMenu->get_width(), gMenu->get_height()};
    SDL_Rect inside;
    for (const SDL_Rect& r : {under, beside, medal}) {
      ASSERT_GT(r.w, 0);
      EXPECT_TRUE(SDL_IntersectRect(&r, &panel, &inside) && SDL_RectEquals(&inside, &r)) << "outside the panel";
    }
    EXPECT_EQ(under.w, text_size(gFontSmall, "Speed 80 %").x);
    EXPECT_EQ(beside.w, text_size(gFontSmall, "80 %").x);
    EXPECT_GE(beside.x, medal.x + medal.w) << "beside the medal";
    EXPECT_LT(beside.y, medal.y + medal.h);
    EXPECT_GT(beside.y + beside.h, medal.y);
    const SDL_Rect score = gMenu->value_area(false);
    const SDL_Rect score_on_screen = {panel.x + score.x, panel.y + score.y, score.w, score.h};
    EXPECT_FALSE(SDL_HasIntersection(&under, &score_on_screen));
    EXPECT_FALSE(SDL_HasIntersection(&under, &medal));
    EXPECT_FALSE(SDL_HasIntersection(&beside, &medal));
  }
}

}  // namespace
