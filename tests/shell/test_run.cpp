#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "collision.h"
#include "events.h"
#include "face.h"
#include "ground.h"
#include "hud.h"
#include "menu.h"
#include "object_fixture.h"
#include "pipes.h"
#include "render.h"
#include "reset.h"
#include "run.h"
#include "stars.h"
#include "update.h"

namespace {

// A whole game on the intro screen, built from a fixed seed.
class ObjRun : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    if (HasFatalFailure()) return;
    srand(2024);
    ASSERT_TRUE(load_objects());
  }

  static bool face_on_ground() { return gFace->get_pos_y() == bHeight - gFace->get_height(); }
};

// What a score display made for `score` draws, alone on a black screen.
std::vector<Uint32> hud_picture_for(int score) {
  const int best = gHighScore;
  Hud hud;
  hud.init();
  hud.set_score(score);
  hud.update();
  gHighScore = best;
  return hud_picture(hud);
}

// The face bobs between its start height and 35 pixels below, flapping
// every 30 frames, and no pipe comes.
TEST_F(ObjRun, IntroHovers) {
  const int start_y = gFace->get_default_pos_y();
  int low = start_y;
  int high = start_y;
  SoundLog::clear();
  for (int i = 0; i < 300; ++i) {
    run_frame();
    low = std::max(low, gFace->get_pos_y());
    high = std::min(high, gFace->get_pos_y());
  }
  EXPECT_EQ(high, start_y);
  EXPECT_EQ(low, start_y + 35);
  // The first flap comes as the speed first reaches 5, 15 frames in.
  EXPECT_EQ(SoundLog::count(gFlap), 10);
  EXPECT_EQ(currentScreen, SCREEN_INTRO);
  EXPECT_TRUE(gPipes->get_pairs().empty());
  EXPECT_TRUE(gFace->is_alive());
  EXPECT_EQ(gMoveSpeed, DEFAULT_MOVE_SPEED);
}

// In a window too low for the whole bob the face flaps early and never
// touches the ground; where it cannot move at all without touching it (a
// sky about as low as the face) it stays put. Either way no punch sounds
// and the scenery goes on. The bob is watched in the second half of the
// run: the first fall alone would show movement even in a face that then
// froze just above the ground.
TEST_F(ObjRun, IntroFaceNeverDiesInLowWindows) {
  for (int height : {222, 220, 200, 160, 120, 100, 80, 60, 30, 1}) {
    SCOPED_TRACE(testing::Message() << "height " << height);
    push_resize(1280, height);
    run_frame();
    SoundLog::clear();
    for (int i = 0; i < 300; ++i) update();
    const int early_kills = SoundLog::count(gFaceKilled);
    SoundLog::clear();
    int low = gFace->get_pos_y();
    int high = low;
    for (int i = 0; i < 300; ++i) {
      update();
      low = std::max(low, gFace->get_pos_y());
      high = std::min(high, gFace->get_pos_y());
    }
    EXPECT_TRUE(gFace->is_alive());
    EXPECT_EQ(early_kills + SoundLog::count(gFaceKilled), 0);
    EXPECT_EQ(gMoveSpeed, DEFAULT_MOVE_SPEED);
    EXPECT_FALSE(gMenu->is_present());
    if (gFace->get_default_pos_y() + gFace->get_height() < bHeight) {
      EXPECT_GT(low, high) << "the face still bobs";
      EXPECT_GE(SoundLog::count(gFlap), 5) << "the face still flaps";
      EXPECT_LE(low + gFace->get_height(), bHeight);
    }
  }
}

using IntroCredits = ObjectTest;

// The intro's own layers in a window of `size`, over a plain sky, read
// back whole.
std::vector<Uint32> intro_in(SDL_Point size, SDL_Color sky) {
  gWidth = size.x;
  gHeight = size.y;
  bHeight = ground_line(size.y);
  SDL_SetRenderDrawColor(gRenderer, sky.r, sky.g, sky.b, 255);
  SDL_RenderClear(gRenderer);
  render_intro();
  return read_screen();
}

