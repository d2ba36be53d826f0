#include "random_run.h"

#include <cstring>

// glibc's rand() is random(): an additive feedback generator over a state
// of `degree` words, which makes x[n] = x[n - degree] + x[n - separation]
// (modulo 2^32) and hands out x[n] / 2. Its state is reached only through
// the library's own calls: setstate() swaps the sequence's state for
// another and gives back the one it left, noting its place in its first
// word; setstate_r() reads such a state (and notes the place of the one it
// leaves) for a random_data of our own, which names the lags and where the
// next number comes from.
#if defined(__GLIBC__)

namespace {

// Stand-in states, valid but never drawn from: one holds the sequence's
// place while a run has it, the other is what a random_data of ours reads
// first and leaves last.
alignas(int32_t) char held[128];
alignas(int32_t) char ours[128];

// A random_data on the state `s`, at the place noted in its first word.
bool read_state(char* s, random_data& d) {
  std::memset(&d, 0, sizeof d);
  return initstate_r(1, ours, sizeof ours, &d) == 0 && setstate_r(s, &d) == 0;
}

}  // namespace

RandomRun::RandomRun() {
  random_data unused;
  std::memset(&unused, 0, sizeof unused);
  if (initstate_r(1, held, sizeof held, &unused) != 0) return;
  state = setstate(held);
  if (state == nullptr) return;
  random_data d;
  if (!read_state(state, d) || d.rand_type == 0 || d.rand_deg > HISTORY || d.rand_sep >= d.rand_deg) {
    setstate(state);
    return;
  }
  degree = d.rand_deg;
  separation = d.rand_sep;
  words = d.state;
  front = static_cast<int>(d.fptr - d.state);
  // The word at the front is the oldest of the last `degree` numbers; they
  // go last in `values`, where fill() looks for what came before a block.
  for (int k = 0; k < degree; ++k)
    values[BLOCK + HISTORY - degree + k] = static_cast<uint32_t>(words[(front + k) % degree]);
  taken = true;
}

void RandomRun::fill() {
  std::memmove(values, values + BLOCK, sizeof(uint32_t) * HISTORY);
  uint32_t* x = values + HISTORY;
  if (separation == 3) {
    // glibc's own states all have this lag: the three latest numbers stay
    // in registers, each the next but two's summand.
    uint32_t a = x[-3];
    uint32_t b = x[-2];
    uint32_t c = x[-1];
    for (int i = 0; i < BLOCK; i += 3) {
      x[i] = a += x[i - degree];
      x[i + 1] = b += x[i + 1 - degree];
      x[i + 2] = c += x[i + 2 - degree];
    }
  } else {
    for (int i = 0; i < BLOCK; ++i) x[i] = x[i - degree] + x[i - separation];
  }
  front = (front + BLOCK) % degree;
  at = 0;
}

// The last `degree` numbers handed out make the state, the oldest at the
// front; setstate_r() notes the place in it and setstate() hands it back.
RandomRun::~RandomRun() {
  if (!taken) return;
  random_data d;
  if (!read_state(state, d)) {
    setstate(state);
    return;
  }
  // `front` counts whole blocks made; the numbers of the current one not
  // yet handed out were never drawn.
  const int place = ((front - (BLOCK - at)) % degree + degree) % degree;
  const uint32_t* last = values + HISTORY + at - degree;
  for (int k = 0; k < degree; ++k) words[(place + k) % degree] = static_cast<int32_t>(last[k]);
  d.fptr = words + place;
  d.rptr = words + (place - separation + degree) % degree;
  setstate_r(ours, &d);
  setstate(state);
}

#else

RandomRun::RandomRun() {}
RandomRun::~RandomRun() {}
void RandomRun::fill() {}

#endif
