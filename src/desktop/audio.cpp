/*
 * Both attempts share one helper that leaves audio shut down on failure, so the second starts
 * afresh.
 */
#include "audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <string>

#include "note.h"

namespace {

bool open_mixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) == 0) return true;
  // Copied first, because shutting down may overwrite SDL's error text.
  const std::string why = SDL_GetError();
  // SDL counts inits: left up, audio would keep its driver and the retry would ignore the hint.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetError("%s", why.c_str());
  return false;
}

}  // namespace

bool open_audio() {
  if (open_mixer()) return true;
  printf("WARNING:  No sound device, playing without sound:  %s\n", SDL_GetError());
  warn_player("No sound device: playing without sound");
  // Ahead of SDL_AUDIODRIVER, which may name the driver that just failed.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  // From here SDL_GetError holds the dummy driver's failure, not the device's.
  if (open_mixer()) return true;
  printf("ERROR:  Could not init SDL_mixer:  %s\n", SDL_GetError());
  return false;
}
