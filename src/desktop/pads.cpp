#include "pads.h"

#include <cstdio>
#include <vector>

#include "util.h"

namespace {

// An open pad: a game controller (with the joystick SDL opened under it,
// which it owns) or a plain joystick.
struct Pad {
  SDL_JoystickID id;
  SDL_GameController* controller;
  SDL_Joystick* joystick;
};

std::vector<Pad> pads;
// Where each pad's left stick was last pushed: -1, 0 or +1 on each axis.
struct Stick {
  SDL_JoystickID id;
  int dir[2];
};
std::vector<Stick> sticks;
// The pad a button was last pressed on, -1 for none: the player's, as far
// as the game can tell.
SDL_JoystickID played = -1;

const Pad* find_pad(SDL_JoystickID id) {
  for (const Pad& pad : pads) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

bool is_controller(SDL_JoystickID id) {
  const Pad* pad = find_pad(id);
  return pad != nullptr && pad->controller != nullptr;
}

// SDL would hand out the same pad again with one more reference, which the
// close at unplugging would not drop: a pad already open is skipped. A pad
// SDL knows but cannot open as a controller still plays as a joystick.
void open_pad(int device) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
  if (id < 0 || find_pad(id) != nullptr) return;
  SDL_GameController* controller = SDL_IsGameController(device) ? SDL_GameControllerOpen(device) : nullptr;
  SDL_Joystick* joystick = controller != nullptr ? SDL_GameControllerGetJoystick(controller) : SDL_JoystickOpen(device);
  if (joystick == nullptr) {
    if (controller != nullptr) SDL_GameControllerClose(controller);
    printf("WARNING:  Unable to open controller %d\n", device);
    return;
  }
  pads.push_back(Pad{SDL_JoystickInstanceID(joystick), controller, joystick});
}

void close_pad(const Pad& pad) {
  if (pad.joystick == gPad1) gPad1 = nullptr;
  if (pad.controller != nullptr) {
    SDL_GameControllerClose(pad.controller);
  } else {
    SDL_JoystickClose(pad.joystick);
  }
}

// As a pad goes, SDL lets go of every button still held on it, before the
// pad's removal comes: by then the pad is no longer attached. Such a
// release is nobody's; the player let go of nothing.
bool sent_as_it_went(SDL_JoystickID id) {
  const Pad* pad = find_pad(id);
  return pad != nullptr && !SDL_JoystickGetAttached(pad->joystick);
}

bool is_face_button(Uint8 button) {
  return button == SDL_CONTROLLER_BUTTON_A || button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_X;
}

PadRole button_down(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_B:
      return PAD_B;
    case SDL_CONTROLLER_BUTTON_START:
      return PAD_START;
    case SDL_CONTROLLER_BUTTON_Y:
      return PAD_WATCH;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PAD_RECORDS;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PAD_RIGHT;
    default:
      return is_face_button(button) ? PAD_FLAP_PRESS : PAD_NONE;
  }
}

// A push past STICK_PUSHED moves once; the stick must come back within
// STICK_BACK of the middle before the next push counts, so a stick held
// over moves one item, not one per motion event.
PadRole stick_moved(const SDL_ControllerAxisEvent& e) {
  if (e.axis != SDL_CONTROLLER_AXIS_LEFTX && e.axis != SDL_CONTROLLER_AXIS_LEFTY) return PAD_NONE;
  Stick* stick = nullptr;
  for (Stick& s : sticks) {
    if (s.id == e.which) stick = &s;
  }
  if (stick == nullptr) {
    sticks.push_back(Stick{e.which, {0, 0}});
    stick = &sticks.back();
  }
  const int axis = e.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1;
  int& dir = stick->dir[axis];
  if (e.value > -STICK_BACK && e.value < STICK_BACK) dir = 0;
  const int pushed = e.value >= STICK_PUSHED ? 1 : e.value <= -STICK_PUSHED ? -1 : 0;
  if (pushed == 0 || pushed == dir) return PAD_NONE;
  dir = pushed;
  if (axis == 0) return pushed > 0 ? PAD_RIGHT : PAD_LEFT;
  return pushed > 0 ? PAD_DOWN : PAD_UP;
}

}  // namespace

// Start acts when pressed, as a console's does; its release means nothing.
// Neither does the release SDL sends for a button held as its pad went: it
// starts nothing, flaps nothing and lets go of no latch.
// A raw button of a pad the game has not opened (none such comes from SDL)
// keeps the plain joystick's rule.
PadRole pad_role(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
      return button_down(event.cbutton.button);
    case SDL_CONTROLLERAXISMOTION:
      return stick_moved(event.caxis);
    case SDL_CONTROLLERBUTTONUP:
      if (sent_as_it_went(event.cbutton.which)) return PAD_NONE;
      return is_face_button(event.cbutton.button) ? PAD_FLAP_RELEASE : PAD_NONE;
    case SDL_JOYBUTTONDOWN:
      return is_controller(event.jbutton.which) ? PAD_NONE : PAD_FLAP_PRESS;
    case SDL_JOYBUTTONUP:
      return is_controller(event.jbutton.which) || sent_as_it_went(event.jbutton.which) ? PAD_NONE : PAD_FLAP_RELEASE;
    default:
      return PAD_NONE;
  }
}

void open_pads() {
  const int count = SDL_NumJoysticks();
  for (int device = 0; device < count; ++device) open_pad(device);
}

// An ADDED event names a device by its place in SDL's list, which moves when
// another pad goes before the event is read: every pad attached is looked
// at, so none is missed and none opened twice. SDL's own CONTROLLERDEVICE
// events come along with these and are left alone. Every press on a pad,
// of either kind, also arrives as a raw joystick button.
PadChange pad_event(const SDL_Event& event) {
  if (event.type == SDL_JOYBUTTONDOWN) {
    played = event.jbutton.which;
    return PADS_SAME;
  }
  if (event.type == SDL_JOYDEVICEADDED) {
    const size_t before = pads.size();
    open_pads();
    return pads.size() > before ? PAD_CAME : PADS_SAME;
  }
  if (event.type != SDL_JOYDEVICEREMOVED) return PADS_SAME;
  for (auto it = pads.begin(); it != pads.end(); ++it) {
    if (it->id != event.jdevice.which) continue;
    close_pad(*it);
    pads.erase(it);
    for (auto s = sticks.begin(); s != sticks.end(); ++s) {
      if (s->id != event.jdevice.which) continue;
      sticks.erase(s);
      break;
    }
    if (event.jdevice.which != played) return PAD_WENT;
    played = -1;
    return PLAYED_PAD_WENT;
  }
  return PADS_SAME;
}

int open_pad_count() { return static_cast<int>(pads.size()); }

SDL_Joystick* open_pad_joystick(int device) {
  if (device < 0 || device >= SDL_NumJoysticks()) return nullptr;
  const Pad* pad = find_pad(SDL_JoystickGetDeviceInstanceID(device));
  return pad != nullptr ? pad->joystick : nullptr;
}

void close_pads() {
  for (const Pad& pad : pads) close_pad(pad);
  pads.clear();
  sticks.clear();
  played = -1;
}
