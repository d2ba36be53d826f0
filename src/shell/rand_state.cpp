#include "rand_state.h"

#include <cstdlib>
#include <cstring>

namespace {

// glibc's layout: the first word is MAX_TYPES * place + kind; TYPE_3 has 31
// words of state.
constexpr std::int32_t KIND = 3;
constexpr std::int32_t MAX_KINDS = 5;
constexpr std::int32_t DEGREE = 31;

// Two states in turn. setstate writes where the old state stands into the
// old state's first word before it reads the new one, so a state is only
// read whole, or set back, through the other one.
alignas(std::int32_t) char states[2][RAND_STATE_WORDS * sizeof(std::int32_t)];
int current = -1;  // the state rand() runs on; -1 while it runs on glibc's own

// rand() moves to our states, where it stood on glibc's: initstate hands
// back glibc's state with its place written in, and that is copied.
void take_over() {
  if (current >= 0) return;
  char* own = initstate(1, states[1], sizeof states[1]);
  std::memcpy(states[0], own, sizeof states[0]);
  setstate(states[0]);
  current = 0;
}

}  // namespace

void seed_randomness(unsigned seed) {
  take_over();
  initstate(seed, states[current], sizeof states[current]);
}

RandState rand_state_now() {
  take_over();
  const int other = 1 - current;
  setstate(states[other]);  // writes the current place into its first word
  RandState state;
  std::memcpy(state.words, states[current], sizeof state.words);
  setstate(states[current]);
  return state;
}

void set_rand_state(const RandState& state) {
  take_over();
  if (!rand_state_valid(state)) return;
  const int other = 1 - current;
  std::memcpy(states[other], state.words, sizeof state.words);
  setstate(states[other]);
  current = other;
}

bool rand_state_valid(const RandState& state) {
  const std::int32_t head = state.words[0];
  return head >= 0 && head % MAX_KINDS == KIND && head / MAX_KINDS < DEGREE;
}
