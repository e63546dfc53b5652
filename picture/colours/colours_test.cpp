// Tests of the named colours: the library's fixed set and the index rules
// of a single definition; the colour-code table of each slot kind, the
// device colours it defines, and the allocation of device colours as codes
// are used.
#include "picture/colours/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/core/colour.h"
#include "picture/testing/picture_fixture.h"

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

using Lines = std::vector<std::string>;

// A picture device with the named colours defined.
class ColourCodes : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    COLNAM();
  }
  int code(int k) const { return colourCodeTable().deviceColour[static_cast<std::size_t>(k - 1)]; }
  // The colour-table index each colour-table order of the calls so far set.
  std::vector<int> definedIndices() const {
    std::vector<int> indices;
    for (const auto& c : driver.calls())
      if (c.function == 2 && c.orderClass() == 11 && c.orderFunction() == 1)
        indices.push_back(static_cast<int>(c.data.at(0)));
    return indices;
  }
};

TEST_F(ColourCodes, WindowScreenGivesNamedColoursEighteenOnAndDefinesThem) {
  openDevice(kSlotScreen, 256);
  ICLTAB(1, 3);
  for (int k = 1; k <= 24; ++k) EXPECT_EQ(code(k), 17 + k) << k;
  for (int k = 25; k <= kColourCodes; ++k) EXPECT_EQ(code(k), -1) << k;
  EXPECT_EQ(colourCodeTable().lastAllocated, 41);
  // 24 definitions from hue, lightness and saturation, then the library's blue and green.
  std::vector<int> expected;
  for (int i = 18; i <= 41; ++i) expected.push_back(i);
  expected.insert(expected.end(), {16, 17});
  EXPECT_EQ(definedIndices(), expected);
  const Lines sent = driver.texts();
  ASSERT_EQ(sent.size(), 26u);
  EXPECT_EQ(sent[16], "11.1 [34,255,0,0]");      // code 17: red at lightness 0.5
  EXPECT_EQ(sent[18], "11.1 [36,255,255,255]");  // white
  EXPECT_EQ(sent[20], "11.1 [38,0,0,0]");        // black
  EXPECT_EQ(sent[21], "11.1 [39,127,127,127]");  // greys 0.5, 0.75, 0.94
  EXPECT_EQ(sent[22], "11.1 [40,191,191,191]");
  EXPECT_EQ(sent[23], "11.1 [41,239,239,239]");
  EXPECT_EQ(sent[24], "11.1 [16,12,64,153]");  // TWOCOL
  EXPECT_EQ(sent[25], "11.1 [17,69,154,34]");
}

TEST_F(ColourCodes, FurtherCodesOnTheScreenAreAllocatedAfterTheNamedColours) {
  openDevice(kSlotScreen, 256);
  ICLTAB(0, 3);
  EXPECT_TRUE(driver.texts().empty());  // flag 0 defines nothing
  COLUSE(25);                           // no named colour: defined black
  COLUSE(5);
  EXPECT_EQ(code(25), 42);
  EXPECT_EQ(driver.texts(), (Lines{"11.1 [42,0,0,0]", "11.0 [42]", "11.0 [22]"}));
}

TEST_F(ColourCodes, KindEightAndFlagZeroDefineNothing) {
  openDevice(kSlotScreen, 256);
  ICLTAB(1, 8);
  EXPECT_EQ(code(1), 18);
  EXPECT_EQ(code(24), 41);
  ICLTAB(0, 2);
  EXPECT_TRUE(driver.texts().empty());
}

