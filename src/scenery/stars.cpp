#include "stars.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "random_run.h"
#include "util.h"

// One chance in a thousand per sky pixel, column by column. The sky ends at
// the ground line, so the ground strip gets none. At full-screen sizes the
// pass draws well over a million numbers on every night reset, so it draws
// them as one run (random_run.h): the same numbers, and the sequence after
// the field the same, without a rand() call's cost for each.
Stars::Stars() {
  if (gWidth <= 0 || bHeight <= 0) return;
  const size_t pixels = static_cast<size_t>(gWidth) * static_cast<size_t>(bHeight);
  // Room for the expected count plus a wide margin, so the vector is not
  // regrown in the middle of the pass.
  stars.reserve(pixels / 1000 + pixels / 8000 + 64);
  RandomRun run;
  // The pixels in the order they draw, column by column; one that gets a
  // star draws its colour next.
  const long count = static_cast<long>(pixels);
  const long column = bHeight;
  for (long pixel = 0; pixel < count;) {
    bool star = false;
    pixel += run.draw_until(
        count - pixel, [](int r) { return r % 1000 == 0; }, star);
    if (!star) break;
    const long at = pixel - 1;
    const int color = run.next() % 10 != 0 ? COLOR_WHITE : run.next() % 10;
    place_star(static_cast<int>(at / column), static_cast<int>(at % column), color);
  }
  size_t most = 0;
  for (const Batch& batch : batches) most = std::max(most, batch.points.size());
  shown.reserve(most);
}

// Nine in ten stars are white; the rest pick any of the palette's first ten
// entries, white included.
void Stars::add_star(int x, int y) { place_star(x, y, rand() % 10 != 0 ? COLOR_WHITE : rand() % 10); }

void Stars::place_star(int x, int y, int color) {
  const SDL_Color& c = colors[color];
  stars.push_back(StarStruct{x, y, c});
  auto same = [&c](const Batch& b) { return b.color.r == c.r && b.color.g == c.g && b.color.b == c.b; };
  auto batch = std::find_if(batches.begin(), batches.end(), same);
  if (batch == batches.end()) batch = batches.insert(batches.end(), Batch{c, {}});
  batch->points.push_back(SDL_Point{x, y});
}

// One draw per colour instead of one per star: no two stars share a pixel
// and every star is opaque (the stored alpha plays no part), so the order
// among them does not show.
void Stars::draw(const Batch& batch, const std::vector<SDL_Point>& points) {
  if (points.empty()) return;
  SDL_SetRenderDrawColor(gRenderer, batch.color.r, batch.color.g, batch.color.b, 255);
  SDL_RenderDrawPoints(gRenderer, points.data(), static_cast<int>(points.size()));
}
