// The writer's own contract, apart from the score and the settings that
// use it: what a save's choice is shown under the lock, and what comes of
// its answer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "file_writer.h"
#include "support.h"

namespace {

using FileWriter = InGameDir<::testing::Test>;

TEST_F(FileWriter, TheChoiceSeesTheFileAndDecidesWhatIsWritten) {
  const std::string none = "(no file)";
  struct Case {
    const char* name;
    bool present;
    std::string held;  // the file before the save
    size_t limit;
    bool accept;       // the choice's answer; it writes "new+" and what it saw
    std::string seen;  // what the choice was shown
    std::string after;
  };
  const std::string long_file(100, 'x');
  const Case cases[] = {
      {"no file yet", false, "", 16, true, none, "new+"},
      {"declined", true, "old", 16, false, "old", "old"},
      {"changed by the choice", true, "old", 16, true, "old", "new+old"},
      {"a long file, seen to the limit and one byte more", true, long_file, 8, true, long_file.substr(0, 9),
       "new+" + long_file.substr(0, 9)},
      {"an empty file", true, "", 16, true, "", "new+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove("saved");
    struct stat before {};
    if (c.present) {
      write_file("saved", c.held);
      ASSERT_EQ(stat("saved", &before), 0);
    }
    std::string seen = "(not asked)";
    const bool ok = save_file("saved", "new", c.limit, [&](const std::string* current, std::string& bytes) {
      seen = current != nullptr ? *current : none;
      bytes = "new+" + (current != nullptr ? *current : std::string());
      return c.accept;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(read_file("saved"), c.after);
    if (!c.accept) {
      struct stat after {};
      ASSERT_EQ(stat("saved", &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino) << "a declined save replaced the file";
    }
  }
}

}  // namespace
