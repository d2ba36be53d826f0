// The shipped pictures, sounds, music and font, loaded with the same calls
// the game makes and checked against the layouts the game's code assumes.
// A picture that loads but has the wrong shape does not crash the game; it
// draws wrong (cut clouds, seams in the ground, a face that dies in mid-air),
// so these checks look at the pixels, not just at whether a file opens.
//
// Runs with the repository root as the working directory.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct ChunkFree {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;

struct FontClose {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontClose>;

const char* const kFontPath = "data/fonts/Minercraftory.ttf";

class AssetsEnv : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0) << Mix_GetError();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  }
  static void TearDownTestSuite() {
    TTF_Quit();
    Mix_CloseAudio();
    IMG_Quit();
    SDL_Quit();
  }

 protected:
  // Loads the way Texture does, and insists on what the row scan and the
  // drawing code need: 4-byte pixels with a real alpha channel.
  static Surface load_rgba(const std::string& path) {
    Surface s(IMG_Load(path.c_str()));
    EXPECT_NE(s, nullptr) << path << ": " << IMG_GetError();
    if (s) {
      EXPECT_EQ(s->format->BitsPerPixel, 32) << path;
      EXPECT_EQ(s->format->BytesPerPixel, 4) << path;
      EXPECT_NE(s->format->Amask, 0u) << path << " has no alpha channel";
    }
    return s;
  }

  static SDL_Color pixel(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    Uint32 v = 0;
    std::memcpy(&v, row + x * 4, 4);
    SDL_Color c{};
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  static int count_opaque(const SDL_Surface* s, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) n += pixel(s, x, y).a > 0;
    return n;
  }

  static bool all_opaque(const SDL_Surface* s) { return count_opaque(s, 0, 0, s->w, s->h) == s->w * s->h; }

  static int colour_distance(SDL_Color a, SDL_Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  }
};

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------
class AssetsPictures : public AssetsEnv {};

TEST_F(AssetsPictures, FaceIsASquareRoundSpriteTheRowScanCanRead) {
  Surface face = load_rgba("data/gfx/face1.png");
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->w, face->h) << "the row scan reads width x width pixels";
  EXPECT_EQ(face->pitch, face->w * 4) << "the row scan assumes rows without padding";
  EXPECT_GE(face->w, 128);

  const int n = face->w;
  // Round: the corners are clear, the middle solid, and the face fills most
  // of the square (a circle touching the edges covers about 79 %).
  for (auto [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}, {n / 8, n / 8}})
    EXPECT_EQ(pixel(face.get(), x, y).a, 0) << "corner pixel (" << x << "," << y << ") is not clear";
  EXPECT_EQ(pixel(face.get(), n / 2, n / 2).a, 255);
  const double filled = count_opaque(face.get(), 0, 0, n, n) / double(n * n);
  EXPECT_GT(filled, 0.6);
  EXPECT_LT(filled, 0.79);
}

TEST_F(AssetsPictures, FaceRowsHaveNoStrayPixelsThatWouldStretchTheColliders) {
  // Any alpha above zero counts as solid and a row's collider runs from its
  // first to its last such pixel, so a faint speck off to the side would
  // make the face die on pipes it visibly never touched.  Every row must be
  // one unbroken run, centred like a round face, and solid inside the rim.
  Surface face = load_rgba("data/gfx/face1.png");
  ASSERT_NE(face, nullptr);
  const int n = face->w;
  int rows_with_pixels = 0;
  for (int y = 0; y < face->h; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < n; ++x) {
      if (pixel(face.get(), x, y).a > 0) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first < 0) continue;
    ++rows_with_pixels;
    for (int x = first; x <= last; ++x)
      ASSERT_GT(pixel(face.get(), x, y).a, 0) << "hole at (" << x << "," << y << ") splits the row";
    EXPECT_NEAR(first + last, n - 1, 3) << "row " << y << " is lopsided";
  }
  EXPECT_GT(rows_with_pixels, face->h * 9 / 10);
  // Nothing see-through inside the face, only on its anti-aliased rim.
  const double inner = n / 2.0 - 8.0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double dx = x + 0.5 - n / 2.0, dy = y + 0.5 - n / 2.0;
      if (dx * dx + dy * dy < inner * inner) {
        ASSERT_EQ(pixel(face.get(), x, y).a, 255) << "(" << x << "," << y << ")";
      }
    }
}

