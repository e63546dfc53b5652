// Tests of the paper format: known formats, turning the paper, and
// arguments that change only what the other one sets.
#include "picture/colours/paper.h"

#include <gtest/gtest.h>

namespace trevan {
namespace {

// Table-driven checks of PAPFMT: each case resets the paper to A4 portrait, turns it to landscape
// first when asked, applies one orientation letter and one format name, then compares the
// orientation flag, width and height that result.
struct PaperCase {
  const char* what;
  int startPortrait;  // orientation before the call (A4)
  const char* orientation;
  const char* format;
  int portrait, width, height;
};

TEST(Paper, FormatsAndOrientations) {
  // Example "A5 landscape": the name sets 148 x 210 and portrait, then "L" swaps the sides to 210
  // x 148 with portrait 0.
  const PaperCase cases[] = {
      {"landscape A3 from portrait", 1, "L", "A3", 0, 420, 297},
      {"portrait A3 from landscape", 0, "P", "A3", 1, 297, 420},
      {"landscape, blank name, on landscape", 0, "L", " ", 0, 297, 210},
      {"portrait, blank name, on landscape", 0, "P", "", 1, 210, 297},
      {"name with trailing blanks", 1, "P", "A0      ", 1, 840, 1188},
      {"A1", 1, "P", "A1", 1, 594, 840},
      {"A2", 1, "P", "A2", 1, 420, 594},
      {"A5 landscape", 1, "L", "A5", 0, 210, 148},
      {"US letter", 1, "P", "US-LETTER", 1, 199, 279},
      {"a known name sets portrait, blank letter keeps it", 0, " ", "A3", 1, 297, 420},
      {"lower case is unknown", 1, "P", "a3", 1, 210, 297},
      {"unknown name keeps landscape", 0, "X", "B5", 0, 297, 210},
      {"lower-case letter is unknown", 1, "l", "A4", 1, 210, 297},
  };
  for (const PaperCase& c : cases) {
    resetPaperFormatForTests();
    // Gives the landscape A4 start, 297 x 210 with portrait 0, that cases with startPortrait 0
    // expect.
    if (c.startPortrait == 0) PAPFMT("L", "A4");
    PAPFMT(c.orientation, c.format);
    const PaperFormat& p = paperFormat();
    EXPECT_EQ(p.portrait, c.portrait) << c.what;
    EXPECT_EQ(p.width, c.width) << c.what;
    EXPECT_EQ(p.height, c.height) << c.what;
  }
  // Puts the shared static paper format back to A4 portrait for later tests.
  resetPaperFormatForTests();
}

TEST(Paper, StartsAsA4Portrait) {
  resetPaperFormatForTests();
  EXPECT_EQ(paperFormat().portrait, 1);
  EXPECT_EQ(paperFormat().width, 210);
  EXPECT_EQ(paperFormat().height, 297);
}

}  // namespace
}  // namespace trevan
