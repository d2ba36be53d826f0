// The game-over panel: slides down when the face dies and shows the run's
// score, the best score and the restart prompt.
#pragma once

#include <SDL.h>

#include "texture.h"

class Menu {
 public:
  Menu();
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  bool init();
  void layout();
  void start(int dir);
  void update();
  void render();
  bool update_scores();
  bool is_present() const { return present; }
  bool is_static() const { return stationary; }
  void free_texture(Texture* t);
  void free_textures();

  int get_pos_x() const { return pos_x; }
  int get_pos_y() const { return pos_y; }
  int get_width() const { return width; }
  int get_height() const { return height; }

 private:
  void draw_picture(int ox, int oy);
  void place(int text, int x, int y);
  bool fits() const;

  bool present;
  bool stationary;
  SDL_Texture* panel;
  Texture* texts[5];
  SDL_Point spots[5];  // the texts' places inside the panel
  int pos_x, pos_y;
  int width, height;
  int distance;
  int direction;
};
