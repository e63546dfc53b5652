// Tests of the named colours: the library's fixed set and the index rules
// of a single definition.
#include "picture/colours/colours.h"

#include <gtest/gtest.h>

namespace trevan {
namespace {

class NamedColours : public ::testing::Test {
 protected:
  void SetUp() override { resetNamedColoursForTests(); }
  void TearDown() override { resetNamedColoursForTests(); }
  const NamedColour& colour(int k) {
    return namedColourTable().colours[static_cast<std::size_t>(k - 1)];
  }
};

TEST_F(NamedColours, TheLibrarySetHasTwentyFourColoursInHueGroups) {
  COLNAM();
  EXPECT_EQ(namedColourTable().count, 24);
  struct Case {
    int code;
    const char* name;
    float hue, lightness, saturation;
    int shade;
  } cases[] = {
      {1, "VIOLET", 310, 0.3F, 1, 1}, {3, "VIOLET", 310, 0.7F, 1, 3},
      {5, "BLUE", 200, 0.5F, 1, 2},   {7, "GREEN", 120, 0.3F, 1, 1},
      {12, "YELLOW", 60, 0.7F, 1, 3}, {14, "ORANGE", 30, 0.5F, 1, 2},
      {16, "RED", 0, 0.3F, 1, 1},     {18, "RED", 0, 0.7F, 1, 3},
      {19, "WHITE", 0, 1, 0, 0},      {20, "middlegray", 0, 0.4F, 0.5F, -1},
      {21, "BLACK", 0, 0, 0, 0},      {22, "GRAY", 0, 0.5F, 0, 1},
      {23, "GRAY", 0, 0.75F, 0, 2},   {24, "GRAY", 0, 0.94F, 0, 3},
  };
  for (const Case& c : cases) {
    const NamedColour& n = colour(c.code);
    EXPECT_EQ(n.model, kHlsModel) << c.code;
    EXPECT_EQ(n.name.trimmed(), c.name) << c.code;
    EXPECT_EQ(n.name.size(), 16u) << c.code;
    EXPECT_EQ(n.components, (std::array<float, 3>{c.hue, c.lightness, c.saturation})) << c.code;
    EXPECT_EQ(n.shade, c.shade) << c.code;
  }
}

TEST_F(NamedColours, TheLibrarySetReplacesALongerTable) {
  int i = 30;
  COLDEF(i, kHlsModel, 1, 0.5F, 1, "EXTRA", 1);
  COLNAM();
  EXPECT_EQ(namedColourTable().count, 24);
}

TEST_F(NamedColours, DefinitionIndexRules) {
  int i = 5;
  COLDEF(i, kHlsModel, 90, 0.5F, 1, "A VERY LONG COLOUR NAME", 2);
  EXPECT_EQ(i, 6);
  EXPECT_EQ(namedColourTable().count, 5);
  EXPECT_EQ(colour(5).name.view(), "A VERY LONG COLO");

  i = -1;  // the next free entry
  COLDEF(i, kHlsModel, 91, 0.5F, 1, "NEXT", 1);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(colour(6).components[0], 91.0F);

  i = 2;  // below the count: the count stays
  COLDEF(i, kHlsModel, 92, 0.5F, 1, "TWO", 1);
  EXPECT_EQ(namedColourTable().count, 6);

  i = 0;  // restarts the table at 1
  COLDEF(i, kHlsModel, 93, 0.5F, 1, "ONE", 1);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(namedColourTable().count, 1);
  EXPECT_EQ(colour(1).name.trimmed(), "ONE");

  for (int ignored : {101, -2}) {
    i = ignored;
    COLDEF(i, kHlsModel, 94, 0.5F, 1, "NOWHERE", 1);
    EXPECT_EQ(i, ignored);
    EXPECT_EQ(namedColourTable().count, 1);
  }
  i = 100;  // the last entry
  COLDEF(i, kHlsModel, 95, 0.5F, 1, "LAST", 1);
  EXPECT_EQ(i, 101);
  EXPECT_EQ(namedColourTable().count, 100);
  i = -1;  // no free entry left
  COLDEF(i, kHlsModel, 96, 0.5F, 1, "NONE", 1);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(colour(100).name.trimmed(), "LAST");
}

TEST(ColourCodeTable, StartsWithEveryCodeUnassigned) {
  resetColourCodeTableForTests();
  const ColourCodeTable& t = colourCodeTable();
  for (int c : t.deviceColour) EXPECT_EQ(c, -1);
  EXPECT_EQ(t.extraIndices, (std::array<int, 2>{16, 17}));
}

}  // namespace
}  // namespace trevan
