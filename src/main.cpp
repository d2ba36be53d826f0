#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

#include "args.h"
#include "close.h"
#include "events.h"
#include "init.h"
#include "load.h"
#include "paths.h"
#include "render.h"
#include "timer.h"
#include "update.h"
#include "util.h"

int main(int argc, char* argv[]) {
  int r = check_args(argc, argv);
  if (r == -1) return 0;
  if (r > 0) return r;
  if (!find_folders()) {
    puts("ERROR:  Could not find the game's folders");
    return 1;
  }
  if (!init()) {
    puts("ERROR:  Could not init");
    return 1;
  }
  if (!load_media()) {
    puts("ERROR:  Could not load media");
    return 1;
  }
  if (Mix_PlayMusic(gMusic, -1) == -1) {
    printf("ERROR:  Unable to play music:  %s\n", SDL_GetError());
    return 1;
  }
  Timer timer;
  SDL_Event event;
  while (!gQuit) {
    timer.start();
    events(event);
    update();
    render();
    SDL_RenderPresent(gRenderer);
    // The frame floor holds with vsync too: some drivers accept vsync and
    // never wait, and every speed in the game is counted per frame.
    Uint32 elapsed = timer.get_ticks();
    if (elapsed < static_cast<Uint32>(gTPF)) SDL_Delay(static_cast<Uint32>(gTPF) - elapsed);
  }
  close();
  return 0;
}
