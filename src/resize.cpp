#include "resize.h"

#include "util.h"

// Decides by our own flag, not the window's state. The size change that
// follows a real switch resets the game, which builds the face at the new
// scale.
void toggle_fullscreen() {
  if (gFullscreen) {
    SDL_SetWindowFullscreen(gWindow, 0);
    gFullscreen = false;
    gScale = 4;
  } else {
    SDL_SetWindowFullscreen(gWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    gFullscreen = true;
    gScale = 3;
  }
}
