#include "settings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "file_writer.h"
#include "note.h"
#include "pacing.h"
#include "paths.h"
#include "saver.h"
#include "text_lines.h"
#include "util.h"

namespace {

bool parse_switch(const std::string& value, bool& on) {
  if (value != "on" && value != "off") return false;
  on = value == "on";
  return true;
}

const char* on_off(bool on) { return on ? "on" : "off"; }

// One setting of the file: its name, how its value is read into Settings
// (false when the value is not one it takes) and how it is written.
struct Field {
  const char* name;
  bool (*parse)(const std::string& value, Settings& s);
  std::string (*format)(const Settings& s);
};

template <bool Settings::*member>
bool parse_on_off(const std::string& value, Settings& s) {
  return parse_switch(value, s.*member);
}

template <bool Settings::*member>
std::string format_on_off(const Settings& s) {
  return on_off(s.*member);
}

// A switch: "on" or "off" in the file.
template <bool Settings::*member>
constexpr Field on_off_field(const char* name) {
  return Field{name, &parse_on_off<member>, &format_on_off<member>};
}

bool parse_pair(const std::string& value, char separator, bool sign, int& a, int& b);

// "window_size = WxH": written once the game has quit in a window.
bool parse_window_size(const std::string& value, Settings& s) {
  int w = 0;
  int h = 0;
  if (!parse_pair(value, 'x', false, w, h) || w < 1 || h < 1) return false;
  s.window_w = w;
  s.window_h = h;
  return true;
}

std::string format_window_size(const Settings& s) {
  return s.window_w > 0 ? std::to_string(s.window_w) + "x" + std::to_string(s.window_h) : std::string();
}

// "window_position = X,Y": where the window was, when the window system
// told.
bool parse_window_position(const std::string& value, Settings& s) {
  s.window_placed = parse_pair(value, ',', true, s.window_x, s.window_y);
  return s.window_placed;
}

std::string format_window_position(const Settings& s) {
  return s.window_w > 0 && s.window_placed ? std::to_string(s.window_x) + "," + std::to_string(s.window_y)
                                           : std::string();
}

bool parse_percent(std::string value, int& tenths);

// "music_volume = 70", "effects_volume = 50": each loudness in percent,
// kept in tenths.
bool parse_music_volume(const std::string& value, Settings& s) {
  s.music_volume_read = true;
  return parse_percent(value, s.music_volume);
}

bool parse_effects_volume(const std::string& value, Settings& s) {
  s.effects_volume_read = true;
  return parse_percent(value, s.effects_volume);
}

std::string format_music_volume(const Settings& s) { return std::to_string(s.music_volume * 10); }
std::string format_effects_volume(const Settings& s) { return std::to_string(s.effects_volume * 10); }

// An earlier version's "volume = 70", for both; a volume's own line, before
// or after it, counts over it. Never written: the two lines say it all.
bool parse_volume(const std::string& value, Settings& s) {
  int tenths = 0;
  if (!parse_percent(value, tenths)) return false;
  if (!s.music_volume_read) s.music_volume = tenths;
  if (!s.effects_volume_read) s.effects_volume = tenths;
  return true;
}

std::string format_nothing(const Settings&) { return std::string(); }

// "game_speed = 80": one of the speeds in percent; a value between tenths is
// rounded to one, as a volume is.
bool parse_speed(const std::string& value, Settings& s) {
  int tenths = 0;
  if (!parse_percent(value, tenths) || tenths * 10 < GAME_SPEEDS[GAME_SPEED_COUNT - 1]) return false;
  s.game_speed = tenths * 10;
  return true;
}

std::string format_speed(const Settings& s) { return std::to_string(s.game_speed); }

// Every setting, in the order a new file lists them. A format that gives
// no value leaves the setting out of the file.
const Field FIELDS[] = {
    on_off_field<&Settings::music>("music"),
    on_off_field<&Settings::sounds>("sounds"),
    on_off_field<&Settings::fullscreen>("fullscreen"),
    on_off_field<&Settings::mouse_capture>("mouse_capture"),
    Field{"music_volume", &parse_music_volume, &format_music_volume},
    Field{"effects_volume", &parse_effects_volume, &format_effects_volume},
    Field{"game_speed", &parse_speed, &format_speed},
    Field{"volume", &parse_volume, &format_nothing},
    Field{"window_size", &parse_window_size, &format_window_size},
    Field{"window_position", &parse_window_position, &format_window_position},
};

const Field* field_named(const std::string& name) {
  for (const Field& f : FIELDS) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

// What the file holds, or is to hold: a run started with -m plays silent but
// keeps the file's music and effects here, so another change saves them as
// they were.
Settings kept;
bool save_warned = false;
bool garbled_warned = false;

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

// A percentage from 0 to 100 into tenths, rounded to the nearest (75 is
// 8); a '%' may follow it, as the note writes it.
bool parse_percent(std::string value, int& tenths) {
  if (!value.empty() && value.back() == '%') value = lower_trimmed(value.substr(0, value.size() - 1));
  if (value.empty() || value.size() > 3) return false;
  int percent = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    percent = percent * 10 + (c - '0');
  }
  if (percent > 100) return false;
  tenths = (percent + 5) / 10;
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

// The setting a line of the file names, with its value: an empty name for a
// blank line or a comment; false when the line is neither, nor "name =
// value".
bool split_line(const std::string& raw, std::string& name, std::string& value) {
  name.clear();
  if (raw.find('\0') != std::string::npos) return false;
  const std::string line = lower_trimmed(raw);
  if (line.empty() || line[0] == '#') return true;
  const size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  name = lower_trimmed(line.substr(0, eq));
  value = lower_trimmed(line.substr(eq + 1));
  return is_name(name);
}

// One line of the file into `s`; false when it is not one of ours. Names
// it does not know (from a later version) are skipped.
bool parse_line(const std::string& raw, Settings& s) {
  std::string name;
  std::string value;
  if (!split_line(raw, name, value)) return false;
  const Field* f = name.empty() ? nullptr : field_named(name);
  return f == nullptr || f->parse(value, s);
}

// What a save found under the lock.
enum class Saved { OK, FAILED, GARBLED };

// Under the save's lock: the file as it is now, with `changes` set. A file
// that is garbled, or too large to be ours, is kept as it is, the way a
// score file that cannot be read is; a missing one is made whole from
// `all`. Runs beside the frame.
Saved save_changes(const std::string& path, const std::vector<SettingLine>& changes, const Settings& all) {
  if (path.empty() || !make_config_folder()) return Saved::FAILED;
  bool garbled = false;
  auto merge = [&](const std::string* current, std::string& bytes) {
    if (current == nullptr) {
      bytes = format_settings(all);
      return true;
    }
    Settings ignored;
    int bad_line = 0;
    if (current->size() > SETTINGS_MAX_BYTES || !parse_settings(*current, ignored, bad_line)) {
      garbled = true;
      return false;
    }
    bytes = merge_settings(*current, changes);
    // A line added to a file at the size limit would make it one the
    // game no longer reads: that file too is kept.
    if (bytes.size() > SETTINGS_MAX_BYTES) garbled = true;
    return !garbled && bytes != *current;
  };
  if (!save_file(path, format_settings(all), SETTINGS_MAX_BYTES, merge)) return Saved::FAILED;
  return garbled ? Saved::GARBLED : Saved::OK;
}

// The frame's part of a save: one warning for each kind of failure, on the
// terminal and in the note.
void tell(Saved saved, const std::string& path) {
  if (saved == Saved::GARBLED && !garbled_warned) {
    garbled_warned = true;
    printf("WARNING:  The settings file '%s' is garbled; it is kept as it is, and changes last until the game ends\n",
           path.c_str());
    warn_player("Settings file kept as it is");
  } else if (saved == Saved::FAILED && !save_warned) {
    save_warned = true;
    if (path.empty()) {
      puts("WARNING:  No folder for the settings; set HOME or XDG_CONFIG_HOME to keep them");
    } else {
      printf("WARNING:  Could not save the settings to '%s'\n", path.c_str());
    }
    warn_player("Settings cannot be saved");
  }
}

void save_settings(const std::vector<SettingLine>& changes, const Settings& all) {
  const std::string path = settings_file();
  save_later([path, changes, all]() -> SaveOutcome {
    const Saved saved = save_changes(path, changes, all);
    return [saved, path] { tell(saved, path); };
  });
}

}  // namespace

bool operator==(const Settings& a, const Settings& b) { return changed_settings(a, b).empty(); }

bool parse_settings(const std::string& text, Settings& out, int& bad_line) {
  Settings s;
  int number = 0;
  for (const std::string& raw : lines_of(text)) {
    ++number;
    if (!parse_line(line_body(raw), s)) {
      bad_line = number;
      return false;
    }
  }
  out = s;
  return true;
}

std::string format_settings(const Settings& s) {
  std::string text = "# Bonkhead settings\n";
  for (const Field& f : FIELDS) {
    const std::string value = f.format(s);
    if (!value.empty()) text += std::string(f.name) + " = " + value + "\n";
  }
  return text;
}

std::vector<SettingLine> changed_settings(const Settings& from, const Settings& to) {
  std::vector<SettingLine> changes;
  for (const Field& f : FIELDS) {
    // A setting without a value (no window kept yet) has no line to write.
    const std::string value = f.format(to);
    if (!value.empty() && value != f.format(from)) changes.emplace_back(f.name, value);
  }
  return changes;
}

// A changed line is written afresh in our own form, with the line end it
// had; a line of another setting, a comment or a blank line is kept as it
// is.
std::string merge_settings(const std::string& text, const std::vector<SettingLine>& changes) {
  std::vector<bool> done(changes.size(), false);
  std::string merged;
  for (const std::string& line : lines_of(text)) {
    const size_t end = line_end_size(line);
    std::string name;
    std::string value;
    split_line(line.substr(0, line.size() - end), name, value);
    size_t i = 0;
    while (i < changes.size() && (name.empty() || changes[i].first != name)) ++i;
    if (i == changes.size()) {
      merged += line;
      continue;
    }
    done[i] = true;
    merged += changes[i].first + " = " + changes[i].second + line.substr(line.size() - end);
  }
  for (size_t i = 0; i < changes.size(); ++i) {
    if (done[i]) continue;
    if (!merged.empty() && merged.back() != '\n') merged += '\n';
    merged += changes[i].first + " = " + changes[i].second + "\n";
  }
  return merged;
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
  garbled_warned = false;
  kept = read_settings(settings_file());
  gPlayMusic = kept.music && !gMute;
  gPlaySounds = kept.sounds && !gMute;
  gCaptureMouse = kept.mouse_capture;
  gMusicVolume = kept.music_volume;
  gEffectsVolume = kept.effects_volume;
  set_game_speed_percent(kept.game_speed);
  begin_run_speed();
}

const Settings& kept_settings() { return kept; }

void keep_setting(Setting which, bool note) {
  Settings next = kept;
  char text[48] = "";
  switch (which) {
    case SETTING_MUSIC:
      next.music = gPlayMusic;
      snprintf(text, sizeof text, "%s", gPlayMusic ? "Music on" : "Music off");
      break;
    case SETTING_SOUNDS:
      next.sounds = gPlaySounds;
      snprintf(text, sizeof text, "%s", gPlaySounds ? "Sound effects on" : "Sound effects off");
      break;
    case SETTING_FULLSCREEN:
      next.fullscreen = gFullscreen;
      snprintf(text, sizeof text, "%s", gFullscreen ? "Full screen on" : "Full screen off");
      break;
    case SETTING_MOUSE:
      next.mouse_capture = gCaptureMouse;
      snprintf(text, sizeof text, "%s", gCaptureMouse ? "Mouse held in play" : "Mouse free in play");
      break;
    case SETTING_VOLUME:
      next.music_volume = gMusicVolume;
      next.effects_volume = gEffectsVolume;
      if (gMusicVolume == gEffectsVolume) {
        snprintf(text, sizeof text, "Volume %d %%", gMusicVolume * 10);
      } else {
        snprintf(text, sizeof text, "Music %d %%, effects %d %%", gMusicVolume * 10, gEffectsVolume * 10);
      }
      break;
    case SETTING_MUSIC_VOLUME:
      next.music_volume = gMusicVolume;
      snprintf(text, sizeof text, "Music volume %d %%", gMusicVolume * 10);
      break;
    case SETTING_EFFECTS_VOLUME:
      next.effects_volume = gEffectsVolume;
      snprintf(text, sizeof text, "Effects volume %d %%", gEffectsVolume * 10);
      break;
    case SETTING_SPEED:
      next.game_speed = game_speed_percent();
      snprintf(text, sizeof text, "Game speed %d %%", game_speed_percent());
      break;
  }
  if (note) show_note(text);
  const std::vector<SettingLine> changes = changed_settings(kept, next);
  if (changes.empty()) return;
  kept = next;
  save_settings(changes, kept);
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
  const std::vector<SettingLine> changes = changed_settings(kept, next);
  if (changes.empty()) return;
  kept = next;
  save_settings(changes, kept);
}
