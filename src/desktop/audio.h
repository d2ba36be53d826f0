// The sound device. Without one (no sound card, a remote session, a broken
// sound server, SDL_AUDIODRIVER naming a driver that is not there) the game
// plays on silently rather than refuse to start.
#pragma once

// Brings up SDL's audio and opens the mixer at 44.1 kHz stereo. When that
// fails, prints one warning with SDL's reason and opens the mixer on SDL's
// "dummy" driver instead, which takes every sound and plays none: the sounds
// and the music still load, and fail, exactly as with a device. False, after
// an error line, only when even that cannot open.
bool open_audio();