TEST_F(AssetsPictures, PipeBodyIsNarrowerThanTheCapByAnEvenNumberAndBothAreOpaque) {
  Surface cap = load_rgba("data/gfx/pipe-top.png");
  Surface body = load_rgba("data/gfx/pipe-body.png");
  ASSERT_NE(cap, nullptr);
  ASSERT_NE(body, nullptr);
  // The shaft is centred under the cap with (cap - body) / 2 on each side;
  // an odd difference would leave it half a pixel off.
  EXPECT_LT(body->w, cap->w);
  EXPECT_EQ((cap->w - body->w) % 2, 0) << "cap " << cap->w << ", body " << body->w;
  EXPECT_GE(cap->h, 16);
  // See-through pixels would let the sky show through a pipe.
  EXPECT_TRUE(all_opaque(cap.get()));
  EXPECT_TRUE(all_opaque(body.get()));
  // The body is stretched vertically: every row must be the same, or the
  // stretch smears one row's pattern down the whole pipe.
  for (int y = 1; y < body->h; ++y)
    for (int x = 0; x < body->w; ++x)
      ASSERT_EQ(colour_distance(pixel(body.get(), x, y), pixel(body.get(), x, 0)), 0) << "(" << x << "," << y << ")";
  // A dark outline on both sides so the pipe reads on both skies.
  for (const SDL_Surface* s : {cap.get(), body.get()})
    for (int x : {0, s->w - 1}) {
      const SDL_Color c = pixel(s, x, s->h / 2);
      EXPECT_LT(c.r + c.g + c.b, 3 * 100) << "column " << x << " is not a dark outline";
    }
}

// The tile is the grass edge alone: the game draws the plain fill behind
// it from the ground line down, so the soil under the grass is the fill's
// one colour by day and by night. Its top is solid, so neither the sky nor
// a pipe's foot shows at the ground line, and its last row is clear.
TEST_F(AssetsPictures, GroundTileIsA64WideGrassEdgeThatTilesSeamlessly) {
  Surface tile = load_rgba("data/gfx/ground1.png");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->w, 64);
  EXPECT_GE(tile->h, 12);
  EXPECT_LE(tile->h, 32);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < tile->w; ++x) ASSERT_EQ(pixel(tile.get(), x, y).a, 255) << "see-through at " << x << "," << y;
  EXPECT_EQ(count_opaque(tile.get(), 0, tile->h - 1, tile->w, 1), 0) << "soil in the tile's last row";
  // The seam between two tiles (last column, then first column) must be no
  // harsher than the ordinary steps between neighbouring columns inside.
  auto column_step = [&](int xa, int xb) {
    int sum = 0;
    for (int y = 0; y < tile->h; ++y) sum += colour_distance(pixel(tile.get(), xa, y), pixel(tile.get(), xb, y));
    return sum;
  };
  int worst_inside = 0;
  for (int x = 0; x + 1 < tile->w; ++x) worst_inside = std::max(worst_inside, column_step(x, x + 1));
  EXPECT_LE(column_step(tile->w - 1, 0), worst_inside);
}

