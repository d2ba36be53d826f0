// The game under abuse: storms of window-size changes, pictures of every
// odd shape and format, and score files that are not what they should be.
// The sanitized build runs these too; there any stray read or write fails.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "abuse_fixture.h"
#include "close.h"
#include "events.h"
#include "face.h"
#include "hud.h"
#include "menu.h"
#include "reset.h"
#include "world.h"

namespace {

namespace fs = std::filesystem;

// One press of space, down and up in the same frame.
void tap_space() {
  push_key(SDL_KEYDOWN, SDLK_SPACE);
  push_key(SDL_KEYUP, SDLK_SPACE);
}

bool face_on_ground() { return gFace->get_pos_y() == bHeight - gFace->get_height(); }

struct GameRun {
  int status = -2;
  std::string out;
  std::string err;
};

// The real program in each directory, all at once: each plays the frames
// that run_game gives it, then quits.
std::vector<GameRun> run_games_at_once(const std::vector<std::string>& dirs) {
  std::vector<GameRun> runs(dirs.size());
  std::vector<std::thread> games;
  for (size_t i = 0; i < dirs.size(); ++i) {
    games.emplace_back([&runs, &dirs, i] { runs[i].status = run_game(dirs[i], {}, runs[i].out, runs[i].err); });
  }
  for (std::thread& t : games) t.join();
  return runs;
}

// --- Resize storms ----------------------------------------------------------

// The sizes that matter, then a seeded spread over the whole range. Height
// 62 leaves the clouds no room above the ground line (50 pixels or less),
// heights up to about 670 put the ground line above some gaps, so lower
// pipes get lengths of zero or less, and height 0 puts the ground line at 0.
std::vector<SDL_Point> storm_sizes(int count) {
  std::vector<SDL_Point> sizes = {{1, 1},     {3840, 2160}, {1, 2160},  {3840, 1},  {2, 2},      {1280, 62},
                                  {1280, 63}, {1280, 0},    {0, 720},   {0, 0},     {1280, 300}, {800, 480},
                                  {104, 720}, {103, 720},   {127, 720}, {255, 720}, {1920, 1080}};
  std::srand(77);
  while (static_cast<int>(sizes.size()) < count) {
    sizes.push_back({1 + std::rand() % 3840, 1 + std::rand() % 2160});
  }
  return sizes;
}

class AbuseResize : public GameDirTest {};

// Every size change rebuilds the whole scene for the new window, in the
// middle of whatever the game was doing. Between the changes the game
// plays on: flaps, deaths, the panel sliding in, restarts on the ground.
TEST_F(AbuseResize, StormsOnBothScreensByDayAndNightAliveAndDead) {
  bool loaded = false;
  const std::string start = load_assets_quietly(&loaded);
  ASSERT_TRUE(loaded) << start;
  ASSERT_TRUE(load_objects());
  const long textures = textures_besides_clouds();
  const int best = gHighScore = 17;

  const std::vector<SDL_Point> sizes = storm_sizes(300);
  int nights = 0;
  int deaths_seen = 0;
  const size_t kRealSizes = 6;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int screen = i % 2 == 0 ? SCREEN_MAIN : SCREEN_INTRO;
    const bool night = (i / 2) % 2 == 1;
    const bool dead = (i / 4) % 2 == 1;
    const SDL_Point size = sizes[i];
    SCOPED_TRACE(testing::Message() << "size " << size.x << "x" << size.y
                                    << (screen == SCREEN_MAIN ? " main" : " intro") << (night ? " night" : " day")
                                    << (dead ? " dead" : " alive"));
    currentScreen = screen;
    currentTimeOfDay = night ? TIME_NIGHT : TIME_DAY;
    if (dead && screen == SCREEN_MAIN) gFace->kill();

    int w = 0;
    int h = 0;
    SDL_GetWindowSize(gWindow, &w, &h);
    if (i < kRealSizes && size.x > 0 && size.y > 0 && (w != size.x || h != size.y)) {
      // For the first sizes the real window follows, so the renderer's
      // output changes size too; SDL queues the change itself.
      SDL_SetWindowSize(gWindow, size.x, size.y);
    } else if (i % 7 == 0) {
      // A burst: several sizes in one poll, the last one counts.
      push_resize(3840, 2160);
      push_resize(1, 1);
      push_resize(size.x, size.y);
    } else {
      push_resize(size.x, size.y);
    }
    run_frame();

    // A window of 2560 x 1440 or more plays a world a whole number of
    // times smaller.
    const World world = world_for_window(size.x, size.y);
    ASSERT_EQ(gWorldScale, world.scale);
    ASSERT_EQ(gWidth, world.width);
    ASSERT_EQ(gHeight, world.height);
    ASSERT_EQ(bHeight, world.height - world.height / 5);
    ASSERT_EQ(currentScreen, screen) << "a size change keeps the screen";
    ASSERT_TRUE(gFace && gPipes && gGround && gHud && gMenu && gClouds && gBuildings && gBushes);
    ASSERT_EQ(gFace->get_default_pos_x(), (world.width - gFace->get_width()) / 2);
    ASSERT_EQ(gFace->get_default_pos_y(), (world.height - gFace->get_height()) / 2);
    ASSERT_EQ(gGround->get_tiles().front().y, bHeight);
    ASSERT_EQ(gMenu->get_pos_x(), (world.width - gMenu->get_width()) / 2);
    nights += currentTimeOfDay == TIME_NIGHT ? 1 : 0;

    // A cloud and a pipe pair made at this size at once, without waiting
    // for chance or the lead-in: the cloud's height needs room above the
    // ground line, and the lower pipe's length goes to zero or below it.
    gClouds->add_cloud();
    if (currentScreen == SCREEN_MAIN) gPipes->add_pipes();

    // Play on at the new size: a few flaps, and in the dead half a death,
    // the fall to the ground and a restart there.
    for (int f = 0; f < 6; ++f) {
      if (f % 3 == 0) tap_space();
      run_frame();
    }
    if (dead && currentScreen == SCREEN_MAIN) {
      // Killed a little above the ground, so the fall is short; a press
      // restarts once the face lies there and the panel is at rest. A face
      // taller than the sky can never land; see below.
      gFace->set_position(gFace->get_pos_x(), bHeight - gFace->get_height() - 40);
      gFace->kill();
      for (int f = 0; f < 100 && !(face_on_ground() && gMenu->is_static()) && gFace->get_height() <= bHeight; ++f)
        run_frame();
      ++deaths_seen;
      if (gFace->get_height() <= bHeight) {
        ASSERT_TRUE(face_on_ground());
        tap_space();
      } else {
        // A ground line above the face's height: the dead face is held at
        // the top of the window and never lies on the ground, so only R
        // (or the next size) starts a new run.
        push_key(SDL_KEYUP, SDLK_r);
      }
      run_frame();
      // In a window this low a new face is born on the ground and dies in
      // its first frame; above it the restart shows as a live face.
      if (world.height >= 240) {
        ASSERT_TRUE(gFace->is_alive()) << "the restart";
      }
    }
    const std::string why = unbounded_counts(3);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_EQ(textures_besides_clouds(), textures);
    ASSERT_EQ(gHighScore, best);
  }
  EXPECT_GT(nights, 40);
  EXPECT_LT(nights, 260);
  EXPECT_GE(deaths_seen, 70);
}

