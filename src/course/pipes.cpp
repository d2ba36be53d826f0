#include "pipes.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "face.h"
#include "hud.h"
#include "paths.h"
#include "util.h"

namespace {

constexpr int LEAD_IN = 120;     // frames counted before the first pair's beat starts
constexpr int SPAWN_BEAT = 120;  // a pair comes every SPAWN_BEAT + 1 frames
// Upper lengths at 1280 x 720: 200 and the 200 above it.
constexpr int UPPER_SHORTEST = 200;
constexpr int UPPER_CHOICES = 200;

// At 1280 x 720 and in lower skies every pair draws from the whole range,
// 200 to 399, whatever came before. A taller sky lets the upper pipe grow
// by its extra height, so the gaps reach the whole sky, but each pair
// draws from a range as wide as 720's around the pair before it: no step
// from one gap to the next is ever larger than one that 720 can give, and
// pairs stand as far apart at every size. A run's first pair comes around
// the middle of 720's range moved down with the window's centre, where the
// face starts. `last` is the upper length of the pair before, in this sky
// (-1 for a run's first pair); the result is the shortest length the draw
// adds 0 to 199 to.
int reach_from(int last) {
  const int extra = tall_sky_extra();
  const int centre =
      last >= 0 ? last
                : UPPER_SHORTEST + UPPER_CHOICES / 2 + std::clamp((gHeight - DEFAULT_SCREEN_HEIGHT) / 2, 0, extra);
  return std::clamp(centre - UPPER_CHOICES / 2, UPPER_SHORTEST, UPPER_SHORTEST + extra);
}

}  // namespace

Pipes::Pipes() : top_texture(nullptr), body_texture(nullptr), spawn_counter(0), start_delay(0), last_made() {
  last_made.rise = -1;
}

Pipes::~Pipes() { free_textures(); }

// The list holds at most the pairs a window's width has room for, a beat's
// distance apart, and one entering and one leaving: room for them from the
// start, so no step of play grows it.
bool Pipes::init() {
  pairs.reserve(static_cast<size_t>(gWidth / ((SPAWN_BEAT + 1) * DEFAULT_MOVE_SPEED) + 3));
  return load_texture(top_texture, data_file("gfx/pipe-top.png").c_str(), false,
                      "ERROR:  Could not load pipe top texture") &&
         load_texture(body_texture, data_file("gfx/pipe-body.png").c_str(), false,
                      "ERROR:  Could not load pipe body texture");
}

// The gap is a little wider in full screen, where the face is drawn larger.
// The two draws come in a fixed order, at every size: jitter first, then
// the upper length. In a window too low for that length the gap comes down
// to the ground line (its rise is 0), so the whole gap lies above it and
// the pair can be passed.
PipeStruct Pipes::next_pair() {
  const int base = gScale == 3 ? 150 : 120;
  const int jitter = rand() % 20;
  const int last = last_made.rise < 0 ? -1 : last_made.bottom.y - last_made.top.h;
  const int last_upper = last < 0 ? -1 : std::max(0, bHeight - last - last_made.rise);
  const int upper = reach_from(last_upper) + rand() % UPPER_CHOICES;
  const int gap = base + jitter;
  const int cw = top_texture != nullptr ? top_texture->get_width() : 0;
  PipeStruct pair;
  pair.top = {gWidth, 0, cw, 0};
  pair.bottom = {gWidth, gap, cw, 0};
  pair.scored = false;
  pair.rise = std::max(0, bHeight - (upper + gap));
  place(pair);
  last_made = pair;
  return pair;
}

// The window's height decides where the pair's own gap can lie: at its
// rise above the ground line, or, where the sky is too low for that,
// as low as lets the upper pipe start at the window's top.
void Pipes::place(PipeStruct& p) {
  const int gap = p.bottom.y - p.top.h;
  const int upper = std::max(0, bHeight - gap - p.rise);
  p.top.y = 0;
  p.top.h = upper;
  p.bottom.y = upper + gap;
  p.bottom.h = bHeight - p.bottom.y;
}

int tall_sky_extra() { return std::max(0, bHeight - ground_line(DEFAULT_SCREEN_HEIGHT)); }

void Pipes::add_pipes() { pairs.push_back(next_pair()); }

// A pair comes SPAWN_BEAT + 1 steps after the one before it, so pairs stand
// that many steps of the course apart. Across a size change the pairs move
// with the face, and the beat is set again so the next pair enters at that
// distance behind the last: a narrower window would otherwise bring it in
// closer, a wider one farther.
void Pipes::relayout(int dx) {
  for (PipeStruct& p : pairs) {
    p.top.x += dx;
    p.bottom.x += dx;
    place(p);
  }
  if (pairs.empty() || start_delay < LEAD_IN || gMoveSpeed <= 0) return;
  const int pitch = (SPAWN_BEAT + 1) * gMoveSpeed;
  const int steps = (pairs.back().top.x - (gWidth - pitch) + gMoveSpeed - 1) / gMoveSpeed;
  spawn_counter = std::min(SPAWN_BEAT, SPAWN_BEAT + 1 - steps);
}

