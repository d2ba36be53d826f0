#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "collision.h"
#include "events.h"
#include "face.h"
#include "hud.h"
#include "menu.h"
#include "object_fixture.h"
#include "pipes.h"
#include "render.h"
#include "run.h"
#include "update.h"
#include "world.h"

namespace {

void step_frame() {
  SDL_Event e;
  events(e);
  update();
}

// A run started from the intro, flown by a simple steer until `pairs`
// pairs are on screen (a point scored where one passed).
class Play : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    if (HasFatalFailure()) return;
    srand(99);
    ASSERT_TRUE(load_objects());
    push_key(SDL_KEYUP, SDLK_SPACE);
    step_frame();
    ASSERT_EQ(currentScreen, SCREEN_MAIN);
  }

  static void fly(int frames) {
    for (int i = 0; i < frames; ++i) {
      const bool flap = flap_for_next_gap();
      if (flap) push_key(SDL_KEYDOWN, SDLK_SPACE);
      step_frame();
      if (flap) push_key(SDL_KEYUP, SDLK_SPACE);
      ASSERT_TRUE(gFace->is_alive()) << "the steer died at frame " << i;
    }
  }
};

// Every new run waits for the player: the face hovers where it starts, no
// pipe comes and nothing is counted until the first press, which flaps;
// the pipes' lead-in counts from that press. By R and from the panel.
TEST_F(Play, NewRunWaitsForTheFirstPress) {
  struct Case {
    const char* name;
    void (*restart)();
  };
  const Case cases[] = {
      {"R", [] { push_key(SDL_KEYUP, SDLK_r); }},
      {"the panel",
       [] {
         gFace->kill();
         while (gFace->get_pos_y() != bHeight - gFace->get_height() || !gMenu->is_static()) step_frame();
         push_key(SDL_KEYDOWN, SDLK_SPACE);
         push_key(SDL_KEYUP, SDLK_SPACE);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fly(300);
    c.restart();
    step_frame();
    ASSERT_TRUE(gFace->is_alive());
    EXPECT_TRUE(getting_ready());
    const int home = gFace->get_default_pos_y();
    int lowest = gFace->get_pos_y();
    for (int i = 0; i < 400; ++i) {
      step_frame();
      lowest = std::max(lowest, gFace->get_pos_y());
      ASSERT_GE(gFace->get_pos_y(), home);
    }
    EXPECT_TRUE(gFace->is_alive()) << "the new face fell without a press";
    EXPECT_LE(lowest, home + 40) << "it hovers where it starts";
    EXPECT_TRUE(gPipes->get_pairs().empty());
    EXPECT_FALSE(gMenu->is_present());
    EXPECT_EQ(gHud->get_score(), 0);
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    step_frame();
    EXPECT_FALSE(getting_ready());
    EXPECT_LE(gFace->get_lift(), -4) << "the first press flaps";
    push_key(SDL_KEYUP, SDLK_SPACE);
    // The first pair comes 241 steps after the start.
    fly(239);
    EXPECT_TRUE(gPipes->get_pairs().empty());
    fly(2);
    EXPECT_EQ(gPipes->get_pairs().size(), 1u);
  }
}

// Escape pauses a live run, resumes a pause held (no stray Escape loses
// a run) and quits where there is no run to lose; Q always quits.
TEST_F(Play, EscapePausesALiveRunAndQuitsElsewhere) {
  push_key(SDL_KEYUP, SDLK_ESCAPE);
  step_frame();
  EXPECT_FALSE(gQuit) << "Escape quit a flying run";
  EXPECT_TRUE(game_paused());
  push_key(SDL_KEYUP, SDLK_ESCAPE);
  step_frame();
  EXPECT_FALSE(gQuit) << "Escape while paused quit";
  EXPECT_EQ(run_state(), RUN_HELD) << "Escape resumes held";
  struct Case {
    const char* name;
    void (*set)();
  };
  const Case quits[] = {
      {"intro", [] { currentScreen = SCREEN_INTRO; }},
      {"panel", [] { gFace->kill(); }},
  };
  for (const Case& c : quits) {
    SCOPED_TRACE(c.name);
    gQuit = false;
    clear_pause();
    currentScreen = SCREEN_MAIN;
    c.set();
    push_key(SDL_KEYUP, SDLK_ESCAPE);
    step_frame();
    EXPECT_TRUE(gQuit);
  }
  gQuit = false;
  push_key(SDL_KEYUP, SDLK_q);
  step_frame();
  EXPECT_TRUE(gQuit) << "Q";
}

struct Gap {
  int x, top, size, rise;
};

std::vector<Gap> gaps() {
  std::vector<Gap> g;
  for (const PipeStruct& p : gPipes->get_pairs()) g.push_back({p.top.x, p.top.h, p.bottom.y - p.top.h, p.rise});
  return g;
}

// A size change keeps the run: the score, the pipes' gaps and the time of
// day stay, the face keeps its centre's height above the ground line and
// its place across the pipes, each gap lies at its own height above the
// ground line where the window allows (as high as it can where not), and
// the run is paused. F (the face drawn at another scale) too.
TEST_F(Play, SizeChangeKeepsTheRunPaused) {
  fly(700);
  ASSERT_GE(gHud->get_score(), 1);
  ASSERT_GE(gPipes->get_pairs().size(), 2u);
  currentTimeOfDay = TIME_NIGHT;
  struct Case {
    int w, h, scale;
  };
  const Case cases[] = {{1600, 900, 4}, {900, 400, 4}, {1920, 1080, 3}, {1280, 720, 4}, {640, 240, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const int score = gHud->get_score();
    const std::vector<Gap> before = gaps();
    const int above = bHeight - gFace->get_pos_y() - gFace->get_height() / 2;
    const int face_centre = gFace->get_pos_x() + gFace->get_width() / 2;
    gScale = c.scale;
    push_resize(c.w, c.h);
    step_frame();
    EXPECT_TRUE(game_paused()) << "not paused after the size change";
    EXPECT_EQ(gHud->get_score(), score);
    EXPECT_EQ(currentTimeOfDay, TIME_NIGHT);
    EXPECT_EQ(gFace->get_pos_x(), (c.w - gFace->get_width()) / 2);
    EXPECT_EQ(gFace->get_height(), 256 / c.scale);
    const int shift = gFace->get_pos_x() + gFace->get_width() / 2 - face_centre;
    const std::vector<Gap> after = gaps();
    ASSERT_EQ(after.size(), before.size()) << "the pipes were not kept";
    bool in_pair = false;
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].x, before[i].x + shift) << "pair " << i << " did not move with the face";
      EXPECT_EQ(after[i].size, before[i].size);
      EXPECT_EQ(after[i].rise, before[i].rise) << "pair " << i << " lost its own height";
      EXPECT_EQ(after[i].top, std::max(0, bHeight - before[i].size - before[i].rise)) << "pair " << i;
      in_pair = in_pair || (after[i].x < gFace->get_pos_x() + gFace->get_width() &&
                            gFace->get_pos_x() < after[i].x + gPipes->get_pairs()[i].top.w);
    }
    const int want =
        std::clamp(bHeight - above - gFace->get_height() / 2, 0, std::max(0, bHeight - gFace->get_height()));
    if (!in_pair) {
      EXPECT_EQ(gFace->get_pos_y(), want) << "the face's height above the ground";
    }
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    step_frame();
    push_key(SDL_KEYUP, SDLK_SPACE);
    EXPECT_FALSE(game_paused());
    if (c.h > 240) {
      EXPECT_TRUE(gFace->is_alive()) << "the kept run died on its resume";
    }
  }
}

