// What a failed start tells a player who has no terminal to read it on: a
// game started from a menu or a file manager prints its reasons to nowhere.
// The lines start-up prints still go to standard output as they are; a
// copy is kept, and a start that fails shows it in a message box as well.
#pragma once

// From here on, a copy of everything printed to standard output is kept.
void keep_start_lines();

// Start-up is over: the copy ends, and standard output is the plain one
// again.
void end_start_lines();

// The lines printed since keep_start_lines, in a message box over the
// desktop, where there is a display to show one. A run headless by choice
// (SDL_VIDEODRIVER names a driver that shows nothing) shows none: nobody
// could close it. Returns once the box is closed, or at once without one.
void show_start_failure();
