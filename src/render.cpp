#include "render.h"

#include <algorithm>

#include "buildings.h"
#include "bushes.h"
#include "clouds.h"
#include "face.h"
#include "fit.h"
#include "ground.h"
#include "hud.h"
#include "input.h"
#include "menu.h"
#include "note.h"
#include "pads.h"
#include "pause.h"
#include "pause_sign.h"
#include "pipes.h"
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

void render_scenery(bool buildings) {
  if (gClouds != nullptr) gClouds->render();
  if (buildings && gBuildings != nullptr) gBuildings->render();
  if (gBushes != nullptr) gBushes->render();
}

// Layers of the main list that a later draw in the same frame replaces
// pixel for pixel, so drawing them changes nothing.
struct Covered {
  bool buildings = false;
  bool ground = false;
  bool hud = false;
};

// The intro draws the buildings and the ground again at the same places.
// A picture whose pixels are each wholly opaque or wholly clear, drawn
// twice, leaves what its second draw alone leaves: an opaque pixel is
// replaced, a clear one untouched. So the first pass may leave such
// pictures out. The ground writes its opaque fill over the window's width
// from the ground line down before its tiles, so it leaves the same pixels
// there whatever lay beneath: the first pass may leave it out too, and the
// score with it when the score lies wholly below the ground line.
Covered covered_by_intro() {
  Covered c;
  c.buildings = gBuildings != nullptr && gBuildings->get_texture() != nullptr &&
                gBuildings->get_texture()->get_alpha_kind() != ALPHA_SOFT;
  c.ground = gGround != nullptr && gGround->get_texture() != nullptr;
  c.hud = c.ground && gHud != nullptr && gHud->get_pos_y() >= bHeight;
  return c;
}

// Back to front: the pipes cover the face, the ground covers the pipes'
// feet, the score lies on the ground and the panel on top of everything.
void render_layers(const Covered& covered) {
  if (currentTimeOfDay == TIME_NIGHT && gStars != nullptr) gStars->render();
  render_scenery(!covered.buildings);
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

// The start prompt and its shadow, centred on the ground strip, with the
// gamepad button drawn under the prompt's gap when a pad is attached. A
// window too narrow, or a ground strip too low, for the prompt and its
// shadow (7 spare pixels across: centred, the shadow 4 to the right) gets
// them shrunk as one with the button and the shadow's offset.
void render_prompt() {
  if (gIntroText == nullptr || gIntroTextShadow == nullptr) return;
  const int native_h = gIntroText->get_texture_height();
  const double s =
      fit_scale(gIntroText->get_texture_width() + 7, native_h + native_h / 2 + 4, gWidth, gHeight - bHeight);
  const int off = std::max(1, scaled(4, s));
  shrink_to(gIntroText, s);
  shrink_to(gIntroTextShadow, s);
  int sw = gIntroTextShadow->get_width();
  int sh = gIntroTextShadow->get_height();
  gIntroTextShadow->set_position((gWidth - sw) / 2 + off, sh / 2 + bHeight + off);
  int tw = gIntroText->get_width();
  int th = gIntroText->get_height();
  gIntroText->set_position((gWidth - tw) / 2, th / 2 + bHeight);
  if (open_pad_count() > 0 && gAButton != nullptr) {
    int tx = gIntroText->get_pos_x();
    int ty = gIntroText->get_pos_y();
    int x = static_cast<int>(static_cast<float>(tx + tw / 2.5));
    gAButton->render(x, ty + th / 4, scaled(gAButton->get_width(), s), scaled(gAButton->get_height(), s), nullptr);
  }
  gIntroTextShadow->render_self();
  gIntroText->render_self();
}

// The credits box is half the window wide and a third of it high, from a
// twentieth of the height down; its three lines are centred and lie one
// line height apart and from the top. A box too narrow for its lines grows
// (as far as the window allows) and one too low closes up the spacing, so
// the lines stay inside their box in any window they fit; in a window
// narrower than the widest line, all three are shrunk as one to fit.
void render_credits() {
  Texture* lines[3] = {gCreditsText1, gCreditsText2, gCreditsText3};
  int widest = 0;
  int line_h = 0;
  for (Texture* t : lines) {
    if (t == nullptr) continue;
    widest = std::max(widest, t->get_texture_width());
    line_h = std::max(line_h, t->get_texture_height());
  }
  const double s = fit_scale(widest, 3 * line_h, gWidth, gHeight - gHeight / 20);
  for (Texture* t : lines) {
    if (t != nullptr) shrink_to(t, s);
  }
  widest = scaled(widest, s);
  line_h = scaled(line_h, s);
  const int box_w = std::min(gWidth, std::max(gWidth / 2, widest + 2 * line_h));
  const int box_h = std::max(gHeight / 3, 3 * line_h);
  SDL_Rect box = {(gWidth - box_w) / 2, gHeight / 20, box_w, box_h};
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 192);
  SDL_RenderFillRect(gRenderer, &box);
  const int spacing = std::min(line_h, (box.h - 3 * line_h) / 4);
  for (int i = 0; i < 3; ++i) {
    Texture* t = lines[i];
    if (t == nullptr) continue;
    t->set_position(box.x + (box.w - t->get_width()) / 2, box.y + spacing + i * (line_h + spacing));
  }
  for (Texture* t : lines) render_self_of(t);
}

}  // namespace

void render() {
  clear_sky();
  if (currentScreen == SCREEN_MAIN) {
    render_main();
  } else if (currentScreen == SCREEN_INTRO) {
    render_layers(covered_by_intro());
    render_intro();
  }
  if (game_paused()) render_pause_sign();
  render_note();
}

// A new run waiting for its first press shows the start prompt where the
// score would be (it is 0 yet).
void render_main() {
  if (!getting_ready()) {
    render_layers(Covered{});
    return;
  }
  Covered covered;
  covered.hud = true;
  render_layers(covered);
  render_prompt();
}

// Drawn over the whole main list: the scenery, face and ground once more
// (the ground hides the score), then the prompt and the credits box.
void render_intro() {
  render_scenery(true);
  if (gFace != nullptr) gFace->render();
  if (gGround != nullptr) gGround->render();
  render_intro_texts();
}

void render_intro_texts() {
  render_prompt();
  render_credits();
}
