#include <gtest/gtest.h>

#include "fit.h"

namespace {

// Whatever is shrunk to fit a room comes out exactly as long as the room:
// a scale of room / length must not lose a pixel to rounding (22 into 15
// and 43 into 23 are two of the many pairs that would).
TEST(Fit, ShrunkToTheRoomFillsItExactly) {
  for (int length = 2; length <= 400; ++length) {
    for (int room = 1; room < length; ++room) {
      const double s = fit_scale(length, 1, room, 1);
      ASSERT_EQ(scaled(length, s), room) << length << " into " << room;
      ASSERT_EQ(scaled(length, fit_scale(1, length, 1, room)), room) << length << " high into " << room;
    }
  }
}

}  // namespace
