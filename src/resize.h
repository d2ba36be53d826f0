#pragma once

void toggle_fullscreen();

// Sets gFullscreen and the face's scale that goes with it (3 in full
// screen, 4 in a window); the window is left as it is.
void set_fullscreen_switch(bool on);
