#include "texture.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "pixel_analysis.h"
#include "util.h"

Texture::Texture()
    : texture(nullptr),
      pos_x(0),
      pos_y(0),
      texture_width(0),
      texture_height(0),
      width(0),
      height(0),
      density(1),
      pixel_width(0),
      pixel_height(0),
      fading(false),
      flashing(false),
      flash_ticks(0),
      max_flash_ticks(60),
      max_flash_ticks_default(60),
      focus(false),
      saved_color{255, 255, 255, 255},
      colliders(),
      alpha(ALPHA_SOFT),
      filter_scaled(false),
      ink{0, 0, 0, 0},
      sharp(false),
      alpha_mod(255) {}

Texture::~Texture() { free_texture(); }

bool load_texture(Texture*& slot, const char* path, bool scan, const char* message) {
  slot = new Texture();
  if (slot->create_texture_from_file(path, scan)) return true;
  puts(message);
  return false;
}

void Texture::free_texture() {
  if (texture != nullptr) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  texture_width = texture_height = width = height = pixel_width = pixel_height = 0;
  density = 1;
  filter_scaled = false;
  ink = SDL_Rect{0, 0, 0, 0};
  opaque_rows.clear();
  opaque_pixels.clear();
  sharp = false;
  alpha_mod = 255;
}

// Turns a decoded surface into the GPU texture and takes its size. The
// surface stays the caller's.
bool Texture::store_surface(SDL_Surface* surface) {
  texture = SDL_CreateTextureFromSurface(gRenderer, surface);
  if (texture == nullptr) {
    printf("ERROR:  Cannot create texture from surface.  SDL Error:  %s\n", SDL_GetError());
    return false;
  }
  texture_width = width = pixel_width = surface->w;
  texture_height = height = pixel_height = surface->h;
  return true;
}

bool Texture::create_texture_from_file(const char* path, bool scan) {
  free_texture();
  SDL_Surface* surface = IMG_Load(path);
  if (surface == nullptr) {
    printf("ERROR:  Could not create surface from '%s':  IMG Error:  %s\n", path, SDL_GetError());
    return false;
  }
  // Render targets are made in the format of the first picture decoded.
  if (gPixelFormat == 0) gPixelFormat = surface->format->format;
  SDL_Texture* made = SDL_CreateTextureFromSurface(gRenderer, surface);
  if (made == nullptr) {
    printf("ERROR:  Cannot create texture from surface.  SDL Error:  %s\n", SDL_GetError());
    SDL_FreeSurface(surface);
    return false;
  }
  texture = made;
  alpha = alpha_kind(surface);
  opaque_rows = wholly_opaque_rows(surface, alpha);
  opaque_pixels = wholly_opaque_pixels(surface, alpha);
  // A filtered picture (SDL_RENDER_SCALE_QUALITY) softens its edges when
  // drawn at another size.
  SDL_ScaleMode filter = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(texture, &filter);
  sharp = filter == SDL_ScaleModeNearest;
  if (alpha == ALPHA_HARD && filter != SDL_ScaleModeNearest) alpha = ALPHA_SOFT;
  choose_blend();
  if (scan) generate_colliders(surface, surface->w);
  texture_width = width = pixel_width = surface->w;
  texture_height = height = pixel_height = surface->h;
  SDL_FreeSurface(surface);
  return true;
}

bool Texture::create_texture_from_string(TTF_Font* font, const char* text, SDL_Color color) {
  free_texture();
  SDL_Surface* surface = TTF_RenderText_Blended(font, text, color);
  if (surface == nullptr) {
    printf("ERROR:  Could not create rendered text.  TTF Error:  %s\n", SDL_GetError());
    return false;
  }
  bool ok = store_surface(surface);
  alpha = ALPHA_SOFT;
  ink = ink_bounds(surface);
  SDL_FreeSurface(surface);
  // The fonts are at the world scale: the text's world size is its
  // picture's divided by it, rounded up so a layout never gives it less.
  density = gWorldScale;
  if (ok && density > 1) {
    texture_width = width = (pixel_width + density - 1) / density;
    texture_height = height = (pixel_height + density - 1) / density;
  }
  // A text shrunk to fit a small window stays readable when filtered. At
  // its own size the filter would draw the very same pixels at several times
  // the cost of an unfiltered copy in a software renderer, so it is switched
  // on only for a draw at another size (see render).
  filter_scaled = ok;
  return ok;
}

// Chooses the filter of a text for the draw that follows at once.
//
// SDL (2.26) applies a texture's scale mode when it is set, not in order
// with the draws it has queued, and binds the texture behind its own cached
// state. So the queue is flushed first (earlier draws keep the mode they
// were queued with), and the caller draws this texture next: SDL then binds
// it whatever it believed was bound. The mode changes only when a text's
// shown size does (a window resized), never from frame to frame.
void Texture::filter_unless(bool exact) {
  if (!filter_scaled) return;
  const SDL_ScaleMode wanted = exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  SDL_ScaleMode now = SDL_ScaleModeNearest;
  if (SDL_GetTextureScaleMode(texture, &now) == 0 && now == wanted) return;
  SDL_RenderFlush(gRenderer);
  SDL_SetTextureScaleMode(texture, wanted);
}

void Texture::render_self() { render(pos_x, pos_y, width, height, nullptr); }

