#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pixel_analysis.h"
#include "pixel_fixture.h"
#include "support.h"
#include "texture.h"
#include "util.h"

namespace {

// A 4x4 RGBA picture whose rows are the classic scan cases.
SDL_Surface* scan_cases_surface() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  const Uint8 alpha[4][4] = {
      {0, 0, 0, 0},      // empty row
      {0, 0, 255, 0},    // one pixel
      {0, 1, 255, 128},  // alpha 1 counts as opaque
      {255, 0, 0, 9},    // a hole inside does not split the run
  };
  for (int y = 0; y < 4; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < 4; ++x) row[x] = SDL_MapRGBA(s->format, 200, 100, 50, alpha[y][x]);
  }
  return s;
}

const std::vector<Collider> kScanCases = {
    {-1, 0, 0, 1, false}, {2, 1, 0, 1, false}, {1, 2, 2, 1, false}, {0, 3, 3, 1, false}};

void expect_colliders(const std::vector<Collider>& got, const std::vector<Collider>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << "row " << i;
    EXPECT_EQ(got[i].y, want[i].y) << "row " << i;
    EXPECT_EQ(got[i].w, want[i].w) << "row " << i;
    EXPECT_EQ(got[i].h, want[i].h) << "row " << i;
    EXPECT_FALSE(got[i].flag) << "row " << i;
  }
}

std::string save_png(SDL_Surface* s, const char* name) {
  std::string path = std::string("bonkhead-texture-") + name + ".png";  // in the scratch working directory
  EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << SDL_GetError();
  return path;
}

// The colour of one window pixel after drawing.
Uint32 pixel_at(int x, int y) {
  Uint32 value = 0;
  SDL_Rect r = {x, y, 1, 1};
  SDL_RenderReadPixels(gRenderer, &r, SDL_PIXELFORMAT_RGBA8888, &value, 4);
  return value;
}

class TextureTest : public GameTest {
 protected:
  // A white 4x4 picture, loaded into `t`.
  void load_white(Texture& t) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    std::string path = save_png(s, "white");
    SDL_FreeSurface(s);
    ASSERT_TRUE(t.create_texture_from_file(path.c_str(), false));
  }

  // Whether one call drew the white picture at the window's corner.
  bool draws(void (Texture::*step)(), Texture& t) {
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    (t.*step)();
    return pixel_at(1, 1) != 0x000000FFu;
  }
};

}  // namespace

TEST(TextureScan, ClassicRowsOfA32BitPicture) {
  SDL_Surface* s = scan_cases_surface();
  Texture t;
  t.generate_colliders(s, s->w);
  expect_colliders(t.get_pixel_colliders(), kScanCases);
  // A second scan appends behind the first.
  t.generate_colliders(s, s->w);
  EXPECT_EQ(t.get_pixel_colliders().size(), 8u);
  t.generate_colliders(s, 0);
  EXPECT_EQ(t.get_pixel_colliders().size(), 8u);
  SDL_FreeSurface(s);
}

TEST(TextureScan, StaysInsideOddPictures) {
  // Padded rows: the same pixels with two spare pixels per row.
  SDL_Surface* plain = scan_cases_surface();
  std::vector<Uint32> padded(6 * 4, SDL_MapRGBA(plain->format, 9, 9, 9, 255));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      padded[static_cast<size_t>(y * 6 + x)] =
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(plain->pixels) + y * plain->pitch)[x];
  SDL_Surface* pad = SDL_CreateRGBSurfaceWithFormatFrom(padded.data(), 4, 4, 32, 6 * 4, SDL_PIXELFORMAT_RGBA32);
  Texture t1;
  t1.generate_colliders(pad, pad->w);
  expect_colliders(t1.get_pixel_colliders(), kScanCases);
  SDL_FreeSurface(pad);
  SDL_FreeSurface(plain);

  // RGB without alpha: every pixel is opaque.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 24, SDL_PIXELFORMAT_RGB24);
  Texture t2;
  t2.generate_colliders(rgb, rgb->w);
  expect_colliders(t2.get_pixel_colliders(), {{0, 0, 2, 1, false}, {0, 1, 2, 1, false}, {0, 2, 2, 1, false}});
  SDL_FreeSurface(rgb);

  // Wider than tall: only as many rows as the picture has.
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 8, 2, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(wide, nullptr, 0);
  SDL_Rect dot = {6, 1, 2, 1};
  SDL_FillRect(wide, &dot, SDL_MapRGBA(wide->format, 1, 2, 3, 255));
  Texture t3;
  t3.generate_colliders(wide, wide->w);
  expect_colliders(t3.get_pixel_colliders(), {{-1, 0, 0, 1, false}, {6, 1, 1, 1, false}});
  SDL_FreeSurface(wide);

  // Paletted: transparency comes from the palette entry.
  SDL_Surface* pal = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 8, SDL_PIXELFORMAT_INDEX8);
  SDL_Color entries[2] = {{0, 0, 0, 0}, {255, 0, 0, 255}};
  SDL_SetPaletteColors(pal->format->palette, entries, 0, 2);
  static_cast<Uint8*>(pal->pixels)[pal->pitch + 1] = 1;
  Texture t4;
  t4.generate_colliders(pal, pal->w);
  expect_colliders(t4.get_pixel_colliders(), {{-1, 0, 0, 1, false}, {1, 1, 0, 1, false}});
  SDL_FreeSurface(pal);
}

