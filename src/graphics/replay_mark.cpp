/*
 * Two file-level textures keep the lines between frames. Showing frees the earlier pair before
 * making a new one; rendering measures them afresh and draws nothing while the first is missing.
 * Freeing resets both pointers to null, so it may be repeated or come before any show.
 */
#include "replay_mark.h"

#include <algorithm>
#include <ctime>

#include "texture.h"
#include "util.h"

namespace {

Texture* mark = nullptr;
Texture* when = nullptr;

}  // namespace

void format_run_date(std::int64_t date, char* out, int size) {
  const time_t t = static_cast<time_t>(date);
  struct tm local;
  if (size <= 0) return;
  out[0] = '\0';
  // The buffer is already an empty string here, so a date that cannot be converted makes no second
  // line.
  if (localtime_r(&t, &local) == nullptr) return;
  strftime(out, static_cast<size_t>(size), "%d %b %Y %H:%M", &local);
}

void show_replay_mark(std::int64_t date) {
  free_replay_mark();
  char text[64];
  format_run_date(date, text, sizeof text);
  mark = new Texture();
  when = new Texture();
  // A text that cannot be made is left out; the replay plays all the same.
  make_text(mark, gFontSmall, "Replay", COLOR_YELLOW);
  if (text[0] != '\0') make_text(when, gFontTiny, text, COLOR_WHITE);
}

void render_replay_mark() {
  if (mark == nullptr || !mark->is_loaded()) return;
  // A height of 1080 gives 12; 300 would give 3 and is raised to 4.
  const int pad = std::max(4, gHeight / 90);
  const bool dated = when != nullptr && when->is_loaded();
  const int w = std::max(mark->get_width(), dated ? when->get_width() : 0) + 2 * pad;
  const int h = mark->get_height() + (dated ? when->get_height() : 0) + 2 * pad;
  const SDL_Rect box = {pad, pad, w, h};
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 160);
  SDL_RenderFillRect(gRenderer, &box);
  mark->set_position(box.x + pad, box.y + pad);
  mark->render_self();
  if (!dated) return;
  when->set_position(box.x + pad, box.y + pad + mark->get_height());
  when->render_self();
}

void free_replay_mark() {
  delete mark;
  delete when;
  mark = when = nullptr;
}
