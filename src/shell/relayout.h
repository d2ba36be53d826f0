#pragma once

// After the window changed size during a run (gWidth, gHeight and bHeight
// already hold the new size; `old_ground` is the ground line the run was
// laid out for, in the world the window had before, world.h's
// world_before()): the same run at the new size. The
// face keeps its height above the ground line, clamped into the new sky,
// or its place in the gap of the pair it is between, and stays centred
// across, or goes to its start place when the run is `waiting` for its
// first press; the pipes move with it and keep their gaps at their own
// heights where the window allows; the scenery is laid out anew and a dead
// face's panel too. A row of size changes with no step of the game between
// them lays the run out from where the first found it, so a window that
// comes back to that size shows the run as it was. Whether the run pauses
// is the run's to say (run.h).
void relayout(int old_ground, bool waiting);

// The game stepped, or its objects went: what the last size changes kept
// for the next is out of date (and its scenery, where not in use, goes).
void forget_kept_place();
