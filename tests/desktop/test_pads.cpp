// Pads plugged in and out while the game runs, through the real event loop,
// with SDL's virtual joysticks standing in for real ones.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "face.h"
#include "menu.h"
#include "object_fixture.h"
#include "pads.h"
#include "run.h"
#include "texture.h"

namespace {

class Pads : public PadTest {
 protected:

  // Plugs in a virtual pad; returns its instance id. SDL knows a virtual
  // pad of the game-controller type as a game controller, its buttons in
  // SDL's own order (A, B, X, Y, Back, Guide, Start, ...); any other type
  // as an unknown joystick.
  static SDL_JoystickID plug(SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER, int buttons = 4) {
    const int device = SDL_JoystickAttachVirtual(type, 0, buttons, 0);
    EXPECT_GE(device, 0) << SDL_GetError();
    EXPECT_EQ(SDL_IsGameController(device), type == SDL_JOYSTICK_TYPE_GAMECONTROLLER ? SDL_TRUE : SDL_FALSE);
    return SDL_JoystickGetDeviceInstanceID(device);
  }

  static SDL_JoystickID plug_console_pad() { return plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_BUTTON_MAX); }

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
  static bool flaps(SDL_JoystickID id, int button = 0) {
    SoundLog::clear();
    press(id, button);
    return SoundLog::count(gFlap) == 1;
  }

