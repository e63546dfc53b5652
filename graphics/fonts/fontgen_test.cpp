// Tests of the font-table generator's checks of the font-0 source: a fault
// in the source stops the build with a message naming it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs fontgen on a font-0 source `source`; returns its exit code and sets
// `output` to what it printed.
int runFontgen(const std::string& source, std::string& output) {
  const std::string dir = std::string(TREVAN_BINARY_DIR) + "/fontgen_test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/font0.txt") << source;
  const std::string cmd = std::string("'") + TREVAN_BINARY_DIR + "/fontgen' /nonexistent '" + dir + "/font0.txt' '" +
                          TREVAN_SOURCE_DIR + "/graphics/fonts/national.txt' '" + dir + "/out.cpp' 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return -1;
  output.clear();
  char buf[256];
  while (std::fgets(buf, sizeof buf, pipe)) output += buf;
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Fontgen, RefusesFaultsInTheFontZeroSource) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"sub a M0,0 @b\nsub b M1,1 @a\nchar 32 space\n", "calls itself"},
      {"sub a M0,0 @a\nchar 32 space\n", "calls itself"},
      {"char 32 space\nchar 65 A M0,0 @nowhere\n", "unknown call @nowhere"},
      {"char 65 B D1,1\n", "code and label do not match"},
      {"char 65 A D11,0\n", "outside the grid"},
      {"char 65 A D1,-6\n", "outside the grid"},
      {"char 65 A D1,1 X2,2\n", "bad step"},
      {"char 65 A D1,1\nchar 65 A D2,2\n", "defined twice"},
      {"sub s D1,1\nchar 32 space\nchar 65 A M1,1 @s\n", "not called from the cell origin"},
      {"char 65 A\n", "draws nothing"},
      {"char 32 space\nchar 65 A D1,1\n", "no glyph for code 33"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(runFontgen(c.source, out), 1) << c.source;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.source << " gave: " << out;
  }
}

}  // namespace
