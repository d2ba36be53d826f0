// Saves that run beside the frame, so that no frame waits for a disk or
// for another copy's lock: the best score at the end of a run and the
// settings after a key.
//
// The game is otherwise one thread, and stays so for everything it draws,
// plays and keeps: the saver's thread touches files only. What a save
// learns (the file's best, a failure to warn about) comes back to the
// frame as an outcome, which the frame runs; only the frame reads or
// writes the game's globals.
#pragma once

#include <functional>

// The frame's part of a save, run on the frame's thread by saver_poll or
// saver_finish; may be empty.
using SaveOutcome = std::function<void()>;

// The saver's part: works on files alone, never on a global of the game,
// and gives back what the frame is to do with the result.
using SaveWork = std::function<SaveOutcome()>;

// Hands `work` to the saver's thread, which runs the works one after the
// other in the order given. Where no thread can be started, runs it here
// and now.
void save_later(SaveWork work);

// Once per frame: runs the outcomes of the saves that have finished. Never
// waits: when the saver is handing one over at this moment, the outcomes
// wait for the next frame.
void saver_poll();

// Waits for every save handed over so far, runs their outcomes and stops
// the saver's thread (the next save_later starts it again). At exit, so a
// save still reaches the disk before the game ends.
void saver_finish();
