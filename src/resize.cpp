#include "resize.h"

#include "settings.h"
#include "util.h"

void set_fullscreen_switch(bool on) {
  gFullscreen = on;
  gScale = on ? 3 : 4;
}

// Decides by our own flag, not the window's state. The size change that
// follows a real switch resets the game, which builds the face at the new
// scale.
void toggle_fullscreen() {
  SDL_SetWindowFullscreen(gWindow, gFullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  set_fullscreen_switch(!gFullscreen);
  keep_setting(SETTING_FULLSCREEN);
}
