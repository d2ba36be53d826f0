#include "fit.h"

#include <algorithm>

double fit_scale(int w, int h, int room_w, int room_h) {
  double s = 1.0;
  if (w > room_w) s = std::min(s, static_cast<double>(room_w) / w);
  if (h > room_h) s = std::min(s, static_cast<double>(room_h) / h);
  return std::max(s, 0.0);
}

// The small nudge keeps a length that the scale should map onto a whole
// number (the room's own width, say) from losing a pixel to rounding.
int scaled(int length, double s) {
  if (s >= 1.0) return length;
  const int n = static_cast<int>(length * s + 1e-9);
  return length > 0 ? std::max(n, 1) : n;
}