TEST_F(AssetsPictures, CloudStripHoldsThreeSquareCloudsNoneCutOffAtItsEdges) {
  Surface strip = load_rgba("data/gfx/clouds.png");
  ASSERT_NE(strip, nullptr);
  const int w = strip->w;
  EXPECT_GE(w, 96);
  EXPECT_LE(w, 256);
  ASSERT_EQ(strip->h, 3 * w);
  for (int i = 0; i < 3; ++i) {
    const int y0 = i * w;
    EXPECT_GT(count_opaque(strip.get(), 0, y0, w, w), w * w / 10) << "cloud " << i << " is missing or tiny";
    // A cloud touching its square's border would be drawn with a straight cut.
    EXPECT_EQ(count_opaque(strip.get(), 0, y0, w, 1), 0) << "cloud " << i << " touches the top";
    EXPECT_EQ(count_opaque(strip.get(), 0, y0 + w - 1, w, 1), 0) << "cloud " << i << " touches the bottom";
    EXPECT_EQ(count_opaque(strip.get(), 0, y0, 1, w), 0) << "cloud " << i << " touches the left";
    EXPECT_EQ(count_opaque(strip.get(), w - 1, y0, 1, w), 0) << "cloud " << i << " touches the right";
  }
  // The three clouds are different pictures.
  auto same = [&](int a, int b) {
    for (int y = 0; y < w; ++y)
      for (int x = 0; x < w; ++x)
        if (pixel(strip.get(), x, a * w + y).a != pixel(strip.get(), x, b * w + y).a) return false;
    return true;
  };
  EXPECT_FALSE(same(0, 1));
  EXPECT_FALSE(same(1, 2));
  EXPECT_FALSE(same(0, 2));
}

struct StripCase {
  const char* path;
  bool fills_row;  // bushes form an unbroken hedge; buildings may leave gaps
};

// Names the case by its file; gtest's default would dump the raw bytes,
// padding included.
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.path; }

class AssetsSceneryStrips : public AssetsEnv, public ::testing::WithParamInterface<StripCase> {};

TEST_P(AssetsSceneryStrips, ThreeSpritesOf128x64StandOnTheGroundLine) {
  Surface s = load_rgba(GetParam().path);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->w, 128);
  ASSERT_EQ(s->h, 192);
  for (int i = 0; i < 3; ++i) {
    const int y0 = 64 * i;
    EXPECT_GT(count_opaque(s.get(), 0, y0, 128, 64), 128 * 64 / 5) << "sprite " << i << " is (nearly) empty";
    // Drawn with its bottom on the ground line: the bottom row is where the
    // sprite meets the ground, so it must not float above it.
    const int bottom = count_opaque(s.get(), 0, y0 + 63, 128, 1);
    if (GetParam().fills_row) {
      EXPECT_EQ(bottom, 128) << "sprite " << i << " leaves holes at its foot";
    } else {
      EXPECT_GT(bottom, 64) << "sprite " << i << " floats above the ground";
    }
    // Nothing may be clipped at the sprite's top edge.
    EXPECT_EQ(count_opaque(s.get(), 0, y0, 128, 1), 0) << "sprite " << i << " is cut at the top";
  }
}

