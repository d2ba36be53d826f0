// Feeds arbitrary bytes to the replay parser: it must refuse them with a
// reason, or take them, and a replay it takes must encode back to exactly
// the same bytes (the format has no slack a damaged file could hide in).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Replay r;
  std::string why;
  if (!parse_replay(bytes, r, why)) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  if (encode_replay(r) != bytes || !rand_state_valid(r.rand_state)) __builtin_trap();
  return 0;
}
