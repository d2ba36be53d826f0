#include "paths.h"

#include <SDL.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// From the installed binary to the installed data; the build sets it from
// the install layout.
#ifndef BONKHEAD_DATA_RELATIVE
#define BONKHEAD_DATA_RELATIVE "../share/bonkhead"
#endif

namespace {

// The source tree's layout until find_folders decides otherwise.
std::string data_dir = "data/";
std::string user_dir = "data/";
std::string config_dir = "data/";

bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string with_slash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The folder of the game's own executable, ending in "/"; empty, with a
// warning, when it cannot be told. SDL reads /proc/self/exe, so a symlink to
// the binary leads to the real install.
std::string executable_folder() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) {
    printf("WARNING:  Could not find the game's executable:  %s\n", SDL_GetError());
    return "";
  }
  std::string dir = base;
  SDL_free(base);
  return dir;
}

std::string installed_data_folder(const std::string& executable) {
  return executable.empty() ? "" : join_folder(executable, BONKHEAD_DATA_RELATIVE);
}

// A game built from source and started from any folder: the build's binary
// finds the data/ of the source tree it was built from, by the way from the
// build folder to it. Only a data/ that lies in a source tree (beside its
// CMakeLists.txt) counts, so a copy of the binary installed elsewhere never
// takes some other folder for it; a package's binary has no such way.
std::string source_tree_data_folder(const std::string& executable) {
#ifdef BONKHEAD_SOURCE_DATA_RELATIVE
  if (executable.empty()) return "";
  const std::string dir = join_folder(executable, BONKHEAD_SOURCE_DATA_RELATIVE);
  struct stat st;
  if (is_folder(dir) && stat((dir + "../CMakeLists.txt").c_str(), &st) == 0 && S_ISREG(st.st_mode)) return dir;
#else
  (void)executable;
#endif
  return "";
}

const char* home_folder() {
  const char* home = getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* pw = getpwuid(getuid());
  return pw != nullptr ? pw->pw_dir : nullptr;
}

// Like mkdir -p. Private to the player, as the XDG base directory rules ask
// of folders made on the player's behalf; existing ones are left as they are.
bool make_folders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    if (mkdir(path.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return is_folder(path);
}

// Without a folder of its own for the score an installed game refuses to
// start: any fallback would write where it was started from.
bool use_installed_data(const std::string& dir) {
  std::string folder = user_data_folder(getenv("XDG_DATA_HOME"), home_folder());
  if (folder.empty()) {
    puts("ERROR:  No home folder for the best score; set HOME or XDG_DATA_HOME");
    return false;
  }
  // The score file's own warnings follow if the folder cannot be made.
  if (!make_folders(folder))
    printf("WARNING:  Could not create the folder '%s':  %s\n", folder.c_str(), strerror(errno));
  data_dir = dir;
  user_dir = folder;
  config_dir = user_config_folder(getenv("XDG_CONFIG_HOME"), home_folder());
  return true;
}

std::string working_data_folder() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return "data/";
  return join_folder(cwd, "data");
}

}  // namespace

// The installed data comes before the working directory, so an installed
// game started inside a source tree still never writes there. The source
// tree found from the build's binary comes last: a game started in a
// source tree plays with that tree's data, as it always has.
bool find_folders() {
  const char* chosen = getenv(DATA_DIR_ENV);
  if (chosen != nullptr && chosen[0] != '\0') {
    std::string dir = with_slash(chosen);
    if (is_folder(dir)) return use_installed_data(dir);
    printf("ERROR:  No game data in '%s' (%s)\n", dir.c_str(), DATA_DIR_ENV);
  } else {
    const std::string executable = executable_folder();
    std::string installed = installed_data_folder(executable);
    if (!installed.empty() && is_folder(installed)) return use_installed_data(installed);
    if (is_folder("data")) {
      data_dir = user_dir = config_dir = "data/";
      return true;
    }
    const std::string source = source_tree_data_folder(executable);
    if (!source.empty()) {
      data_dir = user_dir = config_dir = source;
      return true;
    }
    if (!installed.empty()) printf("ERROR:  No game data in '%s' (beside the executable)\n", installed.c_str());
    printf("ERROR:  No game data in '%s' (the working directory)\n", working_data_folder().c_str());
  }
  printf("ERROR:  Could not find the game data; set %s to its folder\n", DATA_DIR_ENV);
  return false;
}

std::string data_file(const char* name) { return data_dir + name; }

std::string user_file(const char* name) { return user_dir + name; }

std::string config_file(const char* name) { return config_dir.empty() ? "" : config_dir + name; }

std::string settings_file() { return config_file(PREFS_FILE); }

bool make_config_folder() { return !config_dir.empty() && make_folders(config_dir); }

std::string join_folder(const std::string& dir, const std::string& relative) {
  std::vector<std::string> parts;
  std::string whole = relative.empty() || relative[0] != '/' ? dir + "/" + relative : relative;
  size_t start = 0;
  while (start <= whole.size()) {
    size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    std::string part = whole.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string joined = "/";
  for (const std::string& part : parts) joined += part + "/";
  return joined;
}

namespace {

// The XDG base directory rule: the variable when it holds an absolute path,
// else the usual place under the home folder.
std::string xdg_folder(const char* xdg_home, const char* home, const char* under_home) {
  if (xdg_home != nullptr && xdg_home[0] == '/') return with_slash(xdg_home) + "bonkhead/";
  if (home != nullptr && home[0] == '/') return with_slash(home) + under_home + "bonkhead/";
  return "";
}

}  // namespace

std::string user_data_folder(const char* xdg_data_home, const char* home) {
  return xdg_folder(xdg_data_home, home, ".local/share/");
}

std::string user_config_folder(const char* xdg_config_home, const char* home) {
  return xdg_folder(xdg_config_home, home, ".config/");
}
