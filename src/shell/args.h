#pragma once

#include <string>

// What the command line asks besides playing: a replay to watch, or one
// to verify headless.
enum class ReplayAsk { NONE, WATCH, VERIFY };
extern ReplayAsk gReplayAsk;
extern std::string gReplayFile;

int check_args(int argc, char** argv);
void print_help();
void print_version();
