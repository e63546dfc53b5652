// Tests of CHARC through the recording driver: software characters (escape
// sequences, new lines, pieces, clipping, national variants), device text
// (set-up orders, packing, whole cells inside the window) and the device
// strokes of a device with capability bit 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "graphics/core/characters.h"
#include "graphics/core/transform.h"
#include "graphics/testing/drawing_fixture.h"
#include "graphics/testing/pipeline_seam.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::pointOf;
using testing::RecordedCall;
using testing::setTransformationForTests;
using Lines = std::vector<std::string>;

// Start of the strings drawn in these tests.
constexpr float kX = 10, kY = 20;

// Tests CHARC by recording the orders a drawing sends. SetUpDrawing opens the device, a 0-100
// window and moves to (kX, kY), then clears the recording. callsOf repeats that pattern for any
// start point and hands back just the calls of one drawing. Most tests draw the same text two ways
// and compare the lists with expectSameDrawing, or pull out draw points with drawPoints. Others
// compare the exact order texts sent to the device. The driver recording, transformState and
// characterState are shared by all helpers, so each test relies on the clear that comes before its
// own drawing.
class Text : public testing::DrawingTest {
 protected:
  // Opens the device (capability `capability`), a window of 0-100 on both
  // axes and characters 1.25 wide and 2.5 high; the current point at (kX, kY).
  void SetUpDrawing(int capability = 417) {
    openDrawing(35, capability);
    WINDW(0, 100, 0, 100);
    LINE(kX, kY, 0);
    // Clearing after the opening move leaves only what the test itself draws in the recording.
    driver.clear();
  }
  // The calls `draw` makes, the current point at (x, y) before it.
  std::vector<RecordedCall> callsOf(float x, float y, const std::function<void()>& draw) {
    LINE(x, y, 0);
    // The recording is cleared after the move, so the list starts with the first order of `draw`,
    // and cleared again afterwards so later reads start empty.
    driver.clear();
    draw();
    std::vector<RecordedCall> calls = driver.calls();
    driver.clear();
    return calls;
  }
  // Expects the two call lists to send the same orders, points within 1e-4.
  static void expectSameDrawing(const std::vector<RecordedCall>& a, const std::vector<RecordedCall>& b,
                                const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k].orderWord, b[k].orderWord) << what << " call " << k;
      // Point orders are compared by coordinates within a tolerance, because the strokes are
      // relative steps whose float errors add up; every other order must carry the same data
      // words.
      if (a[k].orderClass() != 5) {
        EXPECT_EQ(a[k].data, b[k].data) << what << " call " << k;
        continue;
      }
      const auto p = pointOf(a[k]), q = pointOf(b[k]);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], q[i], 1e-4) << what << " call " << k;
    }
  }
  // The user current point (x, y).
  static std::array<float, 2> userPoint() {
    const auto& u = transformState().userPoint;
    return {u[0], u[1]};
  }
  // The points of the draw orders (class 5 function 3) among `calls`.
  static std::vector<std::array<float, 3>> drawPoints(const std::vector<RecordedCall>& calls) {
    std::vector<std::array<float, 3>> out;
    for (const RecordedCall& c : calls)
      if (c.function == 2 && c.orderClass() == 5 && c.orderFunction() == 3) out.push_back(pointOf(c));
    return out;
  }
};

// ---- Software characters ------------------------------------------------------------

TEST_F(Text, NewLineWritesTheRestOneLineLowerUnderTheFirstCharacter) {
  SetUpDrawing();
  const float h = characterState().height;
  // The end check expects one height straight down: *N brings the point back under kX, and CD then
  // moves it on by two cells of 1.25.
  const auto both = callsOf(kX, kY, [] { CHARC("AB*NCD"); });
  const auto end = userPoint();
  auto apart = callsOf(kX, kY, [] { CHARC("AB"); });
  const auto second = callsOf(kX, kY - h, [] { CHARC("CD"); });
  apart.insert(apart.end(), second.begin(), second.end());
  expectSameDrawing(both, apart, "AB*NCD");
  EXPECT_NEAR(end[0], kX + 2 * 1.25F, 1e-5);
  EXPECT_NEAR(end[1], kY - h, 1e-5);
}

