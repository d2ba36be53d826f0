// Where the game's one random sequence stands, taken and set back. Every
// random draw of the game is a rand() call; glibc's rand() runs on the
// state that initstate and setstate hand it, so the game gives it a state
// of its own, and a copy of that state is all a replay needs to draw the
// same course, clouds and stars again.
#pragma once

#include <cstddef>
#include <cstdint>

// The C library's state for rand(): 32 words, the first of which tells the
// generator's kind and where in the other 31 it stands. 128 bytes is the
// size of glibc's own default state, so a seed gives the same sequence as
// srand() with it always has.
constexpr size_t RAND_STATE_WORDS = 32;

struct RandState {
  std::int32_t words[RAND_STATE_WORDS] = {};
};

// The one seeding at start-up, in place of srand(seed).
void seed_randomness(unsigned seed);

// Where the sequence stands now. rand() draws on exactly as before.
RandState rand_state_now();

// Sets the sequence back to `state`, which rand_state_valid must accept.
void set_rand_state(const RandState& state);

// Whether `state` is one set_rand_state can take: the kind the game seeds
// (glibc's TYPE_3) and a place inside the state. The C library checks the
// kind but not the place, and a place outside would make rand() read and
// write beyond the state.
bool rand_state_valid(const RandState& state);
