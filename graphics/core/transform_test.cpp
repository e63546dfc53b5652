// Tests of the window, the viewport, clipping on and off, the
// transformation stack and the coordinate conversions.
#include "graphics/core/transform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics/core/characters.h"
#include "graphics/core/entry.h"
#include "graphics/testing/drawing_fixture.h"
#include "graphics/testing/pipeline_seam.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::joinLines;
using Lines = std::vector<std::string>;

// Fixture for the tests below; `window()` reads the current window back through DATWIN as six
// floats, in the order WINDW takes them, followed by two more that are 0 and 1 in every test here.
class Transform : public testing::DrawingTest {
 protected:
  // The window bounds as DATWIN gives them.
  static std::array<float, 6> window() {
    std::array<float, 6> b{};
    DATWIN(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
  }
};

TEST_F(Transform, WindowSetsBoundsSizesCentresAndTolerance) {
  WINDW(-1, 3, 10, 20);
  EXPECT_EQ(window(), (std::array<float, 6>{-1, 3, 10, 20, 0, 1}));
  const TransformState& tr = transformState();
  EXPECT_EQ(tr.window.axes, 2);
  // Each axis gets its size and then its centre: x runs -1..3, giving 4 and 1; y runs 10..20,
  // giving 10 and 15; the untouched third axis stays 0..1, giving 1 and 0.5.
  EXPECT_EQ(tr.window.sizeCentre, (std::array<float, 6>{4, 1, 10, 15, 1, 0.5F}));
  EXPECT_FLOAT_EQ(tr.tolerance, 4e-6F);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(Transform, WindowWithAnEmptyAxisIsReportedAndStopsThere) {
  // Axes are checked in order and x is stored before y is looked at, so an empty x leaves the
  // defaults, while an empty y (next call) keeps the new x of 0..2.
  WINDW(0.5F, 0.5F, 0, 2);  // x empty: nothing changes
  EXPECT_EQ(window(), (std::array<float, 6>{0, 1, 0, 1, 0, 1}));
  WINDW(0, 2, 1, 1);  // y empty: x is already set
  EXPECT_EQ(window(), (std::array<float, 6>{0, 2, 0, 1, 0, 1}));
  WINDW(0, 2, 3, 1);  // max below min
  WINDW(0, std::numeric_limits<float>::quiet_NaN(), 0, 1);
  WINDW(0, 2, 0, std::numeric_limits<float>::infinity());
  EXPECT_EQ(window(), (std::array<float, 6>{0, 2, 0, 1, 0, 1}));
  // There is one report for each of the five rejected calls, including the NaN and infinite
  // bounds.
  EXPECT_EQ(logLines(), joinLines({errorReport(15, 2, 1, 20, 1, 1), errorReport(15, 2, 3, 20, 1, 3),
                                   errorReport(15, 2, 5, 20, 1, 3), errorReport(15, 2, 6, 20, 1, 1),
                                   errorReport(15, 2, 7, 20, 1, 3)}));
}

TEST_F(Transform, CharacterSizeFollowsTheWindowUntilItIsSet) {
  WINDW(0, 100, 0, 50);
  EXPECT_FLOAT_EQ(characterState().width, 1.25F);
  EXPECT_FLOAT_EQ(characterState().height, 1.25F);
  // Once the character size is marked as set, a new window no longer changes the width.
  characterState().sizeSet = true;
  WINDW(0, 10, 0, 10);
  EXPECT_FLOAT_EQ(characterState().width, 1.25F);
}

TEST_F(Transform, WindowInsideASegmentSendsTheWindowOrder) {
  openDrawing();
  WINDW(0, 100, 0, 50);
  // The order text carries sizes and centres: x 100 and 50, y 50 and 25, the default third axis 1
  // and 0.5.
  EXPECT_EQ(sent(), (Lines{"4.11 (100,50,50,25,1,0.5)"}));
  // The next segment starts with it.
  driver.clear();
  BGNPIC(2);
  // The window order is replayed inside the new segment, between its two C66 controls.
  EXPECT_EQ(sent(), (Lines{"C71", "10:0", "C66 [0,0,0,0,0,0]", "4.11 (100,50,50,25,1,0.5)",
                           "C66 [0,0,0,0,0,0]", "10:2"}));
}

TEST_F(Transform, ViewportClosesTheSegmentAndKeepsSizesAndCentres) {
  openDrawing();
  VPORT(0, 0.5F, 0.25F, 0.75F);
  EXPECT_EQ(sent(), (Lines{"C71", "10:0", "C66 [0,0,0,0,0,0]"}));
  EXPECT_EQ(logLines(), errorReport(7, 2, 3, 40, 0, 1));
  const ViewportBounds& v = transformState().viewport;
  EXPECT_EQ(v.axes, 2);
  // Viewport x runs 0..0.5, giving 0.5 and 0.25; y runs 0.25..0.75, giving 0.5 and 0.5.
  EXPECT_EQ(v.sizeCentre, (std::array<float, 6>{0.5F, 0.25F, 0.5F, 0.5F, 1, 0.5F}));
}

TEST_F(Transform, ViewportWithAnEmptyAxisLeavesTheAxesSetUnchanged) {
  VPORT(0, 0.5F, 0.6F, 0.6F);
  const ViewportBounds& v = transformState().viewport;
  EXPECT_EQ(v.axes, 0);
  // The x axis is already stored when y is found empty, yet axes stays 0 and y keeps its default 1
  // and 0.5.
  EXPECT_EQ(v.sizeCentre, (std::array<float, 6>{0.5F, 0.25F, 1, 0.5F, 1, 0.5F}));
  EXPECT_EQ(logLines(), errorReport(15, 2, 1, 40, 1, 3));
}

TEST_F(Transform, ClippingIsSwitchedByAFlagOfZeroOrOne) {
  CLICTL(1);
  EXPECT_TRUE(transformState().clipping);
  CLICTL(0);
  EXPECT_FALSE(transformState().clipping);
  flushLog();
  // Any flag other than 0 or 1 ends the process with code 1, and the report is found in the log
  // afterwards.
  EXPECT_EXIT(CLICTL(2), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(11, 3, 3, 22, 1, 2));
}

TEST_F(Transform, StackSavesAndRestoresMatrixFlagAndModeBit) {
  const Matrix4 a = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
  testing::setTransformationForTests(a);
  TransformState& tr = transformState();
  tr.modeBit = 1;
  // Each push saves the matrix, the on flag and the mode bit; pushing bit 1 and then bit 0 leaves
  // stackModeBits at 2, binary 10.
  BGNTRN();
  // IDEN both resets the matrix and switches the transformation off, as the checks below show.
  IDEN();
  tr.modeBit = 0;
  BGNTRN();
  EXPECT_EQ(tr.stackModeBits, 2);
  EXPECT_EQ(tr.matrix, kIdentity);
  EXPECT_FALSE(tr.on);
  ENDTRN();
  EXPECT_EQ(tr.modeBit, 0);
  ENDTRN();
  EXPECT_EQ(tr.matrix, a);
  EXPECT_TRUE(tr.on);
  EXPECT_EQ(tr.modeBit, 1);
  EXPECT_EQ(tr.stackDepth, 0);
  std::array<float, 16> saved{};
  SAVTRN(saved);
  EXPECT_EQ(saved, a);
}

TEST_F(Transform, StackOverflowAndUnderflowAreReportedAndChangeNothing) {
  // Ten pushes fill the stack, so the eleventh is refused: depth stays 10 and the matrix is
  // untouched.
  for (int i = 0; i < 10; ++i) BGNTRN();
  const Matrix4 a = {3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1};
  transformState().matrix = a;
  BGNTRN();
  EXPECT_EQ(transformState().stackDepth, 10);
  EXPECT_EQ(transformState().matrix, a);
  for (int i = 0; i < 10; ++i) ENDTRN();
  // The eleventh pop finds the stack empty and is reported as well.
  ENDTRN();
  EXPECT_EQ(logLines(), joinLines({errorReport(16, 2, 11, 35, 0, 10),
                                   errorReport(16, 2, 22, 36, 0, 0)}));
}

TEST_F(Transform, WindowAndNormalisedCoordinatesConvertBothWays) {
  WINDW(-10, 30, 5, 7);
  VPORT(0.2F, 0.6F, 0.1F, 0.9F);
  float x = 0, y = 0, z = 0;
  // x: (10 + 10) / 40 = 0.5 of the window, then 0.2 + 0.5 × 0.4 = 0.4. y: (6 - 5) / 2 = 0.5, then
  // 0.1 + 0.5 × 0.8 = 0.5.
  WINNDC(10, 6, 0.5F, x, y, z);
  EXPECT_FLOAT_EQ(x, 0.4F);
  EXPECT_FLOAT_EQ(y, 0.5F);
  EXPECT_FLOAT_EQ(z, 0.5F);
  for (const Point3& p : {Point3{-10, 5, 0}, Point3{30, 7, 1}, Point3{3.7F, 6.1F, 0.3F}}) {
    float a = 0, b = 0, c = 0;
    WINNDC(p[0], p[1], p[2], x, y, z);
    NDCWIN(x, y, z, a, b, c);
    EXPECT_NEAR(a, p[0], 1e-5);
    EXPECT_NEAR(b, p[1], 1e-5);
    EXPECT_NEAR(c, p[2], 1e-5);
  }
}

TEST_F(Transform, UserAndWindowCoordinatesConvertBothWays) {
  // Scale 2, translate (1, 2, 3), and w = 1 + z.
  testing::setTransformationForTests({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 1, 1, 2, 3, 1});
  float x = 0, y = 0, z = 0;
  // With rows as the basis, (1,1,1) maps to (3,4,5) with w = 2, which divides out to (1.5, 2,
  // 2.5).
  USRWIN(1, 1, 1, x, y, z);
  EXPECT_FLOAT_EQ(x, 1.5F);
  EXPECT_FLOAT_EQ(y, 2);
  EXPECT_FLOAT_EQ(z, 2.5F);
  float a = 0, b = 0, c = 0;
  WINUSR(1, x, y, z, a, b, c);
  EXPECT_NEAR(a, 1, 1e-5);
  EXPECT_NEAR(b, 1, 1e-5);
  EXPECT_NEAR(c, 1, 1e-5);
  // Flag 0 keeps the inverse even when the matrix changes.
  IDEN();
  // Flag 1 computes and keeps the inverse; flag 0 reuses the kept one, so the point still maps
  // back to 1.
  WINUSR(0, x, y, z, a, b, c);
  EXPECT_NEAR(a, 1, 1e-5);
  USRWIN(4, 5, 6, x, y, z);  // transformation off: unchanged
  EXPECT_EQ((Point3{x, y, z}), (Point3{4, 5, 6}));
}

TEST_F(Transform, SingularMatricesStopWinusrWithError503) {
  const std::array<Matrix4, 3> singular = {{
      {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},  // a zero row
      {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},  // a zero column (and row)
      {1, 2, 3, 4, 2, 3, 4, 5, 3, 5, 7, 9, 1, 0, 0, 1},  // rank 3: row 3 = row 1 + row 2
  }};
  flushLog();
  for (const Matrix4& m : singular) {
    testing::setTransformationForTests(m);
    float x = 0, y = 0, z = 0;
    // Each matrix ends its run in a separate process with the same report, so three identical
    // reports are logged.
    EXPECT_EXIT(WINUSR(1, 1, 1, 1, x, y, z), ::testing::ExitedWithCode(1), "");
  }
  // The copy went through SAVTRN: its routine number, the call not counted again.
  const Lines report = errorReport(50, 3, 2, 34, 0, -1);
  EXPECT_EQ(logLines(), joinLines({report, report, report}));
}

TEST_F(Transform, ZeroColumnAloneIsSingular) {
  // Every row has a non-zero element, but the third column is zero.
  Matrix4 m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1};
  int status = 0;
  // Because the zero column is found, status comes back -1.
  TRNINV(m, status);
  EXPECT_EQ(status, -1);
}

}  // namespace
}  // namespace trevan
