/*
 * render clears the frame, then calls the function for currentScreen.
 */
#pragma once

void render();
void render_main();
void render_intro();
