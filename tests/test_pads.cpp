// Pads plugged in and out while the game runs, through the real event loop,
// with SDL's virtual joysticks standing in for real ones.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "face.h"
#include "object_fixture.h"
#include "pads.h"
#include "texture.h"

namespace {

class Pads : public ObjectTest {
 protected:
  void SetUp() override {
    // A hidden test window never has the focus, without which SDL drops
    // joystick input; a real window has it while the player plays.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ObjectTest::SetUp();
    if (HasFatalFailure()) return;
    srand(7);
    ASSERT_TRUE(load_objects());
  }

  void TearDown() override {
    ObjectTest::TearDown();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
  }

  // Plugs in a virtual pad with four buttons; returns its instance id.
  static SDL_JoystickID plug() {
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0, 4, 0);
    EXPECT_GE(device, 0) << SDL_GetError();
    return SDL_JoystickGetDeviceInstanceID(device);
  }

  static void unplug(SDL_JoystickID id) {
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
      if (SDL_JoystickGetDeviceInstanceID(device) == id) {
        EXPECT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
        return;
      }
    }
    ADD_FAILURE() << "no pad " << id;
  }

  // One press and release of a button on the pad, each in its own frame.
  // The pad must be open: SDL only reports buttons of open pads, and the
  // game's own handle is used, so the test adds no reference of its own.
  static void press(SDL_JoystickID id, int button) {
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(pad, nullptr) << "pad " << id << " is not open";
    SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED);
    run_frame();
    SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
    run_frame();
  }

  // Presses a button on a live face and tells whether it flapped.
  static bool flaps(SDL_JoystickID id) {
    SoundLog::clear();
    press(id, 0);
    return SoundLog::count(gFlap) == 1;
  }

  static int prompt_width(const char* text) {
    int w = 0;
    int h = 0;
    TTF_SizeText(gFont, text, &w, &h);
    return w;
  }

  static bool prompt_leaves_room_for_the_button() {
    return gIntroText->get_width() == prompt_width("Press      to start") &&
           gIntroTextShadow->get_width() == gIntroText->get_width();
  }
};

TEST_F(Pads, PluggedInLaterStartsFlapsRestartsAndGoesAgain) {
  ASSERT_NE(prompt_width("Press      to start"), prompt_width("Press SPACE to start"));
  run_frame();
  EXPECT_FALSE(prompt_leaves_room_for_the_button());
  const SDL_JoystickID id = plug();
  run_frame();
  EXPECT_EQ(open_pad_count(), 1);
  EXPECT_TRUE(prompt_leaves_room_for_the_button());

  press(id, 2);
  EXPECT_EQ(currentScreen, SCREEN_MAIN);
  EXPECT_TRUE(flaps(id));
  gFace->kill();
  for (int i = 0; i < 600 && gFace->get_pos_y() != bHeight - gFace->get_height(); ++i) run_frame();
  const Face* dead = gFace;
  press(id, 1);
  EXPECT_NE(gFace, dead) << "the pad's press did not restart";
  EXPECT_TRUE(gFace->is_alive());

  unplug(id);
  run_frame();
  EXPECT_EQ(open_pad_count(), 0);
  EXPECT_EQ(SDL_JoystickFromInstanceID(id), nullptr) << "the pad's handle was left open";
  EXPECT_FALSE(prompt_leaves_room_for_the_button());

  const SDL_JoystickID again = plug();
  run_frame();
  EXPECT_EQ(open_pad_count(), 1);
  EXPECT_TRUE(flaps(again));
}

// SDL also announces the pads present at start-up, which start-up has
// opened already: a second open would keep the pad referenced after it is
// unplugged.
TEST_F(Pads, PadPresentAtStartIsOpenedOnce) {
  const SDL_JoystickID id = plug();
  open_pads();
  EXPECT_EQ(open_pad_count(), 1);
  run_frame();
  EXPECT_EQ(open_pad_count(), 1);
  EXPECT_TRUE(flaps(id)) << "started on the intro";
  unplug(id);
  run_frame();
  EXPECT_EQ(open_pad_count(), 0);
  EXPECT_EQ(SDL_JoystickFromInstanceID(id), nullptr) << "still open after unplugging";
}

TEST_F(Pads, TwoPadsBothWork) {
  const SDL_JoystickID first = plug();
  const SDL_JoystickID second = plug();
  run_frame();
  EXPECT_EQ(open_pad_count(), 2);
  press(second, 0);
  ASSERT_EQ(currentScreen, SCREEN_MAIN);
  EXPECT_TRUE(flaps(first));
  EXPECT_TRUE(flaps(second));

  unplug(first);
  run_frame();
  EXPECT_EQ(open_pad_count(), 1);
  EXPECT_TRUE(prompt_leaves_room_for_the_button()) << "one pad is still there";
  EXPECT_TRUE(flaps(second));
  unplug(second);
  run_frame();
  EXPECT_EQ(open_pad_count(), 0);
}

// A pad that goes between two frames, before its ADDED event is read, is
// neither opened nor warned about.
TEST_F(Pads, PadGoneBeforeItsEventIsRead) {
  const SDL_JoystickID id = plug();
  unplug(id);
  testing::internal::CaptureStdout();
  run_frame();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(open_pad_count(), 0);
}

}  // namespace
