// Signals that end the game.
#pragma once

// Makes a hang-up (the terminal the game was started from closing) end the
// game the way a window close does: a normal shutdown that saves the best
// score. SIGTERM does the same where SDL did not take it (SDL leaves it
// alone when it was inherited as ignored, or when told to keep off the
// signals). SIGHUP is left alone when it was inherited as ignored, as
// under nohup. Called once SDL is up, since SDL installs its SIGTERM
// handling when it starts.
void quit_on_hangup();

// A signal above has come: the game is to quit. Read by the frame.
bool quit_signalled();
