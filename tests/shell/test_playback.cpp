// Runs recorded as they are played, and played back: a run played through
// the real events, from the title and after a restart, with a pause in it,
// plays back to the same checks and score; a recorded run whose course
// or flaps are shifted is caught at the step it goes astray.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "events.h"
#include "face.h"
#include "hud.h"
#include "object_fixture.h"
#include "pipes.h"
#include "playback.h"
#include "record.h"
#include "replay.h"
#include "run.h"
#include "update.h"

namespace {

void step_frame(int updates = 1) {
  SDL_Event e;
  events(e);
  for (int i = 0; i < updates; ++i) update();
}

Replay recorded(const char* name) {
  Replay r;
  std::string why;
  EXPECT_TRUE(read_replay_file(std::string(BONKHEAD_SOURCE_DIR) + "/tests/replays/" + name, r, why)) << why;
  return r;
}

// Plays `r` through; its astray step (0 when it played the same).
std::uint32_t play_through(const Replay& r) {
  std::string why;
  EXPECT_TRUE(playback_begin(r, why)) << why;
  while (!playback_done()) playback_step();
  playback_end();
  return playback_astray();
}

// A steer that keeps the face near the next gap: presses `flaps` of them
// through the queue, on frames of 1 to 3 steps (a fast display's).
void fly(int frames, int& frame_no) {
  for (int i = 0; i < frames && gFace->is_alive(); ++i, ++frame_no) {
    const bool flap = flap_for_next_gap();
    if (flap) push_key(SDL_KEYDOWN, SDLK_SPACE);
    step_frame(1 + frame_no % 3);
    if (flap) push_key(SDL_KEYUP, SDLK_SPACE);
  }
}

class Recording : public ObjectTest {};

}  // namespace

TEST_F(Recording, RunsPlayedThroughTheEventsPlayBackTheSame) {
  srand(31);
  ASSERT_TRUE(load_objects());
  int frame_no = 0;
  for (int i = 0; i < 40; ++i) step_frame();  // the title hovers a while
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  step_frame();
  push_key(SDL_KEYUP, SDLK_SPACE);  // the title's start, on the release
  step_frame();
  ASSERT_EQ(currentScreen, SCREEN_MAIN);
  fly(300, frame_no);
  // A pause in the middle leaves no trace: P, P (held), then the steer's
  // next press goes on.
  push_key(SDL_KEYUP, SDLK_p);
  step_frame();
  for (int i = 0; i < 20; ++i) step_frame();
  push_key(SDL_KEYUP, SDLK_p);
  step_frame();
  ASSERT_EQ(run_state(), RUN_HELD);
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  step_frame();
  push_key(SDL_KEYUP, SDLK_SPACE);
  fly(400, frame_no);
  // Then no more flaps: the face dies.
  for (int i = 0; i < 600 && run_state() != RUN_PANEL; ++i) step_frame();
  ASSERT_EQ(run_state(), RUN_PANEL);
  const Replay* first = last_replay();
  ASSERT_NE(first, nullptr);
  const Replay from_title = *first;
  EXPECT_TRUE(from_title.from_title);
  EXPECT_EQ(from_title.checks.size(), from_title.steps / 60);

  // The panel's press starts a run that waits for its first press.
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  step_frame();
  push_key(SDL_KEYUP, SDLK_SPACE);
  for (int i = 0; i < 30; ++i) step_frame();
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  step_frame();
  push_key(SDL_KEYUP, SDLK_SPACE);
  fly(500, frame_no);
  push_key(SDL_KEYUP, SDLK_r);  // ended by R, alive or not
  step_frame();
  const Replay* second = last_replay();
  ASSERT_NE(second, nullptr);
  const Replay after_restart = *second;
  EXPECT_FALSE(after_restart.from_title);
  EXPECT_NE(after_restart.rand_state.words[1], from_title.rand_state.words[1]);

  for (const Replay* r : {&from_title, &after_restart}) {
    EXPECT_EQ(play_through(*r), 0u) << (r->from_title ? "from the title" : "after a restart");
    EXPECT_EQ(gHud->get_score(), r->score);
  }
  EXPECT_GT(from_title.score + after_restart.score, 0);
}

TEST_F(Recording, ARunWithASizeChangeKeepsNoReplay) {
  srand(32);
  ASSERT_TRUE(load_objects());
  push_key(SDL_KEYUP, SDLK_SPACE);
  step_frame();
  push_resize(1000, 700);
  step_frame();
  push_key(SDL_KEYUP, SDLK_r);
  step_frame();
  FinishedRun none;
  EXPECT_FALSE(finish_recording(none));  // R handed the run on already
  EXPECT_EQ(last_replay(), nullptr);
}

// The recorded runs of the tests, played here too, and shifted: a check
// that differs is where the replay went astray, a flap one step late goes
// astray at the next check, and a final score that differs at the end.
TEST_F(Recording, AShiftedRunIsCaughtWhereItGoesAstray) {
  const Replay good = recorded("day-past-ten.replay");
  ASSERT_GT(good.steps, 600u);
  EXPECT_EQ(play_through(good), 0u);
  EXPECT_EQ(gHud->get_score(), 12);
  EXPECT_FALSE(gFace->is_alive());

  Replay check = good;
  check.checks[4] ^= 1;
  EXPECT_EQ(play_through(check), 300u);

  Replay late = good;
  size_t flap = 0;
  while (flap < late.inputs.size() && (!late.inputs[flap].flapped || late.inputs[flap].step < 400)) ++flap;
  ASSERT_LT(flap, late.inputs.size());
  late.inputs[flap].step += 1;
  const std::uint32_t at = play_through(late);
  EXPECT_GT(at, late.inputs[flap].step);
  EXPECT_LE(at, late.inputs[flap].step + 60 + 1);

  Replay score = good;
  score.score = 13;
  EXPECT_EQ(play_through(score), good.steps);
}