TEST_F(Text, BackToTheLineStartOverwritesTheLine) {
  SetUpDrawing();
  // *C moves by the line offset, which STRBOX lowered by the step of AB, so CD starts again at kX
  // on the same line.
  auto both = callsOf(kX, kY, [] { CHARC("AB*CCD"); });
  auto apart = callsOf(kX, kY, [] { CHARC("AB"); });
  const auto second = callsOf(kX, kY, [] { CHARC("CD"); });
  apart.insert(apart.end(), second.begin(), second.end());
  expectSameDrawing(both, apart, "AB*CCD");
}

TEST_F(Text, EscapesDrawAsThePlainStrings) {
  SetUpDrawing();
  struct Case {
    std::string escaped;
    std::string plain;
  };
  const std::vector<Case> cases = {
      {"*LABC", "abc"}, {"*L*UABC", "ABC"}, {"**", "*"},        {"AB*.CD", "AB"},
      {"*SA", "\xC1"},  {"A*PB", "AB"},     {"*L[Z]", "{z}"},
  };
  for (const Case& c : cases) {
    const auto escaped = callsOf(kX, kY, [&] { CHARC(c.escaped); });
    const auto escapedEnd = userPoint();
    // With # as the escape, the plain form's * is an ordinary character; * is set back before the
    // next case.
    CESCAP('#');
    const auto plain = callsOf(kX, kY, [&] { CHARC(c.plain); });
    CESCAP('*');
    expectSameDrawing(escaped, plain, c.escaped);
    EXPECT_EQ(escapedEnd, userPoint()) << c.escaped;
  }
  // Any character can be the escape: with @, the * at the end of @LAB* is drawn as a plain
  // character.
  CESCAP('@');
  expectSameDrawing(callsOf(kX, kY, [] { CHARC("@LAB*"); }), callsOf(kX, kY, [] { CHARC("ab*"); }), "@LAB*");
  EXPECT_TRUE(logLines().empty());
}

TEST_F(Text, IllegalEscapeIsReportedAndDrawsNothingMore) {
  SetUpDrawing();
  // The report brings the device up to date (control 71).
  CHARC("*Q");
  // Nothing was taken before *Q, so only the report's control goes out and the user point stays at
  // the start.
  EXPECT_EQ(sent(), (Lines{"C71"}));
  EXPECT_EQ(userPoint(), (std::array<float, 2>{kX, kY}));
  // The characters taken before the fault are drawn after the report.
  auto faulty = callsOf(kX, kY, [] { CHARC("AB*QCD"); });
  ASSERT_EQ(faulty.front().text(), "C71");
  // Dropping the leading control must leave exactly the drawing of AB.
  faulty.erase(faulty.begin());
  expectSameDrawing(faulty, callsOf(kX, kY, [] { CHARC("AB"); }), "AB*QCD");
  // Three NULs: the two taken before are blanks, which only move on.
  const auto nuls = callsOf(kX, kY, [] { CHARC(std::string(3, '\0')); });
  ASSERT_EQ(nuls.size(), 1U);
  EXPECT_EQ(nuls[0].text(), "C71");
  EXPECT_NEAR(userPoint()[0], kX + 2 * 1.25F, 1e-5);
  // The value is the position of the offending character.
  EXPECT_EQ(logLines(), testing::joinLines({errorReport(17, 2, 5, 145, 0, 2), errorReport(17, 2, 7, 145, 0, 4),
                                            errorReport(17, 2, 11, 145, 0, 3)}));
}

TEST_F(Text, TwoHundredCharactersFollowEachOtherWithoutAGap) {
  SetUpDrawing();
  CSIZES(0.4F, 0.8F);
  const auto one = drawPoints(callsOf(kX, kY, [] { CHARC("H"); }));
  const auto all = drawPoints(callsOf(kX, kY, [] { CHARC(std::string(200, 'H')); }));
  ASSERT_FALSE(one.empty());
  ASSERT_EQ(all.size(), 200 * one.size());
  // CSIZES makes the width 0.4, so character i repeats the one-character points moved right by 0.4
  // * i; 200 characters end at kX + 80 = 90, both as the user point and as the last transformed
  // point.
  for (std::size_t i = 0; i < 200; ++i)
    for (std::size_t k = 0; k < one.size(); ++k) {
      const auto& p = all[i * one.size() + k];
      ASSERT_NEAR(p[0], one[k][0] + 0.4F * static_cast<float>(i), 1e-3) << "character " << i;
      ASSERT_NEAR(p[1], one[k][1], 1e-4) << "character " << i;
    }
  EXPECT_NEAR(userPoint()[0], kX + 200 * 0.4F, 1e-4);
  EXPECT_NEAR(transformState().lastPoint[0], kX + 200 * 0.4F, 1e-3);
}

