#include <gtest/gtest.h>

#include <string>

#include "events.h"
#include "face.h"
#include "hud.h"
#include "menu.h"
#include "object_fixture.h"
#include "run.h"

namespace {

enum Input { PRESS, RELEASE, PAUSE_KEY, ESCAPE, OPTIONS_KEY, SIZE_CHANGE, AWAY, WATCH_KEY, RECORDS_KEY, INPUT_COUNT };
const char* const INPUT_NAMES[INPUT_COUNT] = {"flap press",  "flap release", "P", "Escape", "O",
                                              "size change", "focus loss",   "W", "H"};

void handle_events() {
  SDL_Event e;
  events(e);
}

void push(Input input) {
  switch (input) {
    case PRESS:
      push_key(SDL_KEYDOWN, SDLK_SPACE);
      break;
    case RELEASE:
      push_key(SDL_KEYUP, SDLK_SPACE);
      break;
    case PAUSE_KEY:
      push_key(SDL_KEYUP, SDLK_p);
      break;
    case ESCAPE:
      push_key(SDL_KEYUP, SDLK_ESCAPE);
      break;
    case OPTIONS_KEY:
      push_key(SDL_KEYUP, SDLK_o);
      break;
    case SIZE_CHANGE:
      push_resize(1000, 600);
      break;
    case WATCH_KEY:
      push_key(SDL_KEYUP, SDLK_w);
      break;
    case RECORDS_KEY:
      push_key(SDL_KEYUP, SDLK_h);
      break;
    case AWAY: {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      SDL_PushEvent(&e);
      break;
    }
    case INPUT_COUNT:
      break;
  }
}

// Every state of a run against every input, each case from a fresh game
// brought into its state by the player's own roads: where the game stands
// afterwards, whether it quit, and whether the face flapped (its flap sound)
// or the run was made anew (a restart: its points gone).
class RunTable : public ObjectTest {
 protected:
  // A new game on the intro, then the presses that lead to `state`.
  static void enter(RunState state) {
    clear_run();  // a replay watched in the case before ends
    kill_objects();
    reset_globals();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_TRUE(load_objects());
    if (state == RUN_INTRO) return;
    if (state == RUN_RECORDS) {
      push_key(SDL_KEYUP, SDLK_h);
      handle_events();
      ASSERT_EQ(run_state(), state) << "could not reach " << run_row(state).name;
      return;
    }
    push_key(SDL_KEYUP, SDLK_SPACE);  // the intro's start
    handle_events();
    switch (state) {
      case RUN_READY:
        push_key(SDL_KEYUP, SDLK_r);
        break;
      case RUN_HELD:
        push_key(SDL_KEYUP, SDLK_p);
        push_key(SDL_KEYUP, SDLK_p);
        break;
      case RUN_PAUSED:
        push_key(SDL_KEYUP, SDLK_p);
        break;
      case RUN_OPTIONS:
        push_key(SDL_KEYUP, SDLK_p);
        push_key(SDL_KEYUP, SDLK_o);
        break;
      case RUN_DEAD:
        gFace->set_position(gFace->get_pos_x(), 100);  // high in the sky: still falling
        gFace->kill();
        break;
      case RUN_PANEL:
      case RUN_WATCHING:
        // A point, so that the panel's run is told from a new one.
        if (state == RUN_WATCHING) gHud->score();
        gFace->set_position(gFace->get_pos_x(), bHeight - gFace->get_height());
        gFace->kill();
        while (!gMenu->is_static()) gMenu->update();
        if (state == RUN_WATCHING) {
          handle_events();
          push_key(SDL_KEYUP, SDLK_w);  // the run just played
        }
        break;
      default:
        break;
    }
    handle_events();
    ASSERT_EQ(run_state(), state) << "could not reach " << run_row(state).name;
  }
};

TEST_F(RunTable, EveryStateAgainstEveryInput) {
  struct Want {
    RunState state;
    bool quits;
    bool flaps;
    bool new_run;
  };
  const Want F{RUN_FLYING, false, true, false};  // a press that flies: the face flaps
  const Want Q_INTRO{RUN_INTRO, true, false, false};
  const Want P{RUN_PAUSED, false, false, false};
  const Want O{RUN_OPTIONS, false, false, false};
  // clang-format off
  const Want table[RUN_STATE_COUNT][INPUT_COUNT] = {
      //            press                            release                           P                                 Escape                           O                                 size change                      away                              W                                 H
      /* intro  */ {{RUN_INTRO, false, false, false}, {RUN_FLYING, false, true, false}, {RUN_INTRO, false, false, false}, Q_INTRO, O, {RUN_INTRO, false, false, true}, {RUN_INTRO, false, false, false}, {RUN_INTRO, false, false, false}, {RUN_RECORDS, false, false, false}},
      /* ready  */ {F, {RUN_READY, false, false, false}, P, P, {RUN_READY, false, false, false}, {RUN_READY, false, false, false}, P, {RUN_READY, false, false, false}, {RUN_READY, false, false, false}},
      /* flying */ {F, {RUN_FLYING, false, false, false}, P, P, {RUN_FLYING, false, false, false}, P, P, {RUN_FLYING, false, false, false}, {RUN_FLYING, false, false, false}},
      /* held   */ {F, {RUN_HELD, false, false, false}, P, P, {RUN_HELD, false, false, false}, P, P, {RUN_HELD, false, false, false}, {RUN_HELD, false, false, false}},
      /* paused */ {F, P, {RUN_HELD, false, false, false}, {RUN_HELD, false, false, false}, O, P, P, P, P},
      /* dead   */ {{RUN_DEAD, false, false, false}, {RUN_DEAD, false, false, false}, {RUN_DEAD, false, false, false}, {RUN_DEAD, true, false, false}, {RUN_DEAD, false, false, false}, {RUN_DEAD, false, false, false}, {RUN_DEAD, false, false, false}, {RUN_DEAD, false, false, false}, {RUN_DEAD, false, false, false}},
      /* panel  */ {{RUN_READY, false, false, true}, {RUN_PANEL, false, false, false}, {RUN_PANEL, false, false, false}, {RUN_PANEL, true, false, false}, {RUN_PANEL, false, false, false}, {RUN_PANEL, false, false, false}, {RUN_PANEL, false, false, false}, {RUN_WATCHING, false, false, true}, {RUN_PANEL, false, false, false}},
      /* options*/ {O, O, P, P, O, O, O, O, O},
      // Any key ends a replay and comes back to the panel it began on.
      /* watch  */ {{RUN_PANEL, false, false, false}, {RUN_WATCHING, false, false, false}, {RUN_PANEL, false, false, false}, {RUN_PANEL, false, false, false}, {RUN_PANEL, false, false, false}, {RUN_PANEL, false, false, false}, {RUN_WATCHING, false, false, false}, {RUN_PANEL, false, false, false}, {RUN_PANEL, false, false, false}},
      /* records*/ {{RUN_RECORDS, false, false, false}, {RUN_INTRO, false, false, false}, {RUN_RECORDS, false, false, false}, {RUN_INTRO, false, false, false}, {RUN_RECORDS, false, false, false}, {RUN_RECORDS, false, false, true}, {RUN_RECORDS, false, false, false}, {RUN_RECORDS, false, false, false}, {RUN_INTRO, false, false, false}},
  };
  // clang-format on
  for (int s = 0; s < RUN_STATE_COUNT; ++s) {
    for (int i = 0; i < INPUT_COUNT; ++i) {
      const RunState from = static_cast<RunState>(s);
      SCOPED_TRACE(std::string(run_row(from).name) + " + " + INPUT_NAMES[i]);
      enter(from);
      if (HasFatalFailure()) return;
      const Want& want = table[s][i];
      for (int k = 0; k < 3; ++k) gHud->score();
      SoundLog::clear();
      push(static_cast<Input>(i));
      handle_events();
      EXPECT_EQ(run_state(), want.state) << "now " << run_row(run_state()).name;
      EXPECT_EQ(gQuit, want.quits);
      EXPECT_EQ(SoundLog::count(gFlap) == 1, want.flaps);
      EXPECT_EQ(gHud->get_score() == 0, want.new_run);
    }
  }
}

// A pause remembers what it left: P takes a flying run back held, a run
// that waited back waiting, with its prompt; a flap takes either flying.
TEST_F(RunTable, APauseGoesBackToWhatItLeft) {
  enter(RUN_READY);
  push_key(SDL_KEYUP, SDLK_p);
  handle_events();
  ASSERT_EQ(run_state(), RUN_PAUSED);
  EXPECT_EQ(run_beneath(), RUN_READY);
  EXPECT_TRUE(getting_ready());
  EXPECT_NE(run_overlays() & OVERLAY_PROMPT, 0u) << "the prompt stays under the pause sign";
  EXPECT_NE(run_overlays() & OVERLAY_PAUSE_SIGN, 0u);
  push_key(SDL_KEYUP, SDLK_p);
  handle_events();
  EXPECT_EQ(run_state(), RUN_READY);
}

}  // namespace
