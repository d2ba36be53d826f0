/*
 * Computes shrink factors and applies them to lengths, never enlarging anything. To place a block,
 * clear_room rates each candidate room by what fit_scale returns for it. It is all plain
 * arithmetic on the arguments, with no shared state.
 */
#include "fit.h"

#include <algorithm>

double fit_scale(int w, int h, int room_w, int room_h) {
  double s = 1.0;
  if (w > room_w) s = std::min(s, static_cast<double>(room_w) / w);
  if (h > room_h) s = std::min(s, static_cast<double>(room_h) / h);
  // A room of negative size would give a negative scale; it becomes 0.
  return std::max(s, 0.0);
}

// The small nudge keeps a length that the scale should map onto a whole
// number (the room's own width, say) from losing a pixel to rounding.
int scaled(int length, double s) {
  if (s >= 1.0) return length;
  const int n = static_cast<int>(length * s + 1e-9);
  return length > 0 ? std::max(n, 1) : n;
}

SDL_Rect clear_room(const SDL_Rect& window, const SDL_Rect& keep, int w, int h, int margin) {
  if (keep.w <= 0 || keep.h <= 0) return window;
  // Clamping keeps the rooms' sizes from going negative when `keep` reaches past the window.
  const int left = std::clamp(keep.x, window.x, window.x + window.w);
  const int right = std::clamp(keep.x + keep.w, window.x, window.x + window.w);
  const int top = std::clamp(keep.y, window.y, window.y + window.h);
  const int bottom = std::clamp(keep.y + keep.h, window.y, window.y + window.h);
  const SDL_Rect rooms[4] = {
      {window.x, window.y, window.w, top - window.y},
      {window.x, bottom, window.w, window.y + window.h - bottom},
      {window.x, window.y, left - window.x, window.h},
      {right, window.y, window.x + window.w - right, window.h},
  };
  SDL_Rect best = rooms[0];
  double best_scale = -1.0;
  for (const SDL_Rect& r : rooms) {
    const double s = r.w > 2 * margin && r.h > 2 * margin ? fit_scale(w, h, r.w - 2 * margin, r.h - 2 * margin) : 0.0;
    // For a 640x480 window, a 200x200 `keep` at (220, 140), a 300x200 block and margin 10, the
    // rooms rate 0.6, 0.6, 0.667 and 0.667; the left one wins, as a tie keeps the earlier.
    if (s > best_scale + 1e-9) {
      best = r;
      best_scale = s;
    }
  }
  return best;
}
