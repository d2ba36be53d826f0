/*
 * Moves the game on by at most one step of the current screen.
 */
#pragma once

void update();
void update_main();
void update_intro();