TEST_F(Text, StrokesAreDrawnWithPenOne) {
  SetUpDrawing();
  // After a LINE with 3 as its last argument, the second order sent must still select pen 1 for
  // the strokes.
  LINE(0, 0, 3);
  driver.clear();
  CHARC("-");
  ASSERT_GE(sent().size(), 3U);
  EXPECT_EQ(sent()[1], "8.1/1");
}

TEST_F(Text, NationalPositionsDrawTheVariantOfTheLanguage) {
  SetUpDrawing();
  for (int font : {0, 1}) {
    CFONT(font);
    CLANG(4);  // German: [ is A with diaeresis
    const auto german = callsOf(kX, kY, [] { CHARC("[|"); });
    CLANG(1);
    const auto us = callsOf(kX, kY, [] { CHARC("[|"); });
    const auto latin1 = callsOf(kX, kY, [] { CHARC("\xC4\xF6"); });
    // Under language 4 the two national positions must draw exactly like the given Latin-1 string,
    // and under language 1 differently; the loop checks both fonts.
    expectSameDrawing(german, latin1, "German [|");
    EXPECT_NE(drawPoints(us), drawPoints(latin1));
  }
}

TEST_F(Text, StringWhollyOutsideTheWindowOnlyMovesOn) {
  SetUpDrawing();
  CLICTL(1);
  for (int font : {0, 1}) {
    CFONT(font);
    // x = 200 lies beyond the window, so all four cell corners share an outside bit and CELCLP
    // gives 4.
    const auto calls = callsOf(200, 50, [] { CHARC("ABC"); });
    EXPECT_TRUE(calls.empty()) << "font " << font;
    // Font 0 only moves by three cells of 1.25 through STRSOF's STRPNT; font 1 still runs
    // drawStrokes, whose output the clipping swallows, and ends after the piece's proportional
    // length.
    const float end = 200 + (font == 0 ? 3 * 1.25F : static_cast<float>(pieceLength(std::vector<unsigned char>{'A', 'B', 'C'})));
    EXPECT_NEAR(userPoint()[0], end, 1e-4);
    EXPECT_NEAR(transformState().lastPoint[0], end, 1e-3);
    CLICTL(0);
    driver.clear();
    // With clipping off, the next LINE must begin with a move from the carried end point, which
    // shows that the skipped text still moved the current point.
    LINE(0, 0, 1);
    ASSERT_EQ(sent().size(), 2U);
    EXPECT_NEAR(pointOf(driver.calls()[0])[0], end, 1e-3);
    CLICTL(1);
  }
}

TEST_F(Text, StringPartlyOutsideTheWindowIsClipped) {
  SetUpDrawing();
  CLICTL(1);
  // Six cells from 97 end at 104.5; the piece is partly outside (clip 1), so its strokes are
  // clipped at 100 while the user point still moves by the whole step.
  const auto calls = callsOf(97, 50, [] { CHARC("WWWWWW"); });
  const auto points = drawPoints(calls);
  ASSERT_FALSE(points.empty());
  for (const auto& p : points) EXPECT_LE(p[0], 100.0F);
  EXPECT_NEAR(userPoint()[0], 97 + 6 * 1.25F, 1e-4);
}

