#include "reset.h"

#include <cstdio>
#include <cstdlib>

#include "close.h"
#include "files.h"
#include "load.h"
#include "util.h"

// One chance in four to flip day and night.
void change_time() {
  if ((rand() & 3) == 0) currentTimeOfDay = currentTimeOfDay == TIME_DAY ? TIME_NIGHT : TIME_DAY;
}

// A new run with brand-new objects. If loading fails the game goes on with
// the objects that exist; the frame loop skips the absent ones and R tries
// again.
void reset() {
  // A run ended by R (or by anything else but a death, which saved it
  // already) keeps its new best as a death does.
  if (gFiles != nullptr) gFiles->save_new_best();
  kill_objects();
  change_time();
  if (!load_objects()) puts("ERROR:  Could not load objects");
  gMoveSpeed = DEFAULT_MOVE_SPEED;
}
