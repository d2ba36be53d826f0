/*
 * Reads the command line into shared settings before play. check_args walks the arguments left to
 * right, using is_option for flags that have a short and a long form, and plain comparisons for
 * the two replay options, which have only a long one. Help and version print and end the walk,
 * while the other options only set globals. The result is 0 to go on, -1 after help or version,
 * and 1 when a replay option lacks its file.
 */
#include "args.h"

#include <cstdio>
#include <cstring>

#include "util.h"

namespace {

const char* const AUTHOR_LINE = "Morvaldt <morvaldt@bonkhead.example>";
const char* const WEB_ADDRESS = "https://bonkhead.example/";

bool is_option(const char* arg, const char* short_form, const char* long_form) {
  return std::strcmp(arg, short_form) == 0 || std::strcmp(arg, long_form) == 0;
}

}  // namespace

ReplayAsk gReplayAsk = ReplayAsk::NONE;
// Set together with gReplayAsk, so it stays empty while that is NONE.
std::string gReplayFile;

// The sentences run on across calls; puts ends a call with a line end,
// printf does not.
void print_help() {
  puts("Usage:  bonkhead [OPTION]\n");
  puts("Bonkhead is a Wingflutz knockoff.  If you aren't familar");
  printf("with the genre, your goal in this game is to pilot the face ");
  printf("between\npairs of pipes.  The more pipes you pass, the higher ");
  puts("your score.\n");
  printf("To flap the head, you can press the spacebar, click the mouse or ");
  printf("push a button\non your gamepad (assuming it's plugged in).  ");
  puts("To quit, press ESCAPE or 'Q'.\n");
  printf("Additionally, you may press 'S' to mute sound effects, 'M' to ");
  printf("mute the music,\n'G' to toggle mouse grabbing and 'R' to reset ");
  puts("the game.\n");
  puts("Options:\n");
  puts("  -h or --help:\t\tPrint this help text");
  puts("  -v or --version:\tPrint version and author info");
  puts("  -l or --limit-fps:\tLimit FPS to 60, disable vsync");
  puts("  -m or --mute:\t\tStart with music and sound muted");
  puts("  --replay FILE:\t\tWatch the replay in FILE, then play");
  puts("  --verify-replay FILE:\tPlay the replay in FILE headless and say whether it played the same");
}

void print_version() {
  printf("Bonkhead version %s\n", VERSION.c_str());
  puts(AUTHOR_LINE);
  puts(WEB_ADDRESS);
}

// Each argument is compared whole and case-sensitively; anything unknown
// is reported (as data, never as a format) and skipped.
int check_args(int argc, char** argv) {
  if (argc <= 1) return 0;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (is_option(arg, "-h", "--help")) {
      print_help();
      // Arguments after this one are not looked at, but those before it have already set their
      // globals.
      return -1;
    }
    if (is_option(arg, "-v", "--version")) {
      print_version();
      return -1;
    }
    if (is_option(arg, "-m", "--mute")) {
      gMute = true;
    } else if (is_option(arg, "-l", "--limit-fps")) {
      gLimitFPS = true;
    } else if (std::strcmp(arg, "--replay") == 0 || std::strcmp(arg, "--verify-replay") == 0) {
      // The file is the next argument, whatever it looks like.
      if (i + 1 >= argc) {
        // With `--replay` last, i + 1 equals argc and there is no name to take.
        printf("ERROR:  The option '%s' needs a file\n", arg);
        return 1;
      }
      gReplayAsk = std::strcmp(arg, "--replay") == 0 ? ReplayAsk::WATCH : ReplayAsk::VERIFY;
      // The increment keeps the loop from reading the file name as an option: `--replay -m` stores
      // "-m" and does not mute. When several replay options are given, the last one decides both
      // the mode and the file.
      gReplayFile = argv[++i];
    } else {
      printf("WARNING:  Unknown option:  '%s'\n", arg);
    }
  }
  return 0;
}
