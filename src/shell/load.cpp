#include "load.h"

#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <climits>
#include <cstdio>
#include <ctime>

#include "buildings.h"
#include "bushes.h"
#include "clouds.h"
#include "face.h"
#include "file_writer.h"
#include "files.h"
#include "ground.h"
#include "history.h"
#include "hud.h"
#include "medals.h"
#include "menu.h"
#include "note.h"
#include "options_screen.h"
#include "pads.h"
#include "paths.h"
#include "pause_sign.h"
#include "pipes.h"
#include "record.h"
#include "settings.h"
#include "stars.h"
#include "texture.h"
#include "util.h"

namespace {

// Each failing step prints its own line and the caller adds one, so a
// failure reads as a chain from the innermost cause outwards.
bool step(bool ok, const char* message) {
  if (!ok) puts(message);
  return ok;
}

// Opened apart from the decoding, so that a file that cannot be opened
// leaves SDL's own reason as the error.
Mix_Chunk* load_chunk(const char* path) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  return file == nullptr ? nullptr : Mix_LoadWAV_RW(file, 1);
}

bool load_chunk_into(Mix_Chunk*& chunk, const char* path, const char* message) {
  chunk = load_chunk(path);
  if (chunk == nullptr) printf("%s:  %s\n", message, SDL_GetError());
  return chunk != nullptr;
}

// The font's sizes in world pixels; opened at gWorldScale times that, so
// texts come out as sharp as the window's own pixels.
constexpr int FONT_POINTS = 64;
constexpr int FONT_POINTS_SMALL = 32;
constexpr int FONT_POINTS_TINY = 24;

bool load_font_into(TTF_Font*& font, int points) {
  font = TTF_OpenFont(data_file("fonts/Minercraftory.ttf").c_str(), points * gWorldScale);
  if (font == nullptr) printf("ERROR:  Could not load font:  %s\n", SDL_GetError());
  return font != nullptr;
}

bool load_text_into(Texture* texture, TTF_Font* font, const char* text, int color, const char* message) {
  return step(make_text(texture, font, text, color), message);
}

// The pointer is set before init runs, so a half-made object is still
// deleted by the next kill_objects.
template <typename T>
bool load_object(T*& global, const char* message) {
  global = new T();
  return step(global->init(), message);
}

}  // namespace

bool load_media() {
  return step(load_gfx(), "ERROR:  Could not load graphics") && step(load_sounds(), "ERROR:  Could not load sounds") &&
         step(load_music(), "ERROR:  Could not load the music") && step(load_fonts(), "ERROR:  Could not load fonts") &&
         step(load_text(), "ERROR:  Could not load text textures") &&
         step(load_pause_sign(), "ERROR:  Could not load the pause sign") && load_files() &&
         step(load_objects(), "ERROR:  Could not load global objects");
}

bool load_gfx() {
  return load_texture(gAButton, data_file("gfx/abutton.png").c_str(), false,
                      "ERROR:  Could not load 'A Button' texture") &&
         load_medals();
}

bool load_sounds() {
  return load_chunk_into(gFaceKilled, data_file("sfx/sound_punch.ogg").c_str(),
                         "ERROR:  Could not load the face killed sound effect") &&
         load_chunk_into(gFlap, data_file("sfx/sound_flap.ogg").c_str(), "ERROR:  Could not load the flap sound") &&
         load_chunk_into(gScore, data_file("sfx/sound_score.ogg").c_str(), "ERROR:  Could not load the score sound");
}

bool load_music() {
  gMusic = Mix_LoadMUS(data_file("music/silly-fun.ogg").c_str());
  if (gMusic == nullptr) printf("ERROR:  Unable to load music file:  %s\n", SDL_GetError());
  return gMusic != nullptr;
}

bool load_fonts() {
  return load_font_into(gFont, FONT_POINTS) && load_font_into(gFontSmall, FONT_POINTS_SMALL) &&
         load_font_into(gFontTiny, FONT_POINTS_TINY);
}

namespace {

void size_font(TTF_Font* font, int points) {
  if (font != nullptr) TTF_SetFontSize(font, points * gWorldScale);
}

}  // namespace

// After the world scale changed: the fonts at the new size, and the texts
// made once made again with them. A text that fails keeps nothing and is
// not drawn; the game goes on.
void remake_texts() {
  size_font(gFont, FONT_POINTS);
  size_font(gFontSmall, FONT_POINTS_SMALL);
  size_font(gFontTiny, FONT_POINTS_TINY);
  if (gFont == nullptr || gFontSmall == nullptr || gFontTiny == nullptr) return;
  if (gIntroText != nullptr) {
    make_prompt();
    make_intro_texts();
  }
  remake_pause_sign();
  remake_options_screen();
  remake_note();
}

bool load_text() {
  gIntroText = new Texture();
  gIntroTextShadow = new Texture();
  gHeldText = new Texture();
  gHeldTextShadow = new Texture();
  if (!make_prompt()) return false;
  gCreditsText1 = new Texture();
  gCreditsText2 = new Texture();
  gCreditsText3 = new Texture();
  gTitleText = new Texture();
  gTitleTextShadow = new Texture();
  gKeysText = new Texture();
  gKeysTextShadow = new Texture();
  gBestText = new Texture();
  return make_intro_texts();
}

// The keys the intro names besides the start: one short line, the mouse's
// and the pad's flap first. The sounds and full screen are on the options
// screen (and on their keys, which the README tells).
const char* const INTRO_KEYS = "click or A to flap  O options  W best run  H records  P pause  Q quit";

namespace {

// The best the intro's line was made for; INT_MIN when it must be made.
int title_best_made = INT_MIN;

}  // namespace

