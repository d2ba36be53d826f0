#include "pads.h"

#include <cstdio>
#include <vector>

#include "load.h"

namespace {

std::vector<SDL_Joystick*> pads;

bool is_open(SDL_JoystickID id) {
  for (SDL_Joystick* pad : pads) {
    if (SDL_JoystickInstanceID(pad) == id) return true;
  }
  return false;
}

// SDL would hand out the same pad again with one more reference, which the
// close at unplugging would not drop: a pad already open is skipped.
void open_pad(int device) {
  if (is_open(SDL_JoystickGetDeviceInstanceID(device))) return;
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  if (pad == nullptr) {
    printf("WARNING:  Unable to open controller %d\n", device);
    return;
  }
  pads.push_back(pad);
}

void close_pad(SDL_JoystickID id) {
  for (auto it = pads.begin(); it != pads.end(); ++it) {
    if (SDL_JoystickInstanceID(*it) != id) continue;
    SDL_JoystickClose(*it);
    pads.erase(it);
    return;
  }
}

}  // namespace

void open_pads() {
  const int count = SDL_NumJoysticks();
  for (int device = 0; device < count; ++device) open_pad(device);
}

// An ADDED event names a device by its place in SDL's list, which moves when
// another pad goes before the event is read: every pad attached is looked
// at, so none is missed and none opened twice.
void pad_event(const SDL_Event& event) {
  const bool had_pads = !pads.empty();
  if (event.type == SDL_JOYDEVICEADDED) {
    open_pads();
  } else if (event.type == SDL_JOYDEVICEREMOVED) {
    close_pad(event.jdevice.which);
  } else {
    return;
  }
  if (had_pads != !pads.empty()) make_prompt();
}

int open_pad_count() { return static_cast<int>(pads.size()); }

void close_pads() {
  for (SDL_Joystick* pad : pads) SDL_JoystickClose(pad);
  pads.clear();
}
