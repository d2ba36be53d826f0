#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "events.h"
#include "face.h"
#include "menu.h"
#include "note.h"
#include "object_fixture.h"
#include "render.h"
#include "reset.h"
#include "rest.h"
#include "run.h"
#include "support.h"
#include "update.h"

namespace {

TEST(RestEvents, WhatCanChangeThePicture) {
  struct Case {
    Uint32 type;
    Uint8 repeat;
    bool changes;
  };
  const Case cases[] = {
      {SDL_MOUSEMOTION, 0, false},
      {SDL_MOUSEWHEEL, 0, false},
      {SDL_JOYAXISMOTION, 0, false},
      {SDL_TEXTINPUT, 0, false},
      {SDL_POLLSENTINEL, 0, false},
      {SDL_KEYDOWN, 1, false},
      {SDL_KEYDOWN, 0, true},
      {SDL_KEYUP, 0, true},
      {SDL_MOUSEBUTTONDOWN, 0, true},
      {SDL_JOYBUTTONUP, 0, true},
      {SDL_JOYDEVICEADDED, 0, true},
      {SDL_WINDOWEVENT, 0, true},
      {SDL_RENDER_TARGETS_RESET, 0, true},
      {SDL_QUIT, 0, true},
      {SDL_USEREVENT + 3, 0, true},
  };
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = c.type;
    if (c.type == SDL_KEYDOWN || c.type == SDL_KEYUP) e.key.repeat = c.repeat;
    EXPECT_EQ(event_can_change_picture(e), c.changes) << std::hex << c.type << " repeat " << int(c.repeat);
  }
}

// A live run, its window shown, the rest module watching the events as in
// the game's loop.
class RestLoop : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(load_objects());
    reset();
    currentScreen = SCREEN_MAIN;
    SDL_ShowWindow(gWindow);
    rest_start();
    handle_events();
  }
  void TearDown() override {
    rest_stop();
    ObjectTest::TearDown();
  }
  static void handle_events() {
    SDL_Event e;
    events(e);
  }
  // One turn of the loop without its drawing; true when it would draw.
  static bool frame() {
    rest_wait();
    handle_events();
    if (!rest_frame_needed()) return false;
    rest_drawn();
    return true;
  }
};

TEST_F(RestLoop, APauseDrawsOnlyWhatChanges) {
  ASSERT_TRUE(gFace->is_alive());
  EXPECT_FALSE(game_at_rest());
  EXPECT_FALSE(rest_wait()) << "play never waits";
  EXPECT_TRUE(frame());
  EXPECT_TRUE(frame()) << "play draws every frame";

  pause_game();
  ASSERT_TRUE(game_paused());
  EXPECT_TRUE(frame()) << "the sign appears";
  EXPECT_FALSE(frame()) << "then nothing changes";
  EXPECT_TRUE(rest_wait()) << "and the loop waits";

  push_mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);  // a release only clears the latch
  EXPECT_TRUE(frame()) << "an input may change the picture";
  EXPECT_FALSE(frame());
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  SDL_PushEvent(&motion);
  EXPECT_FALSE(frame()) << "a moved pointer draws nothing";

  // A note: drawn when it comes, then nothing until its fade.
  show_note("Music off");
  EXPECT_TRUE(frame());
  EXPECT_FALSE(frame());
  const Uint32 now = SDL_GetTicks();
  const Uint32 wait = rest_wait_ms(now, true);
  EXPECT_GT(wait, 0u);
  EXPECT_LE(wait, REST_MAX_WAIT_MS);
  EXPECT_EQ(rest_wait_ms(now + NOTE_MS - NOTE_FADE_MS + 1, true), 0u) << "fading, the note changes every frame";
  EXPECT_EQ(rest_wait_ms(now, false), REST_MAX_WAIT_MS) << "hidden, no fade is waited for";

  resume_game();
  EXPECT_FALSE(game_at_rest());
  EXPECT_TRUE(frame());
}

TEST_F(RestLoop, AHiddenWindowDrawsNothingAndIsDrawnWhenShown) {
  EXPECT_TRUE(frame());
  SDL_HideWindow(gWindow);
  handle_events();
  EXPECT_TRUE(game_at_rest()) << "hidden, even a live run rests";
  EXPECT_FALSE(frame());
  EXPECT_FALSE(frame());
  pause_game();
  EXPECT_FALSE(frame());
  SDL_ShowWindow(gWindow);
  EXPECT_TRUE(frame()) << "shown again, the paused picture is drawn";
  EXPECT_FALSE(frame());
}