bool make_title_best() {
  if (gBestText == nullptr) return false;
  if (title_best_made == gHighScore && gBestText->is_loaded()) return true;
  title_best_made = gHighScore;
  char text[32];
  snprintf(text, sizeof text, "Best score %d", gHighScore);
  return load_text_into(gBestText, gFontTiny, text, COLOR_YELLOW, "ERROR:  Could not load the best score line");
}

bool make_intro_texts() {
  const bool made =
      load_text_into(gCreditsText1, gFontTiny, "Programming, art, etc by Morvaldt", COLOR_WHITE,
                     "ERROR:  Could not load credits text 1") &&
      load_text_into(gCreditsText2, gFontTiny, "Music by Tessaline", COLOR_WHITE,
                     "ERROR:  Could not load credits text 2") &&
      load_text_into(gCreditsText3, gFontTiny, "See CREDITS.txt for details", COLOR_WHITE,
                     "ERROR:  Could not load credits text 3") &&
      load_text_into(gTitleText, gFont, "Bonkhead", COLOR_YELLOW, "ERROR:  Could not load the title") &&
      load_text_into(gTitleTextShadow, gFont, "Bonkhead", COLOR_BLACK, "ERROR:  Could not load the title's shadow") &&
      load_text_into(gKeysText, gFontTiny, INTRO_KEYS, COLOR_WHITE, "ERROR:  Could not load the keys line") &&
      load_text_into(gKeysTextShadow, gFontTiny, INTRO_KEYS, COLOR_BLACK,
                     "ERROR:  Could not load the keys line's shadow");
  if (!made) return false;
  title_best_made = INT_MIN;
  return make_title_best();
}

// With a pad attached the prompts leave six blanks for the button picture.
// Made at loading, and again when the first pad comes or the last one goes.
// The held run's prompt is made with the start prompt, never per frame.
bool make_prompt() {
  if (gIntroText == nullptr || gIntroTextShadow == nullptr) return false;
  const bool pad = open_pad_count() > 0;
  const char* prompt = pad ? "Press      to start" : "Press SPACE to start";
  const char* held = pad ? "Press      to fly on" : "Press SPACE to fly on";
  return load_text_into(gIntroText, gFont, prompt, COLOR_WHITE, "ERROR:  Could not load intro text") &&
         load_text_into(gIntroTextShadow, gFont, prompt, COLOR_BLACK, "ERROR:  Could not load intro text shadow") &&
         (gHeldText == nullptr || gHeldTextShadow == nullptr ||
          (load_text_into(gHeldText, gFont, held, COLOR_WHITE, "ERROR:  Could not load the held run's prompt") &&
           load_text_into(gHeldTextShadow, gFont, held, COLOR_BLACK,
                          "ERROR:  Could not load the held run's prompt shadow")));
}

namespace {

// A save cut short (the game killed, a crash, a power cut) leaves its
// temporary file beside the score or the settings; each start clears away
// those left before it. Never waits: a copy saving at this moment keeps its
// lock, and what is left goes at a later start.
void remove_stale_saves() {
  const time_t start = time(nullptr);
  remove_stale_temporaries(gFiles->get_data_path(), SCORE_SIZE, start);
  const std::string prefs = settings_file();
  if (!prefs.empty()) remove_stale_temporaries(prefs, SETTINGS_MAX_BYTES, start);
}

}  // namespace

// Never fails: without a score file (or with one too short to hold a
// score) the game starts from 0 and makes the file; without a writable one
// it still plays and tries again at exit. A file that is there but cannot
// be read is left alone.
bool load_files() {
  gFiles = new Files();
  remove_stale_saves();
  if (!gFiles->read_score() && !gFiles->is_unreadable() && gFiles->write_score()) {
    printf("Created file '%s'\n", gFiles->get_data_path());
  }
  load_history();
  return true;
}

// The run's recording begins with the random state the objects are made
// from.
bool load_objects() {
  record_objects_made();
  if (!step(load_player(), "ERROR:  Could not load player object")) return false;
  bool ok = step(load_pipes(), "ERROR:  Could not load pipes") &&
            step(load_ground(), "ERROR:  Could not load ground") && step(load_hud(), "ERROR:  Could not load HUD") &&
            step(load_menu(), "ERROR:  Could not load menu object") &&
            step(load_clouds(), "ERROR:  Could not load clouds") &&
            step(load_buildings(), "ERROR:  Could not load buildings") &&
            step(load_bushes(), "ERROR:  Could not load bushes");
  if (!ok) return false;
  if (currentTimeOfDay == TIME_NIGHT) load_stars();
  return true;
}

SDL_Point face_start(const Face& face) {
  return SDL_Point{(gWidth - face.get_width()) / 2, (gHeight - face.get_height()) / 2};
}

bool load_player() {
  gFace = new Face();
  if (!step(gFace->init(), "ERROR:  Could not load face")) return false;
  gFace->set_scale(gScale);
  const SDL_Point start = face_start(*gFace);
  gFace->set_default_position(start.x, start.y);
  gFace->set_position(start.x, start.y);
  gFace->scale_colliders(gScale);
  return true;
}

bool load_pipes() { return load_object(gPipes, "ERROR:  Could not init pipes"); }
bool load_ground() { return load_object(gGround, "ERROR:  Could not init ground"); }
bool load_hud() { return load_object(gHud, "ERROR:  Could not init HUD"); }
bool load_menu() { return load_object(gMenu, "ERROR:  Could not init menu object"); }
bool load_clouds() { return load_object(gClouds, "ERROR:  Could not init clouds"); }
bool load_buildings() { return load_object(gBuildings, "ERROR:  Could not init buildings"); }
bool load_bushes() { return load_object(gBushes, "ERROR:  Could not init bushes"); }

void load_stars() { gStars = new Stars(); }
