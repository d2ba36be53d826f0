// When the best score is saved: every run that ends hands its best here,
// by whatever it ended. The settings are kept by keep_setting (settings.h),
// which the keys that change them ask; the window's size and place at
// exit by remember_window (resize.h).
#pragma once

enum RunEnd {
  RUN_END_DEATH,    // the face died: the panel shows the file's best
  RUN_END_RESTART,  // R or the panel's restart
  RUN_END_QUIT      // the game quits (a close, Q, Escape, a signal)
};

// A death or a restart hands a new best to the saver, beside the frame, so
// a crash later cannot lose it; a death also reads the file under the
// save's lock, and the panel then shows the best the file holds. The quit
// saves the best and waits for the disk: no frame is left to keep.
void keep_best(RunEnd how);
