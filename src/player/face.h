// The player: a picture that falls, flaps on the one button, tilts with
// its speed and dies on a pipe or the ground.
#pragma once

#include <SDL.h>

#include <vector>

#include "texture.h"

class Face {
 public:
  Face();
  ~Face();
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  bool init();
  void set_scale(int s);
  void scale_colliders(int s);
  bool set_texture_object(Texture* t);
  void free_texture_object(Texture* t);
  void free_textures();

  void set_default_position(int x, int y);
  int get_default_pos_x() const { return default_pos_x; }
  int get_default_pos_y() const { return default_pos_y; }
  void set_position(int x, int y);
  int get_pos_x() const { return pos_x; }
  int get_pos_y() const { return pos_y; }
  void set_dimensions(int w, int h);
  void set_width(int w);
  void set_height(int h);
  int get_width() const { return width; }
  int get_height() const { return height; }
  int get_texture_width() const;
  int get_texture_height() const;
  int get_scale() const { return scale; }

  void set_lift(int l) { lift = l; }
  int get_lift() const { return lift; }
  // The flap latch: set by a flap, let go by the release of a flap button,
  // so a button held down flaps once.
  void set_flapped(bool f) { flapped = f; }
  bool get_flapped() const { return flapped; }
  // Where a fall ends: on the ground line, or, in a sky lower than the
  // face, at the window's top (the ceiling stops it there).
  bool at_rest_height() const;
  void live() { alive = true; }
  bool is_alive() const { return alive; }
  double get_angle() const { return angle; }
  // Dead on the ground, its speed and tilt at their ends: an update
  // changes nothing that it shows.
  bool lies_still() const;
  void flap();
  void kill();

  // A flap button's press flaps unless the latch holds; its release lets
  // the latch go. The frame's dispatch hands the face only what the run's
  // state lets through (run.h).
  void events(SDL_Event& e);
  // The speed the next update will move the face by.
  int coming_lift() const;
  void update();
  void render();
  std::vector<Collider> get_colliders() const;
  // Whether the face's colliders at its position (get_colliders) overlap
  // `rect`; the same test without the copy, for the step.
  bool touches(const SDL_Rect& rect);
  void draw_colliders();

 private:
  Texture* texture;
  int pos_x, pos_y;
  int default_pos_x, default_pos_y;
  int width, height;
  int texture_width, texture_height;
  int scale;
  int lift;
  int gravity_ticks;
  int max_lift;
  bool flapped;
  bool alive;
  double angle;
  std::vector<Collider> colliders;
};
