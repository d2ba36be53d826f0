// A run as a file: where the random sequence stood when the run's objects
// were made, the world it was played in, and the steps at which the
// player's flap button went down and up. The game steps 60 times a second
// on that one sequence, so this is the whole run; a check of the face,
// the pipes and the score every 60 steps, and the final score, tell a
// replay that plays the same from one that goes astray. The format is
// described in docs/replay.md. This module only turns a replay into bytes
// and back; it touches no global of the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rand_state.h"

constexpr std::uint16_t REPLAY_FORMAT = 1;
// A check every this many steps.
constexpr std::uint32_t REPLAY_CHECK_EVERY = 60;
// Eight hours of play; longer replays are not ours.
constexpr std::uint32_t REPLAY_MAX_STEPS = 60u * 60u * 60u * 8u;
// Larger files are refused without being read further.
constexpr size_t REPLAY_MAX_BYTES = 4u << 20;
constexpr size_t REPLAY_MAX_VERSION = 32;

// One press or release of a flap button, before step `step` + 1 (so 0 is
// before the first step; one at `steps` came after the last). `flapped`: the game flapped the face on it (a
// press that was not held, or the title's start on its release).
struct ReplayInput {
  std::uint32_t step = 0;
  bool release = false;
  bool flapped = false;
};

struct Replay {
  std::string version;        // the game's VERSION that played it
  std::int64_t date = 0;      // when the run began, seconds since 1970 (UTC)
  std::uint32_t speed = 100;  // the game speed, in percent of the normal
  bool from_title = false;    // the run began on the title screen
  bool latched = false;       // a flap button was held as the run began
  std::int32_t world_w = 0;   // the world's size (gWidth, gHeight)
  std::int32_t world_h = 0;
  std::int32_t world_scale = 1;  // window pixels per world pixel
  std::int32_t face_scale = 4;   // the face's size divisor (gScale)
  std::uint8_t time_of_day = 0;
  RandState rand_state;
  std::uint32_t steps = 0;  // steps the run took, its last one included
  std::int32_t score = 0;   // the final score
  std::vector<ReplayInput> inputs;
  std::vector<std::uint32_t> checks;  // after steps 60, 120, ...
};

// The file's bytes for `r`.
std::string encode_replay(const Replay& r);

// `bytes` as a replay: true, or false with the reason in one short phrase
// in `why` ("truncated", "not a replay", ...). Never reads beyond `bytes`,
// never allocates more than `bytes` could hold.
bool parse_replay(const std::string& bytes, Replay& out, std::string& why);

// Reads and parses the file at `path`: false with `why` as above, or why
// it could not be read.
bool read_replay_file(const std::string& path, Replay& out, std::string& why);

// Saves `bytes`, a replay, to `path` as the best score is saved (a
// temporary file renamed over the old one, under the folder's lock). A
// file there that is not a replay is not ours to replace: it is kept, and
// `why` says what it is. False when nothing was saved.
bool save_replay_file(const std::string& path, const std::string& bytes, std::string& why);

// The checksum the format ends with: CRC-32 (the zlib one).
std::uint32_t replay_crc32(const unsigned char* bytes, size_t size);
