#include "sounds.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "util.h"

namespace {

// Tenths of the mixer's full volume, rounded; it scales the samples linearly:
// 70 % plays at -3 dB, 10 % at -20 dB.
int volume(bool on) { return on ? (MIX_MAX_VOLUME * gVolume + VOLUME_FULL / 2) / VOLUME_FULL : 0; }

}  // namespace

void apply_volumes() {
  Mix_VolumeMusic(volume(gPlayMusic));
  Mix_Volume(-1, volume(gPlaySounds));
}

// Muting is by volume: the music plays on silently and effects are still
// started, so unmuting is immediate.
void toggle_music() {
  gPlayMusic = !gPlayMusic;
  Mix_VolumeMusic(volume(gPlayMusic));
}

void toggle_sounds() {
  gPlaySounds = !gPlaySounds;
  Mix_Volume(-1, volume(gPlaySounds));
}

// At either end a further press changes nothing.
void change_volume(int step) {
  gVolume = std::clamp(gVolume + step, 0, VOLUME_FULL);
  apply_volumes();
}
