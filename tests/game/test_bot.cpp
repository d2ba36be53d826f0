// A bot plays the real game for 100 000 frames: whole frames through the
// real events, update and render, its input pushed through SDL's queue.
// Under the sanitized build this is the long-play check for memory faults
// and leaks; in every build it checks that nothing piles up over a long
// session of runs, deaths, restarts, R presses and window-size changes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "abuse_fixture.h"
#include "autopilot.h"
#include "events.h"
#include "face.h"
#include "hud.h"
#include "menu.h"
#include "render.h"
#include "run.h"
#include "update.h"

namespace {

constexpr int kFrames = 100000;
// Drawing is nearly all of the time here (a software GL rasteriser at full
// window size, about 2 ms a frame against 0.01 ms for events and update),
// so a whole frame is drawn and presented on every 10th frame only; events
// and update run on every frame. That still draws 10 000 frames, with
// every layer, the panel, clouds and the night sky among them.
constexpr int kRenderEvery = 10;

// Now and then the player leaves the game-over screen alone for a while:
// the stopped course must not pile anything up meanwhile.
constexpr int kWalkAway = 3000;

// The sizes the bot's window takes in turn. In the last, 640 x 480, many
// upper pipes are shortened so that their gaps lie above the ground.
const SDL_Point kSizes[] = {{1280, 720}, {1000, 760}, {1600, 900}, {900, 720}, {640, 480}};

struct BotStats {
  int frames = 0;
  int deaths = 0;
  int restarts = 0;  // a dead face replaced by a live one
  int resets_by_r = 0;
  int resizes = 0;
  int points = 0;  // passed pairs over all runs
};

// The bot presses with all three kinds of button in turn.
void press(int n) {
  switch (n % 3) {
    case 0:
      push_key(SDL_KEYDOWN, SDLK_SPACE);
      push_key(SDL_KEYUP, SDLK_SPACE);
      break;
    case 1:
      push_mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
      push_mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
      break;
    default:
      push_joy(SDL_JOYBUTTONDOWN, 0);
      push_joy(SDL_JOYBUTTONUP, 0);
      break;
  }
}

class BotPlay : public GameDirTest {};

TEST_F(BotPlay, HundredThousandFramesStayBounded) {
  bool loaded = false;
  const std::string start = load_assets_quietly(&loaded);
  ASSERT_TRUE(loaded) << start;
  srand(6);
  ASSERT_TRUE(load_objects());
  const long textures = textures_besides_clouds();
  const Uint32 started = SDL_GetTicks();

  BotStats stats;
  int presses = 0;
  int best_run = 0;
  int landed_for = 0;
  int walked_away = 0;
  int ready_for = 0;
  bool give_up = false;  // stop flapping until the face dies
  size_t max_clouds = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (currentScreen == SCREEN_INTRO) {
      // A little hovering first, then the first release starts play.
      if (frame == 90) push_key(SDL_KEYUP, SDLK_SPACE);
    } else if (frame % 9973 == 0) {
      push_key(SDL_KEYDOWN, SDLK_r);
      push_key(SDL_KEYUP, SDLK_r);
      ++stats.resets_by_r;
    } else if (frame % 20011 == 0) {
      const SDL_Point size = kSizes[(frame / 20011) % (sizeof kSizes / sizeof kSizes[0])];
      SDL_SetWindowSize(gWindow, size.x, size.y);  // SDL queues the size change itself
      ++stats.resizes;
    } else if (frame % 6007 == 0) {
      give_up = true;
    } else if (getting_ready()) {
      // A new run waits for its first press, given up on or not.
      if (++ready_for == 30) press(presses++);
    } else if (gFace->is_alive()) {
      if (!give_up && autopilot_wants_flap()) press(presses++);
      landed_for = 0;
      ready_for = 0;
    } else if (gFace->get_pos_y() == bHeight - gFace->get_height() &&
               ++landed_for == (stats.deaths % 5 == 0 ? kWalkAway : 40)) {
      press(presses++);  // the panel has had time to settle
      walked_away += landed_for == kWalkAway ? 1 : 0;
      give_up = false;
    }
    if (frame % 3001 == 0) push_key(SDL_KEYUP, frame % 2 == 0 ? SDLK_m : SDLK_s);

    const bool alive_before = gFace->is_alive();
    const int score_before = gHud->get_score();
    SDL_Event event;
    events(event);
    update();
    if (frame % kRenderEvery == 0) {
      render();
      SDL_RenderPresent(gRenderer);
    }
    ++stats.frames;

    ASSERT_TRUE(gFace && gPipes && gGround && gHud && gMenu && gClouds && gBuildings && gBushes) << "frame " << frame;
    if (alive_before && !gFace->is_alive()) ++stats.deaths;
    if (!alive_before && gFace->is_alive()) ++stats.restarts;
    if (gHud->get_score() > score_before) stats.points += gHud->get_score() - score_before;
    best_run = std::max(best_run, gHud->get_score());
    max_clouds = std::max(max_clouds, gClouds->get_clouds().size());
    const std::string why = unbounded_counts(25);
    ASSERT_TRUE(why.empty()) << why << "frame " << frame;
    // A run paused by a size change keeps the scenery of the size before
    // for a way back to it, until the game steps again.
    if (!game_paused()) {
      ASSERT_EQ(textures_besides_clouds(), textures)
          << "a texture more or less than after the first load, frame " << frame;
    }
  }
  const Uint32 seconds = (SDL_GetTicks() - started) / 1000;

  std::printf("Bot: %d frames in %u s, best score %d, %d points, %d deaths, %d restarts, %d R, %d resizes\n",
              stats.frames, seconds, gHighScore, stats.points, stats.deaths, stats.restarts, stats.resets_by_r,
              stats.resizes);
  RecordProperty("frames", stats.frames);
  RecordProperty("best_score", gHighScore);
  RecordProperty("points", stats.points);
  RecordProperty("deaths", stats.deaths);

  EXPECT_EQ(gHighScore, best_run);
  EXPECT_GE(gHighScore, 10) << "the bot should pass at least ten pairs in one run";
  EXPECT_GE(stats.deaths, 10);
  EXPECT_GE(stats.restarts, 10);
  EXPECT_GE(stats.resizes, 4);
  EXPECT_GE(walked_away, 2);
  EXPECT_GT(max_clouds, 0u) << "clouds came and went";
}

}  // namespace
