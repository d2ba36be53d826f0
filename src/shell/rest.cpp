#include "rest.h"

#include <algorithm>
#include <atomic>

#include "menus.h"
#include "note.h"
#include "run.h"
#include "util.h"

namespace {

// Set by the event watch, which SDL may call on the thread that pushes an
// event; read and cleared by the loop.
std::atomic<bool> picture_event{false};
bool watching = false;

// What a paused, visible window shows, beyond what the events change.
struct Look {
  bool paused = false;
  Uint64 note = 0;
  int width = 0;
  int height = 0;
  Uint64 menus = 0;  // the pointer's moves over a menu are no picture events
  bool operator==(const Look& o) const {
    return paused == o.paused && note == o.note && width == o.width && height == o.height && menus == o.menus;
  }
};

Look drawn;
// False until a frame has been presented, and again after the window was
// hidden: the next frame that can be seen is drawn whatever it shows.
bool screen_current = false;

Look look_now(Uint32 now) { return Look{game_still(), note_look(now), gWidth, gHeight, menus_look()}; }

bool window_visible() {
  if (gWindow == nullptr) return false;
  return (SDL_GetWindowFlags(gWindow) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

int SDLCALL watch(void*, SDL_Event* event) {
  if (event_can_change_picture(*event)) picture_event.store(true, std::memory_order_relaxed);
  return 0;
}

// Whether a paused, visible window must be drawn now. Clears the event flag.
bool paused_picture_changed() {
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

// Still: a paused run, or an intro that nobody looks at (unfocused, it is
// still seen, but nothing on it moves).
bool game_at_rest() { return game_still() || !window_visible(); }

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
  if (!game_still()) return true;
  return paused_picture_changed();
}

void rest_drawn() {
  drawn = look_now(SDL_GetTicks());
  screen_current = true;
}
