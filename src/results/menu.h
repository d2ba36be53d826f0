// The game-over panel: slides down when the face dies and shows the run's
// score, the medal it earned, the best score, a "New best" mark when the
// run raised the best, and the restart prompt. A run played slower than
// full speed shows its speed ("Speed 80 %") in the mark's stead, under its
// score, and beside its medal. In a window too small for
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
  // After a size change: fitted and centred for the new window, and a
  // panel that is in comes to rest where its slide would bring it.
  void relayout();
  void start(int dir);
  void update();
  void render();
  bool update_scores();
  // The file's best has been read since start(), and gHighScore raised to
  // it: the best is shown as the file has it, and the mark only where this
  // run's score is that best and beat both the best before the run and
  // `file_before`, what the file held before this run's save (INT_MIN
  // when it held no score).
  void show_file_best(int file_before);
  bool is_present() const { return present; }
  bool is_static() const { return stationary; }
  bool shows_new_best() const { return new_best; }
  // The run's speed the panel shows, in percent; FULL_SPEED shows none.
  int get_speed_shown() const { return speed_shown; }
  int get_best_shown() const { return best_shown; }
  void free_texture(Texture* t);
  void free_textures();

  // The panel as drawn on the screen: its size is the picture's, shrunk
  // where the window is too small for it.
  int get_pos_x() const { return pos_x; }
  int get_pos_y() const { return pos_y; }
  int get_width() const { return shown_w; }
  int get_height() const { return shown_h; }
  // Where the run's score (or the best) lies in the panel's picture.
  SDL_Rect value_area(bool best) const;
  // Where the run's medal lies on the screen; empty without one.
  SDL_Rect medal_area() const;
  // Where the run's speed lies on the screen, under the score and beside
  // the medal; empty at full speed (and beside no medal).
  SDL_Rect speed_area(bool by_medal) const;

 private:
  // The texts for a run score and a best; false, after its error lines,
  // when one cannot be made.
  bool make_texts(int run, int best);
  void make_panel();
  // The run's score and a best drawn anew, fitted to their columns; false,
  // after an error line, when the text cannot be made.
  bool show_run_score();
  bool show_best(int best);
  // The run's speed texts, for a run slower than full speed.
  void show_speed();
  // Whether the run's score earns the "New best" mark.
  bool beats_best(int file_before) const;
  void draw_picture(int ox, int oy, double s);
  void draw_frame();
  void place(int text, int x, int y);
  void fit_value(int text);
  void place_medal();
  void draw_medal(int ox, int oy, double s);
  bool fits() const;
  void fit_window();
  int slide_distance(int dir) const;

  bool present;
  bool stationary;
  SDL_Texture* panel;
  static constexpr int TEXT_SLOTS = 8;
  Texture* texts[TEXT_SLOTS];
  SDL_Point spots[TEXT_SLOTS];  // the texts' places inside the panel
  int pos_x, pos_y;
  int width, height;     // the panel's picture
  double scale;          // of the picture on the screen, 1 where it fits
  int shown_w, shown_h;  // the panel on the screen
  int best_at_start;     // the best score before this run
  int best_shown;
  bool new_best;
  int speed_shown;
  Medal medal;
  SDL_Rect medal_spot;  // inside the panel, like the texts' spots
  int distance;
  int direction;
  int made_at;  // the world scale the texts and the picture were made at
};
