// --verify-replay: a replay played headless, as fast as the machine goes,
// and one line that says how it went.
#pragma once

// Plays the replay in the file at `path` with no window to be seen and
// prints one line: "Replay played the same:  score N" (0), "Replay went
// astray at step N" (1), or an ERROR line for a file that cannot be read,
// is damaged or foreign, or cannot be played by this version (1). The
// exit status.
int verify_replay(const char* path);