// The credits box is the sky darkened by black at alpha 192. Over a plain
// sky (no game objects), every credit line that the window can hold lies
// inside the box; at 1280 x 720 box and lines stay where they always were.
TEST_F(IntroCredits, LinesStayInsideTheirBox) {
  const SDL_Color sky = {153, 204, 255, 255};
  auto dark = [](Uint8 c, Uint8 of) { return std::abs(static_cast<int>(c) - of * 63 / 255) <= 2; };
  Texture* lines[3] = {gCreditsText1, gCreditsText2, gCreditsText3};
  const SDL_Point sizes[] = {{1280, 720}, {1279, 720}, {800, 600}, {640, 720},
                             {640, 480},  {1280, 400}, {800, 300}, {400, 222}};
  for (SDL_Point size : sizes) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    const std::vector<Uint32> screen = intro_in(size, sky);
    // The box: every darkened pixel above the start prompt and its shadow.
    SDL_Rect box = {size.x, size.y, 0, 0};
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < gIntroText->get_pos_y(); ++y) {
      for (int x = 0; x < size.x; ++x) {
        Uint32 p = screen[static_cast<size_t>(y * 1280 + x)];
        if (!dark(red_of(p), sky.r) || !dark(green_of(p), sky.g) || !dark(blue_of(p), sky.b)) continue;
        box.x = std::min(box.x, x);
        box.y = std::min(box.y, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
    box.w = right + 1 - box.x;
    box.h = bottom + 1 - box.y;
    ASSERT_GT(box.w, 0) << "no credits box";
    if (size.x == 1280 && size.y == 720) {
      EXPECT_EQ(box.x, 320);
      EXPECT_EQ(box.y, 36);
      EXPECT_EQ(box.w, 640);
      EXPECT_EQ(box.h, 240);
    }
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "line " << i + 1);
      const Texture* t = lines[i];
      if (size.x == 1280 && size.y == 720 && i > 0) {
        EXPECT_EQ(t->get_pos_y() - lines[i - 1]->get_pos_y(), lines[1]->get_pos_y() - lines[0]->get_pos_y())
            << "evenly spaced";
      }
      if (t->get_width() > size.x) continue;
      EXPECT_GE(t->get_pos_x(), box.x);
      EXPECT_GE(t->get_pos_y(), box.y);
      EXPECT_LE(t->get_pos_x() + t->get_width(), box.x + box.w);
      EXPECT_LE(t->get_pos_y() + t->get_height(), box.y + box.h);
    }
  }
}

// From 320 x 240 up the start prompt, its shadow and the three credit
// lines lie wholly inside the window, shrunk where they do not fit, and
// stay readable; the prompt stays on the ground strip and nothing is drawn
// outside the window. At 1280 x 720 all keep their own size and place.
TEST_F(IntroCredits, TextsInsideEveryWindowFrom320x240) {
  const SDL_Color sky = {59, 89, 152, 255};
  Texture* const texts[] = {gIntroText, gIntroTextShadow, gCreditsText1, gCreditsText2, gCreditsText3};
  const int tw = gIntroText->get_texture_width();
  const int th = gIntroText->get_texture_height();
  for (SDL_Point size :
       {SDL_Point{320, 240}, SDL_Point{400, 300}, SDL_Point{480, 800}, SDL_Point{640, 480}, SDL_Point{1280, 720}}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    const std::vector<Uint32> screen = intro_in(size, sky);
    for (size_t i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << "text " << i);
      const Texture* t = texts[i];
      EXPECT_GE(t->get_pos_x(), 0);
      EXPECT_GE(t->get_pos_y(), 0);
      EXPECT_LE(t->get_pos_x() + t->get_width(), size.x);
      EXPECT_LE(t->get_pos_y() + t->get_height(), size.y);
      // The credits share the room above the face with the title.
      EXPECT_GE(t->get_height(), 12) << "too small to read";
      EXPECT_NEAR(t->get_width() * t->get_texture_height() / t->get_texture_width(), t->get_height(), 1)
          << "not shrunk as one";
    }
    EXPECT_GE(gIntroText->get_pos_y(), bHeight) << "the prompt left the ground strip";
    if (size.x == 1280 && size.y == 720) {
      EXPECT_EQ(gIntroText->get_width(), tw);
      EXPECT_EQ(gIntroText->get_pos_x(), (1280 - tw) / 2);
      // The prompt and the keys under it, centred as one in the strip.
      const int block = gKeysTextShadow->get_pos_y() + gKeysTextShadow->get_height() - gIntroText->get_pos_y();
      EXPECT_EQ(gIntroText->get_pos_y(), 576 + (144 - block) / 2);
      EXPECT_EQ(gIntroTextShadow->get_pos_x(), (1280 - tw) / 2 + 4);
      EXPECT_EQ(gIntroTextShadow->get_pos_y(), gIntroText->get_pos_y() + 4);
      EXPECT_GT(th, 0);
      for (size_t i = 2; i < 5; ++i) EXPECT_EQ(texts[i]->get_width(), texts[i]->get_texture_width());
    }
    expect_nothing_outside(screen, size, sky);
  }
}

