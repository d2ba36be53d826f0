#include "face.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

#include "collision.h"
#include "input.h"
#include "menu.h"
#include "paths.h"
#include "util.h"

Face::Face()
    : texture(nullptr),
      pos_x(0),
      pos_y(0),
      default_pos_x(0),
      default_pos_y(0),
      width(0),
      height(0),
      texture_width(0),
      texture_height(0),
      scale(1),
      lift(0),
      gravity_ticks(0),
      max_lift(16),
      flapped(false),
      alive(true),
      angle(0.0) {}

Face::~Face() { free_textures(); }

// The picture is scanned row by row so the face can be tested against the
// pipes by its opaque pixels rather than by its box.
bool Face::init() {
  if (!load_texture(texture, data_file("gfx/face1.png").c_str(), true, "ERROR:  Could not load face texture"))
    return false;
  texture_width = texture->get_width();
  texture_height = texture->get_height();
  return true;
}

void Face::set_scale(int s) {
  if (s > 0) scale = s;
  set_dimensions(texture_width / scale, texture_height / scale);
}

// Keeps every s-th native row, starting with row 0, each shrunk to one row
// of the drawn face.
void Face::scale_colliders(int s) {
  if (s <= 0) s = scale;  // like set_scale: a divisor of 0 or less keeps the face's own
  std::vector<Collider> native;
  if (texture != nullptr) native = texture->get_pixel_colliders();
  colliders.clear();
  for (size_t i = 0; i < native.size(); i += static_cast<size_t>(s)) {
    const Collider& c = native[i];
    // A row without an opaque pixel shows nothing and must hit nothing.
    if (c.x < 0) continue;
    colliders.push_back(Collider{c.x / s, static_cast<int>(i) / s, c.w / s, 1, false});
  }
}

bool Face::set_texture_object(Texture* t) {
  texture = t;
  if (t == nullptr) {
    puts("ERROR:  Texture object is null");
    return false;
  }
  return true;
}

void Face::free_texture_object(Texture* t) { delete t; }

void Face::free_textures() {
  delete texture;
  texture = nullptr;
}

void Face::set_default_position(int x, int y) {
  default_pos_x = x;
  default_pos_y = y;
}

// The face keeps its own position unclamped; only the texture's copy is
// kept inside the window.
void Face::set_position(int x, int y) {
  pos_x = x;
  pos_y = y;
  if (texture != nullptr) texture->set_position(x, y);
}

void Face::set_dimensions(int w, int h) {
  set_width(w);
  set_height(h);
}

void Face::set_width(int w) {
  width = w;
  if (texture != nullptr) texture->set_width(w);
}

void Face::set_height(int h) {
  height = h;
  if (texture != nullptr) texture->set_height(h);
}

int Face::get_texture_width() const { return texture != nullptr ? texture->get_width() : 0; }
int Face::get_texture_height() const { return texture != nullptr ? texture->get_height() : 0; }

// A flap while rising adds to the upward speed; the bound is applied by the
// next update.
void Face::flap() {
  flapped = true;
  lift = lift < 0 ? lift - 5 : -5;
  Mix_PlayChannelTimed(-1, gFlap, 0, -1);
}

// Stops the whole course and brings in the game-over panel; the dead face
// keeps falling to the ground. What the run's end keeps is the run's to
// say (run.h).
void Face::kill() {
  alive = false;
  Mix_PlayChannelTimed(-1, gFaceKilled, 0, -1);
  gMoveSpeed = 0;
  lift = GRAVITY;
  if (gMenu != nullptr) gMenu->start(1);
}

void Face::events(SDL_Event& e) {
  switch (classify(e)) {
    case Input::FLAP_PRESS:
    case Input::BACK:  // a pad's B: a face button, in play a flap
      if (!flapped) flap();
      break;
    case Input::FLAP_RELEASE:
      flapped = false;
      break;
    default:
      break;
  }
}

// Gravity acts on every third frame, and the speed is bounded both ways.
int Face::coming_lift() const {
  int next = lift;
  if (gravity_ticks >= 2 && next < max_lift) next += GRAVITY;
  return std::clamp(next, -max_lift, max_lift);
}

// On the ground an update keeps the face there, while gravity takes the
// speed to its bound and the tilt follows two degrees a frame: the face
// lies still once both are there.
bool Face::lies_still() const { return !alive && pos_y == bHeight - height && lift >= max_lift && angle == lift; }

// The tilt follows the speed two degrees per frame.
void Face::update() {
  lift = coming_lift();
  gravity_ticks = gravity_ticks < 2 ? gravity_ticks + 1 : 0;
  pos_y += lift;
  if (pos_y + height > bHeight) {
    pos_y = bHeight - height;
    if (alive) kill();
  }
  if (pos_y < 0) {
    pos_y = 0;
    lift = 0;
  }
  if (lift > angle) {
    angle += 2;
  } else if (lift < angle) {
    angle -= 2;
  }
}

bool Face::at_rest_height() const { return pos_y == std::max(0, bHeight - height); }

void Face::render() {
  if (texture != nullptr) texture->render_ex(pos_x, pos_y, width, height, angle, SDL_FLIP_NONE);
}

std::vector<Collider> Face::get_colliders() const {
  std::vector<Collider> moved = colliders;
  for (Collider& c : moved) {
    c.x += pos_x;
    c.y += pos_y;
  }
  return moved;
}

// The rectangle is moved into the face's own frame instead of every
// collider into the window's: the same strict overlaps, nothing copied.
bool Face::touches(const SDL_Rect& rect) {
  SDL_Rect local = {rect.x - pos_x, rect.y - pos_y, rect.w, rect.h};
  return check_collision_colliders_box(colliders, local);
}

void Face::draw_colliders() {
  for (const Collider& c : get_colliders()) {
    SDL_SetRenderDrawColor(gRenderer, 255, 0, 255, 127);
    SDL_Rect r = {c.x, c.y, c.w, c.h};
    SDL_RenderFillRect(gRenderer, &r);
  }
}
