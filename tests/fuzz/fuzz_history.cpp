// Feeds arbitrary text to the history parser: it must refuse it with a
// reason, or take it, and a history it takes must write out as a text that
// reads back to the same history, within the file's limits.
#include <cstdint>
#include <string>

#include "history.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  History h;
  std::string why;
  if (!parse_history(text, h, why)) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  if (h.runs.size() > HISTORY_MAX_RUNS || static_cast<size_t>(h.played) < h.runs.size()) __builtin_trap();
  const std::string again = format_history(h);
  History back;
  if (!parse_history(again, back, why) || !(back == h) || format_history(back) != again) __builtin_trap();
  add_run(back, HistoryRun());
  if (!parse_history(format_history(back), h, why)) __builtin_trap();
  return 0;
}
