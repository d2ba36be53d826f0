// Watching a replay in the window: the run under way (the title's, or the
// one whose panel is showing) is put aside whole, its objects, world,
// time of day, random state and best score, while the replay plays on
// objects of its own; when it ends, everything put aside comes back as it
// was. The run's table says when (run.h).
#pragma once

#include <functional>
#include <string>

#include "replay.h"

// Puts the game aside and starts playing `replay`, with its "Replay" mark
// and date; false, with the reason in `why` and nothing changed, for a
// replay this version cannot play.
bool watch_begin(const Replay& replay, std::string& why);

// One step of the replay being watched.
void watch_step();

// Ends the replay and brings back what was put aside. With `resized`, the
// window's size changed meanwhile: the world follows the window as it is
// now, and the run brought back is to be laid out for it. Returns the
// ground line the run brought back was laid out for.
int watch_end(bool resized);

// Reads best.replay beside the frame; once read, `then` runs on the
// frame with it. A missing file is told in a note, a damaged one also in
// one line.
void fetch_best_replay(std::function<void(const Replay&)> then);
