// The obstacles of a run: pipe pairs with a random gap, entering on a
// fixed beat, scored once when their centre passes the face's centre.
#pragma once

#include <SDL.h>

#include <vector>

#include "texture.h"

struct PipeStruct {
  SDL_Rect top;
  SDL_Rect bottom;
  bool scored;
  // The pair's own place: how far its gap's lower edge lies above the
  // ground line, as the pair was made. Where it is drawn (top and bottom)
  // follows from it and the window's height, so a size change that has to
  // move the gap leaves this as it was and a later one can bring it back.
  int rise = 0;
};

// One of a pair's four draws: a cap or a shaft.
struct PipeDraw {
  Texture* texture;
  SDL_Rect dst;
  SDL_RendererFlip flip;
};

// How much longer than 399 px the upper pipe may be: the sky's height
// above 576 px (1280 x 720's), 0 in lower skies.
int tall_sky_extra();

class Pipes {
 public:
  Pipes();
  ~Pipes();
  Pipes(const Pipes&) = delete;
  Pipes& operator=(const Pipes&) = delete;

  bool init();
  void update();
  void render();
  // Whether this frame's pipes give the window pixel (x, y) their own
  // colour whatever lies beneath (an opaque picture drawn there).
  bool replaces(int x, int y) const;
  // A copy of every pair's four rectangles (pair_colliders), in pair order.
  std::vector<SDL_Rect> get_colliders() const;
  // The four rectangles that pair `p` collides with: the upper shaft and
  // cap, the lower cap and shaft. Copies nothing, so the step's test may
  // look at every pair without allocating; false without the pictures.
  bool pair_colliders(const PipeStruct& p, SDL_Rect out[4]) const;
  void draw_colliders();
  void add_pipes();
  // After a size change: every pair moved across by `dx`, its gap at its
  // own height above the ground line (moved only where the window is too
  // low for that, and back once it is not), and the next pair due a whole
  // beat's distance behind the last one.
  void relayout(int dx);
  void score();
  void free_texture(Texture* t);
  void free_textures();

  // Read access for the frame loop's tests and tools.
  const std::vector<PipeStruct>& get_pairs() const { return pairs; }

 private:
  PipeStruct next_pair();
  // Top and bottom drawn from the pair's own gap for the window's height.
  static void place(PipeStruct& p);
  // The pair's draws, back to front; false without the pictures.
  bool draws(const PipeStruct& p, PipeDraw out[4]) const;

  Texture* top_texture;
  Texture* body_texture;
  std::vector<PipeStruct> pairs;
  int spawn_counter;
  int start_delay;
  // The last pair made (kept or not), which the next one's reach starts
  // from; its rise is -1 before the first.
  PipeStruct last_made;
};
