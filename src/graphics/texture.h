// One drawable image (a PNG or a line of text) with its sizes, a stored
// screen position, fade and blink state and, for the player's picture,
// one pixel collider per image row.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <vector>

#include "pixel_analysis.h"

// One opaque run of one image row, laid out like an SDL_Rect so it can be
// handed to SDL's rectangle functions and compared with rectangles.
struct Collider {
  int x;
  int y;
  int w;
  int h;
  bool flag;
};

class Texture;

// Puts a new Texture into `slot` and loads `path` into it. The slot is set
// before loading, so its owner deletes the texture even when the load fails;
// on failure `message` follows the texture's own line.
bool load_texture(Texture*& slot, const char* path, bool scan, const char* message);

// Makes `t` a line of `text` in `font`, in the palette's colour `color`
// (COLOR_WHITE and the rest); false, after the texture's own line, when it
// cannot.
bool make_text(Texture* t, TTF_Font* font, const char* text, int color);

class Texture {
 public:
  Texture();
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  bool create_texture_from_file(const char* path, bool scan);
  bool create_texture_from_string(TTF_Font* font, const char* text, SDL_Color color);
  void free_texture();

  void render_self();
  void render(int x, int y, int w, int h, SDL_Rect* clip);
  void render_ext(SDL_Rect* dst, SDL_Rect* src);
  void render_ex(int x, int y, int w, int h, double angle, SDL_RendererFlip flip);
  void render_fade();
  void render_flashing();

  void set_position(int x, int y);
  int get_pos_x() const { return pos_x; }
  int get_pos_y() const { return pos_y; }
  int get_texture_width() const { return texture_width; }
  int get_texture_height() const { return texture_height; }
  int get_width() const { return width; }
  int get_height() const { return height; }
  void set_width(int w) { width = w; }
  void set_height(int h) { height = h; }

  void set_alpha(Uint8 a);
  void mod_alpha(Uint8 a);
  Uint8 get_alpha();
  void set_color_mod(Uint8 r, Uint8 g, Uint8 b);
  void get_color_mod(Uint8* r, Uint8* g, Uint8* b);
  void save_color_mod();
  void restore_color_mod();

  void set_fading(bool f) { fading = f; }
  bool is_fading() const { return fading; }
  void set_flashing(bool f) { flashing = f; }
  bool is_flashing() const { return flashing; }
  void set_flash_ticks(int t) { flash_ticks = t; }
  int get_flash_ticks() const { return flash_ticks; }
  void set_max_flash_ticks(int t) { max_flash_ticks = t; }
  int get_max_flash_ticks() const { return max_flash_ticks; }
  int get_max_flash_ticks_default() const { return max_flash_ticks_default; }
  void set_focus(bool f) { focus = f; }
  bool has_focus() const { return focus; }

  std::vector<Collider> get_pixel_colliders() const { return colliders; }
  void generate_colliders(SDL_Surface* surface, int count);

  // Window pixels per world pixel of the picture: a text made while the
  // world is drawn k times larger has k. Its sizes above are world pixels.
  int get_density() const { return density; }

  // True while an SDL texture is loaded.
  bool is_loaded() const { return texture != nullptr; }

  // The loaded picture's alpha (texts are soft). An opaque picture is drawn
  // without blending while its alpha modulation is full: blending an opaque
  // pixel gives that pixel, so the frame is the same for less work.
  AlphaKind get_alpha_kind() const { return alpha; }

  // Whether the picture is drawn filtered now (a picture by the user's
  // SDL_RENDER_SCALE_QUALITY; a text when drawn at another size than its
  // picture's, so that a shrunk text stays readable).
  bool is_filtered() const;

  // How many of a picture's rows above row `bottom` (exclusive), down to
  // row `top`, are wholly opaque in one unbroken run: a draw of those rows at
  // a whole scale, unfiltered, replaces every pixel under them.
  int opaque_rows_above(int bottom, int top) const;

  // Whether a draw of the picture's pixel (x, y) at a whole scale gives
  // each window pixel under it that pixel's colour whatever lay beneath:
  // the pixel is wholly opaque and the picture is drawn unfiltered and
  // unfaded. False outside the picture and for texts.
  bool replaces_at(int x, int y) const {
    return sharp && alpha_mod == 255 && x >= 0 && y >= 0 && x < pixel_width && y < pixel_height &&
           opaque_pixels[static_cast<size_t>(y) * static_cast<size_t>(pixel_width) + static_cast<size_t>(x)];
  }

  // Whether a draw replaces every pixel under it: an opaque picture drawn
  // without blending.
  bool replaces_all() const { return alpha == ALPHA_OPAQUE && alpha_mod == 255; }

 private:
  bool store_surface(SDL_Surface* surface);
  void choose_blend();
  void filter_unless(bool exact);

  SDL_Texture* texture;
  int pos_x, pos_y;
  int texture_width, texture_height;
  int width, height;
  int density;
  int pixel_width, pixel_height;  // of the SDL texture
  bool fading;
  bool flashing;
  int flash_ticks;
  int max_flash_ticks;
  int max_flash_ticks_default;
  bool focus;
  SDL_Color saved_color;
  std::vector<Collider> colliders;
  AlphaKind alpha;
  bool filter_scaled;               // a text: filtered only where not drawn pixel for pixel
  SDL_Rect ink;                     // a text's pixels that are not wholly clear
  std::vector<bool> opaque_rows;    // of a loaded picture, one per row
  std::vector<bool> opaque_pixels;  // of a loaded picture, row by row
  bool sharp;                       // a loaded picture drawn unfiltered
  Uint8 alpha_mod;                  // the fade set last
};