INSTANTIATE_TEST_SUITE_P(Strips, AssetsSceneryStrips,
                         ::testing::Values(StripCase{"data/gfx/buildings-day.png", false},
                                           StripCase{"data/gfx/buildings-night.png", false},
                                           StripCase{"data/gfx/bushes-day.png", true},
                                           StripCase{"data/gfx/bushes-night.png", true}),
                         [](const ::testing::TestParamInfo<StripCase>& p) {
                           std::string name = std::filesystem::path(p.param.path).stem().string();
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST_F(AssetsPictures, AnyBushSpriteJoinsAnyOtherWithoutASeam) {
  // Bushes are laid side by side in random order, so the right edge of each
  // sprite must continue the left edge of every one: same outline height and
  // the same colours.
  for (const char* path : {"data/gfx/bushes-day.png", "data/gfx/bushes-night.png"}) {
    Surface s = load_rgba(path);
    ASSERT_NE(s, nullptr);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        for (int y = 0; y < 64; ++y) {
          const SDL_Color right = pixel(s.get(), 127, 64 * a + y);
          const SDL_Color left = pixel(s.get(), 0, 64 * b + y);
          ASSERT_EQ(right.a > 0, left.a > 0) << path << ": sprite " << a << " then " << b << ", row " << y;
          if (right.a == 255 && left.a == 255) {
            ASSERT_LE(colour_distance(right, left), 48) << path << ": sprite " << a << " then " << b << ", row " << y;
          }
        }
  }
}

TEST_F(AssetsPictures, BuildingSpritesLeaveTheSameGapAtBothSides) {
  // A clear first and last column on every sprite: two neighbours then show
  // the same two-pixel gap as the buildings inside a sprite, instead of
  // walls fused into one block or a hole in the skyline.
  for (const char* path : {"data/gfx/buildings-day.png", "data/gfx/buildings-night.png"}) {
    Surface s = load_rgba(path);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(count_opaque(s.get(), 0, 64 * i, 1, 64), 0) << path << ": sprite " << i;
      EXPECT_EQ(count_opaque(s.get(), 127, 64 * i, 1, 64), 0) << path << ": sprite " << i;
      EXPECT_GT(count_opaque(s.get(), 1, 64 * i, 1, 64), 0)
          << path << ": sprite " << i << " has a wide gap on the left";
      EXPECT_GT(count_opaque(s.get(), 126, 64 * i, 1, 64), 0)
          << path << ": sprite " << i << " has a wide gap on the right";
    }
  }
}

TEST_F(AssetsPictures, DayAndNightSkylinesHaveTheSameShapes) {
  // A reset may switch day and night under a standing row of buildings; the
  // outlines must stay put so only the colours change.
  for (const char* base : {"data/gfx/buildings-", "data/gfx/bushes-"}) {
    Surface day = load_rgba(std::string(base) + "day.png");
    Surface night = load_rgba(std::string(base) + "night.png");
    ASSERT_NE(day, nullptr);
    ASSERT_NE(night, nullptr);
    int differ = 0;
    for (int y = 0; y < day->h; ++y)
      for (int x = 0; x < day->w; ++x) differ += (pixel(day.get(), x, y).a > 0) != (pixel(night.get(), x, y).a > 0);
    EXPECT_EQ(differ, 0) << base;
  }
}

TEST_F(AssetsPictures, AButtonIsARoundButtonThatFitsTheGapInTheGamepadPrompt) {
  Surface button = load_rgba("data/gfx/abutton.png");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->w, button->h);
  EXPECT_GE(button->w, 40);
  EXPECT_LE(button->w, 64);
  EXPECT_EQ(pixel(button.get(), 0, 0).a, 0);
  EXPECT_EQ(pixel(button.get(), button->w - 1, button->h - 1).a, 0);
  EXPECT_EQ(pixel(button.get(), button->w / 2, button->h / 2).a, 255);

  // The intro draws the button at two fifths of the 64-point prompt
  // "Press      to start", a quarter of the text height down, under the
  // text: it must fill the six blanks without running into "Press" or "to".
  Font font(TTF_OpenFont(kFontPath, 64));
  ASSERT_NE(font, nullptr) << TTF_GetError();
  int tw = 0, th = 0, before = 0, upto = 0, unused = 0;
  ASSERT_EQ(TTF_SizeText(font.get(), "Press      to start", &tw, &th), 0);
  ASSERT_EQ(TTF_SizeText(font.get(), "Press", &before, &unused), 0);
  ASSERT_EQ(TTF_SizeText(font.get(), "Press      ", &upto, &unused), 0);
  const int x = static_cast<int>(static_cast<float>(tw) / 2.5f);
  EXPECT_GE(x, before) << "the button covers the end of \"Press\"";
  EXPECT_LE(x + button->w, upto + 1) << "the button runs into \"to\" (gap ends at " << upto << ")";
  EXPECT_LE(th / 4 + button->h, th + 4) << "the button hangs below the prompt";
}

// The application icons the desktop shows in its menus and the window's title
// bar: one file per hicolor size, the game's face on a clear square.
class AssetsIcons : public AssetsEnv, public ::testing::WithParamInterface<int> {
 protected:
  static std::string icon_path(int size) { return "data/icons/bonkhead-" + std::to_string(size) + ".png"; }
};

