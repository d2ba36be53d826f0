// Process-wide game state: constants, window geometry, switches, palette,
// media handles and one pointer per game object. Every module reads and
// writes these directly; the frame loop and the objects meet only here.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <string>

class Texture;
class Face;
class Pipes;
class Ground;
class Hud;
class Menu;
class Clouds;
class Buildings;
class Bushes;
class Stars;
class Files;

constexpr int DEFAULT_SCREEN_WIDTH = 1280;
constexpr int DEFAULT_SCREEN_HEIGHT = 720;
constexpr int DEFAULT_FPS = 60;  // nominal only: nothing is timed by it
constexpr int DEFAULT_TPF = 16;  // frame budget in ms with --limit-fps
constexpr int GRAVITY = 1;
constexpr int DEFAULT_MOVE_SPEED = 4;

enum { SCREEN_MAIN = 0, SCREEN_INTRO = 1 };
enum { TIME_DAY = 0, TIME_NIGHT = 1 };

enum {
  COLOR_WHITE,
  COLOR_RED,
  COLOR_GREEN,
  COLOR_BLUE,
  COLOR_YELLOW,
  COLOR_MAGENTA,
  COLOR_CYAN,
  COLOR_ORANGE,
  COLOR_ROSE,
  COLOR_CHARTREUSE,
  COLOR_TAN,
  COLOR_SKY_DAY,
  COLOR_SKY_NIGHT,
  COLOR_GROUND_NIGHT,
  COLOR_BLACK,
  COLOR_COUNT
};

// Window geometry and pace.
extern int gWidth;
extern int gHeight;
extern int bHeight;  // the ground line: gHeight - gHeight / 5
extern int gScale;
// Window pixels per world pixel: the window is laid out and played at its
// size divided by this, and drawn this many times larger (see world.h).
extern int gWorldScale;
extern int gMoveSpeed;
extern int gTPF;

// Switches.
extern bool gQuit;
extern bool gLimitFPS;
extern bool gMute;
extern bool gFullscreen;
extern bool gPlayMusic;
extern bool gPlaySounds;
extern bool gCaptureMouse;  // play holds the mouse (G)
// The loudness of the music and of the effects, each in tenths of full: 0
// to VOLUME_FULL. M and S switch each off and on again at its loudness.
constexpr int VOLUME_FULL = 10;
extern int gMusicVolume;
extern int gEffectsVolume;

// Game state.
extern int currentScreen;
extern int currentTimeOfDay;
extern int gHighScore;
extern Uint32 gPixelFormat;
extern const std::string VERSION;

extern SDL_Color colors[COLOR_COUNT];

// Media handles.
extern SDL_Window* gWindow;
// The first pad, as start-up opened it (null without one); the pads that
// come and go later are the pads module's (pads.h), which also nulls this
// when the first pad goes.
extern SDL_Joystick* gPad1;
extern SDL_Renderer* gRenderer;
extern TTF_Font* gFont;
extern TTF_Font* gFontSmall;
extern TTF_Font* gFontTiny;
extern Mix_Music* gMusic;
extern Mix_Chunk* gFaceKilled;
extern Mix_Chunk* gFlap;
extern Mix_Chunk* gScore;

// Game objects, rebuilt by every reset.
extern Face* gFace;
extern Pipes* gPipes;
extern Ground* gGround;
extern Hud* gHud;
extern Menu* gMenu;
extern Clouds* gClouds;
extern Buildings* gBuildings;
extern Bushes* gBushes;
extern Stars* gStars;

// Objects that live from loading to shutdown.
extern Files* gFiles;
extern Texture* gAButton;
extern Texture* gIntroText;
extern Texture* gIntroTextShadow;
// A run resumed with P waits for a flap and says so, in the ground strip
// as a new run's start prompt does.
extern Texture* gHeldText;
extern Texture* gHeldTextShadow;
extern Texture* gCreditsText1;
extern Texture* gCreditsText2;
extern Texture* gCreditsText3;
// The intro's title (the game's name) and its line of keys, each with a
// shadow.
extern Texture* gTitleText;
extern Texture* gTitleTextShadow;
extern Texture* gKeysText;
extern Texture* gKeysTextShadow;
// The intro's "Best score N", in the credits box under the title.
extern Texture* gBestText;

// The ground line for a window height; the bottom fifth is ground.
int ground_line(int height);
