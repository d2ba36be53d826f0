#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "clouds.h"
#include "object_fixture.h"

namespace {

const char* const kPictures[] = {
    "data/gfx/face1.png",           "data/gfx/pipe-top.png",   "data/gfx/pipe-body.png",
    "data/gfx/ground1.png",         "data/gfx/clouds.png",     "data/gfx/buildings-day.png",
    "data/gfx/buildings-night.png", "data/gfx/bushes-day.png", "data/gfx/bushes-night.png",
};

// Everything a player can do in a few frames: flap by key, mouse and pad,
// and some frames for the scenery to move and clouds to come.
void play_a_little() {
  for (int i = 0; i < 40; ++i) {
    if (i % 8 == 0) push_key(SDL_KEYDOWN, SDLK_SPACE);
    if (i % 8 == 1) push_key(SDL_KEYUP, SDLK_SPACE);
    if (i % 8 == 4) push_mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    if (i % 8 == 5) push_mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    run_frame();
  }
}

}  // namespace

// A picture deleted while the game runs: the next reset cannot build every
// object. The game must go on with what it has, by day and by night, on
// both screens, and R must bring everything back once the file is there.
TEST_F(ObjectTest, FailedResetKeepsTheGameRunningAndRCanRecover) {
  for (const char* picture : kPictures) {
    SCOPED_TRACE(picture);
    srand(7);
    currentScreen = SCREEN_MAIN;
    ASSERT_TRUE(load_objects());
    const std::string kept = read_file(picture);
    ASSERT_EQ(std::remove(picture), 0);

    testing::internal::CaptureStdout();
    push_key(SDL_KEYUP, SDLK_r);
    run_frame();
    for (int screen : {SCREEN_MAIN, SCREEN_INTRO}) {
      for (int time : {TIME_DAY, TIME_NIGHT}) {
        currentScreen = screen;
        currentTimeOfDay = time;
        play_a_little();
        if (gClouds != nullptr) gClouds->add_cloud();
        run_frame();
      }
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR:  Could not load objects\n"), std::string::npos) << out;

    write_file(picture, kept);
    currentScreen = SCREEN_MAIN;
    testing::internal::CaptureStdout();
    push_key(SDL_KEYUP, SDLK_r);
    run_frame();
    const std::string again = testing::internal::GetCapturedStdout();
    EXPECT_EQ(again.find("ERROR"), std::string::npos) << again;
    EXPECT_TRUE(gFace != nullptr && gPipes != nullptr && gGround != nullptr && gHud != nullptr && gMenu != nullptr &&
                gClouds != nullptr && gBuildings != nullptr && gBushes != nullptr);
    EXPECT_EQ(gStars != nullptr, currentTimeOfDay == TIME_NIGHT);
    kill_objects();
  }
}