// A surface that must be locked to be read is unlocked again on every way
// out of the scan: after a whole scan of a run-length encoded picture, and
// when the locked surface turns out to have no pixels at all.
TEST(TextureScan, LeavesTheSurfaceUnlocked) {
  SDL_Surface* rle = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(rle, nullptr);
  SDL_FillRect(rle, nullptr, SDL_MapRGBA(rle->format, 1, 2, 3, 255));
  SDL_SetSurfaceRLE(rle, 1);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 3, 3, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_EQ(SDL_BlitSurface(rle, nullptr, target, nullptr), 0);  // encodes it
  ASSERT_TRUE(SDL_MUSTLOCK(rle));
  Texture t1;
  t1.generate_colliders(rle, rle->w);
  expect_colliders(t1.get_pixel_colliders(), {{0, 0, 2, 1, false}, {0, 1, 2, 1, false}, {0, 2, 2, 1, false}});
  EXPECT_EQ(rle->locked, 0);
  SDL_FreeSurface(target);
  SDL_FreeSurface(rle);

  SDL_Surface* empty = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, 4, 4, 32, 16, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(empty, nullptr);
  empty->flags |= SDL_RLEACCEL;  // must be locked, and locking brings no pixels
  Texture t2;
  t2.generate_colliders(empty, empty->w);
  EXPECT_TRUE(t2.get_pixel_colliders().empty());
  EXPECT_EQ(empty->locked, 0);
  SDL_FreeSurface(empty);
}

TEST_F(TextureTest, LoadingWithScanAppendsAndFirstFormatStays) {
  SDL_Surface* s = scan_cases_surface();
  std::string rgba = save_png(s, "scan");
  SDL_FreeSurface(s);
  SDL_Surface* r = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
  std::string rgb = save_png(r, "rgb");
  SDL_FreeSurface(r);

  Texture t;
  ASSERT_TRUE(t.create_texture_from_file(rgba.c_str(), true));
  Uint32 first = gPixelFormat;
  EXPECT_NE(first, 0u);
  EXPECT_EQ(t.get_texture_width(), 4);
  EXPECT_EQ(t.get_height(), 4);
  expect_colliders(t.get_pixel_colliders(), kScanCases);
  ASSERT_TRUE(t.create_texture_from_file(rgba.c_str(), true));
  EXPECT_EQ(t.get_pixel_colliders().size(), 8u);

  Texture other;
  ASSERT_TRUE(other.create_texture_from_file(rgb.c_str(), false));
  SDL_Surface* decoded = IMG_Load(rgb.c_str());
  ASSERT_NE(decoded, nullptr);
  EXPECT_NE(decoded->format->format, first);
  SDL_FreeSurface(decoded);
  EXPECT_EQ(gPixelFormat, first);
  EXPECT_TRUE(other.get_pixel_colliders().empty());
}

TEST_F(TextureTest, FailedLoadEmptiesAndSaysWhichFile) {
  Texture t;
  load_white(t);
  ASSERT_TRUE(t.is_loaded());
  testing::internal::CaptureStdout();
  EXPECT_FALSE(t.create_texture_from_file("/nonexistent/nothing.png", false));
  fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("ERROR:  Could not create surface from '/nonexistent/nothing.png':  IMG Error:  ", 0), 0u) << out;
  EXPECT_EQ(out.back(), '\n');
  EXPECT_FALSE(t.is_loaded());
  EXPECT_EQ(t.get_width() + t.get_height() + t.get_texture_width() + t.get_texture_height(), 0);
}

