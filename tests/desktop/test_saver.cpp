#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "saver.h"

namespace {

// What the saves found reaches the frame while the game runs, through the
// frame's own poll, not only when the saves are finished at exit: each
// outcome once, in the order the saves were handed over.
TEST(Saver, TheFramesPollRunsTheOutcomesOfFinishedSaves) {
  std::vector<int> ran;
  for (int i = 1; i <= 3; ++i) {
    save_later([&ran, i]() -> SaveOutcome { return [&ran, i] { ran.push_back(i); }; });
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ran.size() < 3 && std::chrono::steady_clock::now() < deadline) {
    saver_poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  saver_finish();
  EXPECT_EQ(ran.size(), 3u) << "an outcome ran twice";
}

}  // namespace
