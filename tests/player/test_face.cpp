#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collision.h"
#include "events.h"
#include "face.h"
#include "input.h"
#include "menu.h"
#include "object_fixture.h"
#include "run.h"

namespace {

class ObjFace : public ObjectTest {
 protected:
  // A bare face of the given drawn size at (100, y): no picture needed for
  // the physics.
  static void place(Face& f, int y, int h) {
    f.set_dimensions(64, h);
    f.set_position(100, y);
  }
};

TEST_F(ObjFace, FallsFromRestOnEveryThirdFrameUpToSixteen) {
  Face f;
  place(f, 0, 32);
  bHeight = 100000;  // no ground in the way
  int first_move = 0;
  int first_max = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    f.update();
    if (first_move == 0 && f.get_pos_y() != 0) first_move = frame;
    if (first_max == 0 && f.get_lift() == 16) first_max = frame;
  }
  EXPECT_EQ(first_move, 3);
  EXPECT_EQ(first_max, 48);
  EXPECT_EQ(f.get_lift(), 16);
  EXPECT_DOUBLE_EQ(f.get_angle(), 16.0);
}

TEST_F(ObjFace, LandsOnTheGroundLineAndDiesOnce) {
  ASSERT_TRUE(load_objects());
  Face& f = *gFace;
  f.set_dimensions(64, 32);
  f.set_position(100, 540);
  f.set_lift(16);
  SoundLog::clear();
  f.update();
  EXPECT_EQ(f.get_pos_y(), 544);
  EXPECT_FALSE(f.is_alive());
  EXPECT_EQ(gMoveSpeed, 0);
  EXPECT_EQ(f.get_lift(), GRAVITY);
  EXPECT_TRUE(gMenu->is_present());
  for (int i = 0; i < 50; ++i) f.update();
  EXPECT_EQ(f.get_pos_y(), 544);
  EXPECT_EQ(f.get_lift(), 16);
  EXPECT_EQ(SoundLog::count(gFaceKilled), 1);
}

TEST_F(ObjFace, PhysicsEdges) {
  struct Case {
    const char* name;
    int y, h, lift;
    bool flap_first;
    int want_y, want_lift;
    bool want_alive;
  };
  const Case cases[] = {
      {"bottom edge exactly on the ground line", 544, 32, 0, false, 544, 0, true},
      {"ceiling stops the rise", 3, 32, -5, false, 0, 0, true},
      {"flap while rising is bounded next update", 200, 32, -12, true, 184, -16, true},
      {"flap while falling sets -5", 200, 32, 3, true, 195, -5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Face f;
    place(f, c.y, c.h);
    f.set_lift(c.lift);
    if (c.flap_first) {
      f.flap();
      if (c.lift < 0) {
        EXPECT_EQ(f.get_lift(), c.lift - 5);
      }
    }
    f.update();
    EXPECT_EQ(f.get_pos_y(), c.want_y);
    EXPECT_EQ(f.get_lift(), c.want_lift);
    EXPECT_EQ(f.is_alive(), c.want_alive);
  }
}

TEST_F(ObjFace, TiltFollowsTheSpeedTwoDegreesPerFrame) {
  Face f;
  place(f, 300, 32);
  f.set_lift(-7);
  f.update();
  f.update();
  EXPECT_DOUBLE_EQ(f.get_angle(), -4.0);
  f.set_lift(5);
  for (int i = 0; i < 5; ++i) f.update();
  EXPECT_DOUBLE_EQ(f.get_angle(), 6.0);
}

// Every press kind shares one latch; only a release clears it.
TEST_F(ObjFace, OneFlapPerPressAcrossButtons) {
  ASSERT_TRUE(load_objects());
  currentScreen = SCREEN_MAIN;
  SDL_Event ev;
  struct Step {
    void (*push)();
    int want_lift;
  };
  const Step steps[] = {
      {[] { push_key(SDL_KEYDOWN, SDLK_SPACE); }, -5},
      {[] { push_key(SDL_KEYDOWN, SDLK_SPACE); }, -5},  // key repeat
      {[] { push_key(SDL_KEYDOWN, SDLK_SPACE); }, -5},
      {[] { push_key(SDL_KEYUP, SDLK_SPACE); }, -5},
      {[] { push_mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT); }, -10},
      {[] { push_key(SDL_KEYDOWN, SDLK_SPACE); }, -10},  // mouse still held
      {[] { push_joy(SDL_JOYBUTTONDOWN, 0); }, -10},
      {[] { push_key(SDL_KEYDOWN, SDLK_a); }, -10},
      {[] { push_mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT); }, -10},
      {[] { push_key(SDL_KEYDOWN, SDLK_SPACE); }, -15},  // a repeat after the release flaps
      {[] { push_joy(SDL_JOYBUTTONUP, 3); }, -15},
      {[] { push_joy(SDL_JOYBUTTONDOWN, 1); }, -20},
  };
  SoundLog::clear();
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    s.push();
    events(ev);
    EXPECT_EQ(gFace->get_lift(), s.want_lift);
  }
  EXPECT_EQ(SoundLog::count(gFlap), 4);
}

