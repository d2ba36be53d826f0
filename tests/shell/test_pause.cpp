#include <gtest/gtest.h>

#include <vector>

#include "autopilot.h"
#include "clouds.h"
#include "events.h"
#include "face.h"
#include "ground.h"
#include "menu.h"
#include "menu_list.h"
#include "object_fixture.h"
#include "pause_sign.h"
#include "pipes.h"
#include "render.h"
#include "reset.h"
#include "run.h"
#include "update.h"

namespace {

// Everything a step moves or counts, taken from the objects.
struct Frozen {
  int face_y, lift;
  double angle;
  int ground_x, cloud_x, pipes, pipe_x;

  bool operator==(const Frozen& o) const {
    return face_y == o.face_y && lift == o.lift && angle == o.angle && ground_x == o.ground_x && cloud_x == o.cloud_x &&
           pipes == o.pipes && pipe_x == o.pipe_x;
  }
};

Frozen take() {
  const auto& pairs = gPipes->get_pairs();
  const auto& clouds = gClouds->get_clouds();
  return Frozen{gFace->get_pos_y(),
                gFace->get_lift(),
                gFace->get_angle(),
                gGround->get_tiles().front().x,
                clouds.empty() ? 0 : clouds.front().rect.x,
                static_cast<int>(pairs.size()),
                pairs.empty() ? 0 : pairs.front().top.x};
}

void push_window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  SDL_PushEvent(&e);
}

void handle_events() {
  SDL_Event e;
  events(e);
}

// A frame without its drawing, which changes nothing: the software
// renderer is slow on a loaded machine.
void step_frame() {
  handle_events();
  update();
}

// A live run on the main screen, some way in, the face kept in the air.
class Pause : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    if (HasFatalFailure()) return;
    srand(7);
    ASSERT_TRUE(load_objects());
    start_run();
  }

  static void start_run() {
    reset();
    currentScreen = SCREEN_MAIN;
    // The first pair comes after 241 steps.
    for (int i = 0; i < 250; ++i) {
      if (gFace->get_lift() >= 0 && gFace->get_pos_y() > 300) push_key(SDL_KEYDOWN, SDLK_SPACE);
      step_frame();
      push_key(SDL_KEYUP, SDLK_SPACE);
    }
    handle_events();
    ASSERT_TRUE(gFace->is_alive());
    ASSERT_FALSE(gPipes->get_pairs().empty());
  }
};

