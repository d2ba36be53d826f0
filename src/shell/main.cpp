#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <string>

#include "args.h"
#include "close.h"
#include "events.h"
#include "init.h"
#include "load.h"
#include "pacing.h"
#include "paths.h"
#include "render.h"
#include "replay.h"
#include "rest.h"
#include "run.h"
#include "start_report.h"
#include "update.h"
#include "util.h"
#include "verify.h"

int main(int argc, char* argv[]) {
  // A log or a pipe shows each line as it is printed, not at exit.
  setvbuf(stdout, nullptr, _IOLBF, 0);
  int r = check_args(argc, argv);
  if (r == -1) return 0;
  if (r > 0) return r;
  keep_start_lines();
  if (!find_folders()) {
    puts("ERROR:  Could not find the game's folders");
    show_start_failure();
    return 1;
  }
  if (gReplayAsk == ReplayAsk::VERIFY) return verify_replay(gReplayFile.c_str());
  // --replay: a file that cannot be watched ends the start before any
  // window opens.
  Replay asked;
  std::string why;
  if (gReplayAsk == ReplayAsk::WATCH && !read_replay_file(gReplayFile, asked, why)) {
    printf("ERROR:  Could not play the replay '%s':  %s\n", gReplayFile.c_str(), why.c_str());
    return 1;
  }
  if (!init()) {
    puts("ERROR:  Could not init");
    show_start_failure();
    return 1;
  }
  if (!load_media()) {
    puts("ERROR:  Could not load media");
    show_start_failure();
    return 1;
  }
  if (Mix_PlayMusic(gMusic, -1) == -1) {
    printf("ERROR:  Unable to play music:  %s\n", SDL_GetError());
    show_start_failure();
    return 1;
  }
  end_start_lines();
  if (gReplayAsk == ReplayAsk::WATCH) run_watch(asked);
  SDL_Event event;
  gPacer.start(window_refresh_rate(), gLimitFPS);
  rest_start();
  while (!gQuit) {
    // At rest (paused, or not to be seen) the loop waits instead of drawing
    // the same picture again; the time waited is no time to catch up.
    if (rest_wait()) gPacer.restart();
    const double start = pacing_clock();
    events(event);
    if (!rest_frame_needed()) continue;
    for (int step = gPacer.steps(start); step > 0; --step) update();
    render();
    // The renderer may keep the draws until the present: they are run here,
    // so the frame's cost up to the present call holds them.
    SDL_RenderFlush(gRenderer);
    const double called = pacing_clock();
    SDL_RenderPresent(gRenderer);
    const double presented = pacing_clock();
    rest_drawn();
    // Where vsync waits, the next frame begins late in the coming refresh,
    // so the press it reads shows at the end of that refresh. Where vsync
    // does not wait (some drivers accept it and never do), and with
    // --limit-fps, where there is no vsync, the frame is stretched.
    sleep_until(gPacer.frame_end(start, called, presented));
  }
  rest_stop();
  // A replay being watched ends first: the run it put aside is the one the
  // quit's save and the shutdown meet.
  clear_run();
  close();
  return 0;
}
