// The best-score file: one signed 32-bit little-endian integer.
#pragma once

#include <cstdio>
#include <string>

class Files {
 public:
  Files();
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  bool read_score();
  bool write_score();
  const char* get_data_path() const { return data_path.c_str(); }
  const char* get_prefs_path() const { return prefs_path.c_str(); }
  bool open_file(const char* path, const char* mode);

 private:
  std::string prefs_path;
  std::string data_path;
  FILE* file;
};
