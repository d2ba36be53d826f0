// The pause menu and the options screen, driven through the real event
// loop: keys, the mouse and a virtual game controller pushed into SDL's
// queue, each frame handled, stepped and drawn as the game does it.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "face.h"
#include "hud.h"
#include "menu.h"
#include "menu_list.h"
#include "object_fixture.h"
#include "options_screen.h"
#include "pacing.h"
#include "pause_sign.h"
#include "pipes.h"
#include "render.h"
#include "run.h"
#include "saver.h"
#include "settings.h"
#include "sounds.h"

namespace {

// A game controller with every button and axis SDL knows; SDL maps a
// virtual pad of this type in its own order (A, B, X, Y, Back, Guide,
// Start, sticks, shoulders, d-pad; left stick x and y first).
SDL_JoystickID plug_pad() {
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  EXPECT_GE(device, 0) << SDL_GetError();
  return SDL_JoystickGetDeviceInstanceID(device);
}

void unplug_pad(SDL_JoystickID id) {
  for (int device = 0; device < SDL_NumJoysticks(); ++device) {
    if (SDL_JoystickGetDeviceInstanceID(device) == id) {
      SDL_JoystickDetachVirtual(device);
      return;
    }
  }
}

void push_window(Uint8 what, int w = 0, int h = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = w;
  e.window.data2 = h;
  SDL_PushEvent(&e);
}

void push_click(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void push_motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
}

SDL_Point middle(const SDL_Rect& r) { return SDL_Point{r.x + r.w / 2, r.y + r.h / 2}; }

class Menus : public PadTest {
 public:
  void SetUp() override {
    PadTest::SetUp();
    if (HasFatalFailure()) return;
    run_frame();
  }

  void TearDown() override {
    if (pad_ >= 0) unplug_pad(pad_);
    run_frame();
    saver_finish();
    PadTest::TearDown();
  }

  void pad() {
    if (pad_ >= 0) return;
    pad_ = plug_pad();
    run_frame();
  }

  // A pad's button pressed and let go, each in its own frame.
  void press(int button) {
    pad();
    SDL_Joystick* j = SDL_JoystickFromInstanceID(pad_);
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualButton(j, button, SDL_PRESSED);
    run_frame();
    SDL_JoystickSetVirtualButton(j, button, SDL_RELEASED);
    run_frame();
  }

  void stick(int axis, Sint16 value) {
    pad();
    SDL_Joystick* j = SDL_JoystickFromInstanceID(pad_);
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualAxis(j, axis, value);
    run_frame();
  }

  static void key(SDL_Keycode k) {
    push_key(SDL_KEYDOWN, k);
    push_key(SDL_KEYUP, k);
    run_frame();
  }

  // The intro's start, then a few steps of flight, the face kept up.
  static void fly() {
    push_key(SDL_KEYUP, SDLK_SPACE);
    run_frame();
    for (int i = 0; i < 10; ++i) run_frame();
    ASSERT_EQ(run_state(), RUN_FLYING);
  }

  static void pause_with_p() {
    key(SDLK_p);
    ASSERT_EQ(run_state(), RUN_PAUSED);
  }