TEST_P(AssetsIcons, SquareRoundFaceOnAClearBackground) {
  const int n = GetParam();
  Surface icon = load_rgba(icon_path(n));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->w, n);
  EXPECT_EQ(icon->h, n);
  for (auto [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}})
    EXPECT_EQ(pixel(icon.get(), x, y).a, 0) << "corner (" << x << "," << y << ") is not clear";
  EXPECT_EQ(pixel(icon.get(), n / 2, n / 2).a, 255);
  // A round face nearly touching the edges covers about 79 % of the square;
  // much less and it would look lost next to other icons, more and it is
  // not round.
  int solid = 0, dark = 0, white = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const SDL_Color c = pixel(icon.get(), x, y);
      if (c.a < 128) continue;
      ++solid;
      dark += c.r < 130 && c.g < 80;
      white += c.r > 235 && c.g > 235 && c.b > 235;
    }
  const double filled = solid / double(n * n);
  EXPECT_GT(filled, 0.70) << n;
  EXPECT_LT(filled, 0.85) << n;
  // Legible even at 16 pixels: an outline and a grin dark enough to read,
  // and eyes and teeth that stay white instead of blurring into the yellow.
  EXPECT_GE(dark, n * n / 8) << n << " px icon has lost its outline and mouth";
  EXPECT_GE(white, std::max(6, n * n / 80)) << n << " px icon has lost its eyes and teeth";
}

INSTANTIATE_TEST_SUITE_P(Sizes, AssetsIcons, ::testing::Values(16, 24, 32, 48, 64, 128, 256, 512),
                         [](const ::testing::TestParamInfo<int>& p) { return "px" + std::to_string(p.param); });

TEST_F(AssetsPictures, LargeIconIsTheGameFace) {
  // At the sprite's own size the icon is the sprite: same pixels wherever
  // the sprite is solid (the sprite only trims its faintest rim).
  Surface face = load_rgba("data/gfx/face1.png");
  Surface icon = load_rgba("data/icons/bonkhead-256.png");
  ASSERT_NE(face, nullptr);
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(face->w, icon->w);
  int differ = 0;
  for (int y = 0; y < face->h; ++y)
    for (int x = 0; x < face->w; ++x) {
      const SDL_Color f = pixel(face.get(), x, y), i = pixel(icon.get(), x, y);
      if (f.a == 255) differ += i.a != 255 || colour_distance(f, i) > 2;
    }
  EXPECT_EQ(differ, 0);
}

// ---------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------
// The Vorbis identification header: channels and sample rate of the file as
// shipped (the mixer converts everything to the device format on loading).
struct OggInfo {
  int channels = 0;
  long rate = 0;
};

OggInfo read_ogg_info(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(256, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  OggInfo info;
  if (head.compare(0, 4, "OggS") != 0) return info;
  const std::size_t at = head.find("\x01vorbis");
  if (at == std::string::npos || at + 16 > head.size()) return info;
  const auto* p = reinterpret_cast<const unsigned char*>(head.data() + at + 7);
  info.channels = p[4];
  info.rate = long(p[5]) | long(p[6]) << 8 | long(p[7]) << 16 | long(p[8]) << 24;
  return info;
}

// Frames of the loaded chunk as floats, in the device format opened above
// (signed 16-bit, two channels).
struct Pcm {
  std::vector<float> l, r;
  double seconds() const { return double(l.size()) / 44100.0; }
  double peak() const {
    float p = 0;
    for (std::size_t i = 0; i < l.size(); ++i) p = std::max({p, std::fabs(l[i]), std::fabs(r[i])});
    return p;
  }
  double peak_of(std::size_t from, std::size_t n) const {
    float p = 0;
    for (std::size_t i = from; i < from + n && i < l.size(); ++i) p = std::max({p, std::fabs(l[i]), std::fabs(r[i])});
    return p;
  }
  double rms() const {
    double s = 0;
    for (std::size_t i = 0; i < l.size(); ++i) s += double(l[i]) * double(l[i]) + double(r[i]) * double(r[i]);
    return std::sqrt(s / double(2 * l.size()));
  }
  int full_scale() const {
    int n = 0;
    for (std::size_t i = 0; i < l.size(); ++i) n += (std::fabs(l[i]) >= kFullScale) + (std::fabs(r[i]) >= kFullScale);
    return n;
  }
  // RMS of the loudest 50 ms, both channels together: how loud a sound is
  // at its loudest moment, which is what the ear compares.
  double loudest_50ms() const {
    const std::size_t w = std::min<std::size_t>(2205, l.size());
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
      sum += double(l[i]) * double(l[i]) + double(r[i]) * double(r[i]);
      if (i >= w) sum -= double(l[i - w]) * double(l[i - w]) + double(r[i - w]) * double(r[i - w]);
      if (i + 1 >= w) best = std::max(best, sum);
    }
    return std::sqrt(best / double(2 * w));
  }
  static constexpr float kFullScale = 32767.0f / 32768.0f;
};

