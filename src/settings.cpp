/*
 * Turns a small text into a Settings value and back, and links that value to the global switches
 * the game runs on. At start-up load_settings() reads the file into `kept` and sets the globals
 * from it. Later the globals change first, then keep_setting() copies the one named into `kept`
 * and writes the file if that made a difference. Reading is all or nothing: one bad line gives the
 * defaults for every setting.
 */
#include "settings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files.h"
#include "note.h"
#include "paths.h"
#include "resize.h"
#include "util.h"

// keep_setting() decides by this whether to save, so a field left out here could change without
// reaching the file.
bool operator==(const Settings& a, const Settings& b) {
  return a.music == b.music && a.sounds == b.sounds && a.fullscreen == b.fullscreen && a.volume == b.volume;
}

namespace {

// What the file holds, or is to hold: a run started with -m plays silent but
// keeps the file's music and effects here, so another change saves them as
// they were.
Settings kept;
// Set at the first failed save, so later failures stay quiet until load_settings() clears it.
bool save_warned = false;

// Strips spaces and tabs only; parse_settings() has already taken off a carriage return. The cast
// to unsigned char matters because std::tolower() is undefined for negative values.
std::string lower_trimmed(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
  while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  std::string t = s.substr(begin, end - begin);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// Even an unknown name must pass this to be skipped: "two words = on" makes the text garbled.
bool is_name(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  }
  return true;
}

bool parse_switch(const std::string& value, bool& on) {
  if (value != "on" && value != "off") return false;
  on = value == "on";
  return true;
}

// A percentage from 0 to 100 into tenths, rounded to the nearest (75 is
// 8); a '%' may follow it, as the note writes it.
bool parse_percent(std::string value, int& tenths) {
  // The second trim drops a space before the sign, so "70 %" becomes "70".
  if (!value.empty() && value.back() == '%') value = lower_trimmed(value.substr(0, value.size() - 1));
  // Three digits at most keep the sum below 1000, so it cannot overflow; "0070" is refused too.
  if (value.empty() || value.size() > 3) return false;
  int percent = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    percent = percent * 10 + (c - '0');
  }
  if (percent > 100) return false;
  // 74 gives 79 / 10 = 7, and 100 gives 105 / 10 = 10.
  tenths = (percent + 5) / 10;
  return true;
}

// One line of the file into `s`; false when it is not one of ours.
bool parse_line(const std::string& raw, Settings& s) {
  // Tested before the '#' check, so a zero byte is refused even within a comment line.
  if (raw.find('\0') != std::string::npos) return false;
  const std::string line = lower_trimmed(raw);
  if (line.empty() || line[0] == '#') return true;
  // The first '=' splits the line; a second stays in the value, so "music = on = off" fails.
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  const std::string name = lower_trimmed(line.substr(0, eq));
  const std::string value = lower_trimmed(line.substr(eq + 1));
  if (!is_name(name)) return false;
  if (name == "volume") return parse_percent(value, s.volume);
  bool* target = name == "music"        ? &s.music
                 : name == "sounds"     ? &s.sounds
                 : name == "fullscreen" ? &s.fullscreen
                                        : nullptr;
  return target == nullptr || parse_switch(value, *target);
}

const char* on_off(bool on) { return on ? "on" : "off"; }

void save_settings(const Settings& s) {
  const std::string path = config_file(PREFS_FILE);
  const std::string text = format_settings(s);
  // Evaluated left to right: the folder is made before the file is written, and neither is tried
  // without a path.
  const bool ok = !path.empty() && make_config_folder() && save_file(path, text, SETTINGS_MAX_BYTES);
  if (ok || save_warned) return;
  save_warned = true;
  if (path.empty()) {
    puts("WARNING:  No folder for the settings; set HOME or XDG_CONFIG_HOME to keep them");
  } else {
    printf("WARNING:  Could not save the settings to '%s'\n", path.c_str());
  }
}

}  // namespace

// Lines are read into a local copy, so `out` is untouched on failure. When a name is repeated, the
// last line wins.
bool parse_settings(const std::string& text, Settings& out, int& bad_line) {
  Settings s;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!parse_line(line, s)) {
      bad_line = number;
      return false;
    }
  }
  out = s;
  return true;
}

// Tenths survive the round trip: 7 is written as 70, which reads back as 75 / 10 = 7.
std::string format_settings(const Settings& s) {
  return std::string("# Bonkhead settings: on or off, the volume in percent\n") + "music = " + on_off(s.music) +
         "\nsounds = " + on_off(s.sounds) + "\nfullscreen = " + on_off(s.fullscreen) +
         "\nvolume = " + std::to_string(s.volume * 10) + "\n";
}

Settings read_settings(const std::string& path) {
  Settings s;
  if (path.empty()) return s;
  // One byte over the limit, so a file that is too large shows itself by filling it.
  std::string text(SETTINGS_MAX_BYTES + 1, '\0');
  const ssize_t got = read_file_start(path.c_str(), reinterpret_cast<unsigned char*>(&text[0]), text.size());
  if (got < 0) {
    // No file yet is the usual first run, nothing to warn about.
    if (errno != ENOENT && errno != ENOTDIR)
      printf("WARNING:  Could not read the settings file '%s', using the defaults:  %s\n", path.c_str(),
             strerror(errno));
    return s;
  }
  if (static_cast<size_t>(got) > SETTINGS_MAX_BYTES) {
    printf("WARNING:  The settings file '%s' is larger than %zu bytes; using the defaults\n", path.c_str(),
           SETTINGS_MAX_BYTES);
    return s;
  }
  // Without this cut the unused zero bytes would stay in the text, and parse_line() would refuse
  // them.
  text.resize(static_cast<size_t>(got));
  int bad_line = 0;
  if (!parse_settings(text, s, bad_line)) {
    printf("WARNING:  The settings file '%s' is garbled at line %d; using the defaults\n", path.c_str(), bad_line);
    return Settings();
  }
  return s;
}

void load_settings() {
  save_warned = false;
  kept = read_settings(config_file(PREFS_FILE));
  gPlayMusic = kept.music && !gMute;
  gPlaySounds = kept.sounds && !gMute;
  gVolume = kept.volume;
  set_fullscreen_switch(kept.fullscreen);
}

void keep_setting(Setting which) {
  Settings next = kept;
  switch (which) {
    case SETTING_MUSIC:
      next.music = gPlayMusic;
      show_note(gPlayMusic ? "Music on" : "Music off");
      break;
    case SETTING_SOUNDS:
      next.sounds = gPlaySounds;
      show_note(gPlaySounds ? "Sound effects on" : "Sound effects off");
      break;
    case SETTING_FULLSCREEN:
      next.fullscreen = gFullscreen;
      show_note(gFullscreen ? "Full screen on" : "Full screen off");
      break;
    case SETTING_VOLUME: {
      next.volume = gVolume;
      char text[16];
      snprintf(text, sizeof text, "Volume %d %%", gVolume * 10);
      show_note(text);
      break;
    }
  }
  // Pressing a key may leave the kept value as it was, as when a muted run turns on music the file
  // already has on; the note still shows, but nothing is written.
  if (next == kept) return;
  kept = next;
  save_settings(kept);
}