// --- Odd pictures -----------------------------------------------------------

const char* const kPictures[] = {"abutton.png",      "buildings-day.png", "buildings-night.png", "bushes-day.png",
                                 "bushes-night.png", "clouds.png",        "face1.png",           "ground1.png",
                                 "pipe-body.png",    "pipe-top.png"};

enum Oddity { ONE_PIXEL, RGB_NO_ALPHA, PALETTED, GREY, WIDE, TALL };
const char* const kOddityNames[] = {"1x1", "RGB without alpha", "paletted", "grey", "4000x2", "2x4000"};

// The PNG's own checksums: CRC-32 over each chunk, Adler-32 over the data.
std::uint32_t crc32_of(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

void put32(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

void put_chunk(std::string& png, const char* type, const std::string& data) {
  put32(png, static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  png += body;
  put32(png, crc32_of(body));
}

// An 8-bit greyscale PNG (colour type 0, no alpha), a ramp across each row.
// SDL_image only writes colour and palette PNGs, so this one is put
// together by hand, its pixel data in stored (uncompressed) deflate blocks.
std::string grey_png(int w, int h) {
  std::string raw;
  for (int y = 0; y < h; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < w; ++x) raw += static_cast<char>((x * 255) / std::max(1, w - 1));
  }
  std::string z = "\x78\x01";
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z += static_cast<char>(at + n >= raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z += raw.substr(at, n);
    if (raw.empty()) break;
  }
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  std::string ihdr;
  put32(ihdr, static_cast<std::uint32_t>(w));
  put32(ihdr, static_cast<std::uint32_t>(h));
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  put_chunk(png, "IHDR", ihdr);
  put_chunk(png, "IDAT", z);
  put_chunk(png, "IEND", "");
  return png;
}

// Writes the odd version of the picture at `path` (whose original is
// `original`) in place of it.
bool write_odd_picture(const std::string& path, SDL_Surface* original, Oddity odd) {
  if (odd == GREY) {
    write_file(path, grey_png(original->w, original->h));
    return true;
  }
  SDL_Surface* made = nullptr;
  switch (odd) {
    case ONE_PIXEL:
    case WIDE:
    case TALL: {
      const int w = odd == ONE_PIXEL ? 1 : odd == WIDE ? 4000 : 2;
      const int h = odd == ONE_PIXEL ? 1 : odd == WIDE ? 2 : 4000;
      made = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
      if (made == nullptr) return false;
      // Opaque and transparent stripes, so the face's scan finds runs.
      for (int y = 0; y < h; ++y) {
        SDL_Rect row = {0, y, w, 1};
        SDL_FillRect(made, &row, SDL_MapRGBA(made->format, 200, 90, 40, y % 3 == 0 ? 0 : 255));
      }
      break;
    }
    case RGB_NO_ALPHA:
      made = SDL_ConvertSurfaceFormat(original, SDL_PIXELFORMAT_RGB24, 0);
      break;
    case PALETTED: {
      made = SDL_CreateRGBSurfaceWithFormat(0, original->w, original->h, 8, SDL_PIXELFORMAT_INDEX8);
      if (made == nullptr) return false;
      const SDL_Color four[4] = {{0, 0, 0, 255}, {250, 200, 30, 255}, {30, 140, 60, 255}, {90, 90, 220, 255}};
      SDL_SetPaletteColors(made->format->palette, four, 0, 4);
      for (int y = 0; y < made->h; ++y) {
        Uint8* row = static_cast<Uint8*>(made->pixels) + y * made->pitch;
        for (int x = 0; x < made->w; ++x) row[x] = static_cast<Uint8>((x / 8 + y / 8) % 4);
      }
      break;
    }
    default:
      break;
  }
  if (made == nullptr) return false;
  const bool ok = IMG_SavePNG(made, path.c_str()) == 0;
  SDL_FreeSurface(made);
  return ok;
}

// What the picture really is once written: checks that each oddity is the
// kind of file it claims to be, so a case never passes on a wrong fixture.
void expect_loads_as(const std::string& path, Oddity odd) {
  SDL_Surface* s = IMG_Load(path.c_str());
  ASSERT_NE(s, nullptr) << SDL_GetError();
  switch (odd) {
    case ONE_PIXEL:
      EXPECT_EQ(s->w * s->h, 1);
      break;
    case WIDE:
      EXPECT_EQ(s->w, 4000);
      EXPECT_EQ(s->h, 2);
      break;
    case TALL:
      EXPECT_EQ(s->w, 2);
      EXPECT_EQ(s->h, 4000);
      break;
    case RGB_NO_ALPHA:
      EXPECT_EQ(s->format->Amask, 0u);
      EXPECT_EQ(s->format->BytesPerPixel, 3);
      break;
    case PALETTED:
    case GREY:
      EXPECT_NE(s->format->palette, nullptr);
      EXPECT_EQ(s->format->BytesPerPixel, 1);
      break;
  }
  SDL_FreeSurface(s);
}

class AbusePictures : public GameDirTest {};

// A narrow window, so a pair reaches the face soon and frames are cheap.
constexpr int kNarrow = 400;

// From the intro into play with a pipe pair coming at once (its own add,
// without waiting out the lead-in), flapping to hold the middle while it
// passes, two clouds, a death, the fall, a restart on the ground, and R.
void play_a_little() {
  for (int f = 0; f < 10; ++f) run_frame();
  push_key(SDL_KEYUP, SDLK_SPACE);
  run_frame();
  gPipes->add_pipes();
  for (int f = 0; f < 120; ++f) {
    if (gFace->is_alive() && gFace->get_pos_y() + gFace->get_height() > bHeight / 2 + 60 && gFace->get_lift() >= 0) {
      tap_space();
    }
    if (f == 50) gClouds->add_cloud();
    run_frame();
  }
  gClouds->add_cloud();
  gFace->kill();
  for (int f = 0; f < 100 && !face_on_ground(); ++f) run_frame();
  tap_space();
  for (int f = 0; f < 10; ++f) run_frame();
  push_key(SDL_KEYUP, SDLK_r);
  for (int f = 0; f < 10; ++f) run_frame();
}

// Each picture in turn replaced by each oddity: the game loads, plays
// (flaps, a pipe or two, a death on the ground, a restart, R, clouds) and
// lets everything go again, and never says ERROR.
TEST_F(AbusePictures, EveryPictureInEveryOddShapePlaysInProcess) {
  const std::string gfx = game_dir_.path() + "/data/gfx/";
  SDL_SetWindowSize(gWindow, kNarrow, DEFAULT_SCREEN_HEIGHT);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  int cases = 0;
  for (const char* picture : kPictures) {
    const std::string path = gfx + picture;
    const std::string original_bytes = read_file(path);
    SDL_Surface* original = IMG_Load(path.c_str());
    ASSERT_NE(original, nullptr) << path;
    for (Oddity odd : {ONE_PIXEL, RGB_NO_ALPHA, PALETTED, GREY, WIDE, TALL}) {
      SCOPED_TRACE(testing::Message() << picture << " as " << kOddityNames[odd]);
      ASSERT_TRUE(write_odd_picture(path, original, odd)) << SDL_GetError();
      expect_loads_as(path, odd);
      reset_globals();
      gWidth = kNarrow;
      srand(static_cast<unsigned>(cases));
      const long textures_before = live_textures();

      testing::internal::CaptureStdout();
      const bool objects = load_shared_assets() && load_objects();
      const std::string load_out = testing::internal::GetCapturedStdout();
      ASSERT_TRUE(objects) << load_out;
      EXPECT_EQ(load_out.find("ERROR"), std::string::npos) << load_out;
      if (std::string(picture) == "face1.png") {
        // The rows the scan found lie inside the picture.
        SDL_Surface* s = IMG_Load(path.c_str());
        ASSERT_NE(s, nullptr);
        for (const Collider& c : gFace->get_colliders()) {
          EXPECT_LE(c.x - gFace->get_pos_x() + c.w, std::max(0, s->w / gScale));
          EXPECT_LT(c.y - gFace->get_pos_y(), std::max(1, s->h / gScale));
        }
        SDL_FreeSurface(s);
      }

      testing::internal::CaptureStdout();
      play_a_little();
      kill_objects();
      free_shared_assets();
      const std::string play_out = testing::internal::GetCapturedStdout();
      EXPECT_EQ(play_out.find("ERROR"), std::string::npos) << play_out;
      EXPECT_EQ(live_textures(), textures_before) << "every texture made was destroyed again";
      ++cases;
    }
    SDL_FreeSurface(original);
    write_file(path, original_bytes);
  }
  EXPECT_EQ(cases, 60);
}

// The real program, started in a directory of odd pictures, runs until it
// is told to quit, then shuts down with status 0 and writes the score file.
TEST_F(AbusePictures, RealGameStartsAndQuitsWithOddPictures) {
  struct Case {
    const char* name;
    std::map<std::string, Oddity> odd;  // picture -> oddity; the rest stay
  };
  std::vector<Case> cases = {
      {"every picture 1x1", {}},
      // The first picture decoded fixes the format of the render targets
      // (the panel, every cloud): here a paletted one.
      {"paletted first, grey and RGB after",
       {{"abutton.png", PALETTED},
        {"face1.png", GREY},
        {"pipe-top.png", RGB_NO_ALPHA},
        {"pipe-body.png", PALETTED},
        {"ground1.png", GREY},
        {"clouds.png", RGB_NO_ALPHA},
        {"buildings-day.png", PALETTED},
        {"buildings-night.png", GREY},
        {"bushes-day.png", RGB_NO_ALPHA},
        {"bushes-night.png", PALETTED}}},
      {"wide and tall",
       {{"abutton.png", WIDE},
        {"face1.png", TALL},
        {"pipe-top.png", WIDE},
        {"pipe-body.png", TALL},
        {"ground1.png", WIDE},
        {"clouds.png", TALL},
        {"buildings-day.png", WIDE},
        {"buildings-night.png", TALL},
        {"bushes-day.png", TALL},
        {"bushes-night.png", WIDE}}},
  };
  for (const char* picture : kPictures) cases[0].odd[picture] = ONE_PIXEL;
  std::vector<std::string> dirs;
  for (const Case& c : cases) {
    dirs.push_back(make_game_dir());
    ASSERT_FALSE(dirs.back().empty());
    for (const auto& [picture, odd] : c.odd) {
      const std::string path = dirs.back() + "/data/gfx/" + picture;
      SDL_Surface* original = IMG_Load(path.c_str());
      ASSERT_NE(original, nullptr) << path;
      ASSERT_TRUE(write_odd_picture(path, original, odd));
      SDL_FreeSurface(original);
    }
  }
  const std::vector<GameRun> runs = run_games_at_once(dirs);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(runs[i].status, 0) << runs[i].out << runs[i].err;
    EXPECT_EQ(runs[i].out.find("ERROR"), std::string::npos) << runs[i].out;
    EXPECT_EQ(runs[i].err.find("ERROR"), std::string::npos) << runs[i].err;
    EXPECT_EQ(read_file(dirs[i] + "/data/bh.dat"), std::string(4, '\0'));
    remove_tree(dirs[i]);
  }
}

// --- Hostile score files ------------------------------------------------------

const std::string kReadWarning = "WARNING:  Could not read from data file 'data/bh.dat' \n";
const std::string kWriteWarning = "WARNING:  Could not open data file 'data/bh.dat' for writing\n";
const std::string kCreated = "Created file 'data/bh.dat'\n";

// Every path under `dir` with its kind and size, the score file and the
// captured output apart.
std::map<std::string, std::string> tree_of(const std::string& dir) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
    const std::string rel = fs::relative(e.path(), dir).string();
    if (rel == "data/bh.dat" || rel == ".stdout" || rel == ".stderr") continue;
    tree[rel] = e.is_directory() ? "dir" : std::to_string(e.file_size());
  }
  return tree;
}