double mean(const std::vector<float>& ch) {
  double s = 0;
  for (float v : ch) s += double(v);
  return ch.empty() ? 0.0 : s / double(ch.size());
}

// Share of a channel's energy below 20 Hz, DC included: the energy that a
// fourth-order Butterworth low-pass at 20 Hz lets through, over the whole.
double share_below_20hz(const std::vector<float>& ch) {
  struct Biquad {
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    Biquad(double f0, double q) {
      const double w = 2.0 * M_PI * f0 / 44100.0, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
      const double a0 = 1.0 + alpha;
      b0 = (1.0 - c) / 2.0 / a0;
      b1 = (1.0 - c) / a0;
      b2 = b0;
      a1 = -2.0 * c / a0;
      a2 = (1.0 - alpha) / a0;
    }
    double operator()(double x) {
      const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      return y;
    }
  };
  Biquad first(20.0, 0.5412), second(20.0, 1.3066);
  double low = 0, all = 0;
  for (float v : ch) {
    const double y = second(first(v));
    low += y * y;
    all += double(v) * double(v);
  }
  return all > 0 ? low / all : 0.0;
}

// Whole file as a string, empty when it cannot be read.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!in || ec) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  return text;
}

double dbfs(double v) { return 20.0 * std::log10(std::max(v, 1e-9)); }

Pcm to_pcm(const Mix_Chunk* c) {
  Pcm pcm;
  const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
  const std::size_t frames = c->alen / 4;
  pcm.l.resize(frames);
  pcm.r.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    pcm.l[i] = float(s[2 * i]) / 32768.0f;
    pcm.r[i] = float(s[2 * i + 1]) / 32768.0f;
  }
  return pcm;
}

Chunk load_chunk(const std::string& path) {
  // Exactly as the game loads its effects.
  return Chunk(Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1));
}

struct EffectCase {
  const char* path;
  double max_seconds;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.path; }

class AssetsSoundEffects : public AssetsEnv, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(AssetsSoundEffects, ShortAudibleOggAt44kHzWithoutClicksOrOffset) {
  const std::string path = GetParam().path;
  const OggInfo info = read_ogg_info(path);
  EXPECT_EQ(info.rate, 44100) << path;
  EXPECT_GE(info.channels, 1);

  Chunk chunk = load_chunk(path);
  ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
  const Pcm pcm = to_pcm(chunk.get());
  EXPECT_GT(pcm.seconds(), 0.05) << path;
  EXPECT_LT(pcm.seconds(), GetParam().max_seconds) << path;
  EXPECT_GT(dbfs(pcm.peak()), -8.0) << path;
  EXPECT_EQ(pcm.full_scale(), 0) << path << " is clipped";
  EXPECT_LT(std::max(std::fabs(mean(pcm.l)), std::fabs(mean(pcm.r))), 0.002) << path << " has a DC offset";
  EXPECT_GT(dbfs(pcm.rms()), -24.0) << path << " is too quiet to hear over the music";
  // A click is a jump from silence: the first and the last sample sit at zero
  // and the last millisecond has died away.
  EXPECT_LT(pcm.peak_of(0, 1), 0.01) << path;
  EXPECT_LT(std::max(std::fabs(pcm.l.back()), std::fabs(pcm.r.back())), 0.01) << path;
  EXPECT_LT(dbfs(pcm.peak_of(pcm.l.size() - 44, 44)), -40.0) << path;
}

INSTANTIATE_TEST_SUITE_P(Effects, AssetsSoundEffects,
                         ::testing::Values(EffectCase{"data/sfx/sound_flap.ogg", 0.3},
                                           EffectCase{"data/sfx/sound_score.ogg", 0.5},
                                           EffectCase{"data/sfx/sound_punch.ogg", 0.5}),
                         [](const ::testing::TestParamInfo<EffectCase>& p) {
                           return std::filesystem::path(p.param.path).stem().string();
                         });