// The title shows the best score ("Best score 37") in its box, made again
// only when the best changes, and its keys line tells the mouse's and the
// pad's flap and the options key. Both lie inside every window from
// 320 x 240 up, shrunk as one where they must be, and stay readable.
TEST_F(IntroCredits, BestScoreAndKeysOnTheTitle) {
  const std::string keys = INTRO_KEYS;
  EXPECT_NE(keys.find("click or A to flap"), std::string::npos);
  EXPECT_NE(keys.find("O options"), std::string::npos);
  const SDL_Color sky = {153, 204, 255, 255};
  gHighScore = 37;
  intro_in(SDL_Point{1280, 720}, sky);
  ASSERT_NE(gBestText, nullptr);
  const SDL_Point want = text_size(gFontTiny, "Best score 37");
  EXPECT_EQ(gBestText->get_texture_width(), want.x);
  EXPECT_EQ(gBestText->get_width(), want.x) << "shrunk at 1280 x 720";
  EXPECT_EQ(gKeysText->get_texture_width(), text_size(gFontTiny, INTRO_KEYS).x);
  const long made = made_textures();
  for (int i = 0; i < 10; ++i) intro_in(SDL_Point{1280, 720}, sky);
  EXPECT_EQ(made_textures(), made) << "the best's line made again without a change";
  gHighScore = 38;
  intro_in(SDL_Point{1280, 720}, sky);
  EXPECT_EQ(made_textures(), made + 1);
  EXPECT_EQ(gBestText->get_texture_width(), text_size(gFontTiny, "Best score 38").x);
  for (SDL_Point size : {SDL_Point{320, 240}, SDL_Point{400, 300}, SDL_Point{640, 480}}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    intro_in(size, sky);
    for (const Texture* t : {gBestText, gKeysText}) {
      EXPECT_GE(t->get_pos_x(), 0);
      EXPECT_GE(t->get_pos_y(), 0);
      EXPECT_LE(t->get_pos_x() + t->get_width(), size.x);
      EXPECT_LE(t->get_pos_y() + t->get_height(), size.y);
      EXPECT_GE(t->get_height(), 9) << "too small to read";
    }
  }
}

TEST_F(ObjRun, IntroStartsOnTheFirstRelease) {
  struct Case {
    const char* name;
    void (*push)();
  };
  const Case starts[] = {
      {"space release", [] { push_key(SDL_KEYUP, SDLK_SPACE); }},
      {"mouse release", [] { push_mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT); }},
      {"gamepad release", [] { push_joy(SDL_JOYBUTTONUP, 2); }},
  };
  for (const Case& c : starts) {
    SCOPED_TRACE(c.name);
    currentScreen = SCREEN_INTRO;
    reset();
    for (int i = 0; i < 40; ++i) run_frame();
    // Presses and other releases do not start the game.
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    push_key(SDL_KEYUP, SDLK_a);
    push_mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    push_joy(SDL_JOYBUTTONDOWN, 0);
    run_frame();
    EXPECT_EQ(currentScreen, SCREEN_INTRO);
    SoundLog::clear();
    c.push();
    run_frame();
    EXPECT_EQ(currentScreen, SCREEN_MAIN);
    EXPECT_EQ(SoundLog::count(gFlap), 1);
    EXPECT_LT(gFace->get_lift(), -3);
    EXPECT_FALSE(flap_held()) << "the first press of play must flap";
    int lift = gFace->get_lift();
    push_mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    SDL_Event ev;
    events(ev);
    EXPECT_EQ(gFace->get_lift(), lift - 5);
  }
}

