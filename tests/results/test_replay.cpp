// The replay format: what the game writes it reads back whole, and every
// damaged or foreign file is refused with a reason, never read beyond its
// end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "rand_state.h"
#include "replay.h"

namespace {

Replay sample() {
  Replay r;
  r.version = "1.0";
  r.date = 1766161800;
  r.speed = 100;
  r.from_title = true;
  r.world_w = 1280;
  r.world_h = 720;
  r.world_scale = 1;
  r.face_scale = 4;
  r.time_of_day = 1;
  srand(7);
  r.rand_state = rand_state_now();
  r.steps = 130;
  r.score = 3;
  r.inputs = {{0, false, false}, {0, true, true}, {40, false, true}, {41, true, false}, {130, false, false}};
  r.checks = {0x12345678u, 0x9abcdef0u};
  return r;
}

// The bytes with their checksum made right again: a field damaged so that
// only its own check can catch it.
std::string resealed(std::string bytes) {
  const size_t body = bytes.size() - 4;
  const std::uint32_t crc = replay_crc32(reinterpret_cast<const unsigned char*>(bytes.data()), body);
  for (int i = 0; i < 4; ++i) bytes[body + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  return bytes;
}

// Offsets of fields in sample()'s bytes (version "1.0": L = 3).
constexpr size_t AT_FORMAT = 8;
constexpr size_t AT_WIDTH = 16;
constexpr size_t AT_STATE = 45;
constexpr size_t AT_STEPS = 173;
constexpr size_t AT_INPUTS = 181;

void set_u32(std::string& b, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

TEST(ReplayFormat, WhatIsWrittenIsReadBackWhole) {
  const Replay r = sample();
  const std::string bytes = encode_replay(r);
  Replay back;
  std::string why;
  ASSERT_TRUE(parse_replay(bytes, back, why)) << why;
  EXPECT_EQ(back.version, "1.0");
  EXPECT_EQ(back.date, r.date);
  EXPECT_TRUE(back.from_title);
  EXPECT_FALSE(back.latched);
  EXPECT_EQ(back.world_w, 1280);
  EXPECT_EQ(back.world_h, 720);
  EXPECT_EQ(back.time_of_day, 1);
  EXPECT_EQ(back.steps, 130u);
  EXPECT_EQ(back.score, 3);
  ASSERT_EQ(back.inputs.size(), r.inputs.size());
  EXPECT_EQ(back.inputs[2].step, 40u);
  EXPECT_TRUE(back.inputs[2].flapped);
  EXPECT_FALSE(back.inputs[2].release);
  EXPECT_EQ(back.checks, r.checks);
  EXPECT_EQ(encode_replay(back), bytes);
  // The state set back draws what the state taken drew.
  set_rand_state(back.rand_state);
  const int first = rand();
  set_rand_state(r.rand_state);
  EXPECT_EQ(rand(), first);
}

// Every prefix is truncated and every flipped bit is damage: none is taken,
// and each gives its reason.
TEST(ReplayFormat, EveryTruncationAndFlipIsRefused) {
  const std::string bytes = encode_replay(sample());
  for (size_t n = 0; n < bytes.size(); ++n) {
    Replay r;
    std::string why;
    EXPECT_FALSE(parse_replay(bytes.substr(0, n), r, why)) << n;
    EXPECT_FALSE(why.empty()) << n;
  }
  for (size_t i = 0; i < bytes.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = bytes;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      Replay r;
      std::string why;
      EXPECT_FALSE(parse_replay(flipped, r, why)) << i << ":" << bit;
    }
  }
}

TEST(ReplayFormat, ForeignFilesAreNamedForWhatTheyAre) {
  const std::string good = encode_replay(sample());
  std::string other_format = good;
  other_format[AT_FORMAT] = 2;
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {"empty", "", "not a replay"},
      {"a score file", std::string("\x2a\0\0\0", 4), "not a replay"},
      {"text", "# Bonkhead settings\nmusic = on\n", "not a replay"},
      {"the magic alone", "BHREPLAY", "truncated"},
      {"another format", other_format, "a replay of format 2, this game reads format 1"},
      {"huge", good + std::string(REPLAY_MAX_BYTES, '\0'), "too large to be a replay"},
  };
  for (const Case& c : cases) {
    Replay r;
    std::string why;
    EXPECT_FALSE(parse_replay(c.bytes, r, why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
}

// Fields damaged under a checksum made right: each is caught by its own
// check, and a count that claims more than the file holds allocates
// nothing for it.
TEST(ReplayFormat, FieldsOutsideWhatTheGameWritesAreRefused) {
  const std::string good = encode_replay(sample());
  struct Case {
    const char* name;
    size_t at;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"no width", AT_WIDTH, 0},
      {"a width beyond any window", AT_WIDTH, 40000},
      {"another generator", AT_STATE, 5 * 3 + 4},
      {"a place outside the state", AT_STATE, 5 * 31 + 3},
      {"a place far outside", AT_STATE, 0x7FFFFFFBu},
      {"checks that do not match the steps", AT_STEPS, 600},
      {"steps beyond eight hours", AT_STEPS, REPLAY_MAX_STEPS + 60},
      {"a count of inputs beyond the file", AT_INPUTS, 0xFFFFFFFFu},
      {"an input after the run", AT_INPUTS + 4 + 2 * 5, 131},
      {"inputs out of order", AT_INPUTS + 4 + 2 * 5, 0},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    if (c.at == AT_INPUTS + 4 + 2 * 5 && c.value == 0) {
      set_u32(bytes, AT_INPUTS + 4 + 1 * 5, 50);  // the second input after the third
    } else {
      set_u32(bytes, c.at, c.value);
    }
    Replay r;
    std::string why;
    EXPECT_FALSE(parse_replay(resealed(bytes), r, why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}
