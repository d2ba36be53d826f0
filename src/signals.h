// Signals that end the game.
#pragma once

// Makes a hang-up (the terminal the game was started from closing) end the
// game the way SIGTERM does, which SDL turns into a quit: a normal shutdown
// that saves the best score. Left alone when SIGHUP is ignored, as under
// nohup. Called once SDL is up, since SDL installs its SIGTERM handling
// when it starts.
void quit_on_hangup();
