// A long run of draws from the one rand() sequence, at a fraction of what
// as many rand() calls cost. Every rand() takes the C library's lock, which
// in a process with threads (the saver's, the mixer's) is most of its cost:
// a star field at full-screen sizes draws well over a million numbers.
//
// For as long as a RandomRun lives it holds the sequence: next() gives the
// very numbers rand() would have given, in order, and when the run ends the
// sequence stands exactly as far on as if rand() had been called that many
// times. Nothing else may call rand() meanwhile (the game draws on its main
// thread alone). Where the C library's generator is not the additive one
// that glibc's random_r() documents, next() simply calls rand().
#pragma once

#include <cstdint>
#include <cstdlib>

class RandomRun {
 public:
  RandomRun();
  ~RandomRun();
  RandomRun(const RandomRun&) = delete;
  RandomRun& operator=(const RandomRun&) = delete;

  int next() {
    if (!taken) return rand();
    if (at == BLOCK) fill();
    return static_cast<int>(values[HISTORY + at++] >> 1);
  }

  // Draws until `hit` holds for a number drawn (`found` then says so), or
  // `most` numbers are drawn; gives how many it drew, the hit included.
  // The same as that many next() calls, in a loop tight enough for a
  // million draws a frame.
  template <typename Hit>
  long draw_until(long most, Hit hit, bool& found);

 private:
  // The generator's longest lag (its degree; 63 for the largest state
  // glibc takes), and how many numbers are made at a time (a multiple of
  // three, see fill()).
  static constexpr int HISTORY = 63;
  static constexpr int BLOCK = 4095;
  static_assert(BLOCK % 3 == 0, "fill() makes three numbers a round");

  void fill();

  bool taken = false;
  int degree = 0;
  int separation = 0;
  int at = BLOCK;  // the next of the block's numbers to hand out
  // The sequence's own numbers, before the halving that rand() does: the
  // HISTORY before the block, then the block.
  uint32_t values[HISTORY + BLOCK] = {};
  // The C library's state the run took over, and where to hand it back.
  char* state = nullptr;
  int32_t* words = nullptr;
  int front = 0;
};

template <typename Hit>
long RandomRun::draw_until(long most, Hit hit, bool& found) {
  found = false;
  long drawn = 0;
  if (!taken) {
    while (drawn < most && !found) {
      ++drawn;
      found = hit(rand());
    }
    return drawn;
  }
  while (drawn < most && !found) {
    if (at == BLOCK) fill();
    const uint32_t* x = values + HISTORY;
    const long left = most - drawn;
    const int end = left < BLOCK - at ? at + static_cast<int>(left) : BLOCK;
    int i = at;
    while (i < end && !hit(static_cast<int>(x[i] >> 1))) ++i;
    found = i < end;
    if (found) ++i;
    drawn += i - at;
    at = i;
  }
  return drawn;
}