TEST_F(Pause, EveryWayToPauseFreezesTheRunUntilResumed) {
  struct Case {
    const char* name;
    void (*push)();
    std::vector<Uint8> coming_back;
  };
  const Case cases[] = {
      {"P", [] { push_key(SDL_KEYUP, SDLK_p); }, {}},
      {"Pause key", [] { push_key(SDL_KEYUP, SDLK_PAUSE); }, {}},
      {"focus lost",
       [] { push_window(SDL_WINDOWEVENT_FOCUS_LOST); },
       {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_ENTER}},
      {"minimised",
       [] { push_window(SDL_WINDOWEVENT_MINIMIZED); },
       {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_FOCUS_GAINED}},
      {"hidden", [] { push_window(SDL_WINDOWEVENT_HIDDEN); }, {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_run();
    c.push();
    step_frame();
    ASSERT_TRUE(game_paused());
    const Frozen before = take();
    SoundLog::clear();
    for (int i = 0; i < 120; ++i) step_frame();
    for (Uint8 back : c.coming_back) push_window(back);
    for (int i = 0; i < 30; ++i) step_frame();
    EXPECT_TRUE(game_paused()) << "the window came back: still paused";
    EXPECT_TRUE(take() == before) << "something moved while paused";
    EXPECT_EQ(SoundLog::count(gFlap), 0);
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    step_frame();
    push_key(SDL_KEYUP, SDLK_SPACE);
    EXPECT_FALSE(game_paused());
    EXPECT_NE(take().ground_x, before.ground_x) << "the run goes on";
  }
}

// A run never goes on without the player. The press that resumes (space, a
// mouse button, a pad button) flaps at once, and its key repeat does not
// flap again; P or Pause resumes into a held run, the face and the course
// still until the first flap.
TEST_F(Pause, ResumingPressFlapsAndTheKeysHoldTheRun) {
  struct Case {
    const char* name;
    void (*press)();
    void (*release)();
    bool flaps;
  };
  const Case cases[] = {
      {"space", [] { push_key(SDL_KEYDOWN, SDLK_SPACE); }, [] { push_key(SDL_KEYUP, SDLK_SPACE); }, true},
      {"mouse", [] { push_mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT); },
       [] { push_mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT); }, true},
      {"pad", [] { push_joy(SDL_JOYBUTTONDOWN, 3); }, [] { push_joy(SDL_JOYBUTTONUP, 3); }, true},
      {"P", [] { push_key(SDL_KEYUP, SDLK_p); }, [] {}, false},
      {"Pause key", [] { push_key(SDL_KEYUP, SDLK_PAUSE); }, [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_run();
    // Falling, so a flap shows as a lift of -5.
    while (gFace->get_lift() < 2) step_frame();
    push_key(SDL_KEYUP, SDLK_p);
    step_frame();
    ASSERT_TRUE(game_paused());
    const Frozen before = take();
    SoundLog::clear();
    c.press();
    step_frame();
    EXPECT_FALSE(game_paused());
    if (c.flaps) {
      EXPECT_EQ(SoundLog::count(gFlap), 1);
      EXPECT_EQ(gFace->get_lift(), -5) << "the resuming press flaps";
      EXPECT_EQ(gFace->get_pos_y(), before.face_y - 5);
      SDL_Event repeat{};
      repeat.type = SDL_KEYDOWN;
      repeat.key.keysym.sym = SDLK_SPACE;
      repeat.key.repeat = 1;
      SDL_PushEvent(&repeat);
      step_frame();
      EXPECT_EQ(gFace->get_lift(), -5) << "a held button flaps once";
      c.release();
      step_frame();
      continue;
    }
    for (int i = 0; i < 60; ++i) step_frame();
    EXPECT_TRUE(take() == before) << "the held run moved without a flap";
    EXPECT_EQ(SoundLog::count(gFlap), 0);
    push_mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    step_frame();
    push_mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    EXPECT_EQ(gFace->get_lift(), -5) << "the first flap lets it go on";
    EXPECT_NE(take().ground_x, before.ground_x);
  }
}

// The autopilot's presses are the player's stand-in in play, never a
// resume nor a pick: a paused run and its menus wait for the player
// however low the face is.
TEST_F(Pause, AutopilotNeverResumes) {
  setenv("BONKHEAD_AUTOPILOT", "1", 1);
  autopilot_start();
  unsetenv("BONKHEAD_AUTOPILOT");
  push_key(SDL_KEYUP, SDLK_p);
  step_frame();
  ASSERT_TRUE(game_paused());
  gFace->set_position(gFace->get_pos_x(), bHeight - gFace->get_height() - 2);
  ASSERT_TRUE(autopilot_wants_flap());
  for (int i = 0; i < 30; ++i) step_frame();
  const bool paused = game_paused();
  // Nor does it pick anything on the options screen opened over the pause.
  push_key(SDL_KEYUP, SDLK_o);
  for (int i = 0; i < 30; ++i) step_frame();
  const RunState options = run_state();
  const int music = gMusicVolume;
  autopilot_start();  // off again for the tests after this one
  EXPECT_TRUE(paused) << "the autopilot resumed a paused run";
  EXPECT_EQ(options, RUN_OPTIONS);
  EXPECT_EQ(music, VOLUME_FULL) << "the autopilot changed an option";
}

// A release while paused (of a button held when the window went away)
// clears the flap latch and moves nothing.
TEST_F(Pause, ReleasesWhilePausedOnlyClearTheLatch) {
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  handle_events();
  ASSERT_TRUE(flap_held());
  push_key(SDL_KEYUP, SDLK_p);
  push_key(SDL_KEYUP, SDLK_SPACE);
  handle_events();
  EXPECT_TRUE(game_paused());
  EXPECT_FALSE(flap_held());
}

// The intro never pauses (no sign, P does nothing), but in a window that
// is unfocused, minimised or hidden it stands still and plays no sound,
// and goes on by itself once every reason is gone.
TEST_F(Pause, IntroStillAndSilentWhileAwayAndNeverPaused) {
  struct Case {
    const char* name;
    std::vector<Uint8> away, back;
  };
  const Case cases[] = {
      {"unfocused", {SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT_FOCUS_GAINED}},
      {"minimised",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
       {SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}},
      {"hidden", {SDL_WINDOWEVENT_HIDDEN}, {SDL_WINDOWEVENT_SHOWN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    currentScreen = SCREEN_INTRO;
    ASSERT_EQ(Mix_PlayMusic(gMusic, -1), 0) << Mix_GetError();
    for (Uint8 what : c.away) push_window(what);
    push_key(SDL_KEYUP, SDLK_p);
    step_frame();
    EXPECT_FALSE(game_paused());
    EXPECT_EQ(currentScreen, SCREEN_INTRO);
    const int ground_x = gGround->get_tiles().front().x;
    const int face_y = gFace->get_pos_y();
    SoundLog::clear();
    // The hover flaps twice a second.
    for (int i = 0; i < 90; ++i) step_frame();
    EXPECT_EQ(gGround->get_tiles().front().x, ground_x);
    EXPECT_EQ(gFace->get_pos_y(), face_y);
    EXPECT_EQ(SoundLog::count(gFlap), 0);
    EXPECT_EQ(Mix_PausedMusic(), 1) << "the music plays on";
    // All but the last reason gone: still still.
    for (size_t i = 0; i + 1 < c.back.size(); ++i) push_window(c.back[i]);
    step_frame();
    EXPECT_EQ(gGround->get_tiles().front().x, ground_x);
    push_window(c.back.back());
    for (int i = 0; i < 90; ++i) step_frame();
    EXPECT_NE(gGround->get_tiles().front().x, ground_x) << "the intro did not go on";
    EXPECT_GT(SoundLog::count(gFlap), 0);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    Mix_HaltMusic();
  }
}

TEST_F(Pause, NothingPausesOnceTheFaceIsDead) {
  gFace->kill();
  for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN}) push_window(what);
  push_key(SDL_KEYUP, SDLK_PAUSE);
  const int face_y = gFace->get_pos_y();
  step_frame();
  EXPECT_FALSE(game_paused());
  EXPECT_NE(gFace->get_pos_y(), face_y) << "the dead face falls on";
}

// Play holds the mouse only while the run flies: never on the intro, in
// get-ready, while paused (the pointer shown over the pause menu and the
// options screen), in a run held after P, or on the panel; and
// not at all once G has said so, which is kept with the settings and
// shown as a note.
TEST_F(Pause, MouseHeldOnlyWhileFlying) {
  auto captured = [] { return SDL_GetRelativeMouseMode() == SDL_TRUE; };
  if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) GTEST_SKIP() << "no relative mouse mode on this video driver";
  auto press = [] {
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    step_frame();
    push_key(SDL_KEYUP, SDLK_SPACE);
    step_frame();
  };
  EXPECT_TRUE(captured()) << "a flying run";
  push_key(SDL_KEYUP, SDLK_p);
  step_frame();
  EXPECT_FALSE(captured()) << "paused";
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "no pointer over the pause menu";
  push_key(SDL_KEYUP, SDLK_o);
  step_frame();
  ASSERT_EQ(run_state(), RUN_OPTIONS);
  EXPECT_FALSE(captured()) << "the options screen";
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "no pointer over the options";
  push_key(SDL_KEYUP, SDLK_ESCAPE);
  step_frame();
  push_key(SDL_KEYUP, SDLK_p);
  step_frame();
  EXPECT_FALSE(captured()) << "held after P";
  press();
  EXPECT_TRUE(captured()) << "flying again";
  push_key(SDL_KEYUP, SDLK_r);
  step_frame();
  EXPECT_FALSE(captured()) << "get-ready";
  press();
  EXPECT_TRUE(captured());
  push_key(SDL_KEYUP, SDLK_g);
  step_frame();
  EXPECT_FALSE(captured()) << "G frees it in play";
  EXPECT_FALSE(gCaptureMouse);
  push_key(SDL_KEYUP, SDLK_g);
  step_frame();
  EXPECT_TRUE(captured()) << "G takes it again";
  gFace->kill();
  step_frame();
  EXPECT_FALSE(captured()) << "the panel";
  currentScreen = SCREEN_INTRO;
  reset();
  step_frame();
  EXPECT_FALSE(captured()) << "the intro";
}

// The sign lies wholly inside the window at every size, at full size where
// there is room, never over the face, and darkens what is under it.
TEST_F(Pause, SignFitsEveryWindowAndIsDrawn) {
  struct Case {
    int w, h;
    bool full_size;
  };
  const Case cases[] = {{1280, 720, true}, {800, 600, true}, {640, 480, true}, {320, 240, false}, {160, 90, false}};
  const int full_width = pause_sign_box().w;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    push_resize(c.w, c.h);
    testing::internal::CaptureStdout();
    handle_events();
    testing::internal::GetCapturedStdout();
    resume_game();  // a size change pauses the run
    currentScreen = SCREEN_MAIN;
    const SDL_Rect box = pause_sign_box();
    EXPECT_GT(box.w, 0);
    EXPECT_GT(box.h, 0);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.w, c.w);
    EXPECT_LE(box.y + box.h, c.h);
    if (c.full_size) {
      EXPECT_EQ(box.w, full_width) << "drawn at its own size";
    }
    const SDL_Rect face = {gFace->get_pos_x(), gFace->get_pos_y(), gFace->get_width(), gFace->get_height()};
    if (c.w >= 320) {
      EXPECT_FALSE(SDL_HasIntersection(&box, &face)) << "the sign hides the face";
    }
    render();
    const std::vector<Uint32> open = read_screen();
    pause_game();
    ASSERT_TRUE(game_paused());
    render();
    const std::vector<Uint32> shown = read_screen();
    resume_game();
    // A corner of the box: darker than the scene under it.
    const size_t at = static_cast<size_t>(box.y + 2) * DEFAULT_SCREEN_WIDTH + static_cast<size_t>(box.x + 2);
    EXPECT_LT(green_of(shown[at]), green_of(open[at]));
  }
}

