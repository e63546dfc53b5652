// Tests of LINE, LINE3 and the point pipeline: lazy moves, pen orders,
// clipping against the window, the cut of segments that reach behind the
// eye, and points that cannot be divided by their w.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/core/entry.h"
#include "graphics/core/transform.h"
#include "graphics/testing/drawing_fixture.h"
#include "graphics/testing/pipeline_seam.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::pointOf;
using Lines = std::vector<std::string>;

class Pipeline : public testing::DrawingTest {
 protected:
  // Expects call `k` to be a point order of `function` near (x, y, z).
  void expectPoint(std::size_t k, int function, float x, float y, float z) {
    ASSERT_LT(k, driver.calls().size());
    const testing::RecordedCall& c = driver.calls()[k];
    EXPECT_EQ(c.orderClass(), 5);
    EXPECT_EQ(c.orderFunction(), function);
    const auto p = pointOf(c);
    EXPECT_NEAR(p[0], x, 1e-6);
    EXPECT_NEAR(p[1], y, 1e-6);
    EXPECT_NEAR(p[2], z, 1e-6);
  }
};

// A matrix whose w is 1 - z: points at z >= 1 lie behind the eye.
constexpr Matrix4 kPerspective = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 1};
// A matrix whose w is x: points at x = 0 cannot be divided.
constexpr Matrix4 kWIsX = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};

TEST_F(Pipeline, MovesAreLazyAndOneMovePrecedesTheDraw) {
  openDrawing();
  LINE(1, 1, 0);
  LINE(2, 2, 0);
  LINE(3, 3, 1);
  LINE(4, 3, 1);
  EXPECT_EQ(sent(), (Lines{"5.1 (2,2,0)", "5.3 (3,3,0)", "5.3 (4,3,0)"}));
}

TEST_F(Pipeline, LineTakesItsZFromTheUserCurrentPoint) {
  openDrawing();
  LINE3(0, 0, 0.5F, 0);
  LINE(1, 1, 1);
  EXPECT_EQ(sent(), (Lines{"5.1 (0,0,0.5)", "5.3 (1,1,0.5)"}));
}

TEST_F(Pipeline, TheUserPointMovesEvenWhenTheCallIsRefused) {
  VOPX();
  LINE3(5, 6, 7, 1);  // no segment open: reported once, nothing drawn
  EXPECT_EQ(transformState().userPoint, (Point3{5, 6, 7}));
  EXPECT_EQ(logLines(), errorReport(8, 2, 2, 104, 0, 0));
}

TEST_F(Pipeline, PenOrdersGoOnlyWhenThePenChanges) {
  openDrawing();
  LINE(0, 0, 0);
  LINE(1, 0, 3);
  LINE(1, 1, 3);
  LINE(0, 1, 4);
  LINE(0, 0, 0);  // a move sends no pen order
  LINE(1, 1, 200);
  EXPECT_EQ(sent(), (Lines{"5.1 (0,0,0)", "8.1/3", "5.3 (1,0,0)", "5.3 (1,1,0)", "8.1/4",
                           "5.3 (0,1,0)", "5.1 (0,0,0)", "8.1/200", "5.3 (1,1,0)"}));
}

