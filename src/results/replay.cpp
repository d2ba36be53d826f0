/*
 * Writes a replay as a flat run of little-endian fields closed by a CRC-32, and reads such bytes
 * back with each field checked. encode_replay appends through put; parse_replay takes the same
 * fields in the same order through a Reader that stops before the checksum, so a change to one
 * side needs the same change to the other. Saving uses the parser too, to decide whether a file
 * already at the path may be replaced. Failures come back as false with a phrase in `why`.
 */
#include "replay.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include "file_writer.h"

namespace {

// Eight letters with no closing zero, so sizeof is exactly what goes into the file.
const char MAGIC[8] = {'B', 'H', 'R', 'E', 'P', 'L', 'A', 'Y'};

constexpr std::uint16_t FLAG_FROM_TITLE = 1;
constexpr std::uint16_t FLAG_LATCHED = 2;
constexpr std::uint8_t INPUT_RELEASE = 1;
constexpr std::uint8_t INPUT_FLAPPED = 2;
// Four bytes of step and one of flags, as encode_replay writes each input.
constexpr size_t INPUT_SIZE = 5;
// The sizes the game plays in; beyond them a field is foreign.
constexpr std::int32_t MAX_SIDE = 32767;
constexpr std::int32_t MAX_SCALE = 64;
constexpr std::uint32_t MAX_SPEED = 1000;

// Lowest byte first, whatever the machine's own order: 1000 in 4 bytes gives E8 03 00 00. Bits
// above the given width are dropped.
void put(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFFu);
}

// Reads little-endian fields from the bytes, refusing to go past the end.
class Reader {
 public:
  // Keeps a reference, so the bytes must outlive the reader, and `end` must not exceed their size.
  Reader(const std::string& bytes, size_t end) : data(bytes), size(end) {}
  bool get(std::uint64_t& v, int bytes) {
    // `at` never passes `size`, so the subtraction cannot wrap, while adding to `at` might. With 2
    // bytes left a 4-byte field is refused and `at` stays put.
    if (size - at < static_cast<size_t>(bytes)) return false;
    v = 0;
    for (int i = 0; i < bytes; ++i)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(data[at + i])) << (8 * i);
    at += static_cast<size_t>(bytes);
    return true;
  }
  template <typename T>
  bool get_as(T& out, int bytes) {
    std::uint64_t v = 0;
    if (!get(v, bytes)) return false;
    // Signed fields are copied bit for bit, which undoes the cast to unsigned made when writing:
    // FFFFFFFF comes back as -1.
    if (bytes == 4 && std::is_signed<T>::value) {
      std::uint32_t u = static_cast<std::uint32_t>(v);
      std::int32_t s;
      std::memcpy(&s, &u, sizeof s);
      out = static_cast<T>(s);
    } else if (bytes == 8 && std::is_signed<T>::value) {
      std::int64_t s;
      std::memcpy(&s, &v, sizeof s);
      out = static_cast<T>(s);
    } else {
      out = static_cast<T>(v);
    }
    return true;
  }
  bool get_text(std::string& out, size_t n) {
    if (size - at < n) return false;
    out.assign(data, at, n);
    at += n;
    return true;
  }
  size_t left() const { return size - at; }

 private:
  const std::string& data;
  size_t size;
  size_t at = 0;
};

bool fail(std::string& why, const char* reason) {
  why = reason;
  return false;
}

