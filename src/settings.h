// The player's settings, kept between runs: music, sound effects, full
// screen and the volume. They live in a small text file (PREFS_FILE, in the
// folder of config_file), one "name = on" or "name = off" line each, and
// the volume in percent, in tenths (a value between is rounded to one):
//
//   # Bonkhead settings
//   music = on
//   sounds = on
//   fullscreen = off
//   volume = 70
//
// The file is read once at start-up and saved only when a setting changes.
#pragma once

#include <cstddef>
#include <string>

#include "util.h"

struct Settings {
  bool music = true;
  bool sounds = true;
  bool fullscreen = false;
  int volume = VOLUME_FULL;  // tenths, as gVolume
};

bool operator==(const Settings& a, const Settings& b);

// Larger settings files are not read: they are not ours.
constexpr size_t SETTINGS_MAX_BYTES = 4096;

// One setting, as M, S, F and the volume keys change it.
enum Setting { SETTING_MUSIC, SETTING_SOUNDS, SETTING_FULLSCREEN, SETTING_VOLUME };

// The settings in `text`, over the defaults. Blank lines, lines starting
// with '#' and names it does not know (from a later version) are skipped;
// any other line that is not "name = on|off" (or "volume = " a percentage
// from 0 to 100, a '%' after it allowed) makes the whole text garbled:
// false, with the line's number in `bad_line`.
bool parse_settings(const std::string& text, Settings& out, int& bad_line);

// The text of a settings file holding `s`.
std::string format_settings(const Settings& s);

// The settings in the file at `path`: the defaults when it is missing, and
// also, after one warning, when it cannot be read, is too large or garbled.
Settings read_settings(const std::string& path);

// Start-up, before the window opens: reads the settings file and sets
// gPlayMusic, gPlaySounds, gVolume, gFullscreen and gScale from it. With gMute this
// run starts silent whatever the file says; the file keeps its values.
void load_settings();

// After M, S, F or a volume key: the new value of that setting is kept,
// saved when it differs from the file's, and shown in a note.
void keep_setting(Setting which);