std::vector<Uint32> frame_pixels() {
  render();
  std::vector<Uint32> px(1280 * 720);
  SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 1280 * 4);
  return px;
}

// A shrink to a window too low for the gaps and a grow back, with no step
// between: every gap back at its own height, the face where it was and the
// paused picture the one from before, pixel for pixel, by day and night.
TEST_F(Play, ShrinkAndBackShowsThePausedRunAsItWas) {
  for (int time : {TIME_DAY, TIME_NIGHT}) {
    SCOPED_TRACE(time == TIME_DAY ? "day" : "night");
    kill_objects();
    currentTimeOfDay = time;
    ASSERT_TRUE(load_objects());
    fly(900);
    ASSERT_GE(gPipes->get_pairs().size(), 2u);
    push_key(SDL_KEYUP, SDLK_p);
    step_frame();
    ASSERT_TRUE(game_paused());
    const std::vector<Gap> before = gaps();
    const SDL_Point face = {gFace->get_pos_x(), gFace->get_pos_y()};
    const std::vector<Uint32> picture = frame_pixels();
    for (SDL_Point size : {SDL_Point{320, 240}, SDL_Point{900, 500}, SDL_Point{640, 200}, SDL_Point{1280, 720}}) {
      push_resize(size.x, size.y);
      step_frame();
      ASSERT_TRUE(game_paused());
      if (size.y == 240) {
        // Too low for these gaps: they come up as far as the window lets them.
        for (const PipeStruct& p : gPipes->get_pairs()) {
          EXPECT_EQ(p.top.h, std::max(0, bHeight - (p.bottom.y - p.top.h) - p.rise));
        }
      }
    }
    const std::vector<Gap> after = gaps();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].x, before[i].x) << "pair " << i;
      EXPECT_EQ(after[i].top, before[i].top) << "pair " << i;
      EXPECT_EQ(after[i].size, before[i].size) << "pair " << i;
    }
    EXPECT_EQ(gFace->get_pos_x(), face.x);
    EXPECT_EQ(gFace->get_pos_y(), face.y);
    const std::vector<Uint32> again = frame_pixels();
    size_t differ = 0;
    for (size_t i = 0; i < picture.size(); ++i) differ += picture[i] != again[i] ? 1 : 0;
    EXPECT_EQ(differ, 0u) << "pixels differ after the shrink and the grow back";
    // The run goes on from there, and a size change after a step starts
    // from the new place.
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    step_frame();
    push_key(SDL_KEYUP, SDLK_SPACE);
    EXPECT_TRUE(gFace->is_alive());
  }
}