TEST_F(ObjRun, ResetOnTheIntroStaysOnTheIntro) {
  for (int i = 0; i < 50; ++i) run_frame();
  EXPECT_EQ(gGround->get_tiles().front().x, -8);
  push_key(SDL_KEYUP, SDLK_r);
  run_frame();
  EXPECT_EQ(currentScreen, SCREEN_INTRO);
  EXPECT_EQ(gGround->get_tiles().front().x, -4) << "a new ground, moved once";
  EXPECT_EQ(gFace->get_pos_y(), gFace->get_default_pos_y());
}

// Steers the face through the gap of the next pair: a flap whenever the
// face, falling, would sink below the gap's lower part.
bool wants_flap(int aim_bottom) {
  const int bottom = gFace->get_pos_y() + gFace->get_height();
  return gFace->get_lift() >= 0 && bottom + gFace->get_lift() > aim_bottom;
}

int next_gap_bottom() {
  for (const PipeStruct& p : gPipes->get_pairs()) {
    if (p.top.x + p.top.w > gFace->get_pos_x()) return p.bottom.y - 6;
  }
  return 420;
}

// One frame of play with the sound log: returns how often the score sound
// started in it, and checks that a point shows in the frame it is made.
struct PlayFrame {
  int score_sounds;
  bool scored;
};

PlayFrame play_frame(bool flap) {
  const int score_before = gHud->get_score();
  if (flap) {
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    push_key(SDL_KEYUP, SDLK_SPACE);
  }
  SoundLog::clear();
  run_frame();
  return {SoundLog::count(gScore), gHud->get_score() > score_before};
}

// A whole run from the intro: through three pairs with a point each, then
// up against the next upper pipe. The panel slides in, the dead face falls
// and only a press once it lies on the ground starts a new run.
TEST_F(ObjRun, ScriptedRunScoresDiesOnAPipeAndRestarts) {
  push_key(SDL_KEYUP, SDLK_SPACE);
  run_frame();
  ASSERT_EQ(currentScreen, SCREEN_MAIN);

  int frames = 0;
  while (gHud->get_score() < 3 && gFace->is_alive() && frames < 1200) {
    PlayFrame f = play_frame(wants_flap(next_gap_bottom()));
    ++frames;
    if (f.scored) {
      SCOPED_TRACE(gHud->get_score());
      EXPECT_EQ(f.score_sounds, 1);
      EXPECT_EQ(gHighScore, gHud->get_score());
      std::vector<Uint32> shown = hud_picture(*gHud);
      EXPECT_EQ(shown, hud_picture_for(gHud->get_score())) << "the display lags behind the score";
      EXPECT_NE(shown, hud_picture_for(gHud->get_score() - 1));
    } else {
      EXPECT_EQ(f.score_sounds, 0);
    }
  }
  ASSERT_TRUE(gFace->is_alive()) << "the face died after " << frames << " frames";
  ASSERT_EQ(gHud->get_score(), 3);
  // The start frame already ran the first update of play, so the third
  // pair, added at update 483, scores at update 483 + 174 = 657.
  EXPECT_EQ(frames + 1, 657);

  // Up to the ceiling and into the next upper pipe.
  SoundLog::clear();
  while (gFace->is_alive() && frames < 2000) {
    play_frame(gFace->get_lift() >= 0);
    ++frames;
  }
  ASSERT_FALSE(gFace->is_alive());
  EXPECT_FALSE(face_on_ground()) << "died on the ground, not on a pipe";
  SDL_Rect face_box = {gFace->get_pos_x(), gFace->get_pos_y(), gFace->get_width(), gFace->get_height()};
  bool touches = false;
  for (SDL_Rect& r : gPipes->get_colliders()) touches = touches || check_collision_box(face_box, r);
  EXPECT_TRUE(touches);
  EXPECT_EQ(SoundLog::count(gFaceKilled), 1);
  EXPECT_EQ(gMoveSpeed, 0);
  EXPECT_EQ(gHighScore, 3);

  // Killed in the pipe test after the updates: the panel starts moving in
  // the next frame, makes 12 moves and rests with its lower edge at 384.
  const int h = gMenu->get_height();
  EXPECT_TRUE(gMenu->is_present());
  EXPECT_EQ(gMenu->get_pos_y(), -h);
  const int pipe_x = gPipes->get_pairs().front().top.x;
  bool pressed_while_falling = false;
  for (int i = 1; i <= 12; ++i) {
    // Presses while the face still falls do nothing.
    bool press = !face_on_ground();
    pressed_while_falling = pressed_while_falling || press;
    play_frame(press);
    EXPECT_EQ(gMenu->get_pos_y(), -h + 32 * i);
    EXPECT_FALSE(gMenu->is_static());
  }
  EXPECT_TRUE(pressed_while_falling);
  EXPECT_EQ(gMenu->get_pos_y() + h, 384);
  play_frame(false);
  EXPECT_TRUE(gMenu->is_static());
  EXPECT_EQ(gPipes->get_pairs().front().top.x, pipe_x) << "the course stands still";

  int waited = 0;
  while (!face_on_ground() && waited < 200) {
    play_frame(true);
    ++waited;
    ASSERT_FALSE(gFace->is_alive()) << "a press restarted the game before the face landed";
  }
  ASSERT_TRUE(face_on_ground());
  EXPECT_EQ(gMenu->get_pos_y() + h, 384);
  EXPECT_EQ(SoundLog::count(gFaceKilled), 0) << "killed again after death";

  play_frame(true);
  EXPECT_TRUE(gFace->is_alive());
  EXPECT_EQ(gHud->get_score(), 0);
  EXPECT_EQ(gHighScore, 3);
  EXPECT_EQ(gMoveSpeed, DEFAULT_MOVE_SPEED);
  EXPECT_TRUE(gPipes->get_pairs().empty());
  EXPECT_FALSE(gMenu->is_present());
  EXPECT_EQ(currentScreen, SCREEN_MAIN);
}