// A face dead on the ground tilts on while the panel slides in and comes
// to rest: drawn every frame, though not while hidden. Once the face lies
// still under the panel at rest the loop rests as a pause does, the music
// playing on, and draws what changes: a best score a save brings back, a
// press that restarts.
TEST_F(RestLoop, APanelAtRestOverAStillFaceDrawsOnlyWhatChanges) {
  ASSERT_EQ(Mix_PlayMusic(gMusic, -1), 0) << Mix_GetError();
  gFace->set_position(gFace->get_pos_x(), bHeight - gFace->get_height());
  gFace->kill();
  bool hid = false;
  int steps = 0;
  for (; !gFace->lies_still() && steps < 300; ++steps) {
    EXPECT_FALSE(game_at_rest()) << "step " << steps << ", " << run_row(run_state()).name;
    EXPECT_TRUE(frame());
    update();
    if (run_state() == RUN_PANEL && !gFace->lies_still() && !hid) {
      // On the panel, hidden, nothing is drawn even while the face tilts.
      hid = true;
      SDL_HideWindow(gWindow);
      handle_events();
      EXPECT_TRUE(game_at_rest()) << "the panel hidden";
      EXPECT_FALSE(frame());
      SDL_ShowWindow(gWindow);
      handle_events();
    }
  }
  ASSERT_TRUE(hid) << "no panel at rest while the face still tilted";
  ASSERT_TRUE(gFace->lies_still()) << "after " << steps << " steps";
  ASSERT_EQ(run_state(), RUN_PANEL);
  EXPECT_TRUE(frame()) << "the last step drawn";
  EXPECT_TRUE(game_at_rest());
  EXPECT_FALSE(frame()) << "then nothing changes";
  EXPECT_TRUE(rest_wait()) << "and the loop waits";
  EXPECT_EQ(Mix_PausedMusic(), 0) << "the music plays on";
  // Rightly: steps would change nothing on screen.
  render();
  const std::vector<Uint32> resting = read_screen();
  for (int i = 0; i < 120; ++i) update();
  render();
  EXPECT_TRUE(read_screen() == resting) << "the picture moved after the rest began";

  // What the death's save brings back: the file's higher best.
  gHighScore = 77;
  gMenu->show_file_best(INT_MIN);
  EXPECT_TRUE(frame()) << "a best from the file is drawn";
  EXPECT_FALSE(frame());

  push_key(SDL_KEYDOWN, SDLK_SPACE);
  EXPECT_TRUE(frame()) << "the press restarts";
  EXPECT_EQ(run_state(), RUN_READY);
  EXPECT_FALSE(game_at_rest());
  Mix_HaltMusic();
}

// The note's look stays the same until its fade begins, changes through
// the fade and is gone at its end; the wait it asks for ends at the fade.
TEST_F(RestLoop, TheNoteSaysWhenItNextChanges) {
  EXPECT_EQ(note_change_in(SDL_GetTicks()), NOTE_STILL);
  EXPECT_EQ(note_look(SDL_GetTicks()), 0u);
  const Uint32 before = SDL_GetTicks();
  show_note("Sounds off");
  const Uint32 after = SDL_GetTicks();  // the note was shown in between
  const Uint32 fade = NOTE_MS - NOTE_FADE_MS;
  const Uint64 first = note_look(after);
  EXPECT_NE(first, 0u);
  for (Uint32 t = after; t <= before + fade; ++t) ASSERT_EQ(note_look(t), first) << t - before;
  EXPECT_GE(note_change_in(after), fade + 1 - (after - before));
  EXPECT_LE(note_change_in(after), fade + 1);
  EXPECT_EQ(note_change_in(after + fade + 1), 0u) << "fading, it changes every frame";
  EXPECT_NE(note_look(after + fade + 100), first);
  EXPECT_NE(note_look(after + fade + 100), note_look(after + fade + 200));
  EXPECT_EQ(note_look(after + NOTE_MS), 0u);
  EXPECT_EQ(note_change_in(after + NOTE_MS), NOTE_STILL);
}

}  // namespace
