// Feeds arbitrary bytes to the best-score reader as the score file, then
// saves and reads back: a score file of any content must give either its
// first four bytes as the score or a refusal that leaves the score alone,
// and every save must leave exactly four bytes behind, and no other file.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files.h"
#include "util.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

int little_endian(const uint8_t* b) {
  uint32_t v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  int32_t s;
  std::memcpy(&s, &v, sizeof s);
  return s;
}

long file_size(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Whatever a save left in data/ besides the score file: a temporary file
// of any name counts.
bool only_the_score_file() {
  DIR* dir = opendir("data");
  check(dir != nullptr);
  bool only = true;
  for (const dirent* e = readdir(dir); e != nullptr; e = readdir(dir)) {
    const char* name = e->d_name;
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 && std::strcmp(name, "bh.dat") != 0) only = false;
  }
  closedir(dir);
  return only;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char tmpl[] = "/tmp/bonkhead-fuzz-score-XXXXXX";
  char* dir = mkdtemp(tmpl);
  if (dir == nullptr || chdir(dir) != 0 || mkdir("data", 0700) != 0) std::abort();
  // The reader's warnings are expected here; keep libFuzzer's own output readable.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen("data/bh.dat", "wb");
  check(f != nullptr);
  if (size > 0) check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);

  Files files;
  gHighScore = 12345;
  bool read = files.read_score();
  if (size >= 4) {
    // A best below 0 is no score: it reads as 0.
    check(read && gHighScore == std::max(0, little_endian(data)));
  } else {
    check(!read && gHighScore == 12345);
  }

  check(files.write_score());
  check(file_size("data/bh.dat") == 4);
  check(only_the_score_file());
  int saved = gHighScore;
  gHighScore = 0;
  check(files.read_score() && gHighScore == saved);
  return 0;
}
