// The player's settings, kept between runs: music, sound effects, full
// screen, whether play holds the mouse, the music's and the effects'
// volumes, the game's speed, and the window's size and place. They live in
// a small text file (PREFS_FILE, in the folder of config_file), one "name =
// value" line each; the volumes and the speed in percent, in tenths (a
// value between is rounded to one):
//
//   # Bonkhead settings
//   music = on
//   sounds = on
//   fullscreen = off
//   mouse_capture = on
//   music_volume = 70
//   effects_volume = 50
//   game_speed = 80
//   window_size = 800x600
//   window_position = 50,50
//
// A file of an earlier version may hold one "volume" line for both; it is
// read as both volumes, where the file has no line of either's own, and
// never written again.
//
// The two window lines are there once the game has quit in a window of its
// own size or place. The file is read once at start-up and saved only when
// a setting changes. A save changes only the lines of the settings that
// changed: the rest of the file (comments, names of a later version,
// another copy's change) stays as it is. A new setting is a field here and
// one line in the table of settings.cpp. This module only keeps the
// settings: the window and the sounds take theirs from it and tell it
// their changes.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "util.h"

struct Settings {
  bool music = true;
  bool sounds = true;
  bool fullscreen = false;
  int music_volume = VOLUME_FULL;    // tenths, as gMusicVolume
  int effects_volume = VOLUME_FULL;  // tenths, as gEffectsVolume
  bool mouse_capture = true;
  int game_speed = 100;  // percent, as game_speed_percent
  // The window's size and place when it last closed; a width of 0 is none.
  int window_w = 0;
  int window_h = 0;
  int window_x = 0;
  int window_y = 0;
  bool window_placed = false;  // window_x and window_y hold a place
  // Read only: the file had a line of the volume's own, which the earlier
  // version's "volume" line does not override.
  bool music_volume_read = false;
  bool effects_volume_read = false;
};

bool operator==(const Settings& a, const Settings& b);

// Larger settings files are not read: they are not ours.
constexpr size_t SETTINGS_MAX_BYTES = 4096;

// One setting, as M, S, F, G, the volume keys and the options screen
// change it. SETTING_VOLUME is both volumes, as minus and plus turn them.
enum Setting {
  SETTING_MUSIC,
  SETTING_SOUNDS,
  SETTING_FULLSCREEN,
  SETTING_MOUSE,
  SETTING_VOLUME,
  SETTING_MUSIC_VOLUME,
  SETTING_EFFECTS_VOLUME,
  SETTING_SPEED
};

// The settings in `text`, over the defaults. Blank lines, lines starting
// with '#' and names it does not know (from a later version) are skipped;
// any other line that is not a value the setting takes ("on" or "off"; a
// percentage from 0 to 100, '%' allowed, for a volume, one from 60 to 100
// for the speed; "WxH" and "X,Y" for the window) makes the whole text
// garbled:
// false, with the line's number in `bad_line`.
bool parse_settings(const std::string& text, Settings& out, int& bad_line);

// The text of a settings file holding `s`.
std::string format_settings(const Settings& s);

// A setting's name and its value as the file writes it.
using SettingLine = std::pair<std::string, std::string>;

// The settings of `to` that differ from `from`'s, as lines of the file.
std::vector<SettingLine> changed_settings(const Settings& from, const Settings& to);

// `text`, a settings file that parse_settings takes, with each line of a
// setting in `changes` set to the new value (every such line: the last
// one counts) and the settings it lacks added at its end. Every other line
// stays as it was, byte for byte.
std::string merge_settings(const std::string& text, const std::vector<SettingLine>& changes);

// The settings in the file at `path`: the defaults when it is missing, and
// also, after one warning, when it cannot be read, is too large or garbled.
Settings read_settings(const std::string& path);

// The largest window side and place the file holds; beyond that a line
// is garbled.
constexpr int SETTINGS_MAX_WINDOW = 32767;

// Start-up, before the window opens: reads the settings file, keeps what it
// holds and sets gPlayMusic, gPlaySounds and gCaptureMouse from it. With
// gMute this run starts silent whatever the file says; the file keeps its
// values. Also both volumes and the game's speed.
void load_settings();

// What the file holds, or is to hold: the last load, with every change
// since.
const Settings& kept_settings();

// After M, S, F, G, a volume key or a change on the options screen: the new
// value of that setting is kept, saved when it differs from the file's, and
// shown in a note unless `note` is false (the options screen shows it).
void keep_setting(Setting which, bool note = true);

// At exit: the window's size and, when known, its place are kept and saved
// when they differ from the file's. No note.
void keep_window(int w, int h, bool placed, int x, int y);
