#include "saves.h"

#include <climits>

#include "files.h"
#include "menu.h"
#include "util.h"

void keep_best(RunEnd how) {
  if (gFiles == nullptr) return;
  switch (how) {
    case RUN_END_DEATH:
      // Another copy of the game may have raised the file's best meanwhile:
      // the panel shows what the file holds.
      gFiles->save_new_best(true, [](const BestLook& look) {
        if (gMenu != nullptr) gMenu->show_file_best(look.held ? look.before : INT_MIN);
      });
      break;
    case RUN_END_RESTART:
      gFiles->save_new_best();
      break;
    case RUN_END_QUIT:
      gFiles->write_score();
      break;
  }
}
