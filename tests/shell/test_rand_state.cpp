// The random sequence taken and set back: the draws after a set-back are
// the draws after the take, and seeding draws what srand always drew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "rand_state.h"

namespace {

std::vector<int> draws(int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(rand());
  return out;
}

}  // namespace

TEST(RandState, SetBackDrawsTheSameSequence) {
  srand(42);
  const std::vector<int> plain = draws(50);
  seed_randomness(42);
  EXPECT_EQ(draws(50), plain);  // the game's seeding draws what srand did

  seed_randomness(9);
  draws(17);  // somewhere in the middle, not at a seed's start
  const RandState taken = rand_state_now();
  const std::vector<int> after = draws(100);
  draws(333);
  set_rand_state(taken);
  EXPECT_EQ(draws(100), after);
  // Taking it again and again does not move it.
  set_rand_state(taken);
  rand_state_now();
  rand_state_now();
  EXPECT_EQ(draws(100), after);
}

TEST(RandState, OnlyAStateOfTheGamesKindWithItsPlaceInsideIsValid) {
  seed_randomness(3);
  const RandState here = rand_state_now();
  EXPECT_TRUE(rand_state_valid(here));
  const std::vector<int> expected = draws(5);
  set_rand_state(here);
  for (std::int32_t head : {5 * 40 + 3, 5 * 31 + 3, 5 * 2 + 4, -2}) {
    RandState bad = here;
    bad.words[0] = head;
    EXPECT_FALSE(rand_state_valid(bad)) << head;
    set_rand_state(bad);  // refused: the sequence goes on where it was
  }
  EXPECT_EQ(draws(5), expected);
}
