// Watching a replay in the game: W on the panel watches the run just
// played, W on the title the best run; the replay plays on objects of its
// own with its mark, and any key ends it and brings back, untouched, what
// was there (the key itself doing nothing more).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "events.h"
#include "face.h"
#include "hud.h"
#include "note.h"
#include "object_fixture.h"
#include "pipes.h"
#include "playback.h"
#include "record.h"
#include "run.h"
#include "saver.h"
#include "update.h"

namespace {

void frame() {
  SDL_Event e;
  events(e);
  update();
}

class Watch : public ObjectTest {
 protected:
  // A run from the title that scores by the steer and then falls; ends on
  // its panel.
  void play_to_panel() {
    srand(44);
    ASSERT_TRUE(load_objects());
    push_key(SDL_KEYUP, SDLK_SPACE);
    frame();
    for (int i = 0; i < 900 && gFace->is_alive(); ++i) {
      int aim = bHeight / 2 + 40;
      for (const PipeStruct& p : gPipes->get_pairs()) {
        if (p.top.x + p.top.w > gFace->get_pos_x()) {
          aim = p.bottom.y - 8;
          break;
        }
      }
      const bool flap = i < 700 && gFace->get_lift() >= 0 && gFace->get_pos_y() + gFace->get_height() > aim;
      if (flap) push_key(SDL_KEYDOWN, SDLK_SPACE);
      frame();
      if (flap) push_key(SDL_KEYUP, SDLK_SPACE);
    }
    for (int i = 0; i < 300 && run_state() != RUN_PANEL; ++i) frame();
    ASSERT_EQ(run_state(), RUN_PANEL);
  }
};

}  // namespace

TEST_F(Watch, ThePanelsWKeyWatchesTheRunJustPlayedAndAnyKeyComesBack) {
  play_to_panel();
  Face* const face = gFace;
  const int score = gHud->get_score();
  const int best = gHighScore;
  const int face_y = gFace->get_pos_y();
  const bool music = gPlayMusic;
  ASSERT_GT(score, 0);

  push_key(SDL_KEYUP, SDLK_w);
  frame();
  ASSERT_EQ(run_state(), RUN_WATCHING);
  EXPECT_NE(gFace, face);
  EXPECT_EQ(gHud->get_score(), 0) << "the replay starts where the run began";
  EXPECT_TRUE(run_overlays() & OVERLAY_REPLAY);
  for (int i = 0; i < 3000 && !playback_done(); ++i) frame();
  ASSERT_TRUE(playback_done());
  EXPECT_EQ(playback_astray(), 0u);
  EXPECT_EQ(gHud->get_score(), score);

  push_key(SDL_KEYDOWN, SDLK_m);  // any key: M's own toggle is not done
  frame();
  push_key(SDL_KEYUP, SDLK_m);
  frame();
  EXPECT_EQ(run_state(), RUN_PANEL);
  EXPECT_EQ(gFace, face);
  EXPECT_EQ(gFace->get_pos_y(), face_y);
  EXPECT_EQ(gHud->get_score(), score);
  EXPECT_EQ(gHighScore, best);
  EXPECT_EQ(gPlayMusic, music);
  // The panel's own keys act again: a press restarts.
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  frame();
  EXPECT_EQ(run_state(), RUN_READY);
}

TEST_F(Watch, TheTitlesWKeyWatchesTheBestRun) {
  srand(45);
  ASSERT_TRUE(load_objects());
  ASSERT_EQ(run_state(), RUN_INTRO);
  // No best run yet: a note says so, the title stays.
  push_key(SDL_KEYUP, SDLK_w);
  frame();
  saver_finish();
  frame();
  EXPECT_EQ(run_state(), RUN_INTRO);
  EXPECT_EQ(note_text(), "No best run to watch yet");

  write_file("data/best.replay", read_file(std::string(BONKHEAD_SOURCE_DIR) + "/tests/replays/night-pipe.replay"));
  const int time_of_day = currentTimeOfDay;
  Face* const face = gFace;
  push_key(SDL_KEYUP, SDLK_w);
  frame();
  saver_finish();  // the read beside the frame has finished
  frame();
  ASSERT_EQ(run_state(), RUN_WATCHING);
  EXPECT_EQ(currentScreen, SCREEN_MAIN);
  EXPECT_EQ(currentTimeOfDay, TIME_NIGHT);
  for (int i = 0; i < 200; ++i) frame();
  // Space ends it; its release must not start the title's run.
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  frame();
  push_key(SDL_KEYUP, SDLK_SPACE);
  frame();
  EXPECT_EQ(run_state(), RUN_INTRO);
  EXPECT_EQ(currentScreen, SCREEN_INTRO);
  EXPECT_EQ(gFace, face);
  EXPECT_EQ(currentTimeOfDay, time_of_day);
}

// A size change while watching ends the replay; the run brought back is
// laid out for the window as it is now.
TEST_F(Watch, ASizeChangeEndsTheReplay) {
  play_to_panel();
  push_key(SDL_KEYUP, SDLK_w);
  frame();
  ASSERT_EQ(run_state(), RUN_WATCHING);
  push_resize(1000, 640);
  frame();
  EXPECT_EQ(run_state(), RUN_PANEL);
  EXPECT_EQ(gHeight, 640);
  EXPECT_EQ(gFace->get_pos_y(), bHeight - gFace->get_height()) << "the dead face lies on the new ground";
}

// A run that began after a long look at the title is watched from a second
// before its start: the hover before it is taken at once, and the replay
// still plays the same.
TEST_F(Watch, ALongTitleBeforeTheRunIsSkipped) {
  srand(46);
  ASSERT_TRUE(load_objects());
  for (int i = 0; i < 1500; ++i) frame();
  push_key(SDL_KEYUP, SDLK_SPACE);
  frame();
  for (int i = 0; i < 400 && run_state() != RUN_PANEL; ++i) frame();
  ASSERT_EQ(run_state(), RUN_PANEL);
  ASSERT_NE(last_replay(), nullptr);
  const std::uint32_t steps = last_replay()->steps;
  const int score = gHud->get_score();
  push_key(SDL_KEYUP, SDLK_w);
  frame();
  ASSERT_EQ(run_state(), RUN_WATCHING);
  int frames = 0;
  while (!playback_done() && frames < 3000) {
    frame();
    ++frames;
  }
  EXPECT_TRUE(playback_done());
  EXPECT_LE(frames, static_cast<int>(steps) - 1500 + 61);
  EXPECT_EQ(playback_astray(), 0u);
  EXPECT_EQ(gHud->get_score(), score);
}
