// The best-score file: one signed 32-bit little-endian integer.
#pragma once

#include <sys/types.h>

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

// Up to `size` bytes from the start of the regular file at `path`: the
// number read, or -1 with errno set. Anything but a regular file is refused
// without waiting on it.
ssize_t read_file_start(const char* path, unsigned char* bytes, size_t size);

// Makes `bytes` the whole content of the file at `path`, as the score is
// saved: through symbolic links, into a fresh file beside it that reaches the
// disk before it replaces the old one. False when it could not be saved.
bool save_file(const std::string& path, const unsigned char* bytes, size_t size);