bool face_hits_pipes() {
  std::vector<SDL_Rect> rects = gPipes->get_colliders();
  for (SDL_Rect& r : rects) {
    SDL_Rect box = {gFace->get_pos_x(), gFace->get_pos_y(), gFace->get_width(), gFace->get_height()};
    std::vector<Collider> rows = gFace->get_colliders();
    if (check_collision_box(box, r) && check_collision_colliders_box(rows, r)) return true;
  }
  return false;
}

// F grows the face from 64 to 85 pixels. Wherever the face was clear of
// the pipes, beside a column or between a pair's columns, it is clear at
// its new size too, and the resume's frame does not kill it where the old
// size would have lived through it.
TEST_F(Play, FullScreenBesideAPipeIsSafe) {
  struct Case {
    const char* where;
    int left;  // the pair's left edge against the face's right (+) or left (-) edge
    bool ahead;
    int below_top;  // the face's top under the gap's top; negative: above the gap
  };
  const Case cases[] = {
      {"8 before, 17 under the top", 8, true, 17},      {"3 before, 1 under the top", 3, true, 1},
      {"12 before, at the gap's foot", 12, true, 1000}, {"between the columns", -30, true, 30},
      {"between, at the gap's foot", -60, true, 1000},  {"3 behind, 17 under the top", 3, false, 17},
      {"10 before, above the gap", 10, true, -150},     {"6 behind, below the gap", 6, false, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    kill_objects();
    gScale = 4;
    follow_window(1280, 720);
    ASSERT_TRUE(load_objects());
    ASSERT_EQ(gFace->get_width(), 64);
    srand(7);
    gPipes->add_pipes();
    const PipeStruct& p = gPipes->get_pairs()[0];
    const int face_x = gFace->get_pos_x();
    const int pair_x = c.ahead ? face_x + 64 + c.left : face_x - p.top.w - c.left;
    gPipes->relayout(pair_x - p.top.x);
    const int gap = p.bottom.y - p.top.h;
    int y = p.top.h + c.below_top;
    if (c.below_top >= 1000) y = c.below_top == 1000 ? p.bottom.y - 64 - 1 : p.bottom.y + 10;
    gFace->set_position(face_x, y);
    ASSERT_FALSE(face_hits_pipes()) << "the case is not clear at the old size";
    const bool lives_at_old_size = (y >= p.top.h && y + 64 <= p.bottom.y) || c.left >= 4;
    gScale = 3;
    push_resize(1920, 1080);
    step_frame();
    ASSERT_TRUE(game_paused());
    ASSERT_EQ(gFace->get_width(), 85);
    EXPECT_FALSE(face_hits_pipes()) << "the grown face reaches into a pipe";
    EXPECT_EQ(gPipes->get_pairs()[0].bottom.y - gPipes->get_pairs()[0].top.h, gap);
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    step_frame();
    push_key(SDL_KEYUP, SDLK_SPACE);
    if (lives_at_old_size) {
      EXPECT_TRUE(gFace->is_alive()) << "the resume killed the face";
    }
    gScale = 4;
  }
}

// A window too low for the face to fit in the gap it is flying through:
// the face stays out of the pair's columns (the pipes move aside), and the
// window grown back brings pipes and face back where they were.
TEST_F(Play, TooLowForTheGapKeepsTheFaceOutOfItsColumns) {
  srand(7);
  gPipes->add_pipes();
  const PipeStruct& p = gPipes->get_pairs()[0];
  const int face_x = gFace->get_pos_x();
  gPipes->relayout(face_x - 20 - p.top.x);
  gFace->set_position(face_x, p.top.h + 30);
  ASSERT_FALSE(face_hits_pipes());
  const SDL_Point face = {gFace->get_pos_x(), gFace->get_pos_y()};
  const int pair_x = p.top.x;
  for (SDL_Point size : {SDL_Point{1280, 70}, SDL_Point{900, 60}}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    push_resize(size.x, size.y);
    step_frame();
    const PipeStruct& q = gPipes->get_pairs()[0];
    const bool apart = q.top.x >= gFace->get_pos_x() + gFace->get_width() || q.top.x + q.top.w <= gFace->get_pos_x();
    EXPECT_TRUE(apart) << "the face stands in the columns of a gap it cannot fit in";
  }
  push_resize(1280, 720);
  step_frame();
  EXPECT_EQ(gPipes->get_pairs()[0].top.x, pair_x);
  EXPECT_EQ(gFace->get_pos_x(), face.x);
  EXPECT_EQ(gFace->get_pos_y(), face.y);
}

// In every window the panel shows in, a press restarts once the panel has
// come to rest, wherever the dead face has come to lie: on the ground
// line, or at the window's top in a sky lower than the face.
TEST_F(Play, LowWindowsRestartOnceThePanelRests) {
  for (SDL_Point size :
       {SDL_Point{1280, 78}, SDL_Point{1280, 70}, SDL_Point{1280, 100}, SDL_Point{640, 240}, SDL_Point{1280, 720}}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    push_resize(size.x, size.y);
    step_frame();
    gFace->kill();
    for (int i = 0; i < 600; ++i) step_frame();
    ASSERT_TRUE(gMenu->is_static());
    ASSERT_FALSE(gFace->is_alive());
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    step_frame();
    push_key(SDL_KEYUP, SDLK_SPACE);
    step_frame();
    EXPECT_TRUE(gFace->is_alive()) << "no restart; the dead face lay at y " << gFace->get_pos_y();
    EXPECT_TRUE(getting_ready());
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    step_frame();
    push_key(SDL_KEYUP, SDLK_SPACE);
  }
}

// After P and P the run waits for a flap and says so in the ground strip,
// where the score was, with a prompt made once; the flap brings the score
// back.
TEST_F(Play, HeldRunShowsItsPrompt) {
  fly(300);
  push_key(SDL_KEYUP, SDLK_p);
  step_frame();
  push_key(SDL_KEYUP, SDLK_p);
  step_frame();
  ASSERT_EQ(run_state(), RUN_HELD);
  EXPECT_NE(run_overlays() & OVERLAY_HELD, 0u);
  ASSERT_TRUE(gHeldText->is_loaded());
  gHeldText->set_position(-1000, -1000);
  const long made = made_textures();
  std::vector<Uint32> held;
  for (int i = 0; i < 5; ++i) held = frame_pixels();
  EXPECT_EQ(made_textures(), made) << "the prompt is made anew while held";
  EXPECT_GE(gHeldText->get_pos_y(), bHeight) << "the prompt lies in the ground strip";
  EXPECT_LE(gHeldText->get_pos_y() + gHeldText->get_height(), gHeight);
  EXPECT_EQ(gHeldText->get_pos_x(), (gWidth - gHeldText->get_width()) / 2);
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  step_frame();
  push_key(SDL_KEYUP, SDLK_SPACE);
  EXPECT_EQ(run_state(), RUN_FLYING);
  EXPECT_EQ(run_overlays() & OVERLAY_HELD, 0u);
  const std::vector<Uint32> flying = frame_pixels();
  // The strip shows the score again, not the prompt.
  size_t differ = 0;
  for (int y = bHeight; y < gHeight; ++y) {
    for (int x = 0; x < gWidth; ++x) differ += held[y * 1280 + x] != flying[y * 1280 + x] ? 1 : 0;
  }
  EXPECT_GT(differ, 2000u);
}

// A dead face's panel is laid out for the new size, at rest inside it.
TEST_F(Play, PanelLaidOutAnewForTheNewSize) {
  gFace->kill();
  while (!gMenu->is_static()) step_frame();
  push_resize(900, 500);
  step_frame();
  EXPECT_FALSE(game_paused());
  EXPECT_EQ(gMenu->get_pos_x(), (900 - gMenu->get_width()) / 2);
  EXPECT_GE(gMenu->get_pos_y(), 0);
  EXPECT_LE(gMenu->get_pos_y() + gMenu->get_height(), 500);
  EXPECT_TRUE(gMenu->is_static());
}

}  // namespace