TEST_F(Text, TransformationTurnsTheCharacters) {
  SetUpDrawing();
  // A quarter turn about the origin: x becomes y.
  setTransformationForTests({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  const auto turned = drawPoints(callsOf(kX, kY, [] { CHARC("AB"); }));
  setTransformationForTests(kIdentity, false);
  const auto plain = drawPoints(callsOf(kX, kY, [] { CHARC("AB"); }));
  ASSERT_EQ(turned.size(), plain.size());
  for (std::size_t k = 0; k < plain.size(); ++k) {
    // The matrix maps (x, y) to (-y, x); every stroke point follows because each stroke is a
    // relative step through the transformation.
    EXPECT_NEAR(turned[k][0], -plain[k][1], 1e-4);
    EXPECT_NEAR(turned[k][1], plain[k][0], 1e-4);
  }
}

TEST_F(Text, CellCornersBehindTheEyeLieOutside) {
  SetUpDrawing();
  CLICTL(1);
  // w = 1 - z; the window has no axes set, so it counts as three-dimensional.
  setTransformationForTests({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 1});
  WINDW(0, 1, 0, 1);
  transformState().window.axes = 0;
  LINE3(0.2F, 0.2F, 0.5F, 0);  // w 0.5: the cell lies inside
  // At w 0.5 all four corners divide to points inside the unit window, so every outcode is zero.
  EXPECT_EQ(CELCLP({}, {0.1F, 0}, {0, 0.1F}), 0);
  LINE3(0.2F, 0.2F, 2, 0);  // w -1: behind the eye
  // CELPNT returns all 63 bits when |w| < kMinW or, for a three-dimensional window, w < kMinW; the
  // corners then share bits and CELCLP gives 4.
  EXPECT_EQ(CELCLP({}, {0.1F, 0}, {0, 0.1F}), 4);
  LINE3(0.2F, 0.2F, 1, 0);  // w 0: cannot be divided
  EXPECT_EQ(CELCLP({}, {0.1F, 0}, {0, 0.1F}), 4);
}

TEST_F(Text, CharcOutsideASegmentIsReportedOnce) {
  VOPX();
  // ENTCHK refuses both calls, yet the log holds a single report.
  CHARC("AB");
  CHARC("AB");
  EXPECT_EQ(logLines(), errorReport(8, 2, 2, 145, 0, 0));
}

// ---- Device text ---------------------------------------------------------------------

TEST_F(Text, DeviceTextSendsTheSetUpOnceAndTwoCharactersAWord) {
  SetUpDrawing();
  SOFCHA(0);
  driver.clear();
  CHARC("ABC");
  CHARC("DE");
  // Set and font orders come first, then the move, the up point (10, 22.5) and the base point 10 +
  // 3 * 1.25 = 13.75. Proportions and justification follow, then the text packed by TXTORD: 'A' <<
  // 8 | 'B' = 16706. The second string sends only its points and text.
  EXPECT_EQ(sent(), (Lines{"8.12/2", "8.13", "5.1 (10,20,0)", "5.9 (10,22.5,0)", "5.5 (13.75,20,0)",
                           "4.7 (0.7,0.5)", "4.4 (0,0)", "7.1/3 [16706,17152]", "5.9 (13.75,22.5,0)",
                           "5.5 (16.25,20,0)", "7.1/2 [17477]"}));
  EXPECT_EQ(userPoint(), (std::array<float, 2>{16.25F, 20}));
  driver.clear();
  CFONT(9);
  CLANG(5);
  CSIZEL(0.8F, 0.5F);
  CHARC("F");
  // The changed font, language and proportions are resent; the justification is not, and no move
  // is needed because the device point is already at 16.25.
  EXPECT_EQ(sent(), (Lines{"8.12/5", "8.13/9", "5.9 (16.25,22.5,0)", "5.5 (17.5,20,0)", "4.7 (0.8,0.5)",
                           "7.1 [17920]"}));
}

TEST_F(Text, DeviceTextPiecesOfALongStringJoin) {
  SetUpDrawing();
  SOFCHA(0);
  CSIZES(0.25F, 2);
  driver.clear();
  CHARC(std::string(200, 'x'));
  Lines points, texts;
  for (const RecordedCall& c : driver.calls()) {
    if (c.orderClass() == 5) points.push_back(c.text());
    if (c.orderClass() == 7) texts.push_back(std::to_string(c.n()) + " in " + std::to_string(c.data.size()));
  }
  // Each piece of 80 characters packs two to a word into 40 words; 80 cells of 0.25 make a step of
  // 20, so the base points go to 30, 50 and, for the last 40 characters, 60.
  EXPECT_EQ(texts, (Lines{"80 in 40", "80 in 40", "40 in 20"}));
  EXPECT_EQ(points, (Lines{"5.1 (10,20,0)", "5.9 (10,22,0)", "5.5 (30,20,0)", "5.9 (30,22,0)", "5.5 (50,20,0)",
                           "5.9 (50,22,0)", "5.5 (60,20,0)"}));
  EXPECT_EQ(userPoint(), (std::array<float, 2>{60, 20}));
}

TEST_F(Text, DeviceTextHeldInTheRecordingIsNotSentAgain) {
  SetUpDrawing();
  SOFCHA(0);
  deviceTable().sendToDevice = false;
  deviceTable().record = true;
  CHARC("A");
  // Once the text is only recorded, each of the three set-up states ends at 2.
  EXPECT_EQ(characterState().fontSetup, 2);
  EXPECT_EQ(characterState().proportionSetup, 2);
  EXPECT_EQ(characterState().justificationSetup, 2);
}

TEST_F(Text, DeviceTextSendsOnlyTheCharactersWhoseCellsLieInside) {
  SetUpDrawing();
  SOFCHA(0);
  CLICTL(1);
  CHARC("X");  // the set-up goes with the first text
  // Cells from 96 on, 1.25 wide: the fourth reaches beyond 100.
  auto calls = callsOf(96, 20, [] { CHARC("ABCDEF"); });
  // Cells three and later pass 100, so the run is [0, 3) with base 96 + 3 * 1.25 = 99.75; the rest
  // move adds 6 * 1.25 - 3 * 1.25, ending at 103.5.
  EXPECT_EQ(userPoint(), (std::array<float, 2>{103.5F, 20}));
  EXPECT_EQ(transformState().lastPoint, (std::array<float, 4>{103.5F, 20, 0, 1}));
  Lines texts;
  for (const RecordedCall& c : calls) texts.push_back(c.text());
  EXPECT_EQ(texts, (Lines{"5.1 (96,20,0)", "5.9 (96,22.5,0)", "5.5 (99.75,20,0)", "7.1/3 [16706,17152]"}));
  // Cells from -2 on: the first two do not lie wholly inside.
  calls = callsOf(-2, 20, [] { CHARC("ABCDEF"); });
  texts.clear();
  for (const RecordedCall& c : calls) texts.push_back(c.text());
  // Cells from -2 and -0.75 cross 0, so the skip of 2.5 reaches 0.5 and the run CDEF ends at 5.5;
  // with every character sent, no rest move follows.
  EXPECT_EQ(texts, (Lines{"5.1 (0.5,20,0)", "5.9 (0.5,22.5,0)", "5.5 (5.5,20,0)", "7.1/4 [17220,17734]"}));
  EXPECT_EQ(userPoint(), (std::array<float, 2>{5.5F, 20}));
  // Wholly outside: nothing, but the current point moves on.
  EXPECT_TRUE(callsOf(200, 20, [] { CHARC("ABC"); }).empty());
  // STRDEV sends nothing here but moves by the rest, 3 * 1.25, to 203.75.
  EXPECT_EQ(userPoint(), (std::array<float, 2>{203.75F, 20}));
}

// ---- Device strokes -------------------------------------------------------------------

TEST_F(Text, DeviceThatDrawsStrokesGetsTheCharacterMatrix) {
  SetUpDrawing(417 | kCapabilityDeviceStrokes);
  CHARC("ABC");
  // The matrix holds the width (1.25, 0) in its first row and the up vector (0, 2.5) in its
  // second; the pending move goes before it and the end order 4.14 after the text.
  EXPECT_EQ(sent(), (Lines{"4.7 (0.7,0.5)", "5.1 (10,20,0)", "4.12 (1.25,0,0,0,0,2.5,0,0,0,0,1,0,0,0,0,1)",
                           "7.2/3 [16706,17152]", "4.14"}));
  EXPECT_EQ(userPoint(), (std::array<float, 2>{13.75F, 20}));
  driver.clear();
  LINE(0, 0, 1);
  EXPECT_EQ(sent(), (Lines{"5.1 (13.75,20,0)", "5.3 (0,0,0)"}));
  // The current transformation follows the character matrix.
  setTransformationForTests({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 5, 0, 1});
  // TRNMUL puts the transformation after the character matrix: the scale 2 gives 2.5 and 5, and
  // the translation lands in the last row. The proportions are unchanged, so only four calls go
  // out.
  const auto calls = callsOf(0, 0, [] { CHARC("ABC"); });
  ASSERT_EQ(calls.size(), 4U);
  EXPECT_EQ(calls[1].text(), "4.12 (2.5,0,0,0,0,5,0,0,0,0,1,0,5,5,0,1)");
}

TEST_F(Text, DeviceStrokesAreOnlyForFontZeroAndMoreThanTwoCharacters) {
  SetUpDrawing(417 | kCapabilityDeviceStrokes);
  const auto isMatrix = [](const RecordedCall& c) { return c.orderClass() == 4 && c.orderFunction() == 12; };
  // AB has only two codes, so STRSOF falls back to drawStrokes even on this device; font 1 never
  // uses device strokes.
  auto calls = callsOf(kX, kY, [] { CHARC("AB"); });
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), isMatrix), 0);
  EXPECT_FALSE(drawPoints(calls).empty());
  CFONT(1);
  calls = callsOf(kX, kY, [] { CHARC("ABC"); });
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), isMatrix), 0);
  EXPECT_FALSE(drawPoints(calls).empty());
}

}  // namespace
}  // namespace trevan
