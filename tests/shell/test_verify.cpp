// --verify-replay from the command line: one line and the exit status, for
// a run that plays the same, one that goes astray, and files that are
// damaged, foreign or of a speed the game does not have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay.h"
#include "support.h"

namespace {

std::string recorded_bytes(const char* name) {
  return read_file(std::string(BONKHEAD_SOURCE_DIR) + "/tests/replays/" + name);
}

std::string changed(const std::string& bytes, void (*change)(Replay&)) {
  Replay r;
  std::string why;
  EXPECT_TRUE(parse_replay(bytes, r, why)) << why;
  change(r);
  return encode_replay(r);
}

}  // namespace

TEST(VerifyReplay, OneLineAndTheExitStatus) {
  const std::string good = recorded_bytes("day-past-ten.replay");
  ASSERT_FALSE(good.empty());
  const std::string dir = make_game_dir();
  ASSERT_FALSE(dir.empty());
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    std::string line;  // the whole output, or its start for an ERROR line
  };
  const std::vector<Case> cases = {
      {"the same", good, 0, "Replay played the same:  score 12\n"},
      {"astray", changed(good, [](Replay& r) { r.checks[2] ^= 0x100; }), 1, "Replay went astray at step 180\n"},
      {"another score", changed(good, [](Replay& r) { r.score = 11; }), 1, "Replay went astray at step "},
      {"truncated", good.substr(0, good.size() / 2), 1, "ERROR:  Could not play the replay"},
      {"flipped", std::string(good).replace(100, 1, 1, static_cast<char>(good[100] ^ 4)), 1,
       "ERROR:  Could not play the replay"},
      {"foreign", "# Bonkhead settings\n", 1, "ERROR:  Could not play the replay"},
      // A slower game takes fewer steps a second, never other steps.
      {"a slower game's", changed(good, [](Replay& r) { r.speed = 80; }), 0, "Replay played the same:  score 12\n"},
      {"a speed the game has not", changed(good, [](Replay& r) { r.speed = 75; }), 1,
       "ERROR:  Could not play the replay"},
      {"another speed", changed(good, [](Replay& r) { r.speed = 150; }), 1, "ERROR:  Could not play the replay"},
  };
  for (const Case& c : cases) {
    write_file(dir + "/run.replay", c.bytes);
    std::string out, err;
    EXPECT_EQ(run_game(dir, {"--verify-replay", "run.replay"}, out, err), c.status) << c.name;
    EXPECT_EQ(out.find('\n'), out.size() - 1) << c.name << ": " << out;  // one line
    EXPECT_EQ(out.rfind(c.line, 0), 0u) << c.name << ": " << out;
  }
  std::string out, err;
  EXPECT_EQ(run_game(dir, {"--verify-replay", "no-such.replay"}, out, err), 1);
  EXPECT_EQ(out.rfind("ERROR:  Could not play the replay 'no-such.replay':  ", 0), 0u) << out;
  EXPECT_EQ(run_game(dir, {"--verify-replay"}, out, err), 1);
  EXPECT_EQ(out, "ERROR:  The option '--verify-replay' needs a file\n");
  // Nothing of the game's was made: no score file, no window's settings.
  EXPECT_EQ(read_file(dir + "/data/bh.dat"), "");
  remove_tree(dir);
}
