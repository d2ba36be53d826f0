#include "rest.h"

#include <algorithm>
#include <atomic>

#include "menu.h"
#include "menus.h"
#include "note.h"
#include "run.h"
#include "util.h"

namespace {

// Set by the event watch, which SDL may call on the thread that pushes an
// event; read and cleared by the loop.
std::atomic<bool> picture_event{false};
bool watching = false;

// What a resting, visible window shows, beyond what the events change:
// whether it stands still (a pause shows its sign), the note, the size, and
// the best score that a save may bring back from the file while the panel
// rests (the score display's and the panel's, with its mark).
struct Look {
  bool still = false;
  Uint64 note = 0;
  int width = 0;
  int height = 0;
  int best = 0;
  int panel_best = 0;
  bool panel_mark = false;
  Uint64 menus = 0;  // the pointer's moves over a menu are no picture events
  bool operator==(const Look& o) const {
    return still == o.still && note == o.note && width == o.width && height == o.height && best == o.best &&
           panel_best == o.panel_best && panel_mark == o.panel_mark && menus == o.menus;
  }
};

Look drawn;
// False until a frame has been presented, and again after the window was
// hidden: the next frame that can be seen is drawn whatever it shows.
bool screen_current = false;

Look look_now(Uint32 now) {
  const bool panel = gMenu != nullptr;
  return Look{game_still(),
              note_look(now),
              gWidth,
              gHeight,
              gHighScore,
              panel ? gMenu->get_best_shown() : 0,
              panel && gMenu->shows_new_best(),
              menus_look()};
}

bool window_visible() {
  if (gWindow == nullptr) return false;
  return (SDL_GetWindowFlags(gWindow) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

int SDLCALL watch(void*, SDL_Event* event) {
  if (event_can_change_picture(*event)) picture_event.store(true, std::memory_order_relaxed);
  return 0;
}

// Whether a resting, visible window must be drawn now. Clears the event
// flag.
bool resting_picture_changed() {
  const bool event = picture_event.exchange(false, std::memory_order_relaxed);
  return event || !screen_current || !(look_now(SDL_GetTicks()) == drawn);
}

}  // namespace

void rest_start() {
  if (watching) return;
  SDL_AddEventWatch(watch, nullptr);
  watching = true;
  screen_current = false;
}

void rest_stop() {
  if (!watching) return;
  SDL_DelEventWatch(watch, nullptr);
  watching = false;
}

bool event_can_change_picture(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      return event.key.repeat == 0;
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_WINDOWEVENT:
    case SDL_DISPLAYEVENT:
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
    case SDL_QUIT:
      return true;
    default:
      // The game's own events, should it push any.
      return event.type >= SDL_USEREVENT && event.type < SDL_LASTEVENT;
  }
}

// Resting: a paused run, an intro that nobody looks at (unfocused, it is
// still seen, but nothing on it moves), or the panel at rest over a face
// that lies still.
bool game_at_rest() { return game_resting() || !window_visible(); }

Uint32 rest_wait_ms(Uint32 now, bool visible) {
  if (!visible) return REST_MAX_WAIT_MS;
  return std::min(REST_MAX_WAIT_MS, note_change_in(now));
}

bool rest_wait() {
  if (!game_at_rest()) return false;
  const bool visible = window_visible();
  if (visible &&
      (!screen_current || picture_event.load(std::memory_order_relaxed) || !(look_now(SDL_GetTicks()) == drawn))) {
    return false;
  }
  const Uint32 ms = rest_wait_ms(SDL_GetTicks(), visible);
  if (ms == 0) return false;
  // A null event only waits: the frame's own poll takes what came.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
  return true;
}

bool rest_frame_needed() {
  if (!window_visible()) {
    screen_current = false;
    return false;
  }
  if (!game_resting()) return true;
  return resting_picture_changed();
}

void rest_drawn() {
  drawn = look_now(SDL_GetTicks());
  screen_current = true;
}
