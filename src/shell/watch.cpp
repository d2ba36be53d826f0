#include "watch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "close.h"
#include "file_writer.h"
#include "files.h"
#include "note.h"
#include "playback.h"
#include "rand_state.h"
#include "replay_mark.h"
#include "saver.h"
#include "util.h"

namespace {

// Everything of the game a replay plays over.
struct PutAside {
  Face* face;
  Pipes* pipes;
  Ground* ground;
  Hud* hud;
  Menu* menu;
  Clouds* clouds;
  Buildings* buildings;
  Bushes* bushes;
  Stars* stars;
  int width, height, ground_line, face_scale, time_of_day, move_speed, high_score;
  RandState rand_state;
  bool logical;  // the replay's world is drawn to fit the window
};

PutAside aside;
bool watching = false;

// The nine objects change places with those put aside: with none aside,
// the game's go aside and it has none; with none in the game (killed),
// those aside come back.
void swap_objects() {
  std::swap(aside.face, gFace);
  std::swap(aside.pipes, gPipes);
  std::swap(aside.ground, gGround);
  std::swap(aside.hud, gHud);
  std::swap(aside.menu, gMenu);
  std::swap(aside.clouds, gClouds);
  std::swap(aside.buildings, gBuildings);
  std::swap(aside.bushes, gBushes);
  std::swap(aside.stars, gStars);
}

void put_aside() {
  swap_objects();
  aside.width = gWidth;
  aside.height = gHeight;
  aside.ground_line = bHeight;
  aside.face_scale = gScale;
  aside.time_of_day = currentTimeOfDay;
  aside.move_speed = gMoveSpeed;
  aside.high_score = gHighScore;
  aside.rand_state = rand_state_now();
  aside.logical = false;
}

// The objects the replay played on go; those put aside come back. The
// best score comes back too: the replay's points, raising it as they came,
// were no new best of the player's.
void bring_back(bool resized) {
  kill_objects();
  swap_objects();
  if (!resized) {
    gWidth = aside.width;
    gHeight = aside.height;
    bHeight = aside.ground_line;
  }
  gScale = aside.face_scale;
  currentTimeOfDay = aside.time_of_day;
  gMoveSpeed = aside.move_speed;
  gHighScore = aside.high_score;
  set_rand_state(aside.rand_state);
  if (aside.logical && gRenderer != nullptr) {
    SDL_RenderSetLogicalSize(gRenderer, 0, 0);
    SDL_RenderSetScale(gRenderer, static_cast<float>(gWorldScale), static_cast<float>(gWorldScale));
  }
}

}  // namespace

bool watch_begin(const Replay& replay, std::string& why) {
  if (watching) return false;
  put_aside();
  if (!playback_begin(replay, why)) {
    bring_back(false);
    return false;
  }
  // A replay of another world is drawn whole, fitted to the window.
  if ((replay.world_w != aside.width || replay.world_h != aside.height) && gRenderer != nullptr) {
    SDL_RenderSetLogicalSize(gRenderer, replay.world_w, replay.world_h);
    aside.logical = true;
  }
  // A second of the hover before the run's start is enough to see.
  playback_skip_to_start(60);
  show_replay_mark(replay.date);
  watching = true;
  return true;
}

void watch_step() {
  if (watching) playback_step();
}

int watch_end(bool resized) {
  if (!watching) return bHeight;
  watching = false;
  playback_end();
  free_replay_mark();
  bring_back(resized);
  return aside.ground_line;
}

void fetch_best_replay(std::function<void(const Replay&)> then) {
  if (gFiles == nullptr) return;
  const std::string path = gFiles->get_best_replay_path();
  save_later([path, then]() -> SaveOutcome {
    Replay best;
    std::string why;
    const bool read = read_replay_file(path, best, why);
    const bool none = !read && access(path.c_str(), F_OK) != 0 && is_missing(errno);
    return [read, none, best, why, path, then] {
      if (read) {
        then(best);
      } else if (none) {
        show_note("No best run to watch yet");
      } else {
        printf("WARNING:  The best run's replay '%s' cannot be read:  %s\n", path.c_str(), why.c_str());
        show_note("The best run's replay cannot be read");
      }
    };
  });
}