TEST_F(TextureTest, PositionIsClampedIntoTheWindow) {
  Texture t;
  load_white(t);
  t.set_width(100);
  t.set_height(50);
  EXPECT_EQ(t.get_texture_width(), 4);
  struct Case {
    int x, y, want_x, want_y;
  };
  const Case cases[] = {
      {-5, 10, 0, 10}, {1250, 700, 1180, 670}, {1180, 670, 1180, 670}, {0, -1, 0, 0}, {2000, 2000, 1180, 670}};
  for (const Case& c : cases) {
    t.set_position(c.x, c.y);
    EXPECT_EQ(t.get_pos_x(), c.want_x) << c.x;
    EXPECT_EQ(t.get_pos_y(), c.want_y) << c.y;
  }
  t.set_width(1400);
  t.set_position(10, 0);
  EXPECT_EQ(t.get_pos_x(), -120);
}

TEST_F(TextureTest, FadeStepsDownByEightThenEndsOpaque) {
  Texture t;
  load_white(t);
  EXPECT_FALSE(draws(&Texture::render_fade, t));  // not fading: nothing drawn
  t.set_alpha(20);
  t.set_fading(true);
  std::vector<int> seen;
  while (t.is_fading()) {
    t.render_fade();
    seen.push_back(t.is_fading() ? t.get_alpha() : -1);
  }
  EXPECT_EQ(seen, (std::vector<int>{12, 4, -1}));
  EXPECT_EQ(t.get_alpha(), 255);

  t.set_fading(true);
  int calls = 0;
  while (t.is_fading() && calls < 100) {
    t.render_fade();
    ++calls;
  }
  EXPECT_EQ(calls, 32);
}

TEST_F(TextureTest, BlinkDrawsHalfOfEachPeriod) {
  Texture t;
  load_white(t);
  t.set_position(0, 0);
  std::vector<int> drawn;
  for (int call = 1; call <= 63; ++call) {
    if (draws(&Texture::render_flashing, t)) drawn.push_back(call);
  }
  std::vector<int> want;
  for (int call = 2; call <= 31; ++call) want.push_back(call);
  want.push_back(63);
  EXPECT_EQ(drawn, want);

  Texture quick;
  load_white(quick);
  quick.set_max_flash_ticks(1);
  std::string pattern;
  for (int call = 0; call < 6; ++call) pattern += draws(&Texture::render_flashing, quick) ? 'x' : '.';
  EXPECT_EQ(pattern, ".x.x.x");
}

TEST_F(TextureTest, ColourModulationIsSavedAndRestored) {
  Texture t;
  load_white(t);
  t.set_color_mod(10, 20, 30);
  t.save_color_mod();
  t.set_color_mod(1, 2, 3);
  t.set_alpha(77);
  t.restore_color_mod();
  Uint8 r = 0, g = 0, b = 0;
  t.get_color_mod(&r, &g, &b);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
  EXPECT_EQ(t.get_alpha(), 77);
}