// The music stops where it is while paused and goes on from there.
TEST_F(Pause, MusicHoldsWhilePaused) {
  ASSERT_EQ(Mix_PlayMusic(gMusic, -1), 0) << Mix_GetError();
  pause_game();
  ASSERT_TRUE(game_paused());
  EXPECT_EQ(Mix_PausedMusic(), 1);
  resume_game();
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  Mix_HaltMusic();
}

// The sign goes above the face where it fits there whole with half a
// menu line's margin around it, else below, else beside it, left before
// right; where none of those rooms holds it whole, it is shrunk into the
// one where it shows largest.
TEST_F(Pause, SignTakesTheRoomBesideTheFaceItFitsBest) {
  gHeight = 3000;
  const SDL_Rect full = pause_sign_box();
  const int sign_w = full.w;
  const int sign_h = full.h;
  MenuList& menu = pause_menu_list();
  const int pad = menu.size().y / menu.count() / 2;
  const int face_w = gFace->get_width();
  const int face_h = gFace->get_height();
  const int fits = sign_h + 2 * pad;  // the least gap the sign fits whole
  enum Where { ABOVE, BELOW, LEFT };
  struct Case {
    const char* name;
    int width, above, below;
    Where where;
    bool full_size;
  };
  const int wide = 2 * (sign_w + 2 * pad) + face_w + 2;
  const int narrow = face_w + 20;
  const Case cases[] = {
      {"fits above", wide, fits, fits + 50, ABOVE, true},
      {"a pixel short above", wide, fits - 1, fits + 50, BELOW, true},
      {"short above and below, room beside", wide, fits - 1, fits - 1, LEFT, true},
      {"no room beside, more above", narrow + sign_w, sign_h + pad, sign_h / 2, ABOVE, false},
      {"no room beside, more below", narrow + sign_w, sign_h / 2, sign_h + pad, BELOW, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gWidth = c.width;
    gHeight = c.above + face_h + c.below;
    gFace->set_position((gWidth - face_w) / 2, c.above);
    const SDL_Rect box = pause_sign_box();
    const SDL_Rect face = {gFace->get_pos_x(), gFace->get_pos_y(), face_w, face_h};
    EXPECT_FALSE(SDL_HasIntersection(&box, &face)) << "the sign hides the face";
    switch (c.where) {
      case ABOVE:
        EXPECT_LE(box.y + box.h, c.above);
        break;
      case BELOW:
        EXPECT_GE(box.y, c.above + face_h);
        break;
      case LEFT:
        EXPECT_LE(box.x + box.w, face.x);
        break;
    }
    EXPECT_EQ(box.w == full.w && box.h == full.h, c.full_size);
  }
}

}  // namespace