void Pipes::score() {
  Mix_PlayChannelTimed(-1, gScore, 0, -1);
  if (gHud != nullptr) gHud->score();
}

void Pipes::update() {
  // Drop the pairs that have wholly left the window on the left.
  for (size_t i = 0; i < pairs.size();) {
    if (pairs[i].top.x + pairs[i].top.w < 0) {
      pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Move, and count a pair once its centre is strictly left of the face's.
  for (PipeStruct& pair : pairs) {
    pair.top.x -= gMoveSpeed;
    pair.bottom.x -= gMoveSpeed;
    if (pair.scored || gFace == nullptr) continue;
    if (pair.top.x + pair.top.w / 2 < gFace->get_pos_x() + gFace->get_width() / 2) {
      pair.scored = true;
      score();
    }
  }
  // The beat keeps counting while the course stands still, but a stopped
  // course gets no new pairs: they would never move and only pile up. The
  // pair's draws are taken all the same, so the random sequence after a
  // stop is the one a kept pair would leave.
  if (start_delay < LEAD_IN) {
    ++start_delay;
  } else if (spawn_counter == SPAWN_BEAT) {
    PipeStruct pair = next_pair();
    if (gMoveSpeed != 0) pairs.push_back(pair);
    spawn_counter = 0;
  } else {
    ++spawn_counter;
  }
}

// Both caps face the gap; each shaft is drawn one pixel left of its
// collision rectangle.
bool Pipes::draws(const PipeStruct& p, PipeDraw out[4]) const {
  if (top_texture == nullptr || body_texture == nullptr) return false;
  const int cw = top_texture->get_width();
  const int ch = top_texture->get_height();
  const int bw = body_texture->get_width();
  const int off = (cw - bw) / 2;
  out[0] = PipeDraw{top_texture, SDL_Rect{p.top.x, p.top.h - ch, cw, ch}, SDL_FLIP_VERTICAL};
  out[1] = PipeDraw{body_texture, SDL_Rect{p.top.x + off - 1, 0, bw, p.top.h - ch}, SDL_FLIP_NONE};
  out[2] = PipeDraw{top_texture, SDL_Rect{p.bottom.x, p.bottom.y, cw, ch}, SDL_FLIP_NONE};
  out[3] = PipeDraw{body_texture, SDL_Rect{p.bottom.x + off - 1, p.bottom.y + ch, bw, p.bottom.h - ch}, SDL_FLIP_NONE};
  return true;
}

void Pipes::render() {
  PipeDraw d[4];
  for (const PipeStruct& p : pairs) {
    if (!draws(p, d)) return;
    for (const PipeDraw& one : d) one.texture->render_ex(one.dst.x, one.dst.y, one.dst.w, one.dst.h, 0.0, one.flip);
  }
}

// Only pictures that replace every pixel they cover count: the pipes'
// are opaque, so that is all of each draw's rectangle.
bool Pipes::replaces(int x, int y) const {
  PipeDraw d[4];
  const SDL_Point at = {x, y};
  for (const PipeStruct& p : pairs) {
    if (!draws(p, d)) return false;
    for (const PipeDraw& one : d) {
      if (one.texture->replaces_all() && SDL_PointInRect(&at, &one.dst)) return true;
    }
  }
  return false;
}

bool Pipes::pair_colliders(const PipeStruct& p, SDL_Rect out[4]) const {
  if (top_texture == nullptr || body_texture == nullptr) return false;
  const int cw = top_texture->get_width();
  const int ch = top_texture->get_height();
  const int bw = body_texture->get_width();
  const int off = (cw - bw) / 2;
  out[0] = {p.top.x + off, p.top.y, bw, p.top.h - ch};
  out[1] = {p.top.x, p.top.y + p.top.h - ch, cw, ch};
  out[2] = {p.bottom.x, p.bottom.y, cw, ch};
  out[3] = {p.bottom.x + off, p.bottom.y + ch, bw, p.bottom.h - ch};
  return true;
}

std::vector<SDL_Rect> Pipes::get_colliders() const {
  std::vector<SDL_Rect> rects;
  rects.reserve(pairs.size() * 4);
  for (const PipeStruct& p : pairs) {
    SDL_Rect four[4];
    if (!pair_colliders(p, four)) break;
    rects.insert(rects.end(), four, four + 4);
  }
  return rects;
}

void Pipes::draw_colliders() {
  for (const SDL_Rect& r : get_colliders()) {
    SDL_SetRenderDrawColor(gRenderer, 255, 0, 255, 127);
    SDL_RenderFillRect(gRenderer, &r);
  }
}

void Pipes::free_texture(Texture* t) { delete t; }

void Pipes::free_textures() {
  free_texture(top_texture);
  free_texture(body_texture);
  top_texture = nullptr;
  body_texture = nullptr;
}
