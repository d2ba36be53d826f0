/*
 * Translates SDL events into the game's own Input values, so that callers need not know which
 * device was used. classify settles keyboard and mouse events itself and hands all other types to
 * pad_role. is_any_press and releases work on the raw events instead, and nothing is remembered
 * here: a caller that waits for a release must keep the press and pass it back in.
 */
#include "input.h"

#include "pads.h"
#include "util.h"

Input classify(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // The arrows repeat while held, so a held key runs down a list.
      switch (e.key.keysym.sym) {
        case SDLK_SPACE:
          // Holding space gives one FLAP_PRESS, then NONE for each repeat.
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
          // Returning here, not breaking, keeps key events away from pad_role below.
          return Input::NONE;
      }
    case SDL_KEYUP:
      // These keys act on release, which does not repeat, so holding P pauses once.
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
        case SDLK_o:
          return Input::OPTIONS;
        default:
          return Input::NONE;
      }
    case SDL_MOUSEBUTTONDOWN:
      // The button is not checked, so a right click flaps as a left one does.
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
    case PAD_B:
      return Input::BACK;
    case PAD_WATCH:
      return Input::WATCH;
    case PAD_RECORDS:
      return Input::RECORDS;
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

// Both the kind of event and the button must match: a left press is not ended by a right release,
// nor a joystick press by a controller release.
bool releases(const SDL_Event& pressed, const SDL_Event& e) {
  switch (pressed.type) {
    case SDL_KEYDOWN:
      return e.type == SDL_KEYUP && e.key.keysym.sym == pressed.key.keysym.sym;
    case SDL_MOUSEBUTTONDOWN:
      return e.type == SDL_MOUSEBUTTONUP && e.button.button == pressed.button.button;
    case SDL_JOYBUTTONDOWN:
      // The device is compared too, so the same button let go on a second pad does not count.
      return e.type == SDL_JOYBUTTONUP && e.jbutton.which == pressed.jbutton.which &&
             e.jbutton.button == pressed.jbutton.button;
    case SDL_CONTROLLERBUTTONDOWN:
      return e.type == SDL_CONTROLLERBUTTONUP && e.cbutton.which == pressed.cbutton.which &&
             e.cbutton.button == pressed.cbutton.button;
    default:
      // Anything that is not a press has no release to match.
      return false;
  }
}
