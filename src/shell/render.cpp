#include "render.h"

#include <algorithm>

#include "buildings.h"
#include "bushes.h"
#include "clouds.h"
#include "face.h"
#include "fit.h"
#include "ground.h"
#include "hud.h"
#include "load.h"
#include "menu.h"
#include "menus.h"
#include "note.h"
#include "options_screen.h"
#include "pads.h"
#include "pause_sign.h"
#include "pipes.h"
#include "pixel_analysis.h"
#include "records_screen.h"
#include "replay_mark.h"
#include "run.h"
#include "stars.h"
#include "texture.h"
#include "util.h"

// A failed reset can leave some objects absent; every step skips those.
namespace {

void clear_sky() {
  const SDL_Color& sky = colors[currentTimeOfDay == TIME_NIGHT ? COLOR_SKY_NIGHT : COLOR_SKY_DAY];
  SDL_SetRenderDrawColor(gRenderer, sky.r, sky.g, sky.b, sky.a);
  SDL_RenderClear(gRenderer);
}

// Layers of the main list that a later draw in the same frame replaces
// pixel for pixel, so drawing them changes nothing.
struct Covered {
  bool buildings = false;
  bool ground = false;
  bool hud = false;
  bool bushes_solid_rows = false;
};

// The bushes' row spans the window on the ground line and its lowest rows
// are opaque in every bush, so the buildings' rows behind them would only
// be replaced: they are left out. So are the bushes' own such rows where a
// second pass draws the bushes again.
void render_scenery(bool buildings, const Covered& covered) {
  const int solid = gBushes != nullptr ? gBushes->solid_height() : 0;
  if (gClouds != nullptr) gClouds->render();
  if (buildings && gBuildings != nullptr) gBuildings->render(solid);
  if (gBushes != nullptr) gBushes->render(covered.bushes_solid_rows ? solid : 0);
}

// The intro draws the buildings and the ground again at the same places.
// A picture whose pixels are each wholly opaque or wholly clear, drawn
// twice, leaves what its second draw alone leaves: an opaque pixel is
// replaced, a clear one untouched. So the first pass may leave such
// pictures out. The ground writes its opaque fill over the window's width
// from the ground line down before its tiles, so it leaves the same pixels
// there whatever lay beneath: the first pass may leave it out too, and the
// score with it when the score lies wholly below the ground line. The
// bushes are drawn again too, so their wholly opaque rows may go from the
// first pass.
Covered covered_by_intro() {
  Covered c;
  c.buildings = gBuildings != nullptr && gBuildings->get_texture() != nullptr &&
                gBuildings->get_texture()->get_alpha_kind() != ALPHA_SOFT;
  c.ground = gGround != nullptr && gGround->get_texture() != nullptr;
  c.hud = c.ground && gHud != nullptr && gHud->get_pos_y() >= bHeight;
  c.bushes_solid_rows = true;
  return c;
}

// Whether a draw later in a frame that draws the stars gives the world
// pixel (x, y) its own colour whatever lies beneath, so a star there would
// never show. Every such frame draws the bushes whole and the buildings
// down to the bushes' solid rows (the intro in its second pass) and, in
// play, the pipes in front of them.
bool star_hidden(int x, int y, int solid) {
  return (gBushes != nullptr && gBushes->replaces(x, y, 0)) ||
         (gBuildings != nullptr && gBuildings->replaces(x, y, solid)) || (gPipes != nullptr && gPipes->replaces(x, y));
}

void render_stars() {
  if (currentTimeOfDay != TIME_NIGHT || gStars == nullptr) return;
  const int solid = gBushes != nullptr ? gBushes->solid_height() : 0;
  gStars->render([solid](int x, int y) { return star_hidden(x, y, solid); });
}

// Back to front: the pipes cover the face, the ground covers the pipes'
// feet, the score lies on the ground and the panel on top of everything.
void render_layers(const Covered& covered) {
  render_stars();
  render_scenery(!covered.buildings, covered);
  if (gFace != nullptr) gFace->render();
  if (gPipes != nullptr) gPipes->render();
  if (gGround != nullptr && !covered.ground) gGround->render();
  if (gHud != nullptr && !covered.hud) gHud->render();
  if (gMenu != nullptr) gMenu->render();
}

void render_self_of(Texture* t) {
  if (t != nullptr) t->render_self();
}

// A text drawn at scale s of its own size from now on.
void shrink_to(Texture* t, double s) {
  t->set_width(scaled(t->get_texture_width(), s));
  t->set_height(scaled(t->get_texture_height(), s));
}

// A text and its shadow at (x, y), both at scale s, the shadow `off`
// pixels right and down.
void render_shadowed(Texture* text, Texture* shadow, int x, int y, double s, int off) {
  shrink_to(text, s);
  shrink_to(shadow, s);
  shadow->set_position(x + off, y + off);
  text->set_position(x, y);
  shadow->render_self();
  text->render_self();
}

// The ground strip holds a prompt (the start's, or a held run's) and, under
// it, the line of the other keys, each with its shadow, centred as one block. The gamepad
// button is drawn under the prompt's gap when a pad is attached. A window
// too narrow or a strip too low for the block shrinks it as one, the
// shadows' offsets with it.
void render_prompt(Texture* prompt, Texture* prompt_shadow) {
  if (prompt == nullptr || prompt_shadow == nullptr) return;
  const bool keys = gKeysText != nullptr && gKeysTextShadow != nullptr && gKeysText->is_loaded();
  const int pw = prompt->get_texture_width();
  const int ph = prompt->get_texture_height();
  const int kw = keys ? gKeysText->get_texture_width() : 0;
  const int kh = keys ? gKeysText->get_texture_height() : 0;
  // The prompt with 7 spare pixels across (centred, its shadow 4 to the
  // right) over the keys with 2 for theirs. Where the strip is too low for
  // both, the prompt takes at most three fifths of it and the keys the rest,
  // so the smaller line is shrunk less; each also fits the window's width.
  const int room_h = gHeight - bHeight;
  const int gap = kh / 4;
  const bool fits = ph + 4 + gap + kh + 2 + ph / 2 <= room_h;
  const double sp = fit_scale(pw + 7, ph + 4, gWidth, fits ? room_h : room_h * 3 / 5);
  const int th = scaled(ph, sp);
  const int off = std::max(1, scaled(4, sp));
  const double sk = keys ? fit_scale(kw + 2, gap + kh + 2, gWidth, std::max(1, room_h - th - off)) : 1.0;
  const int block_h = th + off + (keys ? scaled(gap + kh + 2, sk) : 0);
  const int top = bHeight + std::max(0, (room_h - block_h) / 2);
  const int tw = scaled(pw, sp);
  const int tx = (gWidth - tw) / 2;
  if (open_pad_count() > 0 && gAButton != nullptr) {
    int x = static_cast<int>(static_cast<float>(tx + tw / 2.5));
    gAButton->render(x, top + th / 4, scaled(gAButton->get_width(), sp), scaled(gAButton->get_height(), sp), nullptr);
  }
  render_shadowed(prompt, prompt_shadow, tx, top, sp, off);
  if (!keys) return;
  const int kx = (gWidth - scaled(kw, sk)) / 2;
  render_shadowed(gKeysText, gKeysTextShadow, kx, top + th + off + scaled(gap, sk), sk, std::max(1, scaled(2, sk)));
}

// The credits box is half the window wide and a third of it high, from a
// twentieth of the height down, but ends above the face. It holds the
// game's name as a title, the best score and the three credit lines under
// it, centred and spaced evenly. A box too narrow for its lines grows (as
// far as the window allows); where the room above the face is too low or
// the window too narrow for them, title and lines are shrunk as one to fit.
void render_credits() {
  make_title_best();
  constexpr int LINES = 4;
  Texture* lines[LINES] = {gBestText, gCreditsText1, gCreditsText2, gCreditsText3};
  const bool titled = gTitleText != nullptr && gTitleTextShadow != nullptr && gTitleText->is_loaded();
  int widest = titled ? gTitleText->get_texture_width() + 4 : 0;
  int line_h = 0;
  for (Texture* t : lines) {
    if (t == nullptr) continue;
    widest = std::max(widest, t->get_texture_width());
    line_h = std::max(line_h, t->get_texture_height());
  }
  const int title_h = titled ? gTitleText->get_texture_height() + 4 : 0;
  const int top = gHeight / 20;
  // The face bobs down from its start, never up: the box ends a little
  // above that start.
  const int face_top = gFace != nullptr ? gFace->get_default_pos_y() : gHeight / 2;
  const int room_h = std::max(1, face_top - top - std::max(2, gHeight / 60));
  // Title, the lines, and at least a quarter line of room between and
  // around them.
  const int stack_h = title_h + LINES * line_h + (LINES + 2) * (line_h / 4);
  const double s = fit_scale(widest + line_h, stack_h, gWidth, room_h);
  for (Texture* t : lines) {
    if (t != nullptr) shrink_to(t, s);
  }
  widest = scaled(widest, s);
  line_h = scaled(line_h, s);
  const int shown_title_h = scaled(title_h, s);
  const int box_w = std::min(gWidth, std::max(gWidth / 2, widest + 2 * line_h));
  const int box_h = std::max(std::min(gHeight / 3, room_h), scaled(stack_h, s));
  SDL_Rect box = {(gWidth - box_w) / 2, top, box_w, box_h};
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 192);
  SDL_RenderFillRect(gRenderer, &box);
  const int gap = (box.h - shown_title_h - LINES * line_h) / (LINES + 2);
  int y = box.y + gap;
  if (titled) {
    const int off = std::max(1, scaled(4, s));
    const int w = scaled(gTitleText->get_texture_width(), s);
    render_shadowed(gTitleText, gTitleTextShadow, box.x + (box.w - w - off) / 2, y, s, off);
    y += shown_title_h + gap;
  }
  for (int i = 0; i < LINES; ++i) {
    Texture* t = lines[i];
    if (t == nullptr) continue;
    t->set_position(box.x + (box.w - t->get_width()) / 2, y + i * (line_h + gap));
  }
  for (Texture* t : lines) render_self_of(t);
}

}  // namespace

