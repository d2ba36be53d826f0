#include "reset.h"

#include <cstdio>
#include <cstdlib>

#include "close.h"
#include "face.h"
#include "load.h"
#include "pacing.h"
#include "record.h"
#include "util.h"

// One chance in four to flip day and night.
void change_time() {
  if ((rand() & 3) == 0) currentTimeOfDay = currentTimeOfDay == TIME_DAY ? TIME_NIGHT : TIME_DAY;
}

// A new run with brand-new objects. If loading fails the game goes on with
// the objects that exist; the frame loop skips the absent ones and R tries
// again. The flap latch is the player's button, not the run's: a button
// held through the reset (the press that restarted, say) still holds the
// new face's latch until it is let go.
void reset() {
  const bool latched = gFace != nullptr && gFace->get_flapped();
  kill_objects();
  change_time();
  if (!load_objects()) puts("ERROR:  Could not load objects");
  if (gFace != nullptr) gFace->set_flapped(latched);
  record_latched(latched);
  gMoveSpeed = DEFAULT_MOVE_SPEED;
  begin_run_speed();
}
