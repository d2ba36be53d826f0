#include "menu.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "fit.h"
#include "hud.h"
#include "pacing.h"
#include "util.h"

namespace {

enum {
  TEXT_CURRENT_LABEL,
  TEXT_CURRENT,
  TEXT_BEST_LABEL,
  TEXT_BEST,
  TEXT_PROMPT,
  TEXT_NEW_BEST,
  TEXT_SPEED,        // "Speed 80 %", under the run's score
  TEXT_MEDAL_SPEED,  // "80 %", beside the medal
  TEXT_COUNT
};

constexpr int SLIDE_STEP = 32;  // pixels per frame
constexpr int FRAME_INSET = 10;

// Scores show at least two digits, as on the score display.
bool make_number(Texture* t, int value) {
  char text[8];
  snprintf(text, sizeof text, "%02d", value);
  return make_text(t, gFont, text, COLOR_WHITE);
}

int run_score() { return gHud != nullptr ? gHud->get_score() : 0; }

// Start of a span of `size` that begins at `pos`, pushed back into 0 ..
// `room` when it sticks out; a span larger than the room is lined up with
// the room's far edge.
int inside(int pos, int size, int room) {
  if (pos < 0) return 0;
  if (pos + size > room) return room - size;
  return pos;
}

}  // namespace

Menu::Menu()
    : present(false),
      stationary(false),
      panel(nullptr),
      texts{},
      spots(),
      pos_x(0),
      pos_y(0),
      width(0),
      height(0),
      scale(1.0),
      shown_w(0),
      shown_h(0),
      best_at_start(0),
      best_shown(0),
      new_best(false),
      speed_shown(FULL_SPEED),
      medal(MEDAL_NONE),
      medal_spot(),
      distance(0),
      direction(0),
      made_at(1) {}

Menu::~Menu() { free_textures(); }

static_assert(TEXT_COUNT == 8, "the panel's text slots");

bool Menu::init() {
  for (Texture*& t : texts) t = new Texture();
  if (!make_texts(run_score(), gHighScore)) return false;
  // The panel is made afresh for every run, before its first point: the
  // best score of this moment is the one the run has to beat.
  best_at_start = best_shown = gHighScore;
  make_panel();
  fit_window();
  pos_y = -shown_h;
  layout();
  return true;
}

bool Menu::make_texts(int run, int best) {
  if (!make_number(texts[TEXT_CURRENT], run)) {
    puts("ERROR:  Could not create current score text texture");
    puts("ERROR:  Could not create score textures");
    return false;
  }
  if (!make_number(texts[TEXT_BEST], best)) {
    puts("ERROR:  Could not create high score text texture");
    puts("ERROR:  Could not create score textures");
    return false;
  }
  if (!make_text(texts[TEXT_CURRENT_LABEL], gFontSmall, "Current score", COLOR_WHITE)) {
    puts("ERROR:  Could not create current score label texture");
    return false;
  }
  if (!make_text(texts[TEXT_BEST_LABEL], gFontSmall, "Best score", COLOR_WHITE)) {
    puts("ERROR:  Could not create best score label texture");
    return false;
  }
  if (!make_text(texts[TEXT_PROMPT], gFontSmall, "Press space to restart or 'Q' to quit", COLOR_WHITE)) {
    puts("ERROR:  Could not create 'press space' text texture");
    return false;
  }
  if (!make_text(texts[TEXT_NEW_BEST], gFontSmall, "New best", COLOR_YELLOW)) {
    puts("ERROR:  Could not create new best text texture");
    return false;
  }
  return true;
}

// Centred, wholly above the window, touching its top edge from outside.
// A window too small for the panel shows all of it, shrunk as one. The
// picture is made at the window's own pixels, so its texts stay sharp where
// the world is drawn larger; without render-target support it stays null
// and the picture is drawn straight onto the screen instead.
void Menu::make_panel() {
  width = texts[TEXT_PROMPT]->get_width() + 100;
  height = 4 * texts[TEXT_CURRENT]->get_height();
  if (panel != nullptr) SDL_DestroyTexture(panel);
  panel =
      SDL_CreateTexture(gRenderer, gPixelFormat, SDL_TEXTUREACCESS_TARGET, width * gWorldScale, height * gWorldScale);
  if (panel != nullptr) SDL_SetTextureBlendMode(panel, SDL_BLENDMODE_BLEND);
  made_at = gWorldScale;
}

