#include "signals.h"

#include <signal.h>

namespace {

// raise is safe in a signal handler; SDL's own SIGTERM handler only marks
// the quit for the event loop.
void forward_hangup(int) { raise(SIGTERM); }

}  // namespace

void quit_on_hangup() {
  struct sigaction old = {};
  if (sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
  struct sigaction hangup = {};
  hangup.sa_handler = forward_hangup;
  sigemptyset(&hangup.sa_mask);
  hangup.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &hangup, nullptr);
}
