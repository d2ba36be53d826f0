// A sprite cut into opaque and blended pieces: the pieces hold every pixel
// that is not clear, each in the right set and in one piece only, and a
// sprite drawn in pieces leaves the pixels that one blended draw leaves,
// also where the pieces cannot be used (a size no whole multiple of the
// clip's, a faded picture).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "parts.h"
#include "support.h"
#include "texture.h"
#include "util.h"

namespace {

// A picture from rows of '.' (clear), '#' (opaque) and '+' (alpha 100),
// each pixel's colour its own so a misplaced piece shows.
SDL_Surface* picture(const std::vector<std::string>& rows) {
  const int w = static_cast<int>(rows[0].size());
  const int h = static_cast<int>(rows.size());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y) {
    Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      row[4 * x + 0] = static_cast<Uint8>(x * 37);
      row[4 * x + 1] = static_cast<Uint8>(y * 53);
      row[4 * x + 2] = static_cast<Uint8>(90 + x + y);
      row[4 * x + 3] = c == '#' ? 255 : c == '+' ? 100 : 0;
    }
  }
  return s;
}

int pieces_holding(const std::vector<SDL_Rect>& set, int x, int y) {
  int n = 0;
  for (const SDL_Rect& r : set) n += x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
  return n;
}

struct SplitCase {
  const char* name;
  std::vector<std::string> rows;
  SDL_Rect clip;
  size_t opaque_pieces;  // the large opaque blocks each copied in one piece
  size_t most_blended;   // few pieces: each is set up on its own
};

}  // namespace

// Every pixel that is not clear lies in a piece; an opaque piece holds only
// opaque pixels and no other opaque piece; every partly clear pixel is
// blended; nothing outside the clip is drawn.
TEST(Parts, EveryPixelDrawnAndOnlyOpaqueOnesCopied) {
  const SplitCase cases[] = {
      {"wholly opaque", {"####", "####", "####", "####"}, {0, 0, 4, 4}, 1, 0},
      {"wholly clear", {"....", "...."}, {0, 0, 4, 2}, 0, 0},
      {"too thin to copy", {"####", "####", "####"}, {0, 0, 4, 3}, 0, 1},
      {"towers with gaps",
       {"..#.....####", ".###....####", "####.#######", "############", "############", "############",
        "############"},
       {0, 0, 12, 7}, 1, 3},
      {"soft edges over a block", {"+#+..+#+", "+#+.+.#+", "########", "########", "########", "########"},
       {0, 0, 8, 6}, 1, 2},
      {"second clip of a stack", {"++++", "+..+", "####", "####", "####", "####"}, {0, 2, 4, 4}, 1, 0},
      {"clip inside the picture", {"#+#+#+", "+#+#+#", "######", "######", "######", "######"}, {1, 0, 4, 6}, 1, 2},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    SDL_Surface* s = picture(c.rows);
    ASSERT_NE(s, nullptr);
    const ClipParts parts = split_clip(s, c.clip);
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
        const bool inside = x >= c.clip.x && x < c.clip.x + c.clip.w && y >= c.clip.y && y < c.clip.y + c.clip.h;
        const char kind = c.rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        const int opaque = pieces_holding(parts.opaque, x, y);
        const int blended = pieces_holding(parts.blended, x, y);
        if (!inside) {
          EXPECT_EQ(opaque + blended, 0);
        } else if (kind == '#') {
          EXPECT_LE(opaque, 1);
          EXPECT_GE(opaque + blended, 1);
        } else if (kind == '+') {
          EXPECT_EQ(opaque, 0);
          EXPECT_GE(blended, 1);
        } else {
          EXPECT_EQ(opaque, 0);
        }
      }
    }
    EXPECT_EQ(parts.opaque.size(), c.opaque_pieces);
    EXPECT_LE(parts.blended.size(), c.most_blended);
    SDL_FreeSurface(s);
  }
}

using PartsDrawn = GameTest;

// Drawn in pieces and drawn whole over the same busy background, at sizes
// the pieces serve and at sizes and fades they must refuse.
TEST_F(PartsDrawn, SameFrameAsOneBlendedDraw) {
  SDL_Surface* s = picture(
      {"..#..##.", ".###+##.", "##+#.###", "########", "########", "########", "########", "+#..+..#", "########"});
  ASSERT_NE(s, nullptr);
  // A Texture loads from a file.
  const std::string path = testing::TempDir() + "parts_picture.png";
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << SDL_GetError();
  Texture t;
  ASSERT_TRUE(t.create_texture_from_file(path.c_str(), false));
  std::remove(path.c_str());
  const SDL_Rect clip = {0, 1, 8, 8};
  const ClipParts parts = split_clip(s, clip);
  SDL_FreeSurface(s);
  struct DrawCase {
    const char* name;
    int w;
    int h;
    Uint8 alpha;
    bool soft_only;
  };
  const DrawCase cases[] = {
      {"own size", 8, 8, 255, false},     {"four times", 32, 32, 255, false}, {"unequal", 24, 16, 255, false},
      {"no multiple", 13, 7, 255, false}, {"faded", 16, 16, 128, false},     {"soft only, faded", 16, 16, 128, true},
  };
  const int W = 64;
  const int H = 40;
  std::vector<Uint32> pieces(W * H);
  std::vector<Uint32> whole(W * H);
  SDL_Rect area = {0, 0, W, H};
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::vector<Uint32>* out : {&pieces, &whole}) {
      for (int y = 0; y < H; y += 4) {
        for (int x = 0; x < W; x += 4) {
          SDL_SetRenderDrawColor(gRenderer, static_cast<Uint8>(x * 4), static_cast<Uint8>(y * 6), 77, 255);
          SDL_Rect cell = {x, y, 4, 4};
          SDL_RenderFillRect(gRenderer, &cell);
        }
      }
      t.set_alpha(c.alpha);
      SDL_Rect whole_clip = clip;
      if (out == &pieces) {
        t.render_parts(3, 2, c.w, c.h, clip, parts, c.soft_only);
      } else {
        t.render(3, 2, c.w, c.h, &whole_clip);
      }
      t.set_alpha(255);
      ASSERT_EQ(SDL_RenderReadPixels(gRenderer, &area, SDL_PIXELFORMAT_ARGB8888, out->data(), W * 4), 0);
    }
    size_t differ = 0;
    for (size_t i = 0; i < pieces.size(); ++i) differ += pieces[i] != whole[i];
    EXPECT_EQ(differ, 0u);
  }
}
