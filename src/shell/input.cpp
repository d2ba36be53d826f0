#include "input.h"

#include "pads.h"
#include "util.h"

Input classify(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      return e.key.keysym.sym == SDLK_SPACE && e.key.repeat == 0 ? Input::FLAP_PRESS : Input::NONE;
    case SDL_KEYUP:
      switch (e.key.keysym.sym) {
        case SDLK_SPACE:
          return Input::FLAP_RELEASE;
        case SDLK_p:
        case SDLK_PAUSE:
          return Input::PAUSE;
        case SDLK_ESCAPE:
          return Input::ESCAPE;
        default:
          return Input::NONE;
      }
    case SDL_MOUSEBUTTONDOWN:
      return Input::FLAP_PRESS;
    case SDL_MOUSEBUTTONUP:
      return Input::FLAP_RELEASE;
    default:
      break;
  }
  // A pad's buttons: what each one does is the pads' own knowledge.
  switch (pad_role(e)) {
    case PAD_FLAP_PRESS:
      return Input::FLAP_PRESS;
    case PAD_FLAP_RELEASE:
      return Input::FLAP_RELEASE;
    case PAD_PAUSE:
      return Input::PAUSE;
    default:
      return Input::NONE;
  }
}

// The capture itself follows on the frame's next batch of events
// (sync_mouse_capture).
void toggle_mouse_capture() { gCaptureMouse = !gCaptureMouse; }
