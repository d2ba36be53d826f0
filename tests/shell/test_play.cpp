#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "events.h"
#include "face.h"
#include "hud.h"
#include "menu.h"
#include "object_fixture.h"
#include "pipes.h"
#include "run.h"
#include "update.h"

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
      int aim = bHeight / 2 + 40;
      for (const PipeStruct& p : gPipes->get_pairs()) {
        if (p.top.x + p.top.w > gFace->get_pos_x()) {
          aim = p.bottom.y - 8;
          break;
        }
      }
      const bool flap = gFace->get_lift() >= 0 && gFace->get_pos_y() + gFace->get_height() + gFace->get_lift() > aim;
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
  int x, top, size;
};

std::vector<Gap> gaps() {
  std::vector<Gap> g;
  for (const PipeStruct& p : gPipes->get_pairs()) g.push_back({p.top.x, p.top.h, p.bottom.y - p.top.h});
  return g;
}

// A size change keeps the run: the score, the pipes' gaps and the time of
// day stay, the face keeps its height above the ground line and its place
// across the pipes, a gap the new ground cuts into moves up just enough,
// and the run is paused. F (the face drawn at another scale) too.
TEST_F(Play, SizeChangeKeepsTheRunPaused) {
  fly(700);
  ASSERT_GE(gHud->get_score(), 1);
  ASSERT_GE(gPipes->get_pairs().size(), 2u);
  currentTimeOfDay = TIME_NIGHT;
  struct Case {
    int w, h, scale;
  };
  const Case cases[] = {{1600, 900, 4}, {900, 400, 4}, {1920, 1080, 3}, {1280, 720, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const int score = gHud->get_score();
    const std::vector<Gap> before = gaps();
    const int above = bHeight - gFace->get_pos_y() - gFace->get_height();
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
      const int fitted = std::min(before[i].top, std::max(0, bHeight - before[i].size));
      EXPECT_EQ(after[i].top, fitted) << "pair " << i;
      in_pair = in_pair || (after[i].x < gFace->get_pos_x() + gFace->get_width() &&
                            gFace->get_pos_x() < after[i].x + gPipes->get_pairs()[i].top.w);
    }
    const int want = std::clamp(bHeight - gFace->get_height() - above, 0, bHeight - gFace->get_height());
    if (!in_pair) {
      EXPECT_EQ(gFace->get_pos_y(), want) << "the face's height above the ground";
    }
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    step_frame();
    push_key(SDL_KEYUP, SDLK_SPACE);
    EXPECT_FALSE(game_paused());
    EXPECT_TRUE(gFace->is_alive()) << "the kept run died on its resume";
  }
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
