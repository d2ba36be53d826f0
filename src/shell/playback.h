// A recorded run played back, step by step, as it was played: the same
// world, time of day and random state, the objects made afresh from them,
// and the face flapped at the steps it flapped (replay.h). Both the game's
// own watching and --verify-replay play through here.
#pragma once

#include <cstdint>
#include <string>

#include "replay.h"

// Sets the game up as the run began: its world's size and face scale, its
// time of day and random state, brand-new objects. The objects that were
// there are deleted (a caller that wants them back keeps them first).
// False, with the reason in `why`, for a replay this version cannot play.
bool playback_begin(const Replay& replay, std::string& why);

// One step: the replay's next one while it lasts (its flaps, then hover
// or play), then play goes on with no more input, so a dead face falls and
// the panel comes in.
void playback_step();

// Takes at once the steps before the run's start (its first flap) but
// the last `keep` of them: a title looked at for minutes before the run
// began need not be watched again.
void playback_skip_to_start(std::uint32_t keep);

// All the replay's steps are taken.
bool playback_done();

// 0 while the replay plays the same; otherwise the step at which it went
// astray: the first step whose check differs, or the last step when only
// the final score does.
std::uint32_t playback_astray();

// The player's runs are recorded again (playback_begin holds the
// recording).
void playback_end();

// The replay being played.
const Replay& playback_replay();
