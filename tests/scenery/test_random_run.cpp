// A run of draws gives rand()'s own numbers and leaves the sequence where
// as many rand() calls would: checked against rand() itself, from every
// state size the C library takes, from places in the sequence around the
// state's length and a run's block, for runs shorter and longer than one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "random_run.h"

namespace {

constexpr unsigned SEED = 9001u;
// Draws compared after a run: more than the largest state holds.
constexpr int AFTER = 70;

// `before` draws, then `length` draws by a run (next() and draw_until()
// by turns), then AFTER more by rand().
std::vector<int> through_a_run(int before, int length) {
  for (int i = 0; i < before; ++i) rand();
  std::vector<int> got;
  {
    RandomRun run;
    bool by_next = true;
    while (static_cast<int>(got.size()) < length) {
      if (by_next) {
        got.push_back(run.next());
      } else {
        bool found = false;
        const long most = length - static_cast<long>(got.size());
        const long drawn = run.draw_until(
            most,
            [&got](int r) {
              got.push_back(r);
              return r % 7 == 0;
            },
            found);
        EXPECT_EQ(drawn, static_cast<long>(got.size()) - (length - most));
        EXPECT_TRUE(found || drawn == most);
        if (found) {
          EXPECT_EQ(got.back() % 7, 0);
        }
      }
      by_next = !by_next;
    }
  }
  for (int i = 0; i < AFTER; ++i) got.push_back(rand());
  return got;
}

std::vector<int> by_rand(int before, int length) {
  for (int i = 0; i < before; ++i) rand();
  std::vector<int> got;
  for (int i = 0; i < length + AFTER; ++i) got.push_back(rand());
  return got;
}

TEST(RandomRun, GivesRandsNumbersAndLeavesTheSequenceWhereRandWould) {
  // 0 bytes: the state srand() seeds at start; the others through
  // initstate(): 8 bytes has no lags (the run falls back to rand()), 32,
  // 64, 128 and 256 have lags (7, 3), (15, 1), (31, 3) and (63, 1).
  const size_t sizes[] = {0, 8, 32, 64, 128, 256};
  const int befores[] = {0, 1, 30, 31, 32, 4095, 4096};
  const int lengths[] = {0, 1, 3, 4094, 4095, 4096, 10000};
  for (size_t size : sizes) {
    alignas(int32_t) char state[256];
    char* was = size > 0 ? initstate(SEED, state, size) : nullptr;
    for (int before : befores) {
      for (int length : lengths) {
        SCOPED_TRACE(testing::Message() << "state " << size << ", " << before << " draws before, a run of " << length);
        srand(SEED);
        const std::vector<int> expected = by_rand(before, length);
        srand(SEED);
        const std::vector<int> got = through_a_run(before, length);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
          ASSERT_EQ(got[i], expected[i]) << "draw " << i
                                         << (static_cast<int>(i) < length ? " of the run" : " after it");
        }
      }
    }
    if (was != nullptr) setstate(was);
  }
}

// Two runs one after the other draw as one run would.
TEST(RandomRun, RunsInTurnFollowEachOther) {
  srand(SEED);
  const std::vector<int> expected = by_rand(0, 9000);
  srand(SEED);
  std::vector<int> got;
  for (int part : {5000, 4000}) {
    RandomRun run;
    for (int i = 0; i < part; ++i) got.push_back(run.next());
  }
  for (int i = 0; i < AFTER; ++i) got.push_back(rand());
  EXPECT_EQ(got, expected);
}

}  // namespace
