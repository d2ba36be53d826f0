/*
 * Turns the kept history into a list of text lines with textures and draws them as one centred
 * box. Drawing and both reading functions first go through make_if_changed, which calls make_lines
 * when the history's change count or the world scale differs from that of the last build. The
 * list, those two numbers and the made flag are shared by all of them, so free_records_screen
 * clears list and flag together and the next call builds anew.
 */
#include "records_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fit.h"
#include "history.h"
#include "replay_mark.h"
#include "texture.h"
#include "util.h"

namespace {

constexpr size_t LAST_RUNS = 10;

struct Line {
  std::string text;
  TTF_Font* font;
  int color;
  Texture* texture;
};

// Each entry owns its texture through a bare pointer, so clearing the list without free_lines
// would leak them.
std::vector<Line> lines;
unsigned made_for = 0;
int made_at_scale = 0;
bool made = false;

const char* const MEDAL_WORDS[MEDAL_COUNT] = {"bronze", "silver", "gold", "platinum"};

void free_lines() {
  for (Line& l : lines) delete l.texture;
  lines.clear();
}

void add(const std::string& text, TTF_Font* font, int color) { lines.push_back(Line{text, font, color, nullptr}); }

void make_lines() {
  free_lines();
  const History& h = kept_history();
  add("Records", gFont, COLOR_YELLOW);
  add("Runs played  " + std::to_string(h.played), gFontSmall, COLOR_WHITE);
  std::string medals = "Medals ";
  for (int m = 0; m < MEDAL_COUNT; ++m) medals += "  " + std::to_string(h.medals[m]) + " " + MEDAL_WORDS[m];
  add(medals, gFontSmall, COLOR_WHITE);
  for (const SpeedBest& b : h.bests) {
    add("Best at " + std::to_string(b.speed) + "% speed  " + std::to_string(b.best), gFontSmall, COLOR_WHITE);
  }
  if (h.runs.empty()) {
    add("No runs played yet", gFontTiny, COLOR_WHITE);
  } else {
    add("Last runs", gFontSmall, COLOR_YELLOW);
  }
  // The loop counts back from the end: of 25 kept runs, i = 0 takes index 24 and i = 9 index 15.
  const size_t shown = std::min(LAST_RUNS, h.runs.size());
  for (size_t i = 0; i < shown; ++i) {
    const HistoryRun& r = h.runs[h.runs.size() - 1 - i];
    char date[64];
    format_run_date(r.date, date, sizeof date);
    std::string text = std::string(date) + "   " + std::to_string(r.score) + (r.score == 1 ? " point" : " points") +
                       "   " + std::to_string(r.seconds) + " s   " + std::to_string(r.speed) + "%";
    if (r.medal != MEDAL_NONE) text += std::string("   ") + MEDAL_WORDS[r.medal];
    add(text, gFontTiny, COLOR_WHITE);
  }
  // A line that cannot be made is left out; the rest still show.
  for (Line& l : lines) {
    l.texture = new Texture();
    make_text(l.texture, l.font, l.text.c_str(), l.color);
  }
  // Noted even when a texture could not be made, so a failing line is not tried again each frame,
  // only after the next change.
  made_for = history_changes();
  made_at_scale = gWorldScale;
  made = true;
}

void make_if_changed() {
  if (!made || made_for != history_changes() || made_at_scale != gWorldScale) make_lines();
}

}  // namespace

// A dark box in the middle of the window, the lines centred in it one
// under the other; a window too small for them shrinks them as one.
void render_records() {
  make_if_changed();
  int widest = 0;
  int total = 0;
  for (const Line& l : lines) {
    // A line that failed keeps its place in the list, so records_line still counts it, but it
    // takes no room in the box.
    if (!l.texture->is_loaded()) continue;
    widest = std::max(widest, l.texture->get_texture_width());
    total += l.texture->get_texture_height();
  }
  if (widest == 0) return;
  const int pad = std::max(8, gHeight / 40);
  const double s = fit_scale(widest + 2 * pad, total + 2 * pad, gWidth, gHeight);
  const int box_w = scaled(widest, s) + 2 * pad;
  // Summed from the scaled heights one by one, as they are drawn below, so rounding cannot make
  // box and lines disagree.
  int box_h = 2 * pad;
  for (const Line& l : lines) {
    if (l.texture->is_loaded()) box_h += scaled(l.texture->get_texture_height(), s);
  }
  box_h = std::min(box_h, gHeight);
  const SDL_Rect box = {(gWidth - box_w) / 2, std::max(0, (gHeight - box_h) / 2), std::min(box_w, gWidth), box_h};
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 200);
  SDL_RenderFillRect(gRenderer, &box);
  int y = box.y + pad;
  for (Line& l : lines) {
    Texture* t = l.texture;
    if (!t->is_loaded()) continue;
    // Sized from the texture's own size, not the last drawn one, or the lines would shrink further
    // each frame.
    t->set_width(scaled(t->get_texture_width(), s));
    t->set_height(scaled(t->get_texture_height(), s));
    t->set_position((gWidth - t->get_width()) / 2, y);
    t->render_self();
    y += t->get_height();
  }
}

void free_records_screen() {
  free_lines();
  made = false;
}

// The pointer is into the list and goes stale at the next rebuild; an index out of range gives an
// empty text.
const char* records_line(int i) {
  make_if_changed();
  return i >= 0 && i < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(i)].text.c_str() : "";
}

int records_line_count() {
  make_if_changed();
  return static_cast<int>(lines.size());
}
