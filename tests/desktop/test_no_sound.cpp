// No sound device: the game says so once and plays on silently; its own
// sound files still fail as they always have.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio.h"
#include "sounds.h"
#include "support.h"
#include "util.h"

namespace {

const std::string kNoDevice = "WARNING:  No sound device, playing without sound:  ";
const std::string kScoreLines = "WARNING:  Could not read from data file 'data/bh.dat' \nCreated file 'data/bh.dat'\n";

// SDL pointed at a driver that is not there, and at an ALSA device that is
// not there (on any machine, sound card or not).
const std::vector<std::string> kNoDeviceLaunchers = {"env SDL_AUDIODRIVER=nosuchdriver",
                                                     "env SDL_AUDIODRIVER=alsa AUDIODEV=hw:97,7"};

// The real game plays its five seconds and quits normally when asked.
TEST(NoSoundDevice, RealGameWarnsOnceAndExitsZero) {
  for (const std::string& launcher : kNoDeviceLaunchers) {
    SCOPED_TRACE(launcher);
    const std::string dir = make_game_dir();
    ASSERT_FALSE(dir.empty());
    std::string out, err;
    EXPECT_EQ(run_game(dir, {"-l"}, out, err, launcher), 0) << out << err;
    ASSERT_EQ(out.rfind(kNoDevice, 0), 0u) << out;
    const size_t end = out.find('\n');
    EXPECT_GT(end, kNoDevice.size()) << "no reason given: " << out;
    EXPECT_EQ(out.substr(end + 1), kScoreLines);
    remove_tree(dir);
  }
}

// Without a device the sounds are still loaded: one that is missing ends
// start-up with the same chain as with a device, after the warning.
TEST(NoSoundDevice, MissingSoundFileStillFails) {
  const std::string dir = make_game_dir();
  ASSERT_FALSE(dir.empty());
  ASSERT_EQ(std::remove((dir + "/data/sfx/sound_score.ogg").c_str()), 0);
  std::string out, err;
  EXPECT_EQ(run_game(dir, {"-l"}, out, err, kNoDeviceLaunchers[0]), 1) << out << err;
  const size_t end = out.find('\n');
  ASSERT_EQ(out.rfind(kNoDevice, 0), 0u) << out;
  const std::string chain = out.substr(end + 1);
  const std::string head = "ERROR:  Could not load the score sound:  Couldn't open ";
  EXPECT_EQ(chain.rfind(head, 0), 0u) << chain;
  EXPECT_NE(chain.find("sfx/sound_score.ogg\nERROR:  Could not load sounds\nERROR:  Could not load media\n"),
            std::string::npos)
      << chain;
  remove_tree(dir);
}

// In the process: the mixer is open on the silent driver and M and S still
// switch the settings and the volumes.
TEST(NoSoundDevice, MusicAndEffectsStillToggle) {
  const char* before = getenv("SDL_AUDIODRIVER");
  const std::string saved = before != nullptr ? before : "";
  setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  testing::internal::CaptureStdout();
  const bool opened = open_audio();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(opened) << out;
  EXPECT_EQ(out, kNoDevice + "Audio target 'nosuchdriver' not available\n");
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  gPlayMusic = gPlaySounds = true;
  toggle_music();
  toggle_sounds();
  EXPECT_FALSE(gPlayMusic);
  EXPECT_FALSE(gPlaySounds);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(Mix_Volume(-1, -1), 0);
  toggle_music();
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  Mix_CloseAudio();
  SDL_Quit();
  if (before != nullptr) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  gPlayMusic = gPlaySounds = true;
}

}  // namespace
