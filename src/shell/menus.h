// What the pause menu and the options screen make of the player's inputs,
// and the values the options show. The lists themselves (their selection
// and where their items lie) are the menu list's (menu_list.h); which menu
// shows is the run's to say (run.h).
//
// In a menu the up and down arrows, a pad's d-pad and left stick, and the
// pointer over an item move the selection; Enter, space, a click on an item
// and a pad's A pick the item. In the pause menu a flap button with
// "Resume" selected resumes with a flap, as a flap resumes any pause;
// Enter on it resumes held, as P does. On the options screen left and
// right change the value, and picking steps it.
#pragma once

#include <SDL.h>

#include "input.h"

// True when the menu showing took `event`, classified as `input`: the
// event then means nothing more.
bool menu_event(const SDL_Event& event, Input input);

// The options' values as the screen shows them ("70 %", "On"), brought up
// to date; only a changed value makes its text again.
void show_option_values();

// A number that differs whenever what the menus show does (which menu, the
// selection, a value), so a game at rest draws the change.
Uint64 menus_look();
