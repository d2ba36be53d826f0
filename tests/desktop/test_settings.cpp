// The settings file: what is read from it (garbled and hostile files
// included), when it is saved, and the note that tells what a key did.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "events.h"
#include "face.h"
#include "init.h"
#include "note.h"
#include "object_fixture.h"
#include "pacing.h"
#include "paths.h"
#include "render.h"
#include "resize.h"
#include "saver.h"
#include "settings.h"
#include "sounds.h"

namespace {

// A key pressed and let go, handled as a frame handles it.
void press_key(SDL_Keycode key) {
  push_key(SDL_KEYDOWN, key);
  push_key(SDL_KEYUP, key);
  SDL_Event e;
  events(e);
}

const std::string kPrefs = "data/prefs.cfg";

int count_of(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

TEST(SettingsText, ParsesOursAndRefusesTheRest) {
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    Settings want;  // when ok
    int bad_line;   // when not
  };
  const Settings defaults;
  const std::vector<Case> cases = {
      {"empty", "", true, defaults, 0},
      {"ours", "# Bonkhead settings\nmusic = off\nsounds = on\nfullscreen = on\n", true, {false, true, true}, 0},
      {"no spaces, no last line end", "sounds=off", true, {true, false, false}, 0},
      {"windows line ends and tabs", "music\t=\toff\r\n\r\nfullscreen = on\r\n", true, {false, true, true}, 0},
      {"any case", "MUSIC = Off\nFullScreen = ON\n", true, {false, true, true}, 0},
      {"a later version's names are skipped", "shake = 7\nmusic = off\n", true, {false, true, false}, 0},
      {"volume in percent", "volume = 70\n", true, {true, true, false, 7, 7}, 0},
      {"volume with its sign", "Volume=0%\nsounds = off\n", true, {true, false, false, 0, 0}, 0},
      {"full volume, spaced sign", "volume = 100 %\n", true, defaults, 0},
      {"volume between tenths", "volume = 75\n", true, {true, true, false, 8, 8}, 0},
      {"volume below a twentieth", "volume = 4\n", true, {true, true, false, 0, 0}, 0},
      {"volume above full", "volume = 101\n", false, defaults, 1},
      {"volume below nothing", "volume = -10\n", false, defaults, 1},
      {"volume in words", "music = on\nvolume = loud\n", false, defaults, 2},
      {"volume with a point", "volume = 7.5\n", false, defaults, 1},
      {"volume with digits to spare", "volume = 0070\n", false, defaults, 1},
      {"volume as on", "volume = on\n", false, defaults, 1},
      {"the two volumes apart", "music_volume = 30\neffects_volume = 80%\n", true, {true, true, false, 3, 8}, 0},
      {"a volume's own line over the earlier version's, after it",
       "volume = 70\neffects_volume = 20\n",
       true,
       {true, true, false, 7, 2},
       0},
      {"a volume's own line over the earlier version's, before it",
       "music_volume = 30\nvolume = 70\n",
       true,
       {true, true, false, 3, 7},
       0},
      {"a music volume too loud", "music_volume = 110\n", false, defaults, 1},
      {"the speed", "game_speed = 80 %\n", true, {true, true, false, 10, 10, true, 80}, 0},
      {"the speed between tenths", "game_speed = 66\n", true, {true, true, false, 10, 10, true, 70}, 0},
      {"the speed below the slowest", "game_speed = 50\n", false, defaults, 1},
      {"the speed above full", "game_speed = 120\n", false, defaults, 1},
      {"the speed in words", "game_speed = slow\n", false, defaults, 1},
      {"last one wins", "music = off\nmusic = on\n", true, defaults, 0},
      {"comments and blank lines", "  # music = off\n\n   \nsounds = off\n", true, {true, false, false}, 0},
      {"no equals sign", "music = on\nmusic off\n", false, defaults, 2},
      {"not on or off", "music = maybe\n", false, defaults, 1},
      {"nothing after the sign", "fullscreen =\n", false, defaults, 1},
      {"two values", "sounds = on off\n", false, defaults, 1},
      {"two signs", "music = on = off\n", false, defaults, 1},
      {"no name", "= on\n", false, defaults, 1},
      {"a name that is no name", "mu sic = on\n", false, defaults, 1},
      {"a NUL byte", std::string("music = on\nsounds = o\0n\n", 24), false, defaults, 2},
      {"binary", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", false, defaults, 1},
      {"a file from elsewhere", "[Settings]\nmusic=off\n", false, defaults, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings got{false, false, true};
    int bad_line = 0;
    ASSERT_EQ(parse_settings(c.text, got, bad_line), c.ok);
    if (c.ok) {
      EXPECT_TRUE(got == c.want);
    } else {
      EXPECT_EQ(bad_line, c.bad_line);
      EXPECT_TRUE(got == (Settings{false, false, true})) << "a refused text changed the settings";
    }
  }
}

TEST(SettingsText, EveryCombinationRoundTrips) {
  for (int bits = 0; bits < 8 * (VOLUME_FULL + 1); ++bits) {
    const int tenths = bits / 8;
    const Settings s{(bits & 1) != 0,
                     (bits & 2) != 0,
                     (bits & 4) != 0,
                     tenths,
                     VOLUME_FULL - tenths,
                     true,
                     GAME_SPEEDS[tenths % GAME_SPEED_COUNT]};
    Settings back{!s.music, !s.sounds, !s.fullscreen, VOLUME_FULL - tenths + 1, tenths + 1, false, 0};
    int bad_line = 0;
    ASSERT_TRUE(parse_settings(format_settings(s), back, bad_line)) << format_settings(s);
    EXPECT_TRUE(back == s) << format_settings(s);
  }
}

// Random bytes, and our own file with random bytes changed, put in or cut
// out: the parser either takes the text or names a line of it, and never
// reads past its end (the sanitized build checks that).
TEST(SettingsText, GarbledTextsNeverCrash) {
  std::mt19937 random(14);
  const std::string ours = format_settings(Settings{false, true, true});
  int refused = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    if (round % 2 == 0) {
      text.resize(random() % 64);
      for (char& c : text) c = static_cast<char>(random() % 256);
    } else {
      text = ours;
      for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
        const size_t at = random() % (text.size() + 1);
        const char c = static_cast<char>(random() % 256);
        switch (random() % 3) {
          case 0:
            if (at < text.size()) text[at] = c;
            break;
          case 1:
            text.insert(at, 1, c);
            break;
          default:
            text.erase(at, 1);
            break;
        }
      }
    }
    Settings s;
    int bad_line = 0;
    if (!parse_settings(text, s, bad_line)) {
      ++refused;
      const int lines = 1 + count_of(text, "\n");
      EXPECT_GE(bad_line, 1);
      EXPECT_LE(bad_line, lines);
    }
  }
  EXPECT_GT(refused, 10000) << "random bytes were taken for settings";
}

// The window's size and place come back as they were saved; a window line
// out of its range garbles the file like any other bad line.
TEST(SettingsText, WindowLinesRoundTripAndRefuseNonsense) {
  Settings s;
  s.window_w = 800;
  s.window_h = 600;
  s.window_placed = true;
  s.window_x = -20;
  s.window_y = 50;
  Settings back;
  int bad = 0;
  ASSERT_TRUE(parse_settings(format_settings(s), back, bad));
  EXPECT_TRUE(back == s);
  EXPECT_EQ(back.window_x, -20);
  ASSERT_TRUE(parse_settings("window_size = 320 x 240\n", back, bad));
  EXPECT_EQ(back.window_w, 320);
  EXPECT_FALSE(back.window_placed);
  for (const char* text :
       {"window_size = 0x600\n", "window_size = 800\n", "window_size = 800x-6\n", "window_size = 99999x600\n",
        "window_position = 1,2,3\n", "window_position = a,b\n", "window_size = 800x600 on\n"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_settings(text, back, bad));
  }
}

// The real file in a scratch copy of data/, read the way start-up reads it.
class SettingsFile : public InGameDir<> {
 protected:
  // What load_settings prints, with the switches it set.
  static std::string load() {
    testing::internal::CaptureStdout();
    load_settings();
    take_saved_window();
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(SettingsFile, BadFilesGiveTheDefaultsAndOneWarning) {
  struct Case {
    const char* name;
    std::string setup;  // shell, in data/
    int warnings;
  };
  const std::vector<Case> cases = {
      {"missing", "true", 0},
      {"garbled", "printf 'music = off\\n\\x01\\x02\\xff\\n' > prefs.cfg", 1},
      {"oversized", "yes 'music = off' | head -c 5000 > prefs.cfg", 1},
      {"a folder", "mkdir prefs.cfg", 1},
      {"a pipe with no writer", "mkfifo prefs.cfg", 1},
      {"a link to nowhere", "ln -s nowhere prefs.cfg", 0},
      {"a link in a loop", "ln -s prefs.cfg prefs.cfg", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(std::system(("cd data && rm -rf prefs.cfg && " + c.setup).c_str()), 0);
    gPlayMusic = gPlaySounds = false;
    set_fullscreen_switch(true);
    const std::string out = load();
    EXPECT_EQ(count_of(out, "\n"), c.warnings) << out;
    EXPECT_EQ(count_of(out, "WARNING:  "), c.warnings) << out;
    EXPECT_TRUE(gPlayMusic && gPlaySounds && !gFullscreen);
    EXPECT_EQ(gScale, 4);
  }
}

TEST_F(SettingsFile, UnreadableFileGivesTheDefaultsAndOneWarning) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  write_file(kPrefs, "music = off\n");
  ASSERT_EQ(chmod(kPrefs.c_str(), 0), 0);
  const std::string out = load();
  EXPECT_EQ(out.rfind("WARNING:  Could not read the settings file 'data/prefs.cfg', using the defaults:  ", 0), 0u)
      << out;
  EXPECT_EQ(count_of(out, "\n"), 1) << out;
  EXPECT_TRUE(gPlayMusic);
}

TEST_F(SettingsFile, TheLargestFileReadIsStillRead) {
  std::string text = "fullscreen = on\n";
  text.resize(SETTINGS_MAX_BYTES, '#');
  write_file(kPrefs, text);
  EXPECT_EQ(load(), "");
  EXPECT_TRUE(gFullscreen);
  EXPECT_EQ(gScale, 3);
  write_file(kPrefs, text + "#");
  EXPECT_EQ(load(), "WARNING:  The settings file 'data/prefs.cfg' is larger than 4096 bytes; using the defaults\n");
  EXPECT_FALSE(gFullscreen);
}

// -m silences the run, not the file; a key pressed in such a run saves the
// player's choice, and only when it differs from the file's.
TEST_F(SettingsFile, MuteOptionLeavesTheFileAlone) {
  gMute = true;
  EXPECT_EQ(load(), "");
  EXPECT_FALSE(gPlayMusic);
  EXPECT_FALSE(gPlaySounds);
  press_key(SDLK_m);  // back to what the (missing) file says: nothing to save
  saver_finish();
  EXPECT_TRUE(gPlayMusic);
  struct stat st;
  EXPECT_NE(stat(kPrefs.c_str(), &st), 0) << read_file(kPrefs);
  press_key(SDLK_f);
  saver_finish();
  EXPECT_EQ(read_file(kPrefs), format_settings(Settings{true, true, true})) << "the silence of -m was saved";
}

class SettingsInGame : public ObjectTest {};

// What M, S and F change is in the file at once and comes back at the next
// start; the file is not written when nothing changed.
TEST_F(SettingsInGame, RoundTripThroughTheFile) {
  testing::internal::CaptureStdout();
  load_settings();
  push_key(SDL_KEYUP, SDLK_m);
  push_key(SDL_KEYUP, SDLK_s);
  run_frame();
  saver_finish();
  EXPECT_EQ(read_file(kPrefs), format_settings(Settings{false, false, false}));
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(Mix_Volume(-1, -1), 0);
  push_key(SDL_KEYUP, SDLK_f);
  run_frame();
  saver_finish();
  EXPECT_EQ(read_file(kPrefs), format_settings(Settings{false, false, true}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  reset_globals();
  load_settings();
  take_saved_window();
  EXPECT_FALSE(gPlayMusic);
  EXPECT_FALSE(gPlaySounds);
  EXPECT_TRUE(gFullscreen);
  EXPECT_EQ(gScale, 3);
  struct stat before;
  ASSERT_EQ(stat(kPrefs.c_str(), &before), 0);
  keep_setting(SETTING_MUSIC);  // nothing changed
  saver_finish();
  struct stat after;
  ASSERT_EQ(stat(kPrefs.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino) << "saved without a change";
}

// A folder where the file should be: neither read nor saved over.
TEST_F(SettingsInGame, FailedSaveWarnsOnceAndPlaysOn) {
  ASSERT_EQ(mkdir(kPrefs.c_str(), 0700), 0);
  testing::internal::CaptureStdout();
  load_settings();
  const std::string read = testing::internal::GetCapturedStdout();
  EXPECT_EQ(read.rfind("WARNING:  Could not read the settings file 'data/prefs.cfg', using the defaults:  ", 0), 0u)
      << read;
  testing::internal::CaptureStdout();
  press_key(SDLK_m);
  press_key(SDLK_s);
  saver_finish();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "WARNING:  Could not save the settings to 'data/prefs.cfg'\n");
  EXPECT_FALSE(gPlayMusic);
  EXPECT_FALSE(gPlaySounds);
  struct stat st;
  ASSERT_EQ(stat(kPrefs.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// The note's box for `text`, as it is drawn.
SDL_Rect note_box_of(const char* text) {
  show_note(text);
  return note_area(gFace != nullptr ? gFace->get_width() : 0);
}

// Minus and plus, on the main row and the keypad, turn music and effects
// together by tenths, from nothing to full and no further; the note tells
// the level; M and S still silence each and bring it back at that level;
// the level is saved and comes back at the next start. Without a file the
// game is as loud as it always was.
TEST_F(SettingsInGame, VolumeKeysTurnMusicAndEffectsTogether) {
  testing::internal::CaptureStdout();
  load_settings();
  apply_volumes();
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);
  struct Case {
    SDL_Keycode key;
    int music;  // the mixer's volume after the press
    const char* note;
  };
  const Case cases[] = {
      {SDLK_MINUS, 115, "Volume 90 %"},   {SDLK_KP_MINUS, 102, "Volume 80 %"}, {SDLK_MINUS, 90, "Volume 70 %"},
      {SDLK_KP_PLUS, 102, "Volume 80 %"}, {SDLK_EQUALS, 115, "Volume 90 %"},   {SDLK_PLUS, 128, "Volume 100 %"},
      {SDLK_PLUS, 128, "Volume 100 %"},   {SDLK_MINUS, 115, "Volume 90 %"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    push_key(SDL_KEYDOWN, c.key);
    push_key(SDL_KEYUP, c.key);
    run_frame();
    EXPECT_EQ(Mix_VolumeMusic(-1), c.music);
    EXPECT_EQ(Mix_Volume(-1, -1), c.music);
    const SDL_Rect shown = note_area(gFace != nullptr ? gFace->get_width() : 0);
    const SDL_Rect want = note_box_of(c.note);
    EXPECT_TRUE(shown.w == want.w && shown.h == want.h) << "the note does not say " << c.note;
  }
  for (int i = 0; i < VOLUME_FULL + 2; ++i) push_key(SDL_KEYDOWN, SDLK_KP_MINUS);
  run_frame();
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(gMusicVolume, 0);
  EXPECT_EQ(gEffectsVolume, 0);
  for (int i = 0; i < 7; ++i) push_key(SDL_KEYDOWN, SDLK_EQUALS);
  run_frame();
  EXPECT_EQ(Mix_VolumeMusic(-1), 90);
  saver_finish();
  EXPECT_EQ(read_file(kPrefs), format_settings(Settings{true, true, false, 7, 7}));

  push_key(SDL_KEYUP, SDLK_m);
  run_frame();
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(Mix_Volume(-1, -1), 90) << "M silenced the effects";
  push_key(SDL_KEYDOWN, SDLK_MINUS);
  run_frame();
  EXPECT_EQ(Mix_VolumeMusic(-1), 0) << "the volume key woke the silenced music";
  EXPECT_EQ(Mix_Volume(-1, -1), 77);
  push_key(SDL_KEYUP, SDLK_m);
  run_frame();
  EXPECT_EQ(Mix_VolumeMusic(-1), 77) << "the music came back at another level";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  // The saves run beside the frame: the last one is on the disk once the
  // saver has finished.
  saver_finish();
  reset_globals();
  Mix_VolumeMusic(MIX_MAX_VOLUME);
  load_settings();
  apply_volumes();
  EXPECT_EQ(gMusicVolume, 6);
  EXPECT_EQ(gEffectsVolume, 6);
  EXPECT_EQ(Mix_VolumeMusic(-1), 77);
  EXPECT_EQ(Mix_Volume(-1, -1), 77);
}

// The note's text becomes a texture once per change, never per frame, and
// goes after its time.
TEST_F(SettingsInGame, NoteIsMadeOncePerChange) {
  ASSERT_TRUE(load_objects());
  load_settings();
  run_frame();
  long made = made_textures();
  push_key(SDL_KEYUP, SDLK_m);
  run_frame();
  EXPECT_EQ(made_textures(), made + 1);
  for (int i = 0; i < 30; ++i) run_frame();
  EXPECT_EQ(made_textures(), made + 1) << "the note was made again while it showed";
  push_key(SDL_KEYUP, SDLK_s);
  run_frame();
  EXPECT_EQ(made_textures(), made + 2);
  EXPECT_FALSE(note_showing(SDL_GetTicks() + NOTE_MS));
}

// The note lies inside the window at every size the game supports, and
// shows over the scene: dark box, light letters.
TEST_F(SettingsInGame, NoteStaysInsideTheWindow) {
  ASSERT_TRUE(load_objects());
  for (SDL_Point size : {SDL_Point{1280, 720}, SDL_Point{800, 600}, SDL_Point{640, 480}, SDL_Point{320, 240}}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    SDL_SetWindowSize(gWindow, size.x, size.y);
    push_resize(size.x, size.y);
    run_frame();
    show_note("Sound effects off");  // the longest
    const Uint32 shown = SDL_GetTicks();
    const SDL_Rect box = note_area(gFace != nullptr ? gFace->get_width() : 0);
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.w, gWidth);
    EXPECT_LE(box.y + box.h, bHeight) << "over the ground";
    EXPECT_GT(box.h, 0);
    // The face keeps to the middle column, anywhere from the top of the sky
    // to the ground: the note lies beside it.
    const int face_left = (gWidth - gFace->get_width()) / 2;
    EXPECT_TRUE(box.x >= face_left + gFace->get_width() || box.x + box.w <= face_left) << "over the face's column";
    SDL_SetRenderDrawColor(gRenderer, 255, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    render_note_at(shown, gFace->get_width());
    const std::vector<Uint32> px = read_screen(const_cast<SDL_Rect*>(&box));
    int dark = 0;
    int light = 0;
    for (Uint32 p : px) {
      dark += red_of(p) < 128 && green_of(p) < 64 ? 1 : 0;
      light += red_of(p) > 200 && green_of(p) > 200 && blue_of(p) > 200 ? 1 : 0;
    }
    EXPECT_GT(dark, static_cast<int>(px.size()) / 3);
    EXPECT_GT(light, static_cast<int>(px.size()) / 50);
  }
}

}  // namespace

namespace {

// Full screen from the file applies when the window opens, with the face's
// full-screen scale, and the game is laid out for the window it got.
TEST_F(SettingsFile, SavedFullScreenOpensFullScreen) {
  SDL_DestroyRenderer(gRenderer);
  SDL_DestroyWindow(gWindow);
  gRenderer = nullptr;
  write_file(kPrefs, "fullscreen = on\n");
  EXPECT_EQ(load(), "");
  ASSERT_TRUE(init_window_stuff());
  EXPECT_EQ(SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP});
  EXPECT_EQ(gScale, 3);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(gWindow, &w, &h);
  EXPECT_EQ(gWidth, w);
  EXPECT_EQ(gHeight, h);
  EXPECT_EQ(bHeight, ground_line(h));
}

}  // namespace

namespace {

// Where the window opens: the kept size, no larger than its display, at the
// kept place only where that place is on a display there now.
TEST_F(SettingsFile, WindowOpensWhereItWasWithinTheDisplays) {
  const std::vector<SDL_Rect> one = {{0, 0, 1920, 1080}};
  const std::vector<SDL_Rect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const int undefined = static_cast<int>(SDL_WINDOWPOS_UNDEFINED);
  struct Case {
    const char* name;
    std::string file;
    std::vector<SDL_Rect> displays;
    SDL_Rect opens;
  };
  const std::vector<Case> cases = {
      {"nothing kept", "", one, {undefined, undefined, 1280, 720}},
      {"size and place", "window_size = 800x600\nwindow_position = 50,50\n", one, {50, 50, 800, 600}},
      {"size alone", "window_size = 800x600\n", one, {undefined, undefined, 800, 600}},
      {"off every display",
       "window_size = 800x600\nwindow_position = 5000,50\n",
       one,
       {undefined, undefined, 800, 600}},
      {"half off the edge",
       "window_size = 800x600\nwindow_position = 1900,50\n",
       one,
       {undefined, undefined, 800, 600}},
      {"on the second display", "window_size = 800x600\nwindow_position = 2000,50\n", two, {2000, 50, 800, 600}},
      {"larger than its display", "window_size = 3000x2000\nwindow_position = 2000,0\n", two, {2000, 0, 1280, 1024}},
      {"larger than the one display", "window_size = 3000x2000\n", one, {undefined, undefined, 1920, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(kPrefs, c.file);
    EXPECT_EQ(load(), "");
    const SDL_Rect r = opening_window(c.displays);
    EXPECT_EQ(r.x, c.opens.x);
    EXPECT_EQ(r.y, c.opens.y);
    EXPECT_EQ(r.w, c.opens.w);
    EXPECT_EQ(r.h, c.opens.h);
  }
}

// The window's size and place are saved at exit when they changed, and
// kept with the other settings, added to the file's own lines.
TEST_F(SettingsFile, WindowKeptWithTheOtherSettings) {
  write_file(kPrefs, "music = off\n");
  EXPECT_EQ(load(), "");
  keep_window(800, 600, true, 50, 50);
  saver_finish();
  Settings s;
  s.music = false;
  s.window_w = 800;
  s.window_h = 600;
  s.window_placed = true;
  s.window_x = 50;
  s.window_y = 50;
  EXPECT_EQ(read_file(kPrefs), "music = off\nwindow_size = 800x600\nwindow_position = 50,50\n");
  EXPECT_EQ(load(), "");
  EXPECT_FALSE(gPlayMusic);
  EXPECT_TRUE(kept_settings() == s);
}

}  // namespace

namespace {

// A file of the earlier version, with its one volume: the options screen's
// change of the music adds the music's own line and keeps the old one, and
// the file then reads as the music changed and the effects as they were.
TEST_F(SettingsFile, AnEarlierVersionsVolumeStaysReadable) {
  write_file(kPrefs, "# mine\nvolume = 70\nmusic = on\n");
  EXPECT_EQ(load(), "");
  EXPECT_EQ(gMusicVolume, 7);
  EXPECT_EQ(gEffectsVolume, 7);
  gMusicVolume = 4;
  keep_setting(SETTING_MUSIC_VOLUME, false);
  set_game_speed_percent(90);
  keep_setting(SETTING_SPEED, false);
  saver_finish();
  EXPECT_EQ(read_file(kPrefs), "# mine\nvolume = 70\nmusic = on\nmusic_volume = 40\ngame_speed = 90\n");
  set_game_speed_percent(100);
  EXPECT_EQ(load(), "");
  EXPECT_EQ(gMusicVolume, 4);
  EXPECT_EQ(gEffectsVolume, 7);
  EXPECT_EQ(game_speed_percent(), 90);
}

TEST(SettingsMerge, ChangesOnlyTheLinesOfTheChangedSettings) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<SettingLine> changes;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"comments, unknown names and other settings kept",
       "# mine\nvolume = 7\nmusic = on\n  # music = on\ncolour = teal\nsounds = off\nlater_option=on\n",
       {{"music", "off"}},
       "# mine\nvolume = 7\nmusic = off\n  # music = on\ncolour = teal\nsounds = off\nlater_option=on\n"},
      {"written in our own form, with the line's end",
       "  MUSIC=On\r\nsounds = on\r\n",
       {{"music", "off"}},
       "music = off\r\nsounds = on\r\n"},
      {"every line of the name, since the last counts",
       "music = on\nsounds = on\nmusic = on\n",
       {{"music", "off"}},
       "music = off\nsounds = on\nmusic = off\n"},
      {"a missing setting added at the end",
       "# mine\nmusic = off",
       {{"fullscreen", "on"}},
       "# mine\nmusic = off\nfullscreen = on\n"},
      {"into an empty file", "", {{"sounds", "off"}, {"music", "on"}}, "sounds = off\nmusic = on\n"},
      {"nothing to change", "# mine\nmusic = on\n", {}, "# mine\nmusic = on\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(merge_settings(c.text, c.changes), c.want);
  }
}

class SettingsSave : public ObjectTest {};

// Another copy changed the effects, and the player keeps comments and a
// later version's names: M changes the music line and nothing else.
TEST_F(SettingsSave, KeepsWhatThisCopyDidNotChange) {
  testing::internal::CaptureStdout();
  write_file("data/prefs.cfg", "# my settings\nmusic = on\nvolume = 7\n");
  load_settings();
  save_as_another_copy("data/prefs.cfg", "# my settings\nmusic = on\nvolume = 7\nsounds = off\n");
  push_key(SDL_KEYUP, SDLK_m);
  run_frame();
  saver_finish();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(read_file("data/prefs.cfg"), "# my settings\nmusic = off\nvolume = 7\nsounds = off\n");
}

// A garbled file is kept as it is, as an unreadable score file is: the key
// works for this run, and one warning (on the terminal and in the note)
// tells that the file was kept.
TEST_F(SettingsSave, AGarbledFileIsKept) {
  const std::string garbled = "music = off\n\x01\x02 what is this\n";
  write_file("data/prefs.cfg", garbled);
  testing::internal::CaptureStdout();
  load_settings();
  const std::string start = testing::internal::GetCapturedStdout();
  EXPECT_EQ(start, "WARNING:  The settings file 'data/prefs.cfg' is garbled at line 2; using the defaults\n");
  testing::internal::CaptureStdout();
  push_key(SDL_KEYUP, SDLK_m);
  push_key(SDL_KEYUP, SDLK_s);
  run_frame();
  saver_finish();
  run_frame();
  show_waiting(SDL_GetTicks() + NOTE_MS);  // after the key's own note, if the frame has not yet
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARNING:  The settings file 'data/prefs.cfg' is garbled; it is kept as it is, and changes last until the "
            "game ends\n");
  EXPECT_EQ(note_text(), "Settings file kept as it is");
  EXPECT_FALSE(gPlayMusic);
  EXPECT_FALSE(gPlaySounds);
  EXPECT_EQ(read_file("data/prefs.cfg"), garbled);
}

}  // namespace
