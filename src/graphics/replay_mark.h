// The mark over a replay being watched: "Replay" and the run's date, in a
// dark box at the top left. Its texts are made when a replay begins, never
// per frame.
#pragma once

#include <cstdint>

// Makes the mark for a run that began at `date` (seconds since 1970).
void show_replay_mark(std::int64_t date);
void render_replay_mark();
void free_replay_mark();

// `date` as the mark and the records show it, in local time: "19 Dec 2026
// 16:30".
void format_run_date(std::int64_t date, char* out, int size);