// Opaque pictures are drawn without blending while their alpha is full,
// which must not show: they look as blended ones do, and a fade blends
// them again. Pictures with only clear and opaque pixels are told apart
// from those with partly clear ones.
TEST_F(TextureTest, AlphaKindChoosesTheBlend) {
  struct Case {
    const char* name;
    Uint8 alphas[2];
    AlphaKind kind;
  };
  const Case cases[] = {{"opaque", {255, 255}, ALPHA_OPAQUE},
                        {"hard", {255, 0}, ALPHA_HARD},
                        {"soft", {0, 128}, ALPHA_SOFT},
                        {"soft-late", {255, 254}, ALPHA_SOFT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, c.alphas[0]));
    SDL_Rect last = {3, 3, 1, 1};
    SDL_FillRect(s, &last, SDL_MapRGBA(s->format, 10, 20, 30, c.alphas[1]));
    EXPECT_EQ(alpha_kind(s), c.kind);
    const std::string path = save_png(s, c.name);
    SDL_FreeSurface(s);
    Texture t;
    ASSERT_TRUE(t.create_texture_from_file(path.c_str(), false));
    EXPECT_EQ(t.get_alpha_kind(), c.kind);
    t.set_position(0, 0);
    // Over white: at full alpha a clear pixel stays white and an opaque one
    // shows its colour; faded to half, every drawn pixel blends.
    const Uint32 white = 0xFFFFFFFFu;
    const Uint32 colour = 0x0A141EFFu;
    for (Uint8 a : {Uint8(255), Uint8(128)}) {
      t.set_alpha(a);
      SDL_SetRenderDrawColor(gRenderer, 255, 255, 255, 255);
      SDL_RenderClear(gRenderer);
      t.render_self();
      if (a == 255) {
        EXPECT_EQ(pixel_at(0, 0), c.alphas[0] == 255 ? colour : white);
        if (c.alphas[1] == 0 || c.alphas[1] == 255) {
          EXPECT_EQ(pixel_at(3, 3), c.alphas[1] == 0 ? white : colour);
        }
      } else if (c.alphas[0] != 0) {
        EXPECT_NE(pixel_at(0, 0), colour);
        EXPECT_NE(pixel_at(0, 0), white);
      }
    }
  }
  // The first partly clear pixel decides, whatever follows it.
  SDL_Surface* soft_first = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(soft_first, nullptr, SDL_MapRGBA(soft_first->format, 10, 20, 30, 0));
  SDL_Rect first = {0, 0, 1, 1};
  SDL_FillRect(soft_first, &first, SDL_MapRGBA(soft_first->format, 10, 20, 30, 128));
  EXPECT_EQ(alpha_kind(soft_first), ALPHA_SOFT) << "soft, then clear";
  SDL_FreeSurface(soft_first);
  // A surface without alpha is opaque; a colour key clears pixels.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
  EXPECT_EQ(alpha_kind(rgb), ALPHA_OPAQUE);
  SDL_SetColorKey(rgb, SDL_TRUE, 0);
  EXPECT_EQ(alpha_kind(rgb), ALPHA_SOFT);
  SDL_FreeSurface(rgb);
}

// A player may ask for filtered scaling (SDL_RENDER_SCALE_QUALITY): a
// picture of only clear and opaque pixels then gets partly clear edges
// wherever it is drawn at another size, so it counts as soft.
TEST_F(TextureTest, FilteredHardPictureCountsAsSoft) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
  SDL_Rect clear = {0, 0, 2, 4};
  SDL_FillRect(s, &clear, SDL_MapRGBA(s->format, 10, 20, 30, 0));
  const std::string hard = save_png(s, "filtered-hard");
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
  const std::string opaque = save_png(s, "filtered-opaque");
  SDL_FreeSurface(s);
  // Set over whatever the environment says; back to that whatever the
  // outcome.
  struct ResetHint {
    ~ResetHint() { SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY); }
  } reset_hint;
  struct Case {
    const char* quality;
    AlphaKind hard, opaque;
  };
  const Case cases[] = {
      {"nearest", ALPHA_HARD, ALPHA_OPAQUE}, {"linear", ALPHA_SOFT, ALPHA_OPAQUE}, {"best", ALPHA_SOFT, ALPHA_OPAQUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, c.quality, SDL_HINT_OVERRIDE);
    Texture t;
    ASSERT_TRUE(t.create_texture_from_file(hard.c_str(), false));
    EXPECT_EQ(t.get_alpha_kind(), c.hard);
    ASSERT_TRUE(t.create_texture_from_file(opaque.c_str(), false));
    EXPECT_EQ(t.get_alpha_kind(), c.opaque);
  }
}

namespace {

// That picture loaded into `t` from a PNG file of its own.
bool load_opaque_rows(Texture& t, const char* name) {
  SDL_Surface* s = opaque_rows_surface();
  const std::string path = save_png(s, name);
  SDL_FreeSurface(s);
  return t.create_texture_from_file(path.c_str(), false);
}

}  // namespace

// The unbroken run of wholly opaque rows above a row, down to another.
TEST_F(TextureTest, OpaqueRowsAboveARow) {
  Texture t;
  ASSERT_TRUE(load_opaque_rows(t, "opaque-rows"));
  struct Case {
    int bottom, top, run;
  };
  const Case cases[] = {{5, 0, 2}, {5, 4, 1}, {3, 0, 0}, {1, 0, 1}, {2, 0, 0}, {9, 0, 0}, {5, -3, 2}};
  for (const Case& c : cases) EXPECT_EQ(t.opaque_rows_above(c.bottom, c.top), c.run) << c.bottom << " " << c.top;
  t.free_texture();
  EXPECT_EQ(t.opaque_rows_above(5, 0), 0);
}

