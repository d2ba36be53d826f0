#include "signals.h"

#include <signal.h>

namespace {

volatile sig_atomic_t signalled = 0;

// Only marks the quit: the frame loop reads the mark and shuts down.
void mark_quit(int) { signalled = 1; }

// Also hands the hang-up on as SIGTERM, whose handler (SDL's, or the one
// above where SDL did not take it) makes it a quit as well; SDL's wakes a
// loop that waits for events. raise is safe in a signal handler.
void hang_up(int) {
  signalled = 1;
  raise(SIGTERM);
}

void handle(int signal, void (*handler)(int)) {
  struct sigaction quit = {};
  quit.sa_handler = handler;
  sigemptyset(&quit.sa_mask);
  quit.sa_flags = SA_RESTART;
  sigaction(signal, &quit, nullptr);
}

}  // namespace

void quit_on_hangup() {
  signalled = 0;
  struct sigaction old = {};
  if (sigaction(SIGHUP, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) handle(SIGHUP, hang_up);
  // SDL's own handler (a function) stays: it turns SIGTERM into a quit event.
  if (sigaction(SIGTERM, nullptr, &old) == 0 && (old.sa_handler == SIG_IGN || old.sa_handler == SIG_DFL) &&
      (old.sa_flags & SA_SIGINFO) == 0) {
    handle(SIGTERM, mark_quit);
  }
}

bool quit_signalled() { return signalled != 0; }
