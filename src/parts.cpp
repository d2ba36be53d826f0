#include "parts.h"

#include <SDL_image.h>

#include <algorithm>

namespace {

enum PixelKind { PIXEL_CLEAR, PIXEL_OPAQUE, PIXEL_SOFT };

// A run of one kind on one row, [x0, x1) in picture pixels.
struct Run {
  int x0;
  int x1;
  PixelKind kind;
};

// The opaque runs and the partly clear runs of one row. A clear gap between
// two partly clear pixels joins them in one run: blending a clear pixel
// changes nothing, and fewer rectangles cost less to set up.
std::vector<Run> row_runs(const Uint8* alpha, int w) {
  std::vector<Run> runs;
  int x = 0;
  while (x < w) {
    const Uint8 a = alpha[x];
    if (a == 0) {
      ++x;
      continue;
    }
    const PixelKind kind = a == 255 ? PIXEL_OPAQUE : PIXEL_SOFT;
    int end = x + 1;
    if (kind == PIXEL_OPAQUE) {
      while (end < w && alpha[end] == 255) ++end;
    } else {
      int last_soft = x;
      while (end < w && alpha[end] != 255) {
        if (alpha[end] != 0) last_soft = end;
        ++end;
      }
      end = last_soft + 1;
    }
    runs.push_back(Run{x, end, kind});
    x = end;
  }
  return runs;
}

}  // namespace

// A software renderer shades blocks of 4 x 4 pixels, and sets up each
// rectangle on its own: thin or tiny pieces cost more than the blending they
// save. Opaque pieces narrower or lower than this are blended instead.
constexpr int kMinSide = 4;
// The blended pieces: the pixels left over are gathered in bands of this many
// rows, and within a band into spans whose gaps are narrower than kGap.
// Blending an opaque pixel or a clear one leaves the frame as it was, so a
// blended piece may take in some of either.
constexpr int kBand = 8;
constexpr int kGap = 8;

ClipParts split_clip(SDL_Surface* surface, const SDL_Rect& clip) {
  ClipParts parts;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return parts;
  const int x0 = std::max(0, clip.x);
  const int y0 = std::max(0, clip.y);
  const int x1 = std::min(rgba->w, clip.x + clip.w);
  const int y1 = std::min(rgba->h, clip.y + clip.h);
  const int w = std::max(0, x1 - x0);
  const int h = std::max(0, y1 - y0);
  std::vector<Uint8> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
  auto at = [&alpha, w](int x, int y) -> Uint8& { return alpha[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; };
  for (int y = 0; y < h; ++y) {
    const Uint8* row =
        static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y0 + y) * static_cast<size_t>(rgba->pitch);
    for (int x = 0; x < w; ++x) at(x, y) = row[4 * (x0 + x) + 3];  // RGBA32: alpha last
  }
  SDL_FreeSurface(rgba);
  // The opaque runs of each row; equal runs on following rows grow one
  // rectangle (picture coordinates relative to the clip).
  std::vector<SDL_Rect> opaque;
  std::vector<std::pair<Run, SDL_Rect>> open;
  for (int y = 0; y <= h; ++y) {
    std::vector<std::pair<Run, SDL_Rect>> next;
    if (y < h) {
      for (const Run& run : row_runs(&at(0, y), w)) {
        if (run.kind != PIXEL_OPAQUE) continue;
        auto same = std::find_if(open.begin(), open.end(), [&run](const std::pair<Run, SDL_Rect>& o) {
          return o.first.x0 == run.x0 && o.first.x1 == run.x1;
        });
        if (same != open.end()) {
          same->second.h += 1;
          next.push_back(*same);
          open.erase(same);
        } else {
          next.push_back({run, SDL_Rect{run.x0, y, run.x1 - run.x0, 1}});
        }
      }
    }
    for (const auto& o : open) opaque.push_back(o.second);
    open.swap(next);
  }
  // Big enough pieces are copied; their pixels are done (alpha set to 0 in
  // the working copy), and what is left is blended.
  for (const SDL_Rect& r : opaque) {
    if (r.w < kMinSide || r.h < kMinSide) continue;
    parts.opaque.push_back(SDL_Rect{x0 + r.x, y0 + r.y, r.w, r.h});
    for (int y = r.y; y < r.y + r.h; ++y) {
      for (int x = r.x; x < r.x + r.w; ++x) at(x, y) = 0;
    }
  }
  for (int band = 0; band < h; band += kBand) {
    const int band_end = std::min(h, band + kBand);
    int top = band_end;
    int bottom = band;
    std::vector<bool> used(static_cast<size_t>(w), false);
    for (int y = band; y < band_end; ++y) {
      for (int x = 0; x < w; ++x) {
        if (at(x, y) == 0) continue;
        used[static_cast<size_t>(x)] = true;
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
    int x = 0;
    while (x < w) {
      if (!used[static_cast<size_t>(x)]) {
        ++x;
        continue;
      }
      int end = x + 1;
      int last = x;
      while (end < w && end - last <= kGap) {
        if (used[static_cast<size_t>(end)]) last = end;
        ++end;
      }
      parts.blended.push_back(SDL_Rect{x0 + x, y0 + top, last + 1 - x, bottom - top});
      x = last + 1;
    }
  }
  return parts;
}

bool split_picture(const char* path, const SDL_Rect* clips, int count, std::vector<ClipParts>& out) {
  out.clear();
  SDL_Surface* surface = IMG_Load(path);
  if (surface == nullptr) return false;
  for (int i = 0; i < count; ++i) out.push_back(split_clip(surface, clips[i]));
  SDL_FreeSurface(surface);
  return true;
}
