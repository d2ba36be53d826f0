#include "sounds.h"

#include <SDL_mixer.h>

#include "settings.h"
#include "util.h"

namespace {

int volume(bool on) { return on ? MIX_MAX_VOLUME : 0; }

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
  keep_setting(SETTING_MUSIC);
}

void toggle_sounds() {
  gPlaySounds = !gPlaySounds;
  Mix_Volume(-1, volume(gPlaySounds));
  keep_setting(SETTING_SOUNDS);
}
