#pragma once

// After the window changed size during a run (gWidth, gHeight and bHeight
// already hold the new size; `old_ground` is the ground line the run was
// laid out for): the same run at the new size. The face keeps its height
// above the ground line, clamped into the new sky, and stays centred
// across, or goes to its start place when the run is `waiting` for its
// first press; the pipes move with it and keep their gaps, a gap that the
// new ground line cuts into moving up just enough to stay passable; the
// scenery is laid out anew and a dead face's panel too. Whether the run
// pauses is the run's to say (run.h).
void relayout(int old_ground, bool waiting);