  SDL_JoystickID pad_ = -1;
};

// Every way a live run pauses shows the pause sign with its menu, on
// "Resume", and the menu's four items drawn inside the window.
TEST_F(Menus, EveryPauseShowsTheMenuOnResume) {
  struct Case {
    const char* name;
    std::function<void(Menus&)> pause;
  };
  const Case cases[] = {
      {"P", [](Menus&) { key(SDLK_p); }},
      {"Pause", [](Menus&) { key(SDLK_PAUSE); }},
      {"Escape", [](Menus&) { key(SDLK_ESCAPE); }},
      {"Start", [](Menus& t) { t.press(SDL_CONTROLLER_BUTTON_START); }},
      {"focus lost",
       [](Menus&) {
         push_window(SDL_WINDOWEVENT_FOCUS_LOST);
         run_frame();
         push_window(SDL_WINDOWEVENT_FOCUS_GAINED);
         run_frame();
       }},
      {"minimised",
       [](Menus&) {
         push_window(SDL_WINDOWEVENT_MINIMIZED);
         run_frame();
         push_window(SDL_WINDOWEVENT_RESTORED);
         run_frame();
       }},
      {"pad unplugged",
       [](Menus& t) {
         t.press(SDL_CONTROLLER_BUTTON_X);  // the player's pad: its button was pressed last
         unplug_pad(t.pad_);
         t.pad_ = -1;
         run_frame();
       }},
      {"size change",
       [](Menus&) {
         push_window(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 600);
         run_frame();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kill_objects();
    reset_globals();
    ASSERT_TRUE(load_objects());
    fly();
    pause_menu_list().select(PAUSE_QUIT);  // left there by an earlier pause
    c.pause(*this);
    ASSERT_EQ(run_state(), RUN_PAUSED);
    EXPECT_EQ(run_menu(), MENU_PAUSE);
    EXPECT_NE(run_overlays() & OVERLAY_PAUSE_SIGN, 0u);
    EXPECT_EQ(pause_menu_list().selected(), PAUSE_RESUME);
    const SDL_Rect sign = pause_sign_box();
    for (int i = 0; i < PAUSE_ITEM_COUNT; ++i) {
      const SDL_Rect item = pause_menu_list().item_area(i);
      EXPECT_TRUE(item.w > 0 && SDL_HasIntersection(&item, &sign)) << pause_menu_list().label(i) << " not drawn";
    }
  }
}

// Up and down arrows, the d-pad and the left stick move the selection,
// round at either end; the pointer over an item selects it, and one beside
// every item changes nothing. A stick held over moves once.
TEST_F(Menus, SelectionMovesByKeysPadStickAndPointer) {
  fly();
  pause_with_p();
  MenuList& list = pause_menu_list();
  key(SDLK_UP);
  EXPECT_EQ(list.selected(), PAUSE_QUIT) << "up from the first goes round to the last";
  key(SDLK_DOWN);
  EXPECT_EQ(list.selected(), PAUSE_RESUME);
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(list.selected(), PAUSE_NEW_RUN);
  press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(list.selected(), PAUSE_RESUME);
  stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  stick(SDL_CONTROLLER_AXIS_LEFTY, 32000);
  EXPECT_EQ(list.selected(), PAUSE_NEW_RUN) << "a stick held down moves once";
  stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
  stick(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  EXPECT_EQ(list.selected(), PAUSE_OPTIONS);
  stick(SDL_CONTROLLER_AXIS_LEFTY, -30000);
  EXPECT_EQ(list.selected(), PAUSE_NEW_RUN);
  stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
  const SDL_Point quit = middle(list.item_area(PAUSE_QUIT));
  push_motion(quit.x, quit.y);
  run_frame();
  EXPECT_EQ(list.selected(), PAUSE_QUIT);
  push_motion(1, 1);
  run_frame();
  EXPECT_EQ(list.selected(), PAUSE_QUIT) << "the pointer beside the items";
  EXPECT_EQ(run_state(), RUN_PAUSED);
}

// Each way of picking an item does what the item says: "New run" is R's
// new run, "Options" opens the options screen, "Quit" quits.
TEST_F(Menus, EveryWayPicksEveryItem) {
  struct Way {
    const char* name;
    std::function<void(Menus&, int item)> pick;
  };
  const Way ways[] = {
      {"Enter", [](Menus&, int) { key(SDLK_RETURN); }},
      {"keypad Enter", [](Menus&, int) { key(SDLK_KP_ENTER); }},
      {"space", [](Menus&, int) { key(SDLK_SPACE); }},
      {"click",
       [](Menus&, int item) {
         pause_menu_list().select(PAUSE_RESUME);  // the click picks what lies under it
         const SDL_Point at = middle(pause_menu_list().item_area(item));
         push_click(SDL_MOUSEBUTTONDOWN, at.x, at.y);
         push_click(SDL_MOUSEBUTTONUP, at.x, at.y);
         run_frame();
       }},
      {"pad A", [](Menus& t, int) { t.press(SDL_CONTROLLER_BUTTON_A); }},
  };
  for (const Way& w : ways) {
    for (int item : {PAUSE_NEW_RUN, PAUSE_OPTIONS, PAUSE_QUIT}) {
      SCOPED_TRACE(std::string(w.name) + " on " + pause_menu_list().label(item));
      kill_objects();
      reset_globals();
      ASSERT_TRUE(load_objects());
      fly();
      for (int i = 0; i < 3; ++i) gHud->score();
      pause_with_p();
      pause_menu_list().select(item);
      SoundLog::clear();
      w.pick(*this, item);
      EXPECT_EQ(gQuit, item == PAUSE_QUIT);
      EXPECT_EQ(SoundLog::count(gFlap), 0) << "no flap";
      switch (item) {
        case PAUSE_NEW_RUN:
          EXPECT_EQ(run_state(), RUN_READY);
          EXPECT_EQ(gHud->get_score(), 0) << "a new run";
          break;
        case PAUSE_OPTIONS:
          EXPECT_EQ(run_state(), RUN_OPTIONS);
          EXPECT_EQ(gHud->get_score(), 3);
          break;
        default:
          EXPECT_EQ(run_state(), RUN_PAUSED);
          break;
      }
    }
  }
}

// A flap with "Resume" selected resumes with a flap; Enter on it, and
// Escape, P, Pause, Start and B, resume into a held run that waits for the
// next flap. A click beside the items with another item selected is
// nothing, and so is the lone release of a click that brought the window
// back.
TEST_F(Menus, ResumeWithAFlapOrHeld) {
  struct Case {
    const char* name;
    std::function<void(Menus&)> act;
    RunState after;
  };
  const Case cases[] = {
      {"space", [](Menus&) { key(SDLK_SPACE); }, RUN_FLYING},
      {"click beside the items",
       [](Menus&) {
         push_click(SDL_MOUSEBUTTONDOWN, 1, 1);
         push_click(SDL_MOUSEBUTTONUP, 1, 1);
         run_frame();
       },
       RUN_FLYING},
      {"pad A", [](Menus& t) { t.press(SDL_CONTROLLER_BUTTON_A); }, RUN_FLYING},
      {"Enter", [](Menus&) { key(SDLK_RETURN); }, RUN_HELD},
      {"Escape", [](Menus&) { key(SDLK_ESCAPE); }, RUN_HELD},
      {"P", [](Menus&) { key(SDLK_p); }, RUN_HELD},
      {"Pause", [](Menus&) { key(SDLK_PAUSE); }, RUN_HELD},
      {"Start", [](Menus& t) { t.press(SDL_CONTROLLER_BUTTON_START); }, RUN_HELD},
      {"B", [](Menus& t) { t.press(SDL_CONTROLLER_BUTTON_B); }, RUN_HELD},
      {"click beside the items, Quit selected",
       [](Menus&) {
         pause_menu_list().select(PAUSE_QUIT);
         push_click(SDL_MOUSEBUTTONDOWN, 1, 1);
         push_click(SDL_MOUSEBUTTONUP, 1, 1);
         run_frame();
       },
       RUN_PAUSED},
      {"the focus's click",
       [](Menus&) {
         pause_menu_list().select(PAUSE_QUIT);
         push_window(SDL_WINDOWEVENT_FOCUS_GAINED);
         const SDL_Point at = middle(pause_menu_list().item_area(PAUSE_QUIT));
         push_click(SDL_MOUSEBUTTONUP, at.x, at.y);
         run_frame();
       },
       RUN_PAUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kill_objects();
    reset_globals();
    ASSERT_TRUE(load_objects());
    fly();
    while (gFace->get_lift() < 2) run_frame();  // falling: a flap shows
    pause_with_p();
    SoundLog::clear();
    c.act(*this);
    EXPECT_EQ(run_state(), c.after) << "now " << run_row(run_state()).name;
    EXPECT_FALSE(gQuit);
    EXPECT_EQ(SoundLog::count(gFlap), c.after == RUN_FLYING ? 1 : 0);
  }
}

// Q quits at once from the pause menu and from the options screen.
TEST_F(Menus, QQuitsFromEveryMenu) {
  fly();
  pause_with_p();
  key(SDLK_q);
  EXPECT_TRUE(gQuit);
  gQuit = false;
  key(SDLK_o);
  ASSERT_EQ(run_state(), RUN_OPTIONS);
  key(SDLK_q);
  EXPECT_TRUE(gQuit);
}

// The options screen opens from the pause menu's "Options", and from the
// intro with O or Start; "Back", Escape and B take it back there. Back on
// the intro the game has not started: the release of the button that went
// back is nothing.
TEST_F(Menus, OptionsOpenAndGoBackWhereTheyCameFrom) {
  struct Case {
    const char* name;
    std::function<void(Menus&)> open;
    std::function<void(Menus&)> back;
    RunState from;
  };
  const auto pick_back = [](Menus&) {
    options_list().select(OPTION_BACK);
    key(SDLK_SPACE);
  };
  const Case cases[] = {
      {"O, Back", [](Menus&) { key(SDLK_o); }, pick_back, RUN_INTRO},
      {"Start, B", [](Menus& t) { t.press(SDL_CONTROLLER_BUTTON_START); },
       [](Menus& t) { t.press(SDL_CONTROLLER_BUTTON_B); }, RUN_INTRO},
      {"O, Escape", [](Menus&) { key(SDLK_o); }, [](Menus&) { key(SDLK_ESCAPE); }, RUN_INTRO},
      {"the pause menu, Back",
       [](Menus&) {
         fly();
         pause_with_p();
         pause_menu_list().select(PAUSE_OPTIONS);
         key(SDLK_RETURN);
       },
       pick_back, RUN_PAUSED},
      {"the pause menu, B",
       [](Menus& t) {
         fly();
         pause_with_p();
         pause_menu_list().select(PAUSE_OPTIONS);
         t.press(SDL_CONTROLLER_BUTTON_A);
       },
       [](Menus& t) { t.press(SDL_CONTROLLER_BUTTON_B); }, RUN_PAUSED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kill_objects();
    reset_globals();
    ASSERT_TRUE(load_objects());
    c.open(*this);
    ASSERT_EQ(run_state(), RUN_OPTIONS);
    EXPECT_EQ(run_menu(), MENU_OPTIONS);
    EXPECT_NE(run_overlays() & OVERLAY_OPTIONS, 0u);
    EXPECT_EQ(run_overlays() & OVERLAY_PAUSE_SIGN, 0u) << "the options stand in place of the pause sign";
    EXPECT_EQ(options_list().selected(), OPTION_MUSIC_VOLUME);
    if (c.from == RUN_INTRO) {
      // The screen stands in place of the intro's texts: nothing places
      // the prompt while it shows.
      gIntroText->set_position(0, 0);
      render();
      EXPECT_EQ(gIntroText->get_pos_y(), 0) << "the intro's texts drawn under the options";
    }
    const int y = gFace->get_pos_y();
    for (int i = 0; i < 20; ++i) run_frame();
    EXPECT_EQ(gFace->get_pos_y(), y) << "the scene stands still under the options";
    c.back(*this);
    EXPECT_EQ(run_state(), c.from) << "now " << run_row(run_state()).name;
    if (c.from == RUN_PAUSED) {
      EXPECT_EQ(pause_menu_list().selected(), PAUSE_OPTIONS);
    }
    EXPECT_FALSE(gQuit);
  }
}

// Every item shows its value; left and right (keys, d-pad, stick) change
// it, Enter, space and A step it; each takes effect at once (the mixer,
// the window, the mouse, the pacer) and is kept in the settings file.
TEST_F(Menus, OptionsShowAndChangeEveryValue) {
  load_settings();
  apply_volumes();
  key(SDLK_o);
  ASSERT_EQ(run_state(), RUN_OPTIONS);
  MenuList& list = options_list();
  auto shown = [&list](int item) {
    render();
    return list.value(item);
  };
  EXPECT_EQ(shown(OPTION_MUSIC_VOLUME), "100 %");
  EXPECT_EQ(shown(OPTION_EFFECTS_VOLUME), "100 %");
  EXPECT_EQ(shown(OPTION_FULLSCREEN), "Off");
  EXPECT_EQ(shown(OPTION_MOUSE), "On");
  EXPECT_EQ(shown(OPTION_SPEED), "100 %");
  EXPECT_EQ(shown(OPTION_BACK), "");

  // The music alone, three tenths down by key, d-pad and stick.
  key(SDLK_LEFT);
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(shown(OPTION_MUSIC_VOLUME), "70 %");
  EXPECT_EQ(Mix_VolumeMusic(-1), (MIX_MAX_VOLUME * 7 + 5) / 10);
  EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME) << "the effects moved with the music";
  // The effects, played as they are set, down to a half by steps round
  // from full: Enter, space and A each step once.
  key(SDLK_DOWN);
  SoundLog::clear();
  key(SDLK_RETURN);  // round to 0
  EXPECT_EQ(shown(OPTION_EFFECTS_VOLUME), "0 %");
  key(SDLK_SPACE);
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(shown(OPTION_EFFECTS_VOLUME), "20 %");
  EXPECT_EQ(SoundLog::count(gFlap), 3) << "each change plays the flap";
  for (int i = 0; i < 3; ++i) key(SDLK_RIGHT);
  EXPECT_EQ(shown(OPTION_EFFECTS_VOLUME), "50 %");
  EXPECT_EQ(Mix_Volume(-1, -1), (MIX_MAX_VOLUME * 5 + 5) / 10);
  EXPECT_EQ(Mix_VolumeMusic(-1), (MIX_MAX_VOLUME * 7 + 5) / 10);
  // Minus turns both, each from its own level; M and S switch each.
  key(SDLK_MINUS);
  EXPECT_EQ(shown(OPTION_MUSIC_VOLUME), "60 %");
  EXPECT_EQ(shown(OPTION_EFFECTS_VOLUME), "40 %");
  key(SDLK_m);
  EXPECT_EQ(shown(OPTION_MUSIC_VOLUME), "Off");
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  key(SDLK_m);
  EXPECT_EQ(Mix_VolumeMusic(-1), (MIX_MAX_VOLUME * 6 + 5) / 10);

  key(SDLK_DOWN);
  key(SDLK_RIGHT);
  EXPECT_TRUE(gFullscreen);
  EXPECT_EQ(shown(OPTION_FULLSCREEN), "On");
  key(SDLK_RETURN);
  EXPECT_FALSE(gFullscreen);
  key(SDLK_DOWN);
  key(SDLK_LEFT);
  EXPECT_FALSE(gCaptureMouse);
  EXPECT_EQ(shown(OPTION_MOUSE), "Off");

  // The speed: a step goes one slower, round to full after the slowest;
  // left and right stop at either end.
  key(SDLK_DOWN);
  const char* steps[] = {"90 %", "80 %", "70 %", "60 %", "100 %", "90 %"};
  for (const char* want : steps) {
    key(SDLK_SPACE);
    EXPECT_EQ(shown(OPTION_SPEED), want);
  }
  key(SDLK_RIGHT);
  key(SDLK_RIGHT);
  EXPECT_EQ(game_speed_percent(), 100);
  for (int i = 0; i < 6; ++i) key(SDLK_LEFT);
  EXPECT_EQ(game_speed_percent(), 60);
  key(SDLK_RIGHT);
  key(SDLK_RIGHT);
  EXPECT_EQ(shown(OPTION_SPEED), "80 %");
  EXPECT_EQ(run_state(), RUN_OPTIONS);

  // Kept: the file holds every value, and the next start reads them back.
  saver_finish();
  const std::string text = read_file("data/prefs.cfg");
  for (const char* line : {"music_volume = 60\n", "effects_volume = 40\n", "game_speed = 80\n", "fullscreen = off\n",
                           "mouse_capture = off\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << " not in\n" << text;
  }
  reset_globals();
  load_settings();
  EXPECT_EQ(gMusicVolume, 6);
  EXPECT_EQ(gEffectsVolume, 4);
  EXPECT_EQ(game_speed_percent(), 80);
  EXPECT_FALSE(gCaptureMouse);
}

// The options' texts are made when they change, not per frame: frames
// drawn over the open screen make no texture, a changed value one.
TEST_F(Menus, OptionTextsAreMadeOnlyWhenTheyChange) {
  key(SDLK_o);
  ASSERT_EQ(run_state(), RUN_OPTIONS);
  run_frame();
  const long made = made_textures();
  for (int i = 0; i < 30; ++i) run_frame();
  key(SDLK_DOWN);
  EXPECT_EQ(made_textures(), made) << "texts made again without a change";
  key(SDLK_RIGHT);  // effects at full: no change
  key(SDLK_LEFT);
  EXPECT_EQ(made_textures(), made + 1) << "one value changed";
}

// The pause menu and the options screen lie wholly inside every window
// from 320 x 240 to 3840 x 2160, by day and by night, never over the face,
// every line inside the box and tall enough to read on the screen; in the
// windows the test's renderer shows whole, the box darkens the scene and
// the selected line is drawn in yellow.
TEST_F(Menus, MenusFitAndReadAtEverySize) {
  const SDL_Point sizes[] = {{320, 240}, {400, 300}, {640, 480}, {800, 600}, {1280, 720}, {1920, 1080}, {3840, 2160}};
  for (int night = 0; night < 2; ++night) {
    for (SDL_Point size : sizes) {
      for (RunMenu menu : {MENU_PAUSE, MENU_OPTIONS}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y << (night ? " night" : " day")
                                        << (menu == MENU_PAUSE ? " pause menu" : " options"));
        kill_objects();
        reset_globals();
        currentTimeOfDay = night ? TIME_NIGHT : TIME_DAY;
        ASSERT_TRUE(load_objects());
        push_resize(size.x, size.y);
        run_frame();
        fly();
        render();
        const std::vector<Uint32> open = read_screen();
        pause_with_p();
        if (menu == MENU_OPTIONS) key(SDLK_o);
        ASSERT_EQ(run_menu(), menu);
        run_frame();
        MenuList& list = menu == MENU_PAUSE ? pause_menu_list() : options_list();
        const SDL_Rect box = menu == MENU_PAUSE ? pause_sign_box() : options_screen_box();
        const SDL_Rect window = {0, 0, gWidth, gHeight};
        SDL_Rect inside;
        ASSERT_GT(box.w, 0);
        EXPECT_TRUE(SDL_IntersectRect(&box, &window, &inside) && SDL_RectEquals(&inside, &box)) << "outside the window";
        const SDL_Rect face = {gFace->get_pos_x(), gFace->get_pos_y(), gFace->get_width(), gFace->get_height()};
        EXPECT_FALSE(SDL_HasIntersection(&box, &face)) << "over the face";
        for (int i = 0; i < list.count(); ++i) {
          const SDL_Rect line = list.item_area(i);
          EXPECT_TRUE(SDL_IntersectRect(&line, &box, &inside) && SDL_RectEquals(&inside, &line))
              << list.label(i) << " outside the box";
          EXPECT_GE(line.h * gWorldScale, 10) << list.label(i) << " too small to read";
        }
        if (size.x > 1280 || size.y > 720) continue;
        const std::vector<Uint32> shown = read_screen();
        const size_t corner = static_cast<size_t>(box.y + 1) * 1280 + static_cast<size_t>(box.x + 1);
        EXPECT_LT(green_of(shown[corner]) + 40, green_of(open[corner])) << "the box does not darken the scene";
        const SDL_Rect on = list.item_area(list.selected());
        int yellow = 0;
        for (int y = on.y; y < on.y + on.h; ++y) {
          for (int x = on.x; x < on.x + on.w; ++x) {
            const Uint32 p = shown[static_cast<size_t>(y) * 1280 + static_cast<size_t>(x)];
            if (red_of(p) > 200 && green_of(p) > 200 && blue_of(p) < 90) ++yellow;
          }
        }
        EXPECT_GT(yellow, on.h) << "the selected line is not yellow";
      }
    }
  }
}

}  // namespace