// The real program with each hostile score file: what it says, its exit
// status, the score file it leaves, and that it writes nothing else (no
// temporary file left in data/, nothing new anywhere in its directory) and
// removes nothing but what a crashed save left.
TEST(AbuseScoreFile, RealGameWithHostileScoreFiles) {
  struct Case {
    const char* name;
    std::string setup;  // shell commands run in data/ before the game
    std::string out;    // everything the game prints
    std::string after;  // the score file's bytes after exit
    std::string removed = "";  // a path under the directory that the start removes
  };
  const std::string zero(4, '\0');
  const std::string forty_two("\x2A\0\0\0", 4);
  const std::vector<Case> cases = {
      {"empty", ": > bh.dat", kReadWarning + kCreated, zero},
      {"short", "printf '\\052\\0\\0' > bh.dat", kReadWarning + kCreated, zero},
      {"longer than four bytes", "printf '\\052\\0\\0\\0\\011\\011\\011' > bh.dat", "", forty_two},
      // Only the first four bytes are read; the rest never reaches memory.
      {"50 MB, sparse", "printf '\\052\\0\\0\\0' > bh.dat && truncate -s 50M bh.dat", "", forty_two},
      // There but not readable: the read warning at start, no new file,
      // the save refused at exit, and the directory stays as it was.
      {"a directory", "mkdir bh.dat && echo keep > bh.dat/keep", kReadWarning + kWriteWarning, ""},
      // The temporary file of a crashed save, named as a save names its
      // own and holding another score, is neither read nor in the way of
      // the next save (which cuts the file to four bytes); left before
      // this start, the start removes it.
      {"left-over temporary file",
       "printf '\\052\\0\\0\\0\\011' > bh.dat && printf '\\143\\0\\0\\0' > bh.dat.Crash1 && "
       "touch -d '1 minute ago' bh.dat.Crash1",
       "", forty_two, "data/bh.dat.Crash1"},
  };
  std::vector<std::string> dirs;
  std::vector<std::map<std::string, std::string>> before;
  for (const Case& c : cases) {
    dirs.push_back(make_game_dir());
    ASSERT_FALSE(dirs.back().empty());
    ASSERT_EQ(std::system(("cd '" + dirs.back() + "/data' && " + c.setup).c_str()), 0) << c.setup;
    before.push_back(tree_of(dirs.back()));
  }
  const std::vector<GameRun> runs = run_games_at_once(dirs);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runs[i].status, 0) << runs[i].err;
    EXPECT_EQ(runs[i].out, c.out);
    const std::string score = dirs[i] + "/data/bh.dat";
    if (fs::is_directory(score)) {
      EXPECT_EQ(read_file(score + "/keep"), "keep\n");
    } else {
      EXPECT_EQ(read_file(score), c.after);
    }
    std::map<std::string, std::string> want = before[i];
    if (!c.removed.empty()) {
      EXPECT_EQ(want.erase(c.removed), 1u);
    }
    EXPECT_EQ(tree_of(dirs[i]), want) << "something else was written";
    remove_tree(dirs[i]);
  }
}

}  // namespace