class AssetsMusic : public AssetsEnv {};

TEST_F(AssetsMusic, StereoOggTrackOfHalfAMinuteToAMinuteAndAHalf) {
  const char* path = "data/music/silly-fun.ogg";
  const OggInfo info = read_ogg_info(path);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.rate, 44100);
  EXPECT_LT(std::filesystem::file_size(path), 2u * 1024 * 1024);

  Mix_Music* music = Mix_LoadMUS(path);
  ASSERT_NE(music, nullptr) << Mix_GetError();
  EXPECT_EQ(Mix_GetMusicType(music), MUS_OGG);
  const double seconds = Mix_MusicDuration(music);
  EXPECT_GE(seconds, 30.0);
  EXPECT_LE(seconds, 90.0);
  Mix_FreeMusic(music);
}

TEST_F(AssetsMusic, LoopsWithoutAJumpAndIsNotClipped) {
  // The game plays the track in an endless loop: the last frame runs into the
  // first, so the two must be as close as neighbouring frames inside.
  Chunk chunk = load_chunk("data/music/silly-fun.ogg");
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  const Pcm pcm = to_pcm(chunk.get());
  ASSERT_GT(pcm.l.size(), 44100u * 30);
  const float seam = std::max(std::fabs(pcm.l.back() - pcm.l.front()), std::fabs(pcm.r.back() - pcm.r.front()));
  EXPECT_LT(seam, 0.02f) << "loop seam jump of " << seam;
  EXPECT_EQ(pcm.full_scale(), 0);
  // Under the effects, but not a whisper.
  EXPECT_GT(dbfs(pcm.rms()), -26.0);
  EXPECT_LT(dbfs(pcm.rms()), -14.0);
}

TEST_F(AssetsMusic, HasNoDcOffsetAndAlmostNothingBelow20Hz) {
  // An offset or a slow drift is nothing a speaker plays, but it thumps on
  // headphones, eats headroom, and M steps the output from it to silence:
  // a click.
  Chunk chunk = load_chunk("data/music/silly-fun.ogg");
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  const Pcm pcm = to_pcm(chunk.get());
  for (const std::vector<float>* ch : {&pcm.l, &pcm.r}) {
    const char* side = ch == &pcm.l ? "left" : "right";
    EXPECT_LT(std::fabs(mean(*ch)), 0.001) << side << " channel DC offset";
    EXPECT_LT(share_below_20hz(*ch), 0.005) << side << " channel energy below 20 Hz";
  }
}

// The mixer adds each playing effect to the music and clips the sum at full
// scale.  The music loops, so every one of its samples meets every sample of
// an effect at some moment: only the two peaks together staying below full
// scale keeps every effect, whenever it plays, free of clipping.
class AssetsMix : public AssetsEnv {};

TEST_F(AssetsMix, EveryEffectOverAnyMomentOfTheMusicStaysUnderFullScale) {
  Chunk music = load_chunk("data/music/silly-fun.ogg");
  ASSERT_NE(music, nullptr) << Mix_GetError();
  const Pcm m = to_pcm(music.get());
  const auto [m_lo_l, m_hi_l] = std::minmax_element(m.l.begin(), m.l.end());
  const auto [m_lo_r, m_hi_r] = std::minmax_element(m.r.begin(), m.r.end());
  for (const char* path : {"data/sfx/sound_flap.ogg", "data/sfx/sound_score.ogg", "data/sfx/sound_punch.ogg"}) {
    Chunk effect = load_chunk(path);
    ASSERT_NE(effect, nullptr) << path << ": " << Mix_GetError();
    const Pcm e = to_pcm(effect.get());
    const auto [e_lo_l, e_hi_l] = std::minmax_element(e.l.begin(), e.l.end());
    const auto [e_lo_r, e_hi_r] = std::minmax_element(e.r.begin(), e.r.end());
    EXPECT_LT(*m_hi_l + *e_hi_l, Pcm::kFullScale) << path << " clips over the music (left, up)";
    EXPECT_LT(*m_hi_r + *e_hi_r, Pcm::kFullScale) << path << " clips over the music (right, up)";
    EXPECT_GT(*m_lo_l + *e_lo_l, -1.0f) << path << " clips over the music (left, down)";
    EXPECT_GT(*m_lo_r + *e_lo_r, -1.0f) << path << " clips over the music (right, down)";
  }
}

