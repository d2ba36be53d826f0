#include "note.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <string>
#include <vector>

#include "fit.h"
#include "texture.h"
#include "util.h"

namespace {

Texture* note = nullptr;
Uint32 shown_at = 0;
bool shown = false;
std::vector<std::string> warned;  // the warnings shown so far
std::deque<std::string> waiting;  // warnings to show once the note is free
std::string text_shown;           // also to make the note again at a new scale
constexpr Uint8 BOX_ALPHA = 160;

// Opacity of the note and of its box as it fades out in its last moments.
Uint8 fade(Uint8 full, Uint32 age) {
  const Uint32 left = NOTE_MS - age;
  if (left >= NOTE_FADE_MS) return full;
  return static_cast<Uint8>(full * left / NOTE_FADE_MS);
}

}  // namespace

// A warning waits for the font and for the note before it to go, so that
// two at start-up are both read. True when it showed one.
bool show_waiting(Uint32 now) {
  if (waiting.empty() || gFontSmall == nullptr || note_showing(now)) return false;
  show_note(waiting.front().c_str());
  waiting.pop_front();
  return true;
}

void show_note(const char* text) {
  if (gFontSmall == nullptr) return;
  if (note == nullptr) note = new Texture();
  shown = note->create_texture_from_string(gFontSmall, text, colors[COLOR_WHITE]);
  text_shown = text;
  shown_at = SDL_GetTicks();
}

void warn_player(const char* text) {
  for (const std::string& w : warned) {
    if (w == text) return;
  }
  warned.emplace_back(text);
  waiting.emplace_back(text);
}

const std::string& note_text() { return text_shown; }

// Only the picture changes: a note showing keeps its time.
void remake_note() {
  if (note == nullptr || gFontSmall == nullptr) return;
  const bool was_shown = shown;
  shown = note->create_texture_from_string(gFontSmall, text_shown.c_str(), colors[COLOR_WHITE]) && was_shown;
}

bool note_showing(Uint32 now) { return shown && now - shown_at < NOTE_MS; }

Uint64 note_look(Uint32 now) {
  if (!note_showing(now)) return 0;
  const Uint32 age = now - shown_at;
  return (static_cast<Uint64>(shown_at) << 17) | (1u << 16) | (static_cast<Uint32>(fade(255, age)) << 8) |
         fade(BOX_ALPHA, age);
}

// The fade's first step comes one millisecond after its start.
Uint32 note_change_in(Uint32 now) {
  if (!note_showing(now)) return NOTE_STILL;
  const Uint32 fade_from = NOTE_MS - NOTE_FADE_MS + 1;
  const Uint32 age = now - shown_at;
  return age >= fade_from ? 0 : fade_from - age;
}

void render_note(int clear_w) { render_note_at(SDL_GetTicks(), clear_w); }

// On a dark box in the window's top right corner, where it never covers
// the face: the face keeps to the middle column, so the box stays within
// the half of the window beside it, and the text shrinks to fit there.
SDL_Rect note_area(int clear_w) {
  if (note == nullptr) return SDL_Rect{0, 0, 0, 0};
  const int pad = note->get_height() / 4;
  const int beside = (gWidth - clear_w) / 2;
  const int room = std::max(1, beside - 3 * pad);
  // Fitted to the width alone: one short line is never too tall for a window
  // of 240 px or more.
  const double s = fit_scale(note->get_width(), note->get_height(), room, INT_MAX);
  const int w = scaled(note->get_width(), s);
  const int h = scaled(note->get_height(), s);
  return SDL_Rect{gWidth - pad - w - 2 * pad, pad, w + 2 * pad, h + 2 * pad};
}

void render_note_at(Uint32 now, int clear_w) {
  if (show_waiting(now)) now = shown_at;
  if (!note_showing(now)) return;
  const SDL_Rect box = note_area(clear_w);
  const int pad = note->get_height() / 4;
  const Uint32 age = now - shown_at;
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, fade(BOX_ALPHA, age));
  SDL_RenderFillRect(gRenderer, &box);
  note->set_alpha(fade(255, age));
  note->render(box.x + pad, box.y + pad, box.w - 2 * pad, box.h - 2 * pad, nullptr);
}

bool note_kept() { return note != nullptr && note->is_loaded(); }

void free_note() {
  delete note;
  note = nullptr;
  shown = false;
  warned.clear();
  waiting.clear();
  text_shown.clear();
}