TEST_F(ColourCodes, FewColoursAreAllocatedInTurnThenBorrowedByHueGroup) {
  openDevice(kSlotOther, 8);
  ICLTAB(1, 1);
  EXPECT_EQ(definedIndices(), (std::vector<int>{16, 17}));  // nothing named is assigned yet
  driver.clear();
  // Seven codes of seven hue groups take device colours 2 to 8, each defined once.
  const int firstOfGroup[] = {1, 4, 7, 10, 13, 16, 19};
  for (int i = 0; i < 7; ++i) {
    COLUSE(firstOfGroup[i]);
    EXPECT_EQ(code(firstOfGroup[i]), 2 + i);
  }
  EXPECT_EQ(definedIndices(), (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
  driver.clear();
  COLUSE(22);  // no colour left, nothing in its group: the colour count
  COLUSE(3);   // borrows code 1's colour
  COLUSE(20);  // borrows code 19's colour
  COLUSE(21);  // black is always colour 0
  COLUSE(4);   // already assigned
  EXPECT_EQ(driver.texts(), (Lines{"11.0 [8]", "11.0 [2]", "11.0 [8]", "11.0 [0]", "11.0 [3]"}));
  EXPECT_EQ(code(22), -1);
  EXPECT_EQ(code(3), -1);
}

TEST_F(ColourCodes, GetAnswersWithoutAllocating) {
  openDevice(kSlotOther, 4);
  ICLTAB(0, 1);
  COLUSE(7);  // colour 2
  driver.clear();
  int colour = -5;
  COLGET(7, colour);
  EXPECT_EQ(colour, 2);
  COLGET(8, colour);  // unassigned while colours are left: the last allocated one
  EXPECT_EQ(colour, 2);
  EXPECT_EQ(code(8), -1);
  COLUSE(10);
  COLUSE(13);  // colour 4: the device is full
  COLGET(9, colour);
  EXPECT_EQ(colour, 2);  // its group's code 7
  COLGET(16, colour);
  EXPECT_EQ(colour, 4);  // an empty group: the colour count
  colour = 99;
  COLGET(0, colour);
  COLGET(128, colour);
  EXPECT_EQ(colour, 99);
  COLUSE(0);
  COLUSE(128);
  EXPECT_EQ(driver.texts(),
            (Lines{"11.1 [3,153,153,0]", "11.0 [3]", "11.1 [4,153,76,0]", "11.0 [4]"}));
}

TEST_F(ColourCodes, SixteenColourDeviceHasAFixedMapping) {
  openDevice(7, 16);
  ICLTAB(1, 7);
  const int expected[] = {4, 4, 4, 4, 4, 4, 8, 3, 9, 7, 7, 7, 10, 11, 12, 13, 2, 14};
  for (int k = 1; k <= 18; ++k) EXPECT_EQ(code(k), expected[k - 1]) << k;
  EXPECT_EQ(code(19), -1);
  EXPECT_EQ(colourCodeTable().lastAllocated, 1);  // the counter stays
  EXPECT_EQ(definedIndices(), (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 16, 17}));
}

TEST_F(ColourCodes, HardCopyKindsShowEverythingInOneColourWithBlackExtras) {
  for (int kind : {4, 5}) {
    resetColourCodeTableForTests();
    openDevice(kSlotHardCopy, 16);
    COLUSE(30);  // an allocation from before
    driver.clear();
    ICLTAB(1, kind);
    for (int k = 1; k <= 24; ++k) EXPECT_EQ(code(k), kind == 4 ? 1 : 0) << k;
    EXPECT_EQ(code(30), -1) << kind;
    EXPECT_EQ(colourCodeTable().lastAllocated, 1);
    EXPECT_EQ(driver.texts(), (Lines{"11.1 [16,0,0,0]", "11.1 [17,0,0,0]"})) << kind;
    RLSDEV(72);
  }
}

TEST_F(ColourCodes, NullDeviceKindKeepsTheTable) {
  openDevice(kSlotScreen, 256);
  ICLTAB(0, 3);
  COLUSE(30);
  colourCodeTable().extraIndices = {5, 6};
  driver.clear();
  ICLTAB(0, 6);
  EXPECT_EQ(code(1), 18);
  EXPECT_EQ(code(30), 42);
  EXPECT_EQ(colourCodeTable().lastAllocated, 42);
  EXPECT_EQ(colourCodeTable().extraIndices, (std::array<int, 2>{16, 17}));
  EXPECT_TRUE(driver.texts().empty());
}

TEST_F(ColourCodes, UnknownKindIsASystemError) {
  openDevice(kSlotScreen, 256);
  for (int kind : {0, 9, -1}) {
    flushLogs();
    EXPECT_EXIT(ICLTAB(1, kind), ::testing::ExitedWithCode(1), "") << kind;
  }
  const Lines log = messageLines();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(std::find(log.begin(), log.end(), " ***** SYSTEM ERROR IN ROUTINE: ICLTAB *****"),
            log.end());
}

}  // namespace
}  // namespace trevan
