// Tests of the command loop's helpers: the name part of the file names and
// the table of load cards whose load-case number is offset. The commands
// themselves are tested through the program (tests/merge_copy_test.cpp).
#include "combine/trvcmd.h"

#include <gtest/gtest.h>

namespace trevan {
namespace {

TEST(CommandLoop, NamePartIsLAndTheTypeNumber) {
  EXPECT_EQ(superelementNamePart(0).view(), "L0      ");
  EXPECT_EQ(superelementNamePart(12).view(), "L12     ");
  EXPECT_EQ(superelementNamePart(kMaxSuperelementType).view(), "L9999999");
}

TEST(CommandLoop, OffsetCardsAndTheValueOfTheirLoadCase) {
  struct Case {
    const char* name;
    bool offset;
    int index;
  };
  const Case cases[] = {
      {"BNLOAD  ", true, 0},  {"BNLOAD", true, 0},    {"BEWALO1 ", true, 0},
      {"BGRAV   ", true, 0},  {"TDLOAD  ", true, 1},  {"BEMASS1 ", false, 0},
      {"IDENT   ", false, 0}, {"TDLOADX ", false, 0}, {"BNLOADS ", false, 0},
      {" BNLOAD ", false, 0}, {"bnload  ", false, 0}, {"BNLOAD  X", false, 0},
  };
  for (const Case& c : cases) {
    int index = -7;
    EXPECT_EQ(isOffsetCard(c.name, index), c.offset) << c.name;
    if (c.offset) {
      EXPECT_EQ(index, c.index) << c.name;
    }
  }
}

}  // namespace
}  // namespace trevan
