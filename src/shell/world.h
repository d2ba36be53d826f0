// The world the game plays in. A big window plays the game of a smaller
// one drawn larger: the largest whole k with 1280 k <= width and 640 k <=
// height (at least 1) divides the window, and everything is laid out in,
// and played on, the window's size divided by k. Pictures are drawn k times
// larger with crisp (nearest) scaling; texts are made at k times their size
// so they stay sharp. So 2560 x 1440 plays exactly as 1280 x 720, twice as
// large, and every window less than 2560 wide plays at its own size. The
// height asks for less than 720 per k: a maximised window loses some of the
// display's height to its title bar and the desktop's panels (2560 x 1421
// on a 2560 x 1440 display), and must not drop to the next smaller k for
// that; its world is then a little lower than 720 (710 there).
#pragma once

struct World {
  int scale;   // k: window pixels per world pixel
  int width;   // gWidth
  int height;  // gHeight
  int ground;  // bHeight
};

// The world that a window of w x h pixels plays.
World world_for_window(int w, int h);

// The one place the window's size becomes the game's geometry: the resize
// path and start-up call it with the size the window really has. Sets
// gWorldScale, gWidth, gHeight and bHeight and the renderer's scale; when k
// changed, the fonts take their new size and the texts made once (intro,
// pause sign, note) are made again. The run's own objects (face, pipes,
// score display, panel) are then rebuilt or laid out again by the caller.
// True when anything changed.
bool follow_window(int w, int h);

// The world the last follow_window that changed anything left behind.
World world_before();
