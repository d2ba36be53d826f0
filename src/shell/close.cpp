#include "close.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "buildings.h"
#include "bushes.h"
#include "clouds.h"
#include "face.h"
#include "files.h"
#include "ground.h"
#include "hud.h"
#include "load.h"
#include "medals.h"
#include "menu.h"
#include "note.h"
#include "options_screen.h"
#include "pads.h"
#include "pause_sign.h"
#include "pipes.h"
#include "records_screen.h"
#include "relayout.h"
#include "resize.h"
#include "saver.h"
#include "saves.h"
#include "stars.h"
#include "texture.h"
#include "util.h"

namespace {

void close_font(TTF_Font*& font) {
  if (font != nullptr) TTF_CloseFont(font);
  font = nullptr;
}

}  // namespace

void kill_objects() {
  forget_kept_place();
  delete_object(gFace);
  delete_object(gPipes);
  delete_object(gGround);
  delete_object(gHud);
  delete_object(gMenu);
  delete_object(gClouds);
  delete_object(gBuildings);
  delete_object(gBushes);
  delete_object(gStars);
}

// Back to front: every texture goes while the renderer still exists, the
// score is written once the run is over, sounds stop before they are freed.
// The exit's own save waits for the disk: there is no frame left to keep.
void close() {
  // The window's size and place go to the saver with the other saves; then
  // the saves still under way reach the disk, and what they have to tell is
  // told.
  remember_window();
  saver_finish();
  delete_object(gAButton);
  free_medals();
  delete_object(gIntroText);
  delete_object(gIntroTextShadow);
  delete_object(gHeldText);
  delete_object(gHeldTextShadow);
  delete_object(gCreditsText1);
  delete_object(gCreditsText2);
  delete_object(gCreditsText3);
  delete_object(gTitleText);
  delete_object(gTitleTextShadow);
  delete_object(gKeysText);
  delete_object(gKeysTextShadow);
  delete_object(gBestText);
  free_pause_sign();
  free_records_screen();
  free_options_screen();
  kill_objects();
  keep_best(RUN_END_QUIT);
  delete_object(gFiles);
  // After the exit's save, whose failure would show a note: nothing is
  // drawn any more, but its texture must go before the renderer.
  free_note();
  if (Mix_Playing(-1) > 0) Mix_HaltChannel(-1);
  Mix_FreeChunk(gFaceKilled);
  Mix_FreeChunk(gFlap);
  Mix_FreeChunk(gScore);
  gFaceKilled = gFlap = gScore = nullptr;
  if (Mix_PlayingMusic() > 0) Mix_HaltMusic();
  Mix_FreeMusic(gMusic);
  gMusic = nullptr;
  close_font(gFont);
  close_font(gFontSmall);
  close_font(gFontTiny);
  SDL_DestroyRenderer(gRenderer);
  gRenderer = nullptr;
  SDL_DestroyWindow(gWindow);
  gWindow = nullptr;
  close_pads();
  TTF_Quit();
  Mix_Quit();
  IMG_Quit();
  SDL_Quit();
}
