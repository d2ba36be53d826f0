// The game-over panel: slides down when the face dies and shows the run's
// score, the medal it earned, the best score, a "New best" mark when the
// run raised the best, and the restart prompt. In a window too small for
// it the whole panel is drawn shrunk, so it always lies wholly inside the
// window.
#pragma once

#include <SDL.h>

#include "medals.h"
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
  bool shows_new_best() const { return new_best; }
  void free_texture(Texture* t);
  void free_textures();

  // The panel as drawn on the screen: its size is the picture's, shrunk
  // where the window is too small for it.
  int get_pos_x() const { return pos_x; }
  int get_pos_y() const { return pos_y; }
  int get_width() const { return shown_w; }
  int get_height() const { return shown_h; }
  // Where the run's medal lies on the screen; empty without one.
  SDL_Rect medal_area() const;

 private:
  void draw_picture(int ox, int oy, double s);
  void place(int text, int x, int y);
  void place_medal();
  void draw_medal(int ox, int oy, double s);
  bool fits() const;

  bool present;
  bool stationary;
  SDL_Texture* panel;
  Texture* texts[6];
  SDL_Point spots[6];  // the texts' places inside the panel
  int pos_x, pos_y;
  int width, height;     // the panel's picture
  double scale;          // of the picture on the screen, 1 where it fits
  int shown_w, shown_h;  // the panel on the screen
  int best_at_start;     // the best score before this run
  bool new_best;
  Medal medal;
  SDL_Rect medal_spot;  // inside the panel, like the texts' spots
  int distance;
  int direction;
};
