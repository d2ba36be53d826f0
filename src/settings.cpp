#include "settings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files.h"
#include "note.h"
#include "paths.h"
#include "util.h"

bool operator==(const Settings& a, const Settings& b) {
  return a.music == b.music && a.sounds == b.sounds && a.fullscreen == b.fullscreen && a.window_w == b.window_w &&
         a.window_h == b.window_h && a.window_placed == b.window_placed &&
         (!a.window_placed || (a.window_x == b.window_x && a.window_y == b.window_y));
}

namespace {

// What the file holds, or is to hold: a run started with -m plays silent but
// keeps the file's music and effects here, so another change saves them as
// they were.
Settings kept;
bool save_warned = false;

std::string lower_trimmed(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && (s[begin] == ' ' || s[begin] == '\t')) ++begin;
  while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
  std::string t = s.substr(begin, end - begin);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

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

// A whole number of at most SETTINGS_MAX_WINDOW, with a sign when `sign`
// allows one, from s[at], which ends at the first character after it.
bool parse_number(const std::string& s, size_t& at, bool sign, int& out) {
  bool negative = false;
  if (sign && at < s.size() && (s[at] == '-' || s[at] == '+')) negative = s[at++] == '-';
  const size_t first = at;
  long value = 0;
  while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])) && at - first < 6) {
    value = value * 10 + (s[at++] - '0');
  }
  if (at == first || value > SETTINGS_MAX_WINDOW) return false;
  out = static_cast<int>(negative ? -value : value);
  return true;
}

// "W x H" or "X , Y", blanks allowed around the separator.
bool parse_pair(const std::string& value, char separator, bool sign, int& a, int& b) {
  size_t at = 0;
  if (!parse_number(value, at, sign, a)) return false;
  while (at < value.size() && value[at] == ' ') ++at;
  if (at >= value.size() || value[at] != separator) return false;
  ++at;
  while (at < value.size() && value[at] == ' ') ++at;
  return parse_number(value, at, sign, b) && at == value.size();
}

// One line of the file into `s`; false when it is not one of ours.
bool parse_line(const std::string& raw, Settings& s) {
  if (raw.find('\0') != std::string::npos) return false;
  const std::string line = lower_trimmed(raw);
  if (line.empty() || line[0] == '#') return true;
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  const std::string name = lower_trimmed(line.substr(0, eq));
  const std::string value = lower_trimmed(line.substr(eq + 1));
  if (!is_name(name)) return false;
  if (name == "window_size") {
    int w = 0;
    int h = 0;
    if (!parse_pair(value, 'x', false, w, h) || w < 1 || h < 1) return false;
    s.window_w = w;
    s.window_h = h;
    return true;
  }
  if (name == "window_position") {
    s.window_placed = parse_pair(value, ',', true, s.window_x, s.window_y);
    return s.window_placed;
  }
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

std::string format_settings(const Settings& s) {
  std::string text = std::string("# Bonkhead settings: on or off\n") + "music = " + on_off(s.music) +
                     "\nsounds = " + on_off(s.sounds) + "\nfullscreen = " + on_off(s.fullscreen) + "\n";
  if (s.window_w > 0) {
    text += "window_size = " + std::to_string(s.window_w) + "x" + std::to_string(s.window_h) + "\n";
  }
  if (s.window_w > 0 && s.window_placed) {
    text += "window_position = " + std::to_string(s.window_x) + "," + std::to_string(s.window_y) + "\n";
  }
  return text;
}

Settings read_settings(const std::string& path) {
  Settings s;
  if (path.empty()) return s;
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
}

const Settings& kept_settings() { return kept; }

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
  }
  if (next == kept) return;
  kept = next;
  save_settings(kept);
}

void keep_window(int w, int h, bool placed, int x, int y) {
  if (w < 1 || h < 1 || w > SETTINGS_MAX_WINDOW || h > SETTINGS_MAX_WINDOW) return;
  placed = placed && std::abs(x) <= SETTINGS_MAX_WINDOW && std::abs(y) <= SETTINGS_MAX_WINDOW;
  Settings next = kept;
  next.window_w = w;
  next.window_h = h;
  next.window_placed = placed;
  next.window_x = placed ? x : 0;
  next.window_y = placed ? y : 0;
  if (next == kept) return;
  kept = next;
  save_settings(kept);
}