// A loaded picture replaces what lies beneath only at its wholly opaque
// pixels, and nowhere while faded.
TEST_F(TextureTest, ReplacesOnlyAtOpaquePixelsWhileUnfaded) {
  Texture t;
  ASSERT_TRUE(load_opaque_rows(t, "opaque-pixels"));
  struct Case {
    int x, y;
    bool replaces;
  };
  const Case cases[] = {{0, 0, true}, {1, 1, false}, {2, 1, true}, {1, 2, false},
                        {2, 4, true}, {3, 0, false}, {0, 5, false}, {-1, 0, false}};
  for (const Case& c : cases) EXPECT_EQ(t.replaces_at(c.x, c.y), c.replaces) << c.x << "," << c.y;
  EXPECT_FALSE(t.replaces_all());
  t.set_alpha(254);
  EXPECT_FALSE(t.replaces_at(0, 0));
  t.set_alpha(255);
  EXPECT_TRUE(t.replaces_at(0, 0));
  t.free_texture();
  EXPECT_FALSE(t.replaces_at(0, 0));
}

// A text is filtered only where it is not drawn pixel for pixel, and its
// unfiltered draw at its own size, its clear rows and columns left out,
// gives what the whole filtered one gave, at the world's own scale and at
// twice it. A text drawn shrunk and then at its own size in one frame keeps
// each draw's filter.
TEST_F(TextureTest, TextFilteredOnlyWhenNotDrawnPixelForPixel) {
  ASSERT_TRUE(load_shared_assets());
  const char* text = "Press SPACE 0123";
  const SDL_Color white = {255, 255, 255, 255};
  const int W = 1280;
  const int H = 720;
  auto frame = [&](auto draw) {
    std::vector<Uint32> pixels(static_cast<size_t>(W) * H);
    SDL_SetRenderDrawColor(gRenderer, 20, 40, 90, 255);
    SDL_RenderClear(gRenderer);
    draw();
    SDL_RenderReadPixels(gRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), W * 4);
    return pixels;
  };
  for (int k : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "world scale " << k);
    gWorldScale = k;
    SDL_RenderSetScale(gRenderer, static_cast<float>(k), static_cast<float>(k));
    Texture t;
    ASSERT_TRUE(t.create_texture_from_string(gFont, text, white));
    // The way texts were drawn before: always filtered.
    SDL_Surface* s = TTF_RenderText_Blended(gFont, text, white);
    ASSERT_NE(s, nullptr);
    SDL_Texture* old = SDL_CreateTextureFromSurface(gRenderer, s);
    SDL_FreeSurface(s);
    ASSERT_NE(old, nullptr);
    SDL_SetTextureBlendMode(old, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(old, SDL_ScaleModeLinear);
    const int w = t.get_texture_width();
    const int h = t.get_texture_height();
    const SDL_FRect own = {13, 17, static_cast<float>(w), static_cast<float>(h)};
    const SDL_Rect shrunk = {31, 200, w * 3 / 4, h * 3 / 4};
    const float d = static_cast<float>(t.get_density());
    int pw = 0;
    int ph = 0;
    SDL_QueryTexture(old, nullptr, nullptr, &pw, &ph);
    const SDL_FRect old_own = {own.x, own.y, pw / d, ph / d};

    const auto now = frame([&] {
      t.render(shrunk.x, shrunk.y, shrunk.w, shrunk.h, nullptr);
      EXPECT_TRUE(t.is_filtered());
      t.render(13, 17, w, h, nullptr);
      EXPECT_FALSE(t.is_filtered());
    });
    const auto before = frame([&] {
      SDL_RenderCopy(gRenderer, old, nullptr, &shrunk);
      SDL_RenderCopyF(gRenderer, old, nullptr, &old_own);
    });
    size_t differ = 0;
    for (size_t i = 0; i < now.size(); ++i) differ += now[i] != before[i];
    EXPECT_EQ(differ, 0u);
    // Drawn at its own size, unfiltered, the text is no longer what the
    // filter gives at the shrunk size: the two draws above were both seen.
    const auto unfiltered_shrunk = frame([&] {
      SDL_SetTextureScaleMode(old, SDL_ScaleModeNearest);
      SDL_RenderCopy(gRenderer, old, nullptr, &shrunk);
    });
    const auto filtered_shrunk = frame([&] { t.render(shrunk.x, shrunk.y, shrunk.w, shrunk.h, nullptr); });
    EXPECT_NE(unfiltered_shrunk, filtered_shrunk);
    SDL_DestroyTexture(old);
  }
  gWorldScale = 1;
  SDL_RenderSetScale(gRenderer, 1.0f, 1.0f);
}