// The note keeps clear of the face's column.
void render() {
  clear_sky();
  const unsigned overlays = run_overlays();
  if (currentScreen == SCREEN_MAIN) {
    render_main();
  } else if (currentScreen == SCREEN_INTRO) {
    const bool intro = (overlays & OVERLAY_INTRO) != 0;
    render_layers(intro ? covered_by_intro() : Covered{});
    if (intro) render_intro();
  }
  if ((overlays & OVERLAY_PAUSE_SIGN) != 0) render_pause_sign();
  if ((overlays & OVERLAY_REPLAY) != 0) render_replay_mark();
  if ((overlays & OVERLAY_RECORDS) != 0) render_records();
  if ((overlays & OVERLAY_OPTIONS) != 0) {
    show_option_values();
    render_options_screen();
  }
  render_note(gFace != nullptr ? gFace->get_width() : 0);
}

// A new run waiting for its first press shows the start prompt where the
// score would be (it is 0 yet); a run resumed with P and waiting for its
// flap shows its own prompt there, the score coming back with the flap.
void render_main() {
  const unsigned overlays = run_overlays();
  Texture* prompt = nullptr;
  Texture* shadow = nullptr;
  if ((overlays & OVERLAY_PROMPT) != 0) {
    prompt = gIntroText;
    shadow = gIntroTextShadow;
  } else if ((overlays & OVERLAY_HELD) != 0 && gHeldText != nullptr && gHeldText->is_loaded()) {
    prompt = gHeldText;
    shadow = gHeldTextShadow;
  }
  if (prompt == nullptr) {
    render_layers(Covered{});
    return;
  }
  Covered covered;
  covered.hud = true;
  render_layers(covered);
  render_prompt(prompt, shadow);
}

// Drawn over the whole main list: the scenery, face and ground once more
// (the ground hides the score), then the prompt and the credits box. The
// options screen opened from the intro stands in place of its texts.
void render_intro() {
  render_scenery(true, Covered{});
  if (gFace != nullptr) gFace->render();
  if (gGround != nullptr) gGround->render();
  if ((run_overlays() & OVERLAY_OPTIONS) == 0) render_intro_texts();
}

void render_intro_texts() {
  render_prompt(gIntroText, gIntroTextShadow);
  render_credits();
}