void Texture::render(int x, int y, int w, int h, SDL_Rect* clip) {
  if (texture == nullptr) return;
  // A text made at a larger scale, drawn at its own size, covers exactly
  // its picture's pixels: sharp, not filtered. Drawn pixel for pixel, a
  // text's wholly clear rows and columns (a good third of a line's height)
  // are left out: blending them changes nothing.
  if (density > 1 && w == texture_width && h == texture_height && clip == nullptr) {
    const float d = static_cast<float>(density);
    SDL_FRect exact = {x + ink.x / d, y + ink.y / d, ink.w / d, ink.h / d};
    filter_unless(true);
    SDL_RenderCopyF(gRenderer, texture, &ink, &exact);
    return;
  }
  if (filter_scaled) {
    // Pixel for pixel only where the world is drawn at its own size too.
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(gRenderer, &sx, &sy);
    const bool exact = clip == nullptr && w == pixel_width && h == pixel_height && sx == 1.0f && sy == 1.0f;
    filter_unless(exact);
    if (exact) {
      SDL_Rect inked = {x + ink.x, y + ink.y, ink.w, ink.h};
      SDL_RenderCopy(gRenderer, texture, &ink, &inked);
      return;
    }
  }
  SDL_Rect dst = {x, y, w, h};
  SDL_RenderCopy(gRenderer, texture, clip, &dst);
}

void Texture::render_ext(SDL_Rect* dst, SDL_Rect* src) {
  if (texture == nullptr) return;
  SDL_RenderCopy(gRenderer, texture, src, dst);
}

void Texture::render_ex(int x, int y, int w, int h, double angle, SDL_RendererFlip flip) {
  if (texture == nullptr) return;
  SDL_Rect dst = {x, y, w, h};
  SDL_RenderCopyEx(gRenderer, texture, nullptr, &dst, angle, nullptr, flip);
}

// One step of a fade-out; the texture's own alpha modulation is the
// progress, so a finished fade leaves the texture opaque again.
void Texture::render_fade() {
  if (!fading) return;
  Uint8 a = get_alpha();
  Uint8 next = a > 7 ? static_cast<Uint8>(a - 8) : 0;
  set_alpha(next);
  render_self();
  if (next == 0) {
    fading = false;
    set_alpha(255);
  }
}

// Drawn for the upper half of each period, hidden for the rest.
void Texture::render_flashing() {
  int half = max_flash_ticks / 2;
  if (flash_ticks > half) {
    render_self();
    flash_ticks -= 1;
  } else if (flash_ticks != 0) {
    flash_ticks -= 1;
  } else {
    flash_ticks = max_flash_ticks;
  }
}

// Keeps the stored position inside the window; a texture larger than the
// window is lined up with the window's right or bottom edge.
void Texture::set_position(int x, int y) {
  pos_x = x;
  pos_y = y;
  if (x < 0) {
    pos_x = 0;
  } else if (x + width > gWidth) {
    pos_x = gWidth - width;
  }
  if (y < 0) {
    pos_y = 0;
  } else if (y + height > gHeight) {
    pos_y = gHeight - height;
  }
}

void Texture::set_alpha(Uint8 a) {
  if (texture == nullptr) return;
  SDL_SetTextureAlphaMod(texture, a);
  alpha_mod = a;
  choose_blend();
}

void Texture::mod_alpha(Uint8 a) { set_alpha(a); }

// An opaque picture at full alpha replaces what lies under it; faded, it
// blends like any other.
void Texture::choose_blend() {
  if (texture == nullptr) return;
  SDL_SetTextureBlendMode(texture, replaces_all() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

Uint8 Texture::get_alpha() {
  Uint8 a = 255;  // an empty texture reports full opacity
  if (texture != nullptr) SDL_GetTextureAlphaMod(texture, &a);
  return a;
}

void Texture::set_color_mod(Uint8 r, Uint8 g, Uint8 b) {
  if (texture != nullptr) SDL_SetTextureColorMod(texture, r, g, b);
}

void Texture::get_color_mod(Uint8* r, Uint8* g, Uint8* b) {
  if (texture != nullptr) SDL_GetTextureColorMod(texture, r, g, b);
}

void Texture::save_color_mod() {
  get_color_mod(&saved_color.r, &saved_color.g, &saved_color.b);
  saved_color.a = 255;
}

void Texture::restore_color_mod() { set_color_mod(saved_color.r, saved_color.g, saved_color.b); }

bool Texture::is_filtered() const {
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  return texture != nullptr && SDL_GetTextureScaleMode(texture, &mode) == 0 && mode != SDL_ScaleModeNearest;
}

int Texture::opaque_rows_above(int bottom, int top) const {
  int n = 0;
  for (int r = bottom - 1; r >= std::max(0, top) && r < static_cast<int>(opaque_rows.size()); --r, ++n) {
    if (!opaque_rows[static_cast<size_t>(r)]) break;
  }
  return n;
}

// One collider per row: the run from the first to the last pixel whose
// alpha is not 0; a square 32-bit picture is scanned row for row, column
// for column.
void Texture::generate_colliders(SDL_Surface* surface, int count) {
  if (count <= 0 || surface == nullptr) return;
  const int rows = std::min(count, surface->h);
  const int cols = std::min(count, surface->w);
  int first = -1;
  int last = -1;
  for_each_alpha(
      surface, rows, cols,
      [&](int, int i, Uint8 a) {
        if (a != 0) {
          last = i;
          if (first < 0) first = i;
        }
        return true;
      },
      [&](int r) {
        if (r == 0) colliders.reserve(colliders.size() + static_cast<size_t>(rows));
        colliders.push_back(Collider{first, r, first >= 0 ? last - first : 0, 1, false});
        first = last = -1;
      });
}

bool make_text(Texture* t, TTF_Font* font, const char* text, int color) {
  return t->create_texture_from_string(font, text, colors[color]);
}
