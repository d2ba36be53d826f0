// Fixtures shared by the game-object tests: a headless game in its own
// temporary directory (so the repository's score file is never touched),
// a log of the sound effects that were played, and a few probes.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "close.h"
#include "face.h"
#include "hud.h"
#include "load.h"
#include "pipes.h"
#include "support.h"
#include "texture.h"
#include "util.h"

// The sound effects the game started, by chunk (support.h counts them).
class SoundLog {
 public:
  static void clear() { clear_sound_starts(); }
  // How often `chunk` was started since the last clear().
  static int count(Mix_Chunk* chunk) { return count_sound_starts(chunk); }
};

// A headless game inside a fresh copy of data/, with the shared assets
// loaded (no game objects yet: tests call load_objects() when they need
// them) and the sound log listening.
class ObjectTest : public InGameDir<> {
 protected:
  void SetUp() override {
    InGameDir::SetUp();
    if (HasFatalFailure()) return;
    testing::internal::CaptureStdout();  // the start-up lines about the score file
    bool loaded = load_shared_assets();
    start_output_ = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded) << start_output_;
    SoundLog::clear();
  }

  std::string start_output_;
};

// An object test with pads: their events count though the hidden test
// window never has the focus (without which SDL drops joystick input; a
// real window has it while the player plays), and the objects made.
class PadTest : public ObjectTest {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ObjectTest::SetUp();
    if (HasFatalFailure()) return;
    srand(7);
    ASSERT_TRUE(load_objects());
  }

  void TearDown() override {
    ObjectTest::TearDown();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
  }
};

// Whether the face is to flap now to keep level with the gap of the next
// pair ahead of it (or mid-sky before any): how the tests fly a run.
inline bool flap_for_next_gap() {
  int aim = bHeight / 2 + 40;
  for (const PipeStruct& p : gPipes->get_pairs()) {
    if (p.top.x + p.top.w > gFace->get_pos_x()) {
      aim = p.bottom.y - 8;
      break;
    }
  }
  return gFace->get_lift() >= 0 && gFace->get_pos_y() + gFace->get_height() + gFace->get_lift() > aim;
}

// A run from the panel or a live run: R, the first press that starts it,
// `points` scored and the face killed, over a few frames.
inline void play_a_run_of(int points) {
  push_key(SDL_KEYUP, SDLK_r);  // a new run, waiting for its first press
  run_frame();
  push_key(SDL_KEYDOWN, SDLK_SPACE);  // the run's start
  run_frame();
  push_key(SDL_KEYUP, SDLK_SPACE);
  run_frame();
  for (int i = 0; i < points; ++i) gHud->score();
  gFace->kill();
  run_frame();
}

// One press and release of the space key, spread over two frames.
inline void tap_space_frames() {
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  run_frame();
  push_key(SDL_KEYUP, SDLK_SPACE);
  run_frame();
}

// The renderer's whole output as 32-bit ARGB pixels.
inline std::vector<Uint32> read_screen(SDL_Rect* area = nullptr) {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(gRenderer, &w, &h);
  SDL_Rect all = {0, 0, w, h};
  SDL_Rect r = area != nullptr ? *area : all;
  std::vector<Uint32> px(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
  SDL_RenderReadPixels(gRenderer, &r, SDL_PIXELFORMAT_ARGB8888, px.data(), r.w * 4);
  return px;
}

inline Uint32 read_pixel_at(int x, int y) {
  SDL_Rect r = {x, y, 1, 1};
  return read_screen(&r)[0];
}

// The size of a text in one of the game's fonts.
inline SDL_Point text_size(TTF_Font* font, const char* text) {
  Texture t;
  t.create_texture_from_string(font, text, colors[COLOR_WHITE]);
  return {t.get_width(), t.get_height()};
}

// What a score display draws, alone on a black screen.
inline std::vector<Uint32> hud_picture(Hud& hud) {
  SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
  SDL_RenderClear(gRenderer);
  hud.render();
  return read_screen();
}

inline Uint8 red_of(Uint32 p) { return static_cast<Uint8>((p >> 16) & 0xFF); }
inline Uint8 green_of(Uint32 p) { return static_cast<Uint8>((p >> 8) & 0xFF); }
inline Uint8 blue_of(Uint32 p) { return static_cast<Uint8>(p & 0xFF); }

// Fails at the first pixel of a whole-screen read outside the top-left
// window x window.y pixels that is not the plain sky it was cleared to: a
// window that small shows nothing there.
inline void expect_nothing_outside(const std::vector<Uint32>& screen, SDL_Point window, SDL_Color sky) {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(gRenderer, &w, &h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (x < window.x && y < window.y) continue;
      const Uint32 p = screen[static_cast<size_t>(y * w + x)];
      ASSERT_TRUE(red_of(p) == sky.r && green_of(p) == sky.g && blue_of(p) == sky.b)
          << "drawn outside the window at " << x << "," << y;
    }
  }
}