// Bytes from 0x80 up fail whether char is signed or not: they are either negative, below 0x20, or
// above 0x7E.
bool plain_text(const std::string& s) {
  for (char c : s) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

std::uint32_t replay_crc32(const unsigned char* bytes, size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    // The low bit, negated, is a mask of all ones or all zeros, so the polynomial is mixed in only
    // when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

std::string encode_replay(const Replay& r) {
  std::string out(MAGIC, sizeof MAGIC);
  put(out, REPLAY_FORMAT, 2);
  put(out, (r.from_title ? FLAG_FROM_TITLE : 0) | (r.latched ? FLAG_LATCHED : 0), 2);
  put(out, r.speed, 4);
  put(out, static_cast<std::uint32_t>(r.world_w), 4);
  put(out, static_cast<std::uint32_t>(r.world_h), 4);
  put(out, static_cast<std::uint32_t>(r.world_scale), 4);
  put(out, static_cast<std::uint32_t>(r.face_scale), 4);
  put(out, r.time_of_day, 1);
  // Cut to 32 characters, so the length fits its single byte and the parser accepts it.
  const std::string version = r.version.substr(0, REPLAY_MAX_VERSION);
  put(out, version.size(), 1);
  out += version;
  put(out, static_cast<std::uint64_t>(r.date), 8);
  for (std::int32_t w : r.rand_state.words) put(out, static_cast<std::uint32_t>(w), 4);
  put(out, r.steps, 4);
  put(out, static_cast<std::uint32_t>(r.score), 4);
  put(out, r.inputs.size(), 4);
  for (const ReplayInput& in : r.inputs) {
    put(out, in.step, 4);
    put(out, (in.release ? INPUT_RELEASE : 0) | (in.flapped ? INPUT_FLAPPED : 0), 1);
  }
  put(out, r.checks.size(), 4);
  for (std::uint32_t c : r.checks) put(out, c, 4);
  // Must come last: the sum covers all the bytes written so far, magic included.
  put(out, replay_crc32(reinterpret_cast<const unsigned char*>(out.data()), out.size()), 4);
  return out;
}

// The magic and the format's version come first, so a foreign file or one
// of another version is named as such before anything else is looked at;
// then the checksum over the whole, so a flipped bit anywhere is damage;
// then every field, each against what the game could have written.
bool parse_replay(const std::string& bytes, Replay& out, std::string& why) {
  if (bytes.size() > REPLAY_MAX_BYTES) return fail(why, "too large to be a replay");
  // A file that starts as a replay does, however short, is one cut off.
  const size_t head_size = std::min(bytes.size(), sizeof MAGIC);
  // Empty input is tested by itself, since comparing zero bytes would count as a match.
  if (bytes.empty() || std::memcmp(bytes.data(), MAGIC, head_size) != 0) return fail(why, "not a replay");
  if (bytes.size() < sizeof MAGIC + 2) return fail(why, "truncated");
  const unsigned format = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
  if (format != REPLAY_FORMAT) {
    why = "a replay of format " + std::to_string(format) + ", this game reads format " + std::to_string(REPLAY_FORMAT);
    return false;
  }
  if (bytes.size() < sizeof MAGIC + 2 + 4) return fail(why, "truncated");
  // The last four bytes are the checksum; the reader ends before them, so they can never be taken
  // for a field.
  const size_t body = bytes.size() - 4;
  const unsigned char* tail = reinterpret_cast<const unsigned char*>(bytes.data()) + body;
  const std::uint32_t crc = static_cast<std::uint32_t>(tail[0]) | static_cast<std::uint32_t>(tail[1]) << 8 |
                            static_cast<std::uint32_t>(tail[2]) << 16 | static_cast<std::uint32_t>(tail[3]) << 24;
  Replay r;
  Reader in(bytes, body);
  std::uint64_t skip = 0;
  std::uint16_t flags = 0;
  std::uint8_t version_size = 0;
  std::uint32_t input_count = 0;
  std::uint32_t check_count = 0;
  // && runs left to right and stops at the first failure, which keeps the reads in file order and
  // has version_size ready before the text that needs it. The magic and format, checked above, are
  // only stepped over.
  const bool head = in.get(skip, 8) && in.get(skip, 2) && in.get_as(flags, 2) && in.get_as(r.speed, 4) &&
                    in.get_as(r.world_w, 4) && in.get_as(r.world_h, 4) && in.get_as(r.world_scale, 4) &&
                    in.get_as(r.face_scale, 4) && in.get_as(r.time_of_day, 1) && in.get_as(version_size, 1) &&
                    in.get_text(r.version, version_size) && in.get_as(r.date, 8);
  bool state = head;
  for (size_t i = 0; state && i < RAND_STATE_WORDS; ++i) state = in.get_as(r.rand_state.words[i], 4);
  const bool counts = state && in.get_as(r.steps, 4) && in.get_as(r.score, 4) && in.get_as(input_count, 4);
  // A count is taken only as far as the bytes left can hold it.
  if (!counts || input_count > in.left() / INPUT_SIZE) {
    // With 12 bytes left, 12 / 5 allows 2 inputs, so a count of 3 ends here. A matching checksum
    // means the bytes are as written and the count itself is wrong; otherwise the file was
    // probably cut off.
    return fail(
        why, replay_crc32(reinterpret_cast<const unsigned char*>(bytes.data()), body) == crc ? "garbled" : "truncated");
  }
  if (replay_crc32(reinterpret_cast<const unsigned char*>(bytes.data()), body) != crc) {
    return fail(why, "damaged (its checksum does not match)");
  }
  // The count is already held to the bytes left, so a wild number cannot ask for a huge
  // allocation.
  r.inputs.resize(input_count);
  for (ReplayInput& input : r.inputs) {
    std::uint8_t kind = 0;
    if (!in.get_as(input.step, 4) || !in.get_as(kind, 1)) return fail(why, "garbled");
    // Unknown bits are refused rather than ignored, as they are for the header's flags below.
    if ((kind & ~(INPUT_RELEASE | INPUT_FLAPPED)) != 0) return fail(why, "garbled");
    input.release = (kind & INPUT_RELEASE) != 0;
    input.flapped = (kind & INPUT_FLAPPED) != 0;
  }
  if (!in.get_as(check_count, 4) || check_count > in.left() / 4) return fail(why, "garbled");
  r.checks.resize(check_count);
  // The results need no test: the count above guarantees four bytes for each check.
  for (std::uint32_t& c : r.checks) in.get_as(c, 4);
  // Every byte must be accounted for; extra ones after the checks are refused even under a right
  // checksum.
  if (in.left() != 0) return fail(why, "garbled");
  if ((flags & ~(FLAG_FROM_TITLE | FLAG_LATCHED)) != 0) return fail(why, "garbled");
  r.from_title = (flags & FLAG_FROM_TITLE) != 0;
  r.latched = (flags & FLAG_LATCHED) != 0;
  const bool sizes = r.world_w > 0 && r.world_w <= MAX_SIDE && r.world_h > 0 && r.world_h <= MAX_SIDE &&
                     r.world_scale > 0 && r.world_scale <= MAX_SCALE && r.face_scale > 0 && r.face_scale <= MAX_SCALE;
  if (!sizes || version_size > REPLAY_MAX_VERSION || r.time_of_day > 1 || r.speed == 0 || r.speed > MAX_SPEED ||
      !plain_text(r.version)) {
    return fail(why, "garbled");
  }
  if (!rand_state_valid(r.rand_state)) return fail(why, "garbled (its random state)");
  // The number of checks follows from the steps: 150 steps give 150 / 60 = 2, after steps 60 and
  // 120.
  if (r.steps > REPLAY_MAX_STEPS || r.checks.size() != r.steps / REPLAY_CHECK_EVERY) return fail(why, "garbled");
  std::uint32_t last = 0;
  for (const ReplayInput& input : r.inputs) {
    // Steps may repeat, as several inputs can fall between the same two steps, but may not go
    // back; one equal to r.steps came after the last step.
    if (input.step < last || input.step > r.steps) return fail(why, "garbled (its inputs)");
    last = input.step;
  }
  // Set only once everything has passed, so a failed parse leaves the caller's replay as it was.
  out = r;
  return true;
}

bool save_replay_file(const std::string& path, const std::string& bytes, std::string& why) {
  bool foreign = false;
  // With no current file the save may go on. Whatever parse_replay refuses is kept, a damaged
  // replay or one of another format included.
  auto ours_or_none = [&](const std::string* current, std::string&) {
    Replay old;
    std::string reason;
    if (current == nullptr || parse_replay(*current, old, reason)) return true;
    foreign = true;
    why = "is kept as it is: " + reason;
    return false;
  };
  if (!save_file(path, bytes, REPLAY_MAX_BYTES, ours_or_none)) {
    // Fills in only an empty `why`, so a reason given by ours_or_none stands; callers should pass
    // it empty.
    if (why.empty()) why = "could not be written";
    return false;
  }
  // A refusal counts as not saved even where save_file itself reports success.
  return !foreign;
}

bool read_replay_file(const std::string& path, Replay& out, std::string& why) {
  // One byte more than the limit: a larger file fills the buffer and parse_replay then refuses it
  // by size, without the rest being read.
  std::string bytes(REPLAY_MAX_BYTES + 1, '\0');
  const ssize_t got = read_file_start(path.c_str(), reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
  if (got < 0) {
    why = std::strerror(errno);
    return false;
  }
  bytes.resize(static_cast<size_t>(got));
  return parse_replay(bytes, out, why);
}
