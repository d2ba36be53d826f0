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

ClipParts split_clip(SDL_Surface* surface, const SDL_Rect& clip) {
  ClipParts parts;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return parts;
  const int x0 = std::max(0, clip.x);
  const int y0 = std::max(0, clip.y);
  const int x1 = std::min(rgba->w, clip.x + clip.w);
  const int y1 = std::min(rgba->h, clip.y + clip.h);
  const int w = std::max(0, x1 - x0);
  // Rectangles still growing downward: those of the row above.
  std::vector<std::pair<Run, SDL_Rect>> open;
  std::vector<Uint8> alpha(static_cast<size_t>(w));
  auto close = [&parts](const SDL_Rect& r, PixelKind kind) {
    (kind == PIXEL_OPAQUE ? parts.opaque : parts.blended).push_back(r);
  };
  for (int y = y0; y < y1; ++y) {
    const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
    for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(x)] = row[4 * (x0 + x) + 3];  // RGBA32: alpha last
    std::vector<std::pair<Run, SDL_Rect>> next;
    for (const Run& run : row_runs(alpha.data(), w)) {
      auto same = std::find_if(open.begin(), open.end(), [&run](const std::pair<Run, SDL_Rect>& o) {
        return o.first.x0 == run.x0 && o.first.x1 == run.x1 && o.first.kind == run.kind;
      });
      if (same != open.end()) {
        same->second.h += 1;
        next.push_back(*same);
        open.erase(same);
      } else {
        next.push_back({run, SDL_Rect{x0 + run.x0, y, run.x1 - run.x0, 1}});
      }
    }
    for (const auto& o : open) close(o.second, o.first.kind);
    open.swap(next);
  }
  for (const auto& o : open) close(o.second, o.first.kind);
  SDL_FreeSurface(rgba);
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