// Killed inside the face's own update: the panel makes its first move in
// the same frame. The face already lies on the ground, so the next press
// restarts.
TEST_F(ObjRun, DiesOnTheGround) {
  currentScreen = SCREEN_MAIN;
  gHighScore = 5;
  int frames = 0;
  SoundLog::clear();
  while (gFace->is_alive() && frames < 200) {
    run_frame();
    ++frames;
  }
  ASSERT_FALSE(gFace->is_alive());
  EXPECT_TRUE(face_on_ground());
  EXPECT_EQ(SoundLog::count(gFaceKilled), 1);
  EXPECT_EQ(gMoveSpeed, 0);
  const int h = gMenu->get_height();
  EXPECT_EQ(gMenu->get_pos_y(), -h + 32);
  for (int i = 2; i <= 12; ++i) {
    run_frame();
    EXPECT_EQ(gMenu->get_pos_y(), -h + 32 * i);
  }
  EXPECT_EQ(gMenu->get_pos_y() + h, 384);
  run_frame();
  EXPECT_TRUE(gMenu->is_static());
  EXPECT_EQ(gHighScore, 5);

  push_mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  run_frame();
  EXPECT_TRUE(gFace->is_alive());
  EXPECT_EQ(gMoveSpeed, DEFAULT_MOVE_SPEED);
  EXPECT_TRUE(flap_held()) << "the restarting press holds until its release";
}

TEST_F(ObjRun, ResetKeyStartsANewRunKeepingTheBest) {
  currentScreen = SCREEN_MAIN;
  for (int i = 0; i < 300; ++i) play_frame(wants_flap(next_gap_bottom()));
  ASSERT_FALSE(gPipes->get_pairs().empty());
  gHud->score();
  const int best = gHighScore;
  push_key(SDL_KEYUP, SDLK_r);
  run_frame();
  EXPECT_EQ(currentScreen, SCREEN_MAIN);
  EXPECT_TRUE(gPipes->get_pairs().empty());
  EXPECT_EQ(gHud->get_score(), 0);
  EXPECT_EQ(gHighScore, best);
  EXPECT_EQ(gFace->get_pos_x(), 608);
  EXPECT_EQ(gFace->get_pos_y(), 328);

  // Also from the game-over screen, with the course stopped.
  gFace->kill();
  ASSERT_EQ(gMoveSpeed, 0);
  push_key(SDL_KEYUP, SDLK_r);
  run_frame();
  EXPECT_TRUE(gFace->is_alive());
  EXPECT_EQ(gMoveSpeed, DEFAULT_MOVE_SPEED);
}

