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
  // The last read found a file that exists but could not be read; it is
  // neither created afresh nor saved over.
  bool is_unreadable() const { return unreadable; }
  bool open_file(const char* path, const char* mode);

 private:
  std::string prefs_path;
  std::string data_path;
  FILE* file;
  bool unreadable = false;
};
