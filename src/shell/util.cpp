/*
 * Holds the one definition of each global that util.h declares, with its value before start-up:
 * default window geometry, the intro by day, and null for each handle and object, which teardown
 * can test before freeing.
 */
#include "util.h"

// The division rounds down, so leftover pixels go to the sky: 720 gives 576, and 719 gives 576
// too.
int ground_line(int height) { return height - height / 5; }

int gWidth = DEFAULT_SCREEN_WIDTH;
int gHeight = DEFAULT_SCREEN_HEIGHT;
// Derived from gHeight's default; whoever changes gHeight must set this too, as follow_window
// does.
int bHeight = ground_line(DEFAULT_SCREEN_HEIGHT);
int gScale = 4;
int gWorldScale = 1;
int gMoveSpeed = DEFAULT_MOVE_SPEED;
int gTPF = DEFAULT_TPF;

bool gQuit = false;
bool gLimitFPS = false;
bool gMute = false;
bool gFullscreen = false;
bool gPlayMusic = true;
bool gPlaySounds = true;
bool gCaptureMouse = true;
int gMusicVolume = VOLUME_FULL;
int gEffectsVolume = VOLUME_FULL;

int currentScreen = SCREEN_INTRO;
int currentTimeOfDay = TIME_DAY;
int gHighScore = 0;
Uint32 gPixelFormat = 0;
// Built at run time before main, so no other file's static initialiser may count on it.
const std::string VERSION = "1.0";

SDL_Color colors[COLOR_COUNT] = {};

SDL_Window* gWindow = nullptr;
SDL_Joystick* gPad1 = nullptr;
SDL_Renderer* gRenderer = nullptr;
TTF_Font* gFont = nullptr;
TTF_Font* gFontSmall = nullptr;
TTF_Font* gFontTiny = nullptr;
Mix_Music* gMusic = nullptr;
Mix_Chunk* gFaceKilled = nullptr;
Mix_Chunk* gFlap = nullptr;
Mix_Chunk* gScore = nullptr;

Face* gFace = nullptr;
Pipes* gPipes = nullptr;
Ground* gGround = nullptr;
Hud* gHud = nullptr;
Menu* gMenu = nullptr;
Clouds* gClouds = nullptr;
Buildings* gBuildings = nullptr;
Bushes* gBushes = nullptr;
Stars* gStars = nullptr;

Files* gFiles = nullptr;
Texture* gAButton = nullptr;
Texture* gIntroText = nullptr;
Texture* gIntroTextShadow = nullptr;
Texture* gHeldText = nullptr;
Texture* gHeldTextShadow = nullptr;
Texture* gCreditsText1 = nullptr;
Texture* gCreditsText2 = nullptr;
Texture* gCreditsText3 = nullptr;
Texture* gTitleText = nullptr;
Texture* gTitleTextShadow = nullptr;
Texture* gKeysText = nullptr;
Texture* gKeysTextShadow = nullptr;
Texture* gBestText = nullptr;