TEST_F(AssetsMix, EffectsStandAboveTheMusicPunchLoudestFlapSoftest) {
  Chunk music = load_chunk("data/music/silly-fun.ogg");
  Chunk flap = load_chunk("data/sfx/sound_flap.ogg");
  Chunk score = load_chunk("data/sfx/sound_score.ogg");
  Chunk punch = load_chunk("data/sfx/sound_punch.ogg");
  ASSERT_TRUE(music && flap && score && punch) << Mix_GetError();
  const double music_rms = dbfs(to_pcm(music.get()).rms());
  const double f = dbfs(to_pcm(flap.get()).loudest_50ms());
  const double s = dbfs(to_pcm(score.get()).loudest_50ms());
  const double p = dbfs(to_pcm(punch.get()).loudest_50ms());
  EXPECT_GT(p, s + 2.0) << "the punch is the loudest effect";
  EXPECT_LT(f, s) << "the flap, heard on every press, is the softest";
  // Each effect's loudest moment stands clear of the music's average level.
  for (double effect : {f, s, p}) EXPECT_GT(effect, music_rms + 6.0);
}

// ---------------------------------------------------------------------------
// Font
// ---------------------------------------------------------------------------
class AssetsFont : public AssetsEnv {};

TEST_F(AssetsFont, OpensAtTheThreeSizesAndHasEveryCharacterTheGameWrites) {
  const std::vector<std::string> texts = {
      "Press SPACE to start",
      "Programming, art, etc by Morvaldt",
      "Music by Tessaline",
      "See CREDITS.txt for details",
      "Current score",
      "Best score",
      "Press space to restart or 'Q' to quit",
      "0123456789",
  };
  for (int size : {64, 32, 24}) {
    Font font(TTF_OpenFont(kFontPath, size));
    ASSERT_NE(font, nullptr) << size << " pt: " << TTF_GetError();
    for (const std::string& t : texts) {
      for (char ch : t) {
        if (ch != ' ') {
          EXPECT_TRUE(TTF_GlyphIsProvided32(font.get(), Uint32(ch))) << "no glyph for '" << ch << "'";
        }
      }
    }
    // Digits render at a readable size: the score uses 64 pt, the credits 24.
    Surface digits(TTF_RenderText_Blended(font.get(), "0123456789", SDL_Color{255, 255, 255, 255}));
    ASSERT_NE(digits, nullptr) << TTF_GetError();
    EXPECT_GE(digits->h, size * 3 / 4) << size << " pt";
    EXPECT_GE(digits->w, size * 4) << size << " pt digits are cramped";
  }
}

TEST_F(AssetsFont, ShipsWithItsLicenceText) {
  const std::string text = read_file("data/fonts/LICENSE-Minercraftory.txt");
  ASSERT_FALSE(text.empty()) << "the font's licence text is missing";
  EXPECT_NE(text.find("SIL OPEN FONT LICENSE"), std::string::npos);
  EXPECT_NE(text.find("Minercraftory.ttf"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Credits
// ---------------------------------------------------------------------------
class AssetsCredits : public AssetsEnv {};

TEST_F(AssetsCredits, EveryShippedAssetIsListedInCredits) {
  const std::string credits = read_file(std::string(BONKHEAD_SOURCE_DIR) + "/CREDITS.txt");
  ASSERT_FALSE(credits.empty()) << "CREDITS.txt is missing";
  int files = 0;
  for (const char* dir : {"data/gfx", "data/icons", "data/sfx", "data/music", "data/fonts"})
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      const std::string rel = std::string(dir) + "/" + entry.path().filename().string();
      EXPECT_NE(credits.find(rel), std::string::npos) << rel << " is not in CREDITS.txt";
    }
  EXPECT_GE(files, 24);
}

}  // namespace