TEST_F(Pipeline, PenOutsideItsRangeIsFatalWithTheCallersArgumentNumber) {
  openDrawing();
  flushLog();
  EXPECT_EXIT(LINE(1, 1, 256), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(LINE3(1, 1, 1, -1), ::testing::ExitedWithCode(1), "");
  const Lines log = logLines();
  EXPECT_EQ(Lines(log.begin(), log.begin() + 7), errorReport(11, 3, 3, 106, 3, 256));
  EXPECT_EQ(Lines(log.begin() + 7, log.begin() + 14), errorReport(11, 3, 3, 104, 4, -1));
}

TEST_F(Pipeline, ClippedEndIsDrawnAndTheNextDrawStartsWithAMove) {
  openDrawing();
  WINDW(0, 1, 0, 1);
  CLICTL(1);
  driver.clear();
  LINE(0.5F, 0.5F, 0);
  LINE(2, 0.5F, 1);
  LINE(0, 0.5F, 1);
  EXPECT_EQ(sent(), (Lines{"5.1 (0.5,0.5,0)", "5.3 (1,0.5,0)", "5.1 (1,0.5,0)", "5.3 (0,0.5,0)"}));
}

TEST_F(Pipeline, RejectedSegmentSendsNothing) {
  openDrawing();
  WINDW(0, 1, 0, 1);
  CLICTL(1);
  driver.clear();
  LINE(2, 2, 0);
  LINE(3, 2, 1);
  EXPECT_TRUE(sent().empty());
  // From the rejected end, the next segment enters the window at (1, 0.8).
  LINE(0.5F, 0.5F, 1);
  ASSERT_EQ(sent().size(), 2U);
  expectPoint(0, 1, 1, 0.8F, 0);
  expectPoint(1, 3, 0.5F, 0.5F, 0);
}

TEST_F(Pipeline, ClippingInAThreeDimensionalWindowCutsAtZ) {
  openDrawing();
  CLICTL(1);  // the window has no axes set: it counts as three-dimensional
  driver.clear();
  LINE3(0.5F, 0.5F, 0.5F, 0);
  LINE3(0.5F, 0.5F, 2, 1);
  ASSERT_EQ(sent().size(), 2U);
  expectPoint(0, 1, 0.5F, 0.5F, 0.5F);
  expectPoint(1, 3, 0.5F, 0.5F, 1);
}

TEST_F(Pipeline, SegmentReachingBehindTheEyeIsCutAtZmax) {
  openDrawing();
  CLICTL(1);
  testing::setTransformationForTests(kPerspective);
  driver.clear();
  LINE3(0.2F, 0.2F, 0.2F, 0);  // w 0.8: (0.25, 0.25, 0.25)
  LINE3(0.2F, 0.2F, 2, 1);     // w -1: behind the eye
  ASSERT_EQ(sent().size(), 2U);
  expectPoint(0, 1, 0.25F, 0.25F, 0.25F);
  expectPoint(1, 3, 0.4F, 0.4F, 1);
  // Both ends behind the eye: rejected. The end after a cut needs a move.
  LINE3(0.3F, 0.3F, 3, 1);
  EXPECT_EQ(sent().size(), 2U);
  LINE3(0.2F, 0.2F, 0.2F, 1);
  ASSERT_EQ(sent().size(), 4U);
  expectPoint(2, 1, 0.4214286F, 0.4214286F, 1);  // cut from (0.3, 0.3, 3, -2)
  expectPoint(3, 3, 0.25F, 0.25F, 0.25F);
}

TEST_F(Pipeline, PointsWithWNearZeroAreRejectedWithoutClipping) {
  openDrawing();
  WINDW(0, 1, 0, 1);
  testing::setTransformationForTests(kWIsX);
  driver.clear();
  LINE(1, 0.5F, 0);
  LINE(0, 0.5F, 1);  // w = 0
  LINE(2, 1, 1);     // from the rejected point
  EXPECT_TRUE(sent().empty());
  LINE(1, 1, 1);
  EXPECT_EQ(sent(), (Lines{"5.1 (1,0.5,0)", "5.3 (1,1,0)"}));
}

TEST_F(Pipeline, PointsWithWNearZeroAreRejectedInATwoDimensionalClipWindow) {
  openDrawing();
  WINDW(-5, 5, -5, 5);
  CLICTL(1);
  testing::setTransformationForTests(kWIsX);
  driver.clear();
  LINE(1, 0.5F, 0);
  LINE(1e-7F, 0.5F, 1);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(transformState().pendingMove);
}

TEST_F(Pipeline, TransformedPointsAreSentDivided) {
  openDrawing();
  testing::setTransformationForTests({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 1, 0, 2});
  driver.clear();
  LINE(1, 1, 0);
  LINE(3, 1, 1);
  EXPECT_EQ(sent(), (Lines{"5.1 (1.5,1.5,0)", "5.3 (3.5,1.5,0)"}));
}

TEST_F(Pipeline, RelativePointsAddTheLastPoint) {
  openDrawing();
  LINE(1, 1, 0);
  CurrentPoint& p = transformState().point;
  p.x = 0.5F;
  p.y = 0;
  p.z = 0;
  p.w = 0;
  p.pen = 1;
  p.mode = 1;
  PNTOUT();
  EXPECT_EQ(sent(), (Lines{"5.1 (1,1,0)", "5.3 (1.5,1,0)"}));
}

TEST_F(Pipeline, ClipBoundaryMovesAlongTheOtherAxes) {
  VOPX();
  const std::array<float, 6> box{0, 1, 0, 1, 0, 1};
  WINSET(3, box);
  Point3 p{2, 0, 0};
  CLPBND(p, {0, 1, 1}, OUTCOD(p));
  EXPECT_EQ(p, (Point3{1, 0.5F, 0.5F}));
  Point3 q{0.5F, 0.5F, 3};
  EXPECT_EQ(OUTCOD(q), 32);
  CLPBND(q, {0.5F, 0, -1}, OUTCOD(q));
  EXPECT_EQ(q, (Point3{0.5F, 0.25F, 1}));
  EXPECT_EQ(OUTCOD({-1, -1, -1}), 1 | 4 | 16);
}

}  // namespace
}  // namespace trevan
