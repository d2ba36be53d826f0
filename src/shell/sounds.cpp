#include "sounds.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "util.h"

namespace {

// Tenths of the mixer's full volume, rounded; it scales the samples linearly:
// 70 % plays at -3 dB, 10 % at -20 dB.
int volume(bool on, int tenths) { return on ? (MIX_MAX_VOLUME * tenths + VOLUME_FULL / 2) / VOLUME_FULL : 0; }

int turned(int tenths, int step) { return std::clamp(tenths + step, 0, VOLUME_FULL); }

}  // namespace

void apply_volumes() {
  Mix_VolumeMusic(volume(gPlayMusic, gMusicVolume));
  Mix_Volume(-1, volume(gPlaySounds, gEffectsVolume));
}

// Muting is by volume: the music plays on silently and effects are still
// started, so unmuting is immediate.
void toggle_music() {
  gPlayMusic = !gPlayMusic;
  Mix_VolumeMusic(volume(gPlayMusic, gMusicVolume));
}

void toggle_sounds() {
  gPlaySounds = !gPlaySounds;
  Mix_Volume(-1, volume(gPlaySounds, gEffectsVolume));
}

// At either end a further press changes nothing; each keeps its own level,
// so two set apart stay apart.
void change_volume(int step) {
  gMusicVolume = turned(gMusicVolume, step);
  gEffectsVolume = turned(gEffectsVolume, step);
  apply_volumes();
}

void change_music_volume(int step) {
  gMusicVolume = turned(gMusicVolume, step);
  apply_volumes();
}

void change_effects_volume(int step) {
  gEffectsVolume = turned(gEffectsVolume, step);
  apply_volumes();
}
