// The run's score, shown in the ground strip with a drop shadow; raises
// the best score the moment it is passed.
#pragma once

#include "texture.h"

class Hud {
 public:
  Hud();
  ~Hud();
  Hud(const Hud&) = delete;
  Hud& operator=(const Hud&) = delete;

  bool init();
  bool create_textures();
  void score();
  void set_score(int s);
  int get_score() const { return score_; }
  void update();
  void render();
  void layout();
  void set_position(int x, int y);
  int get_pos_x() const { return pos_x; }
  int get_pos_y() const { return pos_y; }
  void set_width(int w) { width = w; }
  void set_height(int h) { height = h; }
  int get_width() const { return width; }
  int get_height() const { return height; }
  void free_textures();
  // Where the number is drawn: at its place, moved and shrunk to fit.
  SDL_Rect drawn() const;
  const Texture* get_texture() const { return text_texture; }

 private:
  // Raises the best to the score, where the run is played at full speed.
  void raise_best();
  int pos_x, pos_y;
  int width, height;
  Texture* text_texture;
  Texture* shadow_texture;
  int shown_score;
  int score_;  // the run's score; score() is the method that adds a point
};