TEST_F(ObjFace, StartsCentredAtTheScaleOfTheMoment) {
  ASSERT_TRUE(load_objects());
  EXPECT_EQ(gFace->get_width(), 64);
  EXPECT_EQ(gFace->get_height(), 64);
  EXPECT_EQ(gFace->get_pos_x(), 608);
  EXPECT_EQ(gFace->get_pos_y(), 328);
  EXPECT_EQ(gFace->get_default_pos_y(), 328);
  EXPECT_EQ(gFace->get_texture_width(), 64);
  kill_objects();
  gScale = 3;
  ASSERT_TRUE(load_objects());
  EXPECT_EQ(gFace->get_width(), 85);
  EXPECT_EQ(gFace->get_pos_x(), (1280 - 85) / 2);
  EXPECT_EQ(gFace->get_pos_y(), (720 - 85) / 2);
}

// A 66 x 66 picture: row r is opaque from column r / 2 to column 40, row 8
// is empty and row 12 holds a run of two pixels. Every fourth row is kept,
// shrunk by four; the empty row gives no collider, while the narrow run,
// shrunk to width 0, stays.
TEST_F(ObjFace, CollidersKeepEverySthRowScaledDown) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 66, 66, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
  for (int r = 0; r < 66; ++r) {
    if (r == 8) continue;
    SDL_Rect run = r == 12 ? SDL_Rect{5, r, 2, 1} : SDL_Rect{r / 2, r, 40 - r / 2 + 1, 1};
    SDL_FillRect(s, &run, SDL_MapRGBA(s->format, 200, 100, 50, 255));
  }
  ASSERT_EQ(IMG_SavePNG(s, "data/gfx/face1.png"), 0) << SDL_GetError();
  SDL_FreeSurface(s);

  Face f;
  ASSERT_TRUE(f.init());
  f.set_scale(4);
  f.scale_colliders(4);
  f.set_position(10, 20);
  std::vector<Collider> c = f.get_colliders();
  ASSERT_EQ(c.size(), 16u);
  size_t i = 0;
  for (int row = 0; row < 66; row += 4) {
    SCOPED_TRACE(row);
    if (row == 8) continue;
    ASSERT_LT(i, c.size());
    EXPECT_EQ(c[i].x, 10 + (row == 12 ? 5 / 4 : (row / 2) / 4));
    EXPECT_EQ(c[i].y, 20 + row / 4);
    EXPECT_EQ(c[i].w, row == 12 ? 0 : (40 - row / 2) / 4);
    EXPECT_EQ(c[i].h, 1);
    EXPECT_FALSE(c[i].flag);
    ++i;
  }
  EXPECT_EQ(f.get_width(), 16);
}

// The face picture's top rows are transparent. A pipe rectangle that
// reaches down onto the face's top row only, across its left edge, touches
// no opaque pixel: no hit. One that reaches the first opaque rows hits.
TEST_F(ObjFace, TransparentRowsHitNothing) {
  ASSERT_TRUE(load_objects());
  const int x = gFace->get_pos_x();
  const int y = gFace->get_pos_y();
  std::vector<Collider> c = gFace->get_colliders();
  for (const Collider& row : c) EXPECT_FALSE(row.x == x && row.w == 0) << "zero-width row " << row.y - y;
  SDL_Rect only_top_row = {x - 20, y - 40, 40, 41};
  EXPECT_FALSE(check_collision_colliders_box(c, only_top_row));
  SDL_Rect opaque_rows = {x, y - 40, 64, 43};
  EXPECT_TRUE(check_collision_colliders_box(c, opaque_rows));
}

// A divisor of 0 or less would divide by zero or never finish the walk
// over the rows: like set_scale, it keeps the face's own scale.
TEST_F(ObjFace, CollidersKeepTheFaceScaleForAScaleOfZeroOrLess) {
  Face f;
  ASSERT_TRUE(f.init());
  f.set_scale(4);
  f.scale_colliders(4);
  const std::vector<Collider> want = f.get_colliders();
  ASSERT_FALSE(want.empty());
  for (int s : {0, -1, -4}) {
    SCOPED_TRACE(s);
    f.scale_colliders(s);
    const std::vector<Collider> got = f.get_colliders();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x, want[i].x) << i;
      EXPECT_EQ(got[i].y, want[i].y) << i;
      EXPECT_EQ(got[i].w, want[i].w) << i;
    }
  }
}

TEST_F(ObjFace, MissingPictureFailsWithItsLine) {
  ASSERT_EQ(std::remove("data/gfx/face1.png"), 0);
  Face f;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(f.init());
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.substr(out.find('\n') + 1), "ERROR:  Could not load face texture\n");
}