  // Kills the face and waits until a press would restart: the face on the
  // ground, the panel at rest.
  static void die_and_settle() {
    gFace->kill();
    for (int i = 0; i < 600 && !(gFace->get_pos_y() == bHeight - gFace->get_height() && gMenu->is_static()); ++i)
      run_frame();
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
  EXPECT_TRUE(game_paused()) << "the player's pad went during the run";

  const SDL_JoystickID again = plug();
  run_frame();
  EXPECT_EQ(open_pad_count(), 1);
  press(again, 0);
  EXPECT_FALSE(game_paused()) << "the new pad resumes";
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

// The first pad start-up opens is gPad1, a pad of the pads' own set: it
// is no longer named once it goes (the set closed it), and a pad that
// comes later does not take its name.
TEST_F(Pads, TheFirstPadAtStartIsKnownUntilItGoes) {
  const SDL_JoystickID first = plug();
  const SDL_JoystickID second = plug();
  open_pads();
  gPad1 = open_pad_joystick(0);
  ASSERT_NE(gPad1, nullptr);
  EXPECT_EQ(SDL_JoystickInstanceID(gPad1), first);
  unplug(second);
  run_frame();
  EXPECT_NE(gPad1, nullptr) << "another pad's going took the first one's name";
  unplug(first);
  run_frame();
  EXPECT_EQ(gPad1, nullptr) << "the first pad went, its handle with it";
  const SDL_JoystickID later = plug();
  run_frame();
  EXPECT_EQ(open_pad_count(), 1);
  EXPECT_EQ(gPad1, nullptr) << "a pad plugged in later is no start-up pad";
  unplug(later);
  run_frame();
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
  EXPECT_FALSE(game_paused()) << "the pad in use is still there";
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

// A pad SDL knows plays like a console pad: A, B, X and Y flap; Start
// pauses and resumes without a flap; the other buttons do nothing, live or
// paused. On the intro only the flap buttons start; Start opens the
// options, and B goes back from them.
TEST_F(Pads, ConsolePadFlapsWithItsFaceButtonsAndPausesWithStart) {
  const SDL_JoystickID id = plug_console_pad();
  run_frame();
  ASSERT_EQ(open_pad_count(), 1);
  const int idle[] = {SDL_CONTROLLER_BUTTON_GUIDE,         SDL_CONTROLLER_BUTTON_LEFTSTICK,
                      SDL_CONTROLLER_BUTTON_RIGHTSTICK,    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                      SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
                      SDL_CONTROLLER_BUTTON_DPAD_RIGHT,    SDL_CONTROLLER_BUTTON_MISC1};
  for (int button : idle) press(id, button);
  EXPECT_EQ(currentScreen, SCREEN_INTRO) << "only the flap buttons start";
  press(id, SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(run_state(), RUN_OPTIONS) << "Start opens the options on the intro";
  press(id, SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(run_state(), RUN_INTRO) << "B goes back";

  press(id, SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(currentScreen, SCREEN_MAIN);
  for (int button : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X}) {
    SCOPED_TRACE(testing::Message() << "button " << button);
    EXPECT_TRUE(flaps(id, button));
  }
  // Y watches a replay and Back shows the records: in play, neither flaps.
  EXPECT_FALSE(flaps(id, SDL_CONTROLLER_BUTTON_Y));
  EXPECT_FALSE(flaps(id, SDL_CONTROLLER_BUTTON_BACK));
  for (int button : idle) {
    SCOPED_TRACE(testing::Message() << "button " << button);
    EXPECT_FALSE(flaps(id, button));
    EXPECT_FALSE(game_paused());
  }

  SoundLog::clear();
  press(id, SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(game_paused()) << "Start pauses";
  for (int button : idle) press(id, button);
  EXPECT_TRUE(game_paused()) << "the other buttons do not resume";
  press(id, SDL_CONTROLLER_BUTTON_START);
  EXPECT_FALSE(game_paused()) << "Start resumes";
  EXPECT_EQ(SoundLog::count(gFlap), 0) << "Start flapped";
  EXPECT_TRUE(gFace->is_alive());
}

// Each press of a console pad arrives twice, as the controller's button and
// as the raw button under it; the restart takes one, so the new face does
// not flap at once with the same press.
TEST_F(Pads, RestartByAConsolePadIsOnePress) {
  const SDL_JoystickID id = plug_console_pad();
  run_frame();
  press(id, SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(currentScreen, SCREEN_MAIN);
  die_and_settle();
  ASSERT_FALSE(gFace->is_alive());
  SoundLog::clear();
  press(id, SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(gFace->is_alive()) << "the pad's press did not restart";
  EXPECT_EQ(SoundLog::count(gFlap), 0) << "the restart's press also flapped the new face";
  EXPECT_TRUE(flaps(id, SDL_CONTROLLER_BUTTON_B));
}

// A pad SDL does not know keeps the old rule: every button flaps, and none
// pauses.
TEST_F(Pads, UnknownPadFlapsWithEveryButton) {
  const SDL_JoystickID id = plug(SDL_JOYSTICK_TYPE_UNKNOWN, 12);
  run_frame();
  ASSERT_EQ(open_pad_count(), 1);
  EXPECT_TRUE(prompt_leaves_room_for_the_button());
  press(id, 11);
  ASSERT_EQ(currentScreen, SCREEN_MAIN);
  for (int button : {0, 3, 6, 11}) {
    SCOPED_TRACE(testing::Message() << "button " << button);
    EXPECT_TRUE(flaps(id, button));
    EXPECT_FALSE(game_paused());
  }
}

// Unplugging the player's pad pauses a live run, so the run waits for its
// player; on the intro and after a death there is nothing to pause.
TEST_F(Pads, UnpluggedDuringALiveRunPauses) {
  const SDL_JoystickID first = plug_console_pad();
  run_frame();
  unplug(first);
  run_frame();
  EXPECT_FALSE(game_paused()) << "on the intro";

  const SDL_JoystickID second = plug_console_pad();
  run_frame();
  press(second, SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(currentScreen, SCREEN_MAIN);
  unplug(second);
  run_frame();
  EXPECT_TRUE(game_paused());
  const int y = gFace->get_pos_y();
  for (int i = 0; i < 10; ++i) run_frame();
  EXPECT_EQ(gFace->get_pos_y(), y) << "the run went on without its player";
  tap_space_frames();
  EXPECT_FALSE(game_paused());

  const SDL_JoystickID third = plug_console_pad();
  run_frame();
  die_and_settle();
  press(third, SDL_CONTROLLER_BUTTON_BACK);
  unplug(third);
  run_frame();
  EXPECT_FALSE(game_paused()) << "after a death";
}

// As a pad goes, SDL lets go of every button still held on it, and those
// releases come before the pad's removal: nobody let go. A button held on
// the intro and then unplugged starts nothing; one held in flight flaps
// nothing more and its latch stays as held, so neither kind of pad's
// farewell counts as a player's release.
TEST_F(Pads, AReleaseSentAsThePadGoesIsNobodys) {
  struct Case {
    const char* name;
    SDL_JoystickType type;
    int buttons;
  };
  const Case cases[] = {{"console pad", SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_BUTTON_MAX},
                        {"unknown pad", SDL_JOYSTICK_TYPE_UNKNOWN, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SDL_JoystickID on_intro = plug(c.type, c.buttons);
    run_frame();
    SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(on_intro), 0, SDL_PRESSED);
    run_frame();
    SoundLog::clear();
    unplug(on_intro);
    for (int i = 0; i < 3; ++i) run_frame();
    EXPECT_EQ(currentScreen, SCREEN_INTRO) << "the unplug started the run";
    EXPECT_EQ(SoundLog::count(gFlap), 0);
    EXPECT_EQ(open_pad_count(), 0);
  }

  // In flight: the held button's press flapped once, the unplug pauses the
  // run (the player's pad went) and flaps nothing. The button went with the
  // pad: the keyboard's first press resumes with a flap.
  tap_space_frames();
  ASSERT_EQ(run_state(), RUN_FLYING);
  const SDL_JoystickID in_flight = plug_console_pad();
  run_frame();
  SoundLog::clear();
  SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(in_flight), SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  run_frame();
  EXPECT_EQ(SoundLog::count(gFlap), 1);
  SoundLog::clear();
  unplug(in_flight);
  run_frame();
  EXPECT_TRUE(game_paused());
  EXPECT_EQ(SoundLog::count(gFlap), 0);
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  run_frame();
  EXPECT_EQ(run_state(), RUN_FLYING);
  EXPECT_EQ(SoundLog::count(gFlap), 1) << "the gone pad's button still held the latch";
}

}  // namespace
