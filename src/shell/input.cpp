#include "input.h"

#include "pads.h"
#include "util.h"

Input classify(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // The arrows repeat while held, so a held key runs down a list.
      switch (e.key.keysym.sym) {
        case SDLK_SPACE:
          return e.key.repeat == 0 ? Input::FLAP_PRESS : Input::NONE;
        case SDLK_UP:
          return Input::UP;
        case SDLK_DOWN:
          return Input::DOWN;
        case SDLK_LEFT:
          return Input::LEFT;
        case SDLK_RIGHT:
          return Input::RIGHT;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          return e.key.repeat == 0 ? Input::ENTER : Input::NONE;
        default:
          return Input::NONE;
      }
    case SDL_KEYUP:
      switch (e.key.keysym.sym) {
        case SDLK_SPACE:
          return Input::FLAP_RELEASE;
        case SDLK_p:
        case SDLK_PAUSE:
          return Input::PAUSE;
        case SDLK_ESCAPE:
          return Input::ESCAPE;
        case SDLK_o:
          return Input::OPTIONS;
        default:
          return Input::NONE;
      }
    case SDL_MOUSEBUTTONDOWN:
      return Input::FLAP_PRESS;
    case SDL_MOUSEBUTTONUP:
      return Input::FLAP_RELEASE;
    case SDL_MOUSEMOTION:
      return Input::POINT;
    default:
      break;
  }
  // A pad's buttons: what each one does is the pads' own knowledge.
  switch (pad_role(e)) {
    case PAD_FLAP_PRESS:
      return Input::FLAP_PRESS;
    case PAD_FLAP_RELEASE:
      return Input::FLAP_RELEASE;
    case PAD_START:
      return Input::START;
    case PAD_BACK:
      return Input::BACK;
    case PAD_UP:
      return Input::UP;
    case PAD_DOWN:
      return Input::DOWN;
    case PAD_LEFT:
      return Input::LEFT;
    case PAD_RIGHT:
      return Input::RIGHT;
    default:
      return Input::NONE;
  }
}

// The capture itself follows on the frame's next batch of events
// (sync_mouse_capture).
void toggle_mouse_capture() { gCaptureMouse = !gCaptureMouse; }