// Shrunk, the picture is filtered so its texts stay readable.
void Menu::fit_window() {
  scale = fit_scale(width, height, gWidth, gHeight);
  shown_w = scaled(width, scale);
  shown_h = scaled(height, scale);
  pos_x = (gWidth - shown_w) / 2;
  if (panel != nullptr) SDL_SetTextureScaleMode(panel, scale < 1.0 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void Menu::relayout() {
  // A new world scale resized the fonts: the texts and the picture are made
  // again at the window's new pixels, with the values they showed.
  if (made_at != gWorldScale && make_texts(run_score(), best_shown)) {
    make_panel();
    layout();
    if (present) show_speed();
  }
  fit_window();
  pos_y = -shown_h;
  if (!present) return;
  distance = slide_distance(direction);
  stationary = false;
  while (!stationary) update();
}

// Positions inside the panel: each value under its label's left edge, the
// right column and the prompt ending w / 20 from the right, and the "New
// best" mark ending there too, midway between the best score and the
// prompt, where it covers nothing and moves nothing. A text that fits the
// panel is kept inside it; the window's size has no say here.
void Menu::layout() {
  const int w = width;
  const int h = height;
  const int best_label_width = texts[TEXT_BEST_LABEL]->get_width();
  const int prompt_width = texts[TEXT_PROMPT]->get_width();
  place(TEXT_CURRENT_LABEL, w / 20, h / 10);
  place(TEXT_CURRENT, spots[TEXT_CURRENT_LABEL].x, h / 5);
  place(TEXT_BEST_LABEL, w - w / 20 - best_label_width, h / 10);
  place(TEXT_BEST, spots[TEXT_BEST_LABEL].x, h / 5);
  fit_value(TEXT_CURRENT);
  fit_value(TEXT_BEST);
  place(TEXT_PROMPT, w - w / 20 - prompt_width, h / 2 + 2 * texts[TEXT_PROMPT]->get_height());
  const int score_bottom = spots[TEXT_BEST].y + texts[TEXT_BEST]->get_height();
  const int mark_height = texts[TEXT_NEW_BEST]->get_height();
  place(TEXT_NEW_BEST, w - w / 20 - texts[TEXT_NEW_BEST]->get_width(),
        (score_bottom + spots[TEXT_PROMPT].y - mark_height) / 2);
  place_medal();
}

// The speed stands where the mark would, but in the run's own column, and
// its figure beside the medal, which gives it room: the medal moves left
// by half the figure's width and shrinks where it must.
void Menu::show_speed() {
  speed_shown = run_speed_percent();
  if (speed_shown >= FULL_SPEED) return;
  char text[24];
  snprintf(text, sizeof text, "Speed %d %%", speed_shown);
  if (!make_text(texts[TEXT_SPEED], gFontSmall, text, COLOR_WHITE))
    puts("ERROR:  Could not create the speed text texture");
  snprintf(text, sizeof text, "%d %%", speed_shown);
  if (!make_text(texts[TEXT_MEDAL_SPEED], gFontSmall, text, COLOR_WHITE))
    puts("ERROR:  Could not create the medal's speed text texture");
  const int score_bottom = spots[TEXT_CURRENT].y + texts[TEXT_CURRENT]->get_height();
  place(TEXT_SPEED, width / 20, (score_bottom + spots[TEXT_PROMPT].y - texts[TEXT_SPEED]->get_height()) / 2);
  place_medal();
  const Texture* tag = texts[TEXT_MEDAL_SPEED];
  if (medal_spot.w <= 0 || !tag->is_loaded()) return;
  const int right = spots[TEXT_BEST_LABEL].x;
  const int gap = tag->get_height() / 4;
  const int room = right - (medal_spot.x + medal_spot.w + gap);
  if (room < tag->get_width()) {
    const int shrink = std::min(medal_spot.w, tag->get_width() - room);
    medal_spot.w -= shrink;
    medal_spot.h = medal_spot.h * medal_spot.w / std::max(1, medal_spot.w + shrink);
  }
  medal_spot.x = std::max(0, medal_spot.x - (tag->get_width() + gap) / 2);
  place(TEXT_MEDAL_SPEED, medal_spot.x + medal_spot.w + gap, medal_spot.y + (medal_spot.h - tag->get_height()) / 2);
}

// The medal stands in the panel's empty middle, beside the run's score:
// centred between the run's column and the best's, from the labels' top
// down to a little above the prompt, at its own size or shrunk to fit. All
// four pictures are one size; the bronze stands for them.
void Menu::place_medal() {
  medal_spot = SDL_Rect{0, 0, 0, 0};
  const Texture* picture = medal_picture(MEDAL_BRONZE);
  if (picture == nullptr || picture->get_width() <= 0 || picture->get_height() <= 0) return;
  const int left = std::max(spots[TEXT_CURRENT_LABEL].x + texts[TEXT_CURRENT_LABEL]->get_width(),
                            spots[TEXT_CURRENT].x + texts[TEXT_CURRENT]->get_width());
  const int right = spots[TEXT_BEST_LABEL].x;
  const int top = spots[TEXT_CURRENT_LABEL].y;
  const int bottom = spots[TEXT_PROMPT].y - texts[TEXT_PROMPT]->get_height() / 4;
  if (right <= left || bottom <= top) return;
  const double s = fit_scale(picture->get_width(), picture->get_height(), right - left, bottom - top);
  const int mw = scaled(picture->get_width(), s);
  const int mh = scaled(picture->get_height(), s);
  medal_spot = SDL_Rect{left + (right - left - mw) / 2, top + (bottom - top - mh) / 2, mw, mh};
}

// A value wider than its half of the panel (a best can be 2147483647) is
// shrunk to fit there, and one that would end past its column's end moves
// left; otherwise it stays under its label's left edge.
void Menu::fit_value(int text) {
  Texture* t = texts[text];
  if (t == nullptr || width <= 0) return;
  const int w = width;
  const int left = text == TEXT_CURRENT ? w / 20 : w / 2 + w / 40;
  const int right = text == TEXT_CURRENT ? w / 2 - w / 40 : w - w / 20;
  const double s = fit_scale(t->get_texture_width(), 0, right - left, 0);
  t->set_width(scaled(t->get_texture_width(), s));
  t->set_height(scaled(t->get_texture_height(), s));
  spots[text].x = std::max(left, std::min(spots[text - 1].x, right - t->get_width()));
}

SDL_Rect Menu::value_area(bool best) const {
  const int i = best ? TEXT_BEST : TEXT_CURRENT;
  if (texts[i] == nullptr) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{spots[i].x, spots[i].y, texts[i]->get_width(), texts[i]->get_height()};
}

void Menu::place(int text, int x, int y) {
  spots[text].x = inside(x, texts[text]->get_width(), width);
  spots[text].y = inside(y, texts[text]->get_height(), height);
}

// In a low window the usual distance would stop the panel with its top
// above the window's; it slides on until it is wholly inside, where it fits.
int Menu::slide_distance(int dir) const {
  const int d = dir > 0 ? (gHeight - shown_h) / 2 - pos_y / 2 : (gHeight - shown_h) / 2;
  return dir > 0 && fits() ? std::max(d, -pos_y) : d;
}

void Menu::start(int dir) {
  direction = dir;
  distance = slide_distance(dir);
  present = true;
  stationary = false;
  new_best = beats_best(INT_MIN);
  medal = medal_for(run_score());
  show_speed();
  if (!show_run_score()) return;
  show_best(gHighScore);
}

void Menu::show_file_best(int file_before) {
  if (!present) return;
  new_best = beats_best(file_before);
  if (gHighScore != best_shown) show_best(gHighScore);
}

// The mark is for a run that is the best there is: above the best before
// it, above what the file held before its own save (`file_before`; INT_MIN
// for none), and not below a best that came from elsewhere since (another
// copy's, read back by an earlier run's save).
bool Menu::beats_best(int file_before) const {
  if (!run_at_full_speed()) return false;
  const int run = run_score();
  return run > best_at_start && run > file_before && run >= gHighScore;
}

bool Menu::show_run_score() {
  if (!make_number(texts[TEXT_CURRENT], run_score())) {
    puts("ERROR:  Could not create current score text texture");
    return false;
  }
  fit_value(TEXT_CURRENT);
  return true;
}

bool Menu::show_best(int best) {
  best_shown = best;
  const bool made = make_number(texts[TEXT_BEST], best);
  if (!made) puts("ERROR:  Could not create high score text texture");
  fit_value(TEXT_BEST);
  return made;
}

// The test comes before the step: the panel becomes stationary in the
// update after its last move. The last step of a slide down may overshoot;
// a panel that fits the window stops at its bottom edge.
void Menu::update() {
  if (stationary) return;
  if (distance <= 0) {
    stationary = true;
  } else {
    distance -= SLIDE_STEP;
    pos_y += SLIDE_STEP * direction;
    if (direction > 0 && fits()) pos_y = std::min(pos_y, gHeight - shown_h);
  }
}

bool Menu::fits() const { return shown_h <= gHeight; }

void Menu::render() {
  if (!present) return;
  if (panel != nullptr && SDL_SetRenderTarget(gRenderer, panel) == 0) {
    // A target is drawn on at scale 1; leaving it puts the window's back.
    const float k = static_cast<float>(gWorldScale);
    SDL_RenderSetScale(gRenderer, k, k);
    draw_picture(0, 0, 1.0);
    SDL_SetRenderTarget(gRenderer, nullptr);
    SDL_Rect dst = {pos_x, pos_y, shown_w, shown_h};
    SDL_RenderCopy(gRenderer, panel, nullptr, &dst);
  } else {
    draw_picture(pos_x, pos_y, scale);
  }
  draw_frame();
}

// The white frame 10 pixels inside the panel, drawn on the window at the
// panel's shown size: a line shrunk with the picture would be filtered
// away on one side or another.
void Menu::draw_frame() {
  const int in = scaled(FRAME_INSET, scale);
  const int x0 = pos_x + in;
  const int y0 = pos_y + in;
  const int x1 = pos_x + shown_w - in;
  const int y1 = pos_y + shown_h - in;
  // Filled one world pixel thick, the lines are as thick as the world's
  // pixels in a window drawn k times larger.
  const SDL_Rect sides[4] = {
      {x0, y0, x1 - x0 + 1, 1}, {x1, y0, 1, y1 - y0 + 1}, {x0, y1, x1 - x0 + 1, 1}, {x0, y0, 1, y1 - y0 + 1}};
  SDL_SetRenderDrawColor(gRenderer, 255, 255, 255, 255);
  SDL_RenderFillRects(gRenderer, sides, 4);
}

// The panel's picture at scale s with its top-left corner at (ox, oy) of
// the current target: a dark see-through box, the texts (the mark only on
// a new best); its frame is drawn apart (draw_frame). Into the panel texture
// the box replaces the old picture; straight on the screen it is blended
// over the scene.
void Menu::draw_picture(int ox, int oy, double s) {
  const int w = scaled(width, s);
  const int h = scaled(height, s);
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 192);
  if (SDL_GetRenderTarget(gRenderer) != nullptr) {
    SDL_RenderClear(gRenderer);
  } else {
    SDL_Rect box = {ox, oy, w, h};
    SDL_RenderFillRect(gRenderer, &box);
  }
  for (int i = 0; i < TEXT_COUNT; ++i) {
    Texture* t = texts[i];
    if (t == nullptr || (i == TEXT_NEW_BEST && !new_best)) continue;
    if ((i == TEXT_SPEED || i == TEXT_MEDAL_SPEED) && speed_shown >= FULL_SPEED) continue;
    if (i == TEXT_MEDAL_SPEED && medal_picture(medal) == nullptr) continue;
    t->render(ox + scaled(spots[i].x, s), oy + scaled(spots[i].y, s), scaled(t->get_width(), s),
              scaled(t->get_height(), s), nullptr);
  }
  draw_medal(ox, oy, s);
}

void Menu::draw_medal(int ox, int oy, double s) {
  Texture* picture = medal_picture(medal);
  if (picture == nullptr || medal_spot.w <= 0) return;
  picture->render(ox + scaled(medal_spot.x, s), oy + scaled(medal_spot.y, s), scaled(medal_spot.w, s),
                  scaled(medal_spot.h, s), nullptr);
}

SDL_Rect Menu::speed_area(bool by_medal) const {
  const int i = by_medal ? TEXT_MEDAL_SPEED : TEXT_SPEED;
  const Texture* t = texts[i];
  if (speed_shown >= FULL_SPEED || t == nullptr || !t->is_loaded() || (by_medal && medal_area().w <= 0))
    return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{pos_x + scaled(spots[i].x, scale), pos_y + scaled(spots[i].y, scale), scaled(t->get_width(), scale),
                  scaled(t->get_height(), scale)};
}

SDL_Rect Menu::medal_area() const {
  if (medal_picture(medal) == nullptr || medal_spot.w <= 0) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{pos_x + scaled(medal_spot.x, scale), pos_y + scaled(medal_spot.y, scale), scaled(medal_spot.w, scale),
                  scaled(medal_spot.h, scale)};
}

bool Menu::update_scores() { return show_run_score() && show_best(gHighScore); }

void Menu::free_texture(Texture* t) { delete t; }

void Menu::free_textures() {
  for (Texture*& t : texts) {
    free_texture(t);
    t = nullptr;
  }
  if (panel != nullptr) SDL_DestroyTexture(panel);
  panel = nullptr;
}