TEST_F(ObjRun, WindowSizeChangeLaysOutForTheNewSize) {
  currentScreen = SCREEN_MAIN;
  for (int i = 0; i < 30; ++i) run_frame();
  push_resize(1000, 600);
  run_frame();
  EXPECT_EQ(bHeight, 480);
  EXPECT_EQ(gFace->get_pos_x(), (1000 - 64) / 2);
  EXPECT_EQ(gFace->get_default_pos_y(), (600 - 64) / 2);
  ASSERT_EQ(gGround->get_tiles().size(), 17u);
  EXPECT_EQ(gGround->get_tiles().front().y, 480);
  EXPECT_EQ(gMenu->get_pos_x(), (1000 - gMenu->get_width()) / 2);
  EXPECT_EQ(gHud->get_pos_y(), 480 + (120 - gHud->get_height()) / 2);
  EXPECT_EQ(gHud->get_score(), 0);
  EXPECT_EQ(currentScreen, SCREEN_MAIN);
  // A window twice the world's size draws the world twice as large: the
  // score's digits are made again at that scale, sharp, and again at 1
  // when the window is back to its size.
  for (const auto& [w, h, scale] : {std::tuple{2560, 1440, 2}, std::tuple{1280, 720, 1}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    push_resize(w, h);
    run_frame();
    ASSERT_EQ(gWorldScale, scale);
    ASSERT_NE(gHud->get_texture(), nullptr);
    EXPECT_EQ(gHud->get_texture()->get_density(), scale);
  }
}

// One reset in four flips day and night; stars exist exactly at night,
// and the new objects take the new look.
TEST_F(ObjRun, DayAndNightFlipOnAboutOneResetInFour) {
  const int resets = 400;
  int flips = 0;
  for (int i = 0; i < resets; ++i) {
    const int before = currentTimeOfDay;
    reset();
    ASSERT_TRUE(currentTimeOfDay == TIME_DAY || currentTimeOfDay == TIME_NIGHT);
    flips += currentTimeOfDay != before ? 1 : 0;
    ASSERT_EQ(gStars != nullptr, currentTimeOfDay == TIME_NIGHT) << "reset " << i;
    const SDL_Color want = colors[currentTimeOfDay == TIME_NIGHT ? COLOR_GROUND_NIGHT : COLOR_TAN];
    ASSERT_EQ(gGround->get_fill_color().r, want.r);
  }
  EXPECT_GT(flips, resets / 4 - 40);
  EXPECT_LT(flips, resets / 4 + 40);
}

// --- Start-up failures of the real program -------------------------------

struct ExpectedLine {
  std::string text;
  bool then_error_text;  // the line goes on with the library's own error text
};

std::vector<std::string> lines_of(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void expect_chain(const std::string& out, const std::vector<ExpectedLine>& want) {
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
  std::vector<std::string> got = lines_of(out);
  ASSERT_EQ(got.size(), want.size()) << out;
  for (size_t i = 0; i < want.size(); ++i) {
    if (want[i].then_error_text) {
      EXPECT_EQ(got[i].rfind(want[i].text, 0), 0u) << got[i];
      EXPECT_GT(got[i].size(), want[i].text.size()) << got[i];
    } else {
      EXPECT_EQ(got[i], want[i].text);
    }
  }
}

TEST(ObjStartUp, EachMissingAssetEndsStartUpWithItsChain) {
  const std::vector<ExpectedLine> score_file = {{"WARNING:  Could not read from data file 'data/bh.dat' ", false},
                                                {"Created file 'data/bh.dat'", false}};
  auto picture = [](const std::string& path) {
    return ExpectedLine{"ERROR:  Could not create surface from '" + path + "':  IMG Error:  ", true};
  };
  auto objects = [&](const std::string& path, std::vector<std::string> lines) {
    std::vector<ExpectedLine> chain = score_file;
    chain.push_back(picture(path));
    for (std::string& l : lines) chain.push_back({l, false});
    chain.push_back({"ERROR:  Could not load global objects", false});
    chain.push_back({"ERROR:  Could not load media", false});
    return chain;
  };
  const ExpectedLine media = {"ERROR:  Could not load media", false};
  struct Case {
    std::string file;
    std::vector<ExpectedLine> chain;
    std::string bytes = "";  // written in place of the file; empty: the file is removed
  };
  auto medal = [&](const std::string& metal) {
    const std::string path = "data/gfx/medal-" + metal + ".png";
    return std::vector<ExpectedLine>{picture(path),
                                     {"ERROR:  Could not load '" + metal + " medal' texture", false},
                                     {"ERROR:  Could not load graphics", false},
                                     media};
  };
  const std::vector<Case> cases = {
      {"data/gfx/abutton.png",
       {picture("data/gfx/abutton.png"),
        {"ERROR:  Could not load 'A Button' texture", false},
        {"ERROR:  Could not load graphics", false},
        media}},
      {"data/gfx/medal-bronze.png", medal("bronze")},
      {"data/gfx/medal-silver.png", medal("silver"), "\x89PNG\r\n\x1a\n broken off"},
      {"data/gfx/medal-gold.png", medal("gold")},
      {"data/gfx/medal-platinum.png", medal("platinum"), "not a picture at all"},
      {"data/sfx/sound_punch.ogg",
       {{"ERROR:  Could not load the face killed sound effect:  ", true},
        {"ERROR:  Could not load sounds", false},
        media}},
      {"data/sfx/sound_flap.ogg",
       {{"ERROR:  Could not load the flap sound:  ", true}, {"ERROR:  Could not load sounds", false}, media}},
      {"data/sfx/sound_score.ogg",
       {{"ERROR:  Could not load the score sound:  ", true}, {"ERROR:  Could not load sounds", false}, media}},
      {"data/music/silly-fun.ogg",
       {{"ERROR:  Unable to load music file:  ", true}, {"ERROR:  Could not load the music", false}, media}},
      {"data/fonts/Minercraftory.ttf",
       {{"ERROR:  Could not load font:  ", true}, {"ERROR:  Could not load fonts", false}, media}},
      {"data/gfx/face1.png",
       objects("data/gfx/face1.png", {"ERROR:  Could not load face texture", "ERROR:  Could not load face",
                                      "ERROR:  Could not load player object"})},
      {"data/gfx/pipe-top.png",
       objects("data/gfx/pipe-top.png", {"ERROR:  Could not load pipe top texture", "ERROR:  Could not init pipes",
                                         "ERROR:  Could not load pipes"})},
      {"data/gfx/pipe-body.png",
       objects("data/gfx/pipe-body.png", {"ERROR:  Could not load pipe body texture", "ERROR:  Could not init pipes",
                                          "ERROR:  Could not load pipes"})},
      {"data/gfx/ground1.png",
       objects("data/gfx/ground1.png", {"ERROR:  Could not load ground texture", "ERROR:  Could not init ground",
                                        "ERROR:  Could not load ground"})},
      {"data/gfx/clouds.png",
       objects("data/gfx/clouds.png", {"ERROR:  Could not create clouds texture", "ERROR:  Could not init clouds",
                                       "ERROR:  Could not load clouds"})},
      {"data/gfx/buildings-day.png",
       objects("data/gfx/buildings-day.png", {"ERROR:  Could not init buildings (day) texture",
                                              "ERROR:  Could not init buildings", "ERROR:  Could not load buildings"})},
      {"data/gfx/buildings-night.png",
       objects("data/gfx/buildings-night.png",
               {"ERROR:  Could not init buildings (night) texture", "ERROR:  Could not init buildings",
                "ERROR:  Could not load buildings"})},
      {"data/gfx/bushes-day.png",
       objects("data/gfx/bushes-day.png", {"ERROR:  Could not load daytime bushes texture",
                                           "ERROR:  Could not init bushes", "ERROR:  Could not load bushes"})},
      {"data/gfx/bushes-night.png",
       objects("data/gfx/bushes-night.png", {"ERROR:  Could not load nighttime bushes texture",
                                             "ERROR:  Could not init bushes", "ERROR:  Could not load bushes"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string dir = make_game_dir();
    ASSERT_FALSE(dir.empty());
    if (c.bytes.empty()) {
      ASSERT_EQ(std::remove((dir + "/" + c.file).c_str()), 0);
    } else {
      write_file(dir + "/" + c.file, c.bytes);
    }
    std::string out, err;
    EXPECT_EQ(run_game(dir, {}, out, err), 1);
    expect_chain(out, c.chain);
    remove_tree(dir);
  }
}

}  // namespace