// A face that dies on the ground lies there at once, long before the panel
// has slid in: presses mashed until the panel rests do nothing, a button
// still held when it comes to rest does nothing either (its repeats
// included), and a fresh press after that restarts.
TEST_F(ObjFace, RestartWaitsForThePanelToRest) {
  ASSERT_TRUE(load_objects());
  currentScreen = SCREEN_MAIN;
  gFace->set_position(gFace->get_pos_x(), bHeight - gFace->get_height() - 1);
  gFace->set_lift(16);
  run_frame();
  ASSERT_FALSE(gFace->is_alive());
  ASSERT_EQ(gFace->get_pos_y(), bHeight - gFace->get_height());
  ASSERT_FALSE(gMenu->is_static());
  int frames = 0;
  while (!gMenu->is_static()) {
    ASSERT_LT(++frames, 100) << "the panel never rests";
    push_key(SDL_KEYUP, SDLK_SPACE);
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    run_frame();
    ASSERT_FALSE(gFace->is_alive()) << "a press in frame " << frames << " restarted before the panel rested";
  }
  EXPECT_EQ(frames, 12) << "twelve moves of 32 pixels, then at rest";
  push_key(SDL_KEYDOWN, SDLK_SPACE);  // the held key's repeat
  run_frame();
  EXPECT_FALSE(gFace->is_alive()) << "a button held since the slide restarted";
  push_key(SDL_KEYUP, SDLK_SPACE);
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  run_frame();
  EXPECT_TRUE(gFace->is_alive()) << "a fresh press after the panel rests restarts";
  EXPECT_FALSE(gMenu->is_present());
}

// A dead face restarts only from the ground; the events after the restart
// in the same poll go to the new face.
TEST_F(ObjFace, DeadFaceRestartsOnlyOnTheGround) {
  ASSERT_TRUE(load_objects());
  currentScreen = SCREEN_MAIN;
  SDL_Event ev;
  gFace->kill();
  gFace->set_position(gFace->get_pos_x(), 100);
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  push_key(SDL_KEYUP, SDLK_SPACE);
  events(ev);
  EXPECT_FALSE(gFace->is_alive());
  EXPECT_EQ(gMoveSpeed, 0);
  while (gFace->get_pos_y() != bHeight - gFace->get_height()) gFace->update();
  while (!gMenu->is_static()) gMenu->update();
  push_key(SDL_KEYDOWN, SDLK_SPACE);  // restart
  push_key(SDL_KEYUP, SDLK_SPACE);
  push_key(SDL_KEYDOWN, SDLK_SPACE);  // the new face's first flap
  events(ev);
  ASSERT_NE(gFace, nullptr);
  EXPECT_TRUE(gFace->is_alive());
  EXPECT_EQ(gFace->get_pos_y(), 328);
  EXPECT_EQ(gFace->get_lift(), -5);
  EXPECT_TRUE(flap_held());
  EXPECT_EQ(gMoveSpeed, DEFAULT_MOVE_SPEED);
  EXPECT_FALSE(gMenu->is_present());
}

// A button pressed while the dead face still falls, and held, latches like
// a flap: its key repeats do nothing once the face lands, and only a fresh
// press after the release restarts. Any of the three buttons.
TEST_F(ObjFace, ButtonHeldThroughTheFallDoesNotRestart) {
  struct Button {
    const char* name;
    void (*press)();
    void (*release)();
  };
  const Button buttons[] = {
      {"space", [] { push_key(SDL_KEYDOWN, SDLK_SPACE); }, [] { push_key(SDL_KEYUP, SDLK_SPACE); }},
      {"mouse", [] { push_mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT); },
       [] { push_mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT); }},
      {"gamepad", [] { push_joy(SDL_JOYBUTTONDOWN, 0); }, [] { push_joy(SDL_JOYBUTTONUP, 0); }},
  };
  ASSERT_TRUE(load_objects());
  currentScreen = SCREEN_MAIN;
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    SDL_Event ev;
    gFace->kill();
    gFace->set_position(gFace->get_pos_x(), 100);
    b.press();
    events(ev);
    while (gFace->get_pos_y() != bHeight - gFace->get_height()) gFace->update();
    while (!gMenu->is_static()) gMenu->update();
    for (int i = 0; i < 5; ++i) b.press();  // the held key's repeats
    events(ev);
    EXPECT_FALSE(gFace->is_alive()) << "a held button restarted the run";
    EXPECT_EQ(gMoveSpeed, 0);
    b.release();
    b.press();
    events(ev);
    EXPECT_TRUE(gFace->is_alive()) << "a fresh press after landing restarts";
    EXPECT_EQ(gMoveSpeed, DEFAULT_MOVE_SPEED);
    b.release();
    events(ev);
  }
}

}  // namespace
