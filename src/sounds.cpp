#include "sounds.h"

#include <SDL_mixer.h>

#include "util.h"

// Muting is by volume: the music plays on silently and effects are still
// started, so unmuting is immediate.
void toggle_music() {
  if (gPlayMusic) {
    Mix_VolumeMusic(0);
    gPlayMusic = false;
  } else {
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    gPlayMusic = true;
  }
}

void toggle_sounds() {
  if (gPlaySounds) {
    Mix_Volume(-1, 0);
    gPlaySounds = false;
  } else {
    Mix_Volume(-1, MIX_MAX_VOLUME);
    gPlaySounds = true;
  }
}
