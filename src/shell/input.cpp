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
        case SDLK_w:
          return Input::WATCH;
        case SDLK_h:
          return Input::RECORDS;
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
    case PAD_WATCH:
      return Input::WATCH;
    case PAD_RECORDS:
      return Input::RECORDS;
    default:
      return Input::NONE;
  }
}

// The capture itself follows on the frame's next batch of events
// (sync_mouse_capture).
void toggle_mouse_capture() { gCaptureMouse = !gCaptureMouse; }

bool is_any_press(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      return e.key.repeat == 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      return true;
    default:
      return false;
  }
}

bool releases(const SDL_Event& pressed, const SDL_Event& e) {
  switch (pressed.type) {
    case SDL_KEYDOWN:
      return e.type == SDL_KEYUP && e.key.keysym.sym == pressed.key.keysym.sym;
    case SDL_MOUSEBUTTONDOWN:
      return e.type == SDL_MOUSEBUTTONUP && e.button.button == pressed.button.button;
    case SDL_JOYBUTTONDOWN:
      return e.type == SDL_JOYBUTTONUP && e.jbutton.which == pressed.jbutton.which &&
             e.jbutton.button == pressed.jbutton.button;
    case SDL_CONTROLLERBUTTONDOWN:
      return e.type == SDL_CONTROLLERBUTTONUP && e.cbutton.which == pressed.cbutton.which &&
             e.cbutton.button == pressed.cbutton.button;
    default:
      return false;
  }
}
