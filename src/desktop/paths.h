// Where the game reads its files and keeps the best score.
//
// The build's own binary started in the source tree reads and writes data/
// in the working directory, as it always has, and keeps its settings there
// too; started from any other folder, it does the same in the data/ of the
// source tree it was built from. An installed game reads its data from the folder it was installed
// with, found from its own executable, keeps the best score in the player's
// data folder ($XDG_DATA_HOME/bonkhead) and the settings in the player's
// config folder ($XDG_CONFIG_HOME/bonkhead); it writes nowhere else.
#pragma once

#include <string>

// The settings file, in the folder of config_file.
constexpr const char* PREFS_FILE = "prefs.cfg";

// Environment variable that names the data folder and overrides the search.
constexpr const char* DATA_DIR_ENV = "BONKHEAD_DATA_DIR";

// Decides the data folder and the folder of the best score, once, before
// init. The data folder is, in this order: the folder BONKHEAD_DATA_DIR
// names when it is set (and then nothing else); the data installed beside
// the executable; data/ in the working directory, the source tree, whose
// score stays in data/; for the build's own binary, the data/ of the source
// tree it was built from, found from the binary's folder, whose score stays
// there too. Otherwise the score folder is the player's, made as needed. Prints one line per place looked at and returns false when none
// holds the data, or when the player has no home folder.
bool find_folders();

// The path of a file in the data folder: "gfx/face1.png" gives
// "data/gfx/face1.png" in the source tree.
std::string data_file(const char* name);

// The path of a file in the folder of the best score: "bh.dat" gives
// "data/bh.dat" in the source tree.
std::string user_file(const char* name);

// The path of a file in the folder of the settings: "prefs.cfg" gives
// "data/prefs.cfg" in the source tree; empty when the player has no such
// folder.
std::string config_file(const char* name);

// The settings file: PREFS_FILE in the folder of config_file, empty as that
// is. The one place its path is made, for the settings and whoever else
// needs to name it.
std::string settings_file();

// The folder that holds config_file's files, made as needed (private to the
// player, like every folder the game makes); false when it cannot be made.
bool make_config_folder();

// `relative` appended to the folder `dir`, "." and "dir/.." parts folded
// away; the result ends in "/". `dir` is an absolute path without symlinks.
std::string join_folder(const std::string& dir, const std::string& relative);

// The player's folder for the game's data, ending in "/": under
// `xdg_data_home` when that is an absolute path, else under
// `home`/.local/share; empty when neither is absolute. Either may be null.
std::string user_data_folder(const char* xdg_data_home, const char* home);

// The player's folder for the game's settings, ending in "/": under
// `xdg_config_home` when that is an absolute path, else under
// `home`/.config; empty when neither is absolute. Either may be null.
std::string user_config_folder(const char* xdg_config_home, const char* home);
