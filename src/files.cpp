#include "files.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "paths.h"
#include "util.h"

Files::Files() : prefs_path(user_file("prefs.cfg")), data_path(user_file("bh.dat")), file(nullptr) {}

Files::~Files() {
  if (file != nullptr) fclose(file);
  file = nullptr;
}

namespace {

// The file holds the score as four little-endian bytes, whatever the host.
void encode_score(int value, unsigned char bytes[4]) {
  std::uint32_t v;
  std::memcpy(&v, &value, sizeof v);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFFu);
}

int decode_score(const unsigned char bytes[4]) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
  std::int32_t value;
  std::memcpy(&value, &v, sizeof value);
  return value;
}

}  // namespace

// Only the first four bytes count; a shorter file holds no score.
bool Files::read_score() {
  file = fopen(data_path.c_str(), "r");
  if (file == nullptr) {
    printf("WARNING:  Could not read from data file '%s' \n", data_path.c_str());
    return false;
  }
  unsigned char bytes[4];
  size_t got = fread(bytes, 1, sizeof bytes, file);
  fclose(file);
  file = nullptr;
  if (got < sizeof bytes) {
    printf("WARNING:  Could not read from data file '%s' \n", data_path.c_str());
    return false;
  }
  gHighScore = decode_score(bytes);
  return true;
}

// The new score goes to a temporary file beside the real one, reaches the
// disk, and only then replaces the old file in one rename: a crash or power
// cut at any moment leaves either the old score or the new one, never a
// truncated file. Any failure leaves the old file as it was.
bool Files::write_score() {
  const std::string temp_path = data_path + ".tmp";
  unsigned char bytes[4];
  encode_score(gHighScore, bytes);
  bool ok = false;
  file = fopen(temp_path.c_str(), "wb");
  if (file != nullptr) {
    ok = fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    ok = ok && fflush(file) == 0;
    ok = ok && fsync(fileno(file)) == 0;
    ok = (fclose(file) == 0) && ok;
    file = nullptr;
    ok = ok && rename(temp_path.c_str(), data_path.c_str()) == 0;
    if (!ok) remove(temp_path.c_str());
  }
  if (!ok) printf("WARNING:  Could not open data file '%s' for writing\n", data_path.c_str());
  return ok;
}

bool Files::open_file(const char* path, const char* mode) {
  if (file != nullptr) fclose(file);
  file = fopen(path, mode);
  return file != nullptr;
}
