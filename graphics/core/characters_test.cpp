// Tests of the character attributes, the string scanner and the extent
// routines DATCXC (by the character widths and by the device's measure)
// and DATCBX.
#include "graphics/core/characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/core/errors.h"
#include "graphics/core/protocol.h"
#include "graphics/core/transform.h"
#include "graphics/fonts/strokes.h"
#include "graphics/testing/drawing_fixture.h"

namespace trevan {
namespace {

using testing::errorReport;
using Lines = std::vector<std::string>;

class Characters : public testing::DrawingTest {};

// ---- Attributes ------------------------------------------------------------------

TEST_F(Characters, FontsAndLanguagesOutsideTheTablesDrawAsTheDefaults) {
  VOPX();
  // The asked font 9 is kept, but only fonts 0-7 are drawn, so font 0 is in use.
  CFONT(9);
  EXPECT_EQ(characterState().fontAsked, 9);
  EXPECT_EQ(characterState().fontInUse, 0);
  CFONT(7);
  EXPECT_EQ(characterState().fontInUse, 7);
  // CLANG turns 0 into 2 before storing it, so even the asked set reads 2. Set 12 is kept as asked
  // but drawn as 2.
  CLANG(0);
  EXPECT_EQ(characterState().languageAsked, 2);
  EXPECT_EQ(characterState().languageInUse, 2);
  CLANG(12);
  EXPECT_EQ(characterState().languageAsked, 12);
  EXPECT_EQ(characterState().languageInUse, 2);
  CLANG(11);
  EXPECT_EQ(characterState().languageInUse, 11);
}

TEST_F(Characters, SetAndFontAndProportionsAreSentAgainAfterTheyChange) {
  VOPX();
  CharacterState& ch = characterState();
  CLANG(3);
  EXPECT_EQ(ch.fontSetup, 1);
  // The set and font are marked as sent by hand, so that CFONT can be seen to mark them to be sent
  // again (1).
  ch.fontSetup = 0;
  CFONT(1);
  EXPECT_EQ(ch.fontSetup, 1);
  CSIZEL(0.8F, 0.6F);
  EXPECT_EQ(ch.proportionSetup, 1);
  EXPECT_FLOAT_EQ(ch.bodyWidth, 0.8F);
  EXPECT_FLOAT_EQ(ch.bodyHeight, 0.6F);
}

TEST_F(Characters, SizeSetByCsizesNoLongerFollowsTheWindow) {
  CSIZES(3, 4);
  // The window change leaves the size as CSIZES set it, because `sizeSet` is now true.
  WINDW(0, 100, 0, 100);
  EXPECT_FLOAT_EQ(characterState().width, 3);
  EXPECT_FLOAT_EQ(characterState().height, 4);
  CSHEA(0.25F);
  EXPECT_FLOAT_EQ(characterState().shear, 0.25F);
}

TEST_F(Characters, EscapeIsTheLowByteOfTheArgument) {
  // Only the low byte is kept: 256 + '@' gives '@', which lies within 32-127.
  CESCAP(256 + '@');
  EXPECT_EQ(characterState().escape, '@');
  SOFCHA(0);
  EXPECT_EQ(characterState().software, 0);
}

TEST_F(Characters, ArgumentsOutsideTheirRangesAreFatal) {
  VOPX();
  // The log is emptied first, so it holds only the reports of the five calls below.
  flushLog();
  // Each value outside its range (escape 32-127, font and set 0-127, SOFCHA 0-1) ends the process
  // with code 1. Each call leaves a report of seven lines, 35 in all, whose last value is the
  // offending argument.
  EXPECT_EXIT(CESCAP(31), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(CESCAP(128), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(CFONT(128), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(CLANG(-1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(SOFCHA(2), ::testing::ExitedWithCode(1), "");
  const Lines log = logLines();
  ASSERT_EQ(log.size(), 35U);
  EXPECT_EQ(Lines(log.begin(), log.begin() + 7), errorReport(11, 3, 2, 91, 1, 31));
  EXPECT_EQ(Lines(log.begin() + 7, log.begin() + 14), errorReport(11, 3, 2, 91, 1, 128));
  EXPECT_EQ(Lines(log.begin() + 14, log.begin() + 21), errorReport(11, 3, 2, 196, 1, 128));
  EXPECT_EQ(Lines(log.begin() + 21, log.begin() + 28), errorReport(11, 3, 2, 197, 1, -1));
  EXPECT_EQ(Lines(log.begin() + 28, log.begin() + 35), errorReport(11, 3, 2, 90, 1, 2));
}

// ---- The scanner --------------------------------------------------------------------

// The pieces and statuses STRSCN gives for `text` until the end or an error.
struct Scanned {
  std::vector<std::string> pieces;
  std::vector<int> statuses;
};

Scanned scanAll(std::string_view text) {
  StringWork work;
  work.text = text;
  Scanned out;
  // The guard stops after 100 scans, so a scanner that never reaches the end fails the test
  // instead of hanging.
  for (int guard = 0; guard < 100; ++guard) {
    const int status = STRSCN(work);
    const auto v = work.piece.view();
    out.pieces.emplace_back(v.begin(), v.end());
    out.statuses.push_back(status);
    if (status == kScanEnd || status == kScanError) break;
  }
  return out;
}

TEST_F(Characters, ScannerFollowsTheEscapes) {
  VOPX();
  struct Case {
    std::string text;
    std::vector<std::string> pieces;
    std::vector<int> statuses;
  };
  // "L" lowers A-Z and [\] to a-z and {|}, leaving "^" alone. After "S" the next character is
  // taken as is, even the escape: 'A' + 128 is 0xC1 and '*' + 128 is 0xAA. "." ends the string
  // before the illegal "*Q" is read. A trailing lone escape is dropped without a report. An empty
  // string still gives one empty piece.
  const std::vector<Case> cases = {
      {"AB*NCD", {"AB", "CD"}, {kScanNewLine, kScanEnd}},
      {"AB*CCD", {"AB", "CD"}, {kScanLineStart, kScanEnd}},
      {"*LABC[\\]^", {"abc{|}^"}, {kScanEnd}},
      {"*L*UABC", {"ABC"}, {kScanEnd}},
      {"**", {"*"}, {kScanEnd}},
      {"AB*.CD*Q", {"AB"}, {kScanEnd}},
      {"A*PB", {"AB"}, {kScanEnd}},
      {"*SA*S*", {"\xC1\xAA"}, {kScanEnd}},
      {"*S*NA", {"\xAANA"}, {kScanEnd}},
      {"A*", {"A"}, {kScanEnd}},
      {"", {""}, {kScanEnd}},
      // Control codes and the codes 128-159 become blanks; Latin-1 letters stay.
      {std::string("\x01\x1F\x80\x9F\xA0\xE9\xFF", 7), {"    \xA0\xE9\xFF"}, {kScanEnd}},
      {std::string("A\0\0B\0", 5), {"A  B "}, {kScanEnd}},
  };
  for (const Case& c : cases) {
    const Scanned s = scanAll(c.text);
    EXPECT_EQ(s.pieces, c.pieces) << c.text;
    EXPECT_EQ(s.statuses, c.statuses) << c.text;
  }
  // None of these strings writes a report.
  EXPECT_TRUE(logLines().empty());
}

TEST_F(Characters, GreekSoftwareCharactersKeepTheirUpperCodes) {
  VOPX();
  CFONT(6);
  const std::string text("\x80\x9F\xB0\xDF\xE0", 5);
  // With software font 6, codes 128-159 stay while 0xB0 and 0xDF become blanks. With device text
  // it is the other way round.
  EXPECT_EQ(scanAll(text).pieces, (Lines{std::string("\x80\x9F  \xE0", 5)}));
  SOFCHA(0);  // the device's fonts have none at 128-159
  EXPECT_EQ(scanAll(text).pieces, (Lines{std::string("  \xB0\xDF\xE0", 5)}));
}

TEST_F(Characters, LongStringsComeInPiecesOfEighty) {
  VOPX();
  // 200 codes come as 80, 80 and 40; only the last scan reports the end.
  const Scanned s = scanAll(std::string(200, 'x'));
  ASSERT_EQ(s.pieces.size(), 3U);
  EXPECT_EQ(s.pieces[0].size(), 80U);
  EXPECT_EQ(s.pieces[1].size(), 80U);
  EXPECT_EQ(s.pieces[2].size(), 40U);
  EXPECT_EQ(s.statuses, (std::vector<int>{kScanFull, kScanFull, kScanEnd}));
}

TEST_F(Characters, IllegalEscapesAndThreeNulsEndTheScanWithAReport) {
  VOPX();
  // "Q" is no escape: "AB" is kept, and "CD" is dropped along with the rest. With three NULs, the
  // first two become blanks and the third ends the scan. Both reports carry the 1-based position
  // 4.
  Scanned s = scanAll("AB*QCD");
  EXPECT_EQ(s.pieces, (Lines{"AB"}));
  EXPECT_EQ(s.statuses, (std::vector<int>{kScanError}));
  s = scanAll(std::string("A\0\0\0B", 5));
  EXPECT_EQ(s.pieces, (Lines{"A  "}));
  EXPECT_EQ(s.statuses, (std::vector<int>{kScanError}));
  // The value is the position of the offending character.
  EXPECT_EQ(logLines(), testing::joinLines({errorReport(17, 2, 1, 17, 0, 4), errorReport(17, 2, 1, 17, 0, 4)}));
}

// ---- DATCXC --------------------------------------------------------------------------

TEST_F(Characters, ExtentIsTheLongestLineLessTheGapAfterIt) {
  // With W = 1 and P1 = 0.7, a line measures its codes times W less the gap 0.3 after its last
  // character: "DEFGH" gives 4.7. An empty line measures 0, not -0.3. "*C" stays on the same line,
  // so "ABC" gives 2.7 and one line. 200 codes in three pieces still form one line: 199.7.
  CSIZES(1, 1);
  struct Case {
    std::string text;
    float length;
    int lines;
  };
  const std::vector<Case> cases = {
      {"ABC*NDEFGH", 4.7F, 2}, {"ABCDE*NFG", 4.7F, 2}, {"", 0, 1},       {"*N", 0, 2},
      {"AB*N*N", 1.7F, 3},     {"ABC*CDE", 2.7F, 1},   {"AB*.CDEFG", 1.7F, 1},
      {std::string(200, 'x'), 199.7F, 1},
  };
  for (const Case& c : cases) {
    float length = -1;
    int lines = -1;
    DATCXC(c.text, length, lines);
    EXPECT_NEAR(length, c.length, 1e-4) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST_F(Characters, ExtentOfAStringWithAnIllegalEscapeMeasuresWhatIsDrawn) {
  CSIZES(1, 1);
  float length = 0;
  int lines = 0;
  // "ABCD" measures 3.7 on the first of two lines. The illegal "*Q" at position 8 ends the text
  // and is reported once.
  DATCXC("ABCD*N*QXYZXYZ", length, lines);
  EXPECT_NEAR(length, 3.7F, 1e-5);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(logLines(), errorReport(17, 2, 2, 316, 0, 8));
}

TEST_F(Characters, ProportionalFontsMeasureTheirCharacterWidths) {
  CSIZES(2, 1);
  CFONT(1);
  const std::string text = "Wil";
  const std::vector<unsigned char> codes(text.begin(), text.end());
  float length = 0;
  int lines = 0;
  DATCXC(text, length, lines);
  // The gap after the last character is (1 - P1 / 0.7) W: none at P1 = 0.7.
  EXPECT_NEAR(length, FNTADV(codes, 1, 2) * 2.0 / 21, 1e-5);
  CSIZEL(0.35F, 0.5F);
  DATCXC(text, length, lines);
  // With P1 = 0.35 the gap is (1 - 0.35/0.7) * 2 = 1.
  EXPECT_NEAR(length, FNTADV(codes, 1, 2) * 2.0 / 21 - 1.0, 1e-5);
  // Device text is measured in whole widths.
  SOFCHA(0);
  DATCXC(text, length, lines);
  // Device text measures 3 * W = 6 less the gap (1 - P1) W = 1.3.
  EXPECT_NEAR(length, 3 * 2 - 0.65 * 2, 1e-5);
}

TEST_F(Characters, DeviceThatMeasuresTextIsAskedForEachPiece) {
  testing::DeviceScript& s = openDrawing();
  WINDW(0, 100, 0, 50);
  SOFCHA(0);
  CSIZES(2, 4);
  std::vector<std::vector<int>> texts;
  // The device answers control 74 with 0.25 of the window's width, 25 units, for each piece. The
  // codes come from the order block, their count as the negative of word 1.
  s.onControl = [&texts](OrderBlock& ob, ControlBlock& cb) {
    if (cb.code() != 74) return;
    std::vector<int> codes;
    for (int k = 1; k <= -cb.word(1); ++k) codes.push_back(ob.integer(k));
    texts.push_back(codes);
    cb.setReal(2, 0.25F);  // a quarter of the window's width
    cb.setReal(3, 0);
  };
  driver.clear();
  const int callsBefore = errorBlock().callNumber;
  float length = 0;
  int lines = 0;
  DATCXC("AB*NC", length, lines);
  // The whole DATCXC counts as one call, however many pieces are measured.
  EXPECT_EQ(errorBlock().callNumber, callsBefore + 1);
  // The longest piece measures 25, less the gap (1 - 0.7) * 2 = 0.6.
  EXPECT_NEAR(length, 25 - 0.3 * 2, 1e-4);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(texts, (std::vector<std::vector<int>>{{'A', 'B'}, {'C'}}));
  // The set-up goes first, once; the vectors in normalised device units.
  const auto& calls = driver.calls();
  ASSERT_EQ(calls.size(), 6U);
  // The set (2), font, proportions and justification are sent once, before the first measure.
  EXPECT_EQ(sent()[0], "8.12/2");
  EXPECT_EQ(sent()[1], "8.13");
  EXPECT_EQ(sent()[2], "4.7 (0.7,0.5)");
  EXPECT_EQ(sent()[3], "4.4 (0,0)");
  const testing::RecordedCall& c = calls[4];
  EXPECT_EQ(c.controlCode, 74);
  ASSERT_EQ(c.words.size(), 5U);
  EXPECT_EQ(c.words[0], -2);
  // Words 1-4 hold the step vector (W = 2) and the up vector (H = 4), scaled alike to 0.04 and
  // 0.08. Word 0 is -2 for the two codes "AB", and the next call's is -1 for "C".
  EXPECT_NEAR(std::bit_cast<float>(c.words[1]), 0.04F, 1e-6);
  EXPECT_NEAR(std::bit_cast<float>(c.words[2]), 0, 1e-6);
  EXPECT_NEAR(std::bit_cast<float>(c.words[3]), 0, 1e-6);
  EXPECT_NEAR(std::bit_cast<float>(c.words[4]), 0.08F, 1e-6);
  EXPECT_EQ(calls[5].words[0], -1);
}

TEST_F(Characters, SoftwareCharactersAreNeverMeasuredByTheDevice) {
  testing::DeviceScript& s = openDrawing();
  bool asked = false;
  s.onControl = [&asked](OrderBlock&, ControlBlock&) { asked = true; };
  CSIZES(1, 1);
  float length = 0;
  int lines = 0;
  DATCXC("ABC", length, lines);
  EXPECT_FALSE(asked);
  // Three widths less the 0.3 gap; nothing goes to the device.
  EXPECT_NEAR(length, 2.7F, 1e-5);
  EXPECT_TRUE(sent().empty());
}

// ---- DATCBX ---------------------------------------------------------------------------

TEST_F(Characters, BoxOfTwoLinesReachesFromTheDescentBelowTheLastLineToTheBodyOfTheFirst) {
  CSIZES(1, 2);
  float xo = 0, yo = 0;
  std::array<float, 4> cx{}, cy{};
  // With H = 2 and P2 = 0.5, the body is 1, the descent 0.25, and the box height 2 * (1 + 0.5) +
  // 0.25 = 3.25. So the lower corners lie at 20 - 2.25 = 17.75 and the top at 21.
  DATCBX(10, 20, 5, 2, xo, yo, cx, cy);
  // Body 1, descent 0.25, box height 2 * 1.5 + 0.25.
  EXPECT_EQ(cx, (std::array<float, 4>{10, 15, 15, 10}));
  EXPECT_EQ(cy, (std::array<float, 4>{17.75F, 17.75F, 21, 21}));
  // Writing continues on the second line's base line, after the gap.
  EXPECT_FLOAT_EQ(xo, 15.3F);
  EXPECT_FLOAT_EQ(yo, 18);
  DATCBX(10, 20, 5, 1, xo, yo, cx, cy);
  // For one line the height is 2 * 0.5 + 0.25 = 1.25, so the bottom is 19.75 and writing continues
  // on y = 20.
  EXPECT_EQ(cy, (std::array<float, 4>{19.75F, 19.75F, 21, 21}));
  EXPECT_FLOAT_EQ(yo, 20);
}

TEST_F(Characters, BoxFollowsTheWritingDirection) {
  CSIZES(1, 2);
  characterState().directionX = 0;
  characterState().directionY = 1;
  float xo = 0, yo = 0;
  std::array<float, 4> cx{}, cy{};
  DATCBX(10, 20, 5, 2, xo, yo, cx, cy);
  // Writing along +y, the same box turns so the lower corners sit at x = 10 + 2.25 and the top at
  // 12.25 - 3.25 = 9. The lines stack toward larger x.
  EXPECT_EQ(cx, (std::array<float, 4>{12.25F, 12.25F, 9, 9}));
  EXPECT_EQ(cy, (std::array<float, 4>{20, 25, 25, 20}));
  EXPECT_FLOAT_EQ(xo, 12);
  // The continuation point is 12.25 - 0.25 across and 20 + 5.3 along.
  EXPECT_FLOAT_EQ(yo, 25.3F);
}

}  // namespace
}  // namespace trevan
