// Tests of the views: axonometric matrices, view matrices and scales,
// fitting to the picture extent, zooming with linked views, which view
// holds a point, the flags and values of the view state, and the extent box.
#include "picture/views/views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frame/messages/notixa.h"
#include "picture/testing/picture_fixture.h"
#include "picture/vecmat/vecmat.h"

namespace trevan {
namespace {

using Vec3 = std::array<float, 3>;
using Lines = std::vector<std::string>;

// Element (i, j), counted from 1, of a 4 x 4 matrix.
float el(const Matrix4& m, int i, int j) {
  // Storage is column-major: element (i, j) sits at index (j-1)*4 + i-1, so (2, 3) is index 9 and
  // the last column holds indices 12 to 15.
  return m[static_cast<std::size_t>((j - 1) * 4 + i - 1)];
}

// Row i of the upper 3 x 3 part of a 4 x 4 matrix.
Vec3 row(const Matrix4& m, int i) { return {el(m, i, 1), el(m, i, 2), el(m, i, 3)}; }

// Used below to check that the rows of an axonometric matrix have unit length and are at right
// angles to each other.
float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The point p through the matrix of view v.
Vec3 through(int v, const Vec3& p) {
  Vec3 q{};
  MATPNT(viewAt(v)->matrix, p, q);
  return q;
}

// The picture point that view v shows at (x, y) on its screen plane z = 0.
Vec3 pictureAt(int v, float x, float y) {
  Matrix4 inverse{};
  std::array<float, 24> work{};
  std::array<int, 4> indx{};
  int err = 0;
  // The 24 floats and 4 ints are scratch space for the inversion; err comes back nonzero when the
  // inversion fails, which a view matrix with a zero scale would cause.
  MATINV(viewAt(v)->matrix, 4, inverse, work, indx, err);
  EXPECT_EQ(err, 0);
  // Every depth shows at the same x and y; take depth 0.
  Vec3 p{};
  MATPNT(inverse, Vec3{x, y, 0.0F}, p);
  return p;
}

// A fixture with the message library started.
class Views : public testing::PictureTest {
 protected:
  // Gives view v the viewport box from (x, y) of width w and height h.
  static void setBox(int v, float x, float y, float w, float h) {
    // The box keeps the lower corner first and the upper corner from index 3, so box[3] - box[0]
    // is the width and box[4] - box[1] is the height; depth runs from 0 to 1.
    viewAt(v)->box = {x, y, 0.0F, x + w, y + h, 1.0F};
  }
};

TEST_F(Views, AxonometricMatrixShowsTheChosenAxisUpward) {
  Matrix4 a{};
  a.fill(7.0F);  // elements AXONY does not write keep their values
  AXONY(Vec3{0.5F, -1.0F, 0.5F}, 0.001F, 3, a);
  const Vec3 right = row(a, 1);
  const Vec3 up = row(a, 2);
  const Vec3 eye = row(a, 3);
  // The eye row is the eye vector made unit length: |(0.5, -1, 0.5)| = sqrt(0.25 + 1 + 0.25) =
  // sqrt(1.5).
  const float d = std::sqrt(1.5F);
  EXPECT_NEAR(eye[0], 0.5F / d, 1e-6);
  EXPECT_NEAR(eye[1], -1.0F / d, 1e-6);
  EXPECT_NEAR(eye[2], 0.5F / d, 1e-6);
  // Orthonormal rows, right-handed: right x up = eye.
  for (const Vec3& r : {right, up, eye}) EXPECT_NEAR(dot(r, r), 1.0F, 1e-6);
  EXPECT_NEAR(dot(right, up), 0.0F, 1e-6);
  EXPECT_NEAR(dot(right, eye), 0.0F, 1e-6);
  // This checks only the x part of the cross product, right[1]*up[2] - right[2]*up[1].
  EXPECT_NEAR(right[1] * up[2] - right[2] * up[1], eye[0], 1e-6);
  // Picture z is vertical on the screen and points up.
  EXPECT_NEAR(el(a, 1, 3), 0.0F, 1e-6);
  // Here up is picture z made perpendicular to the eye: eye z is 0.5/sqrt(1.5) ≈ 0.408, so up z is
  // sqrt(1 - 0.167) ≈ 0.913.
  EXPECT_GT(el(a, 2, 3), 0.5F);
  EXPECT_EQ(el(a, 4, 4), 1.0F);
  // AXONY writes the upper 3 x 3 part and element (4, 4) only; the other six elements of row 4 and
  // column 4 keep the 7s.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(el(a, i, 4), 7.0F);
    EXPECT_EQ(el(a, 4, i), 7.0F);
  }
  // A negative axis points down.
  AXONY(Vec3{0.5F, -1.0F, 0.5F}, 0.001F, -3, a);
  EXPECT_LT(el(a, 2, 3), -0.5F);
  // A legal call logs nothing.
  EXPECT_TRUE(messages().empty());
}

// When the eye lies along the chosen axis, the axis cannot be projected onto the screen, so a
// fixed right and up pair is taken; a negative axis negates both, and the eye's length does not
// matter.
TEST_F(Views, EyeAlongTheAxisTakesTheFixedUpVector) {
  struct Case {
    Vec3 eye;
    int iax;
    Vec3 right, up;
  } cases[] = {
      {{0, 0, 1}, 3, {1, 0, 0}, {0, 1, 0}},   {{0, 0, 2}, -3, {-1, 0, 0}, {0, -1, 0}},
      {{3, 0, 0}, 1, {0, 1, 0}, {0, 0, 1}},   {{0, 1, 0}, 2, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, -1}, 3, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // Each case starts from the identity, so nothing carries over from the case before.
    Matrix4 a = identityMatrix4();
    AXONY(c.eye, 0.001F, c.iax, a);
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(row(a, 1)[j], c.right[j], 1e-6) << c.iax << " right " << j;
      EXPECT_NEAR(row(a, 2)[j], c.up[j], 1e-6) << c.iax << " up " << j;
    }
  }
}

TEST_F(Views, IllegalAxisIsASystemError) {
  Matrix4 a = identityMatrix4();
  // Only -3 to 3 without 0 are legal; each illegal value ends the death-test child with code 1.
  for (int iax : {4, 0, -4}) {
    flushLogs();
    EXPECT_EXIT(AXONY(Vec3{1, 1, 1}, 0.001F, iax, a), ::testing::ExitedWithCode(1), "") << iax;
  }
  const Lines log = messages();
  // The last two lines come from the last child, the one with iax -4.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(Lines(log.end() - 2, log.end()),
            (Lines{" ***** SYSTEM ERROR IN ROUTINE: AXONY *****", "       WRONG IAX ARRAY VALUE"}));
}

TEST_F(Views, DefaultEyeIsRefusedWithAWarningAndTheViewStays) {
  setBox(1, 0.1F, 0.1F, 0.8F, 0.8F);
  VEWSET(1, Vec3{1, -1, 1}, 3);
  // This is a copy, so the checks below compare against the state before the refused call.
  const View before = *viewAt(1);
  Vec3 eye{9, 9, 9};
  VEWDEF(eye);
  // VEWDEF overwrites all three components, here the 9s, with the zero default.
  EXPECT_EQ(eye, (Vec3{0, 0, 0}));
  VEWSET(1, eye, 4);  // the eye is looked at first: no stop for the axis
  const View& after = *viewAt(1);
  EXPECT_EQ(after.eye, before.eye);
  EXPECT_EQ(after.axonometric, before.axonometric);
  EXPECT_EQ(after.matrix, before.matrix);
  EXPECT_EQ(messages(),
            (Lines{"     * LENGTH OF VECTOR FOR EYEPOINT", "       DIRECTION IS ZERO"}));
}

TEST_F(Views, ViewMatrixPutsTheCentreAtTheViewportCentreAtItsScale) {
  View& v = *viewAt(2);
  // The viewport centre is (0.2 + 0.3, 0.1 + 0.2) = (0.5, 0.3).
  setBox(2, 0.2F, 0.1F, 0.6F, 0.4F);
  v.centre = {1, 2, 3};
  v.scale = 0.5F;
  VEWSET(2, Vec3{0, 0, 1}, 3);  // right x, up y
  EXPECT_EQ(v.eye, (Vec3{0, 0, 1}));
  const Vec3 c = through(2, {1, 2, 3});
  EXPECT_NEAR(c[0], 0.5F, 1e-6);
  EXPECT_NEAR(c[1], 0.3F, 1e-6);
  // The centre maps to the viewport centre, and to depth 0.5, halfway between the box depths 0 and
  // 1.
  EXPECT_NEAR(c[2], 0.5F, 1e-6);
  const Vec3 q = through(2, {3, 1, 3});  // 2 right, 1 down, at half scale
  // Traced: the offset from the centre is (2, -1, 0), which is (1, -0.5) at scale 0.5, and adding
  // (0.5, 0.3) gives (1.5, -0.2).
  EXPECT_NEAR(q[0], 1.5F, 1e-6);
  EXPECT_NEAR(q[1], -0.2F, 1e-6);
  EXPECT_EQ(el(v.matrix, 4, 4), 1.0F);
  // The last row is (0, 0, 0, 1), so points map without a perspective divide.
  EXPECT_EQ(el(v.matrix, 4, 1), 0.0F);
  Vec3 r{};
  // With the eye along +z at scale 0.5, the third row is (0, 0, 0.5).
  VEWROW(2, r);  // the scaled viewing direction
  EXPECT_NEAR(r[2], 0.5F, 1e-6);
  EXPECT_NEAR(r[0], 0.0F, 1e-6);
}

TEST_F(Views, AllViewsAreSetFromTheirStoredEyes) {
  viewState().table.count = 3;
  viewAt(1)->eye = {0, 0, 1};
  viewAt(2)->eye = {1, 0, 0};
  viewAt(3)->eye = {0, 1, 0};
  const std::array<int, 3> iax{3, 1, 2};
  // Each of the table.count views gets its own axis from iax; views 2 and 3 look along their axes
  // and so take the fixed pairs from the test above.
  VEWALL(iax, 3);
  EXPECT_NEAR(el(viewAt(1)->axonometric, 1, 1), 1.0F, 1e-6);  // right x
  EXPECT_NEAR(el(viewAt(2)->axonometric, 2, 3), 1.0F, 1e-6);  // up z
  EXPECT_NEAR(el(viewAt(3)->axonometric, 2, 1), 1.0F, 1e-6);  // up x
}

TEST_F(Views, ScalesFollowTheSmallerViewportSide) {
  setBox(1, 0.0F, 0.0F, 0.8F, 0.6F);
  setBox(2, 0.0F, 0.0F, 0.3F, 0.5F);
  setBox(3, 0.0F, 0.0F, 0.4F, 0.4F);
  SETFOL(1, 1);
  SETFOL(2, 1);
  SCLTRN(2.0F, Vec3{1, 1, 1}, 1);
  // Scale is the smaller viewport side over the size: min(0.8, 0.6) / 2 = 0.3.
  EXPECT_FLOAT_EQ(viewAt(1)->scale, 0.3F);
  EXPECT_EQ(viewAt(1)->centre, (Vec3{1, 1, 1}));
  // Other views take centre and size of view 1 and ignore their arguments.
  SCLTRN(7.0F, Vec3{5, 5, 5}, 2);
  // View 2 follows view 1 and so takes size 2, giving min(0.3, 0.5) / 2 = 0.15; the 7 and (5, 5,
  // 5) are not used.
  EXPECT_FLOAT_EQ(viewAt(2)->scale, 0.15F);
  EXPECT_EQ(viewAt(2)->centre, (Vec3{1, 1, 1}));
  EXPECT_EQ(viewAt(2)->size, 2.0F);
  SCLTRN(7.0F, Vec3{5, 5, 5}, 3);  // scale-follow off: the scale stays
  EXPECT_EQ(viewAt(3)->scale, 1.0F);
  EXPECT_EQ(viewAt(3)->size, 2.0F);
  CMPSCL(1.0F, 3);
  EXPECT_FLOAT_EQ(viewAt(3)->scale, 0.5F);
  // After a zoom, scaling view 1 turns scale-follow of views 1, 3 and 7 on.
  SETFOL(1, 0);
  SETZOM(1);
  SCLTRN(4.0F, Vec3{0, 0, 0}, 1);
  EXPECT_EQ(GETZOM(), 0);
  EXPECT_EQ(GETFOL(3), 1);
  EXPECT_EQ(GETFOL(7), 1);
  // With size 4, view 1's scale is 0.6 / 4 = 0.15.
  EXPECT_FLOAT_EQ(viewAt(1)->scale, 0.15F);
}

TEST_F(Views, ScalesOfAZeroSizeStopTheProgram) {
  setBox(1, 0.0F, 0.0F, 0.8F, 0.8F);
  SETFOL(1, 1);
  flushLogs();
  // Death tests run in a child process, so this parent's view state is not changed by the call.
  EXPECT_EXIT(SCLTRN(0.0F, Vec3{0, 0, 0}, 1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(SCLTRN(1.0F, Vec3{0, 0, 0}, 2), ::testing::ExitedWithCode(1), "");  // S(1) is 0
  // A zero box makes the smaller side, and so the picture size for SCLPIC, zero.
  setBox(1, 0.0F, 0.0F, 0.0F, 0.0F);
  flushLogs();
  EXPECT_EXIT(SCLPIC(), ::testing::ExitedWithCode(1), "");
  const Lines log = messages();
  for (const char* routine : {"CMPSCL", "SCLTRN", "SCLPIC"})
    EXPECT_NE(std::find(log.begin(), log.end(),
                        std::string(" ***** SYSTEM ERROR IN ROUTINE: ") + routine + " *****"),
              log.end())
        << routine;
  // Each of the three stopped calls logs one DIVISION BY ZERO line.
  EXPECT_EQ(std::count(log.begin(), log.end(), "       DIVISION BY ZERO"), 3);
}

TEST_F(Views, ScaledTolerancesFollowThePictureSize) {
  setBox(1, 0.1F, 0.0F, 0.5F, 0.8F);
  SCLPIC();
  // Both expected values are the unscaled tolerances times 0.8, the height and larger side of this
  // viewport: 0.001 * 0.8 = 0.0008.
  EXPECT_FLOAT_EQ(viewState().scaledTolerances[0], 0.0008F);
  EXPECT_FLOAT_EQ(viewState().scaledTolerances[1], 8e-9F);
  EXPECT_FLOAT_EQ(viewState().tolerances[0], 0.001F);
}

TEST_F(Views, FitShowsTheWholeUnitCubeInEveryView) {
  viewState().table.count = 2;
  setBox(1, 0.1F, 0.1F, 0.8F, 0.8F);
  setBox(2, 0.5F, 0.0F, 0.4F, 0.3F);
  VEWSET(1, Vec3{0.5F, -1.0F, 0.5F}, 3);
  VEWSET(2, Vec3{1, 1, 1}, 3);
  PICFIT();
  EXPECT_EQ(viewState().fitPending, 1);  // nothing while the extent is empty
  for (float x : {0.0F, 1.0F})
    for (float y : {0.0F, 1.0F})
      for (float z : {0.0F, 1.0F}) EXTADD(x, y, z);
  // Eight corners of the unit cube give a non-empty extent, so the fit now runs and clears the
  // pending flag.
  PICFIT();
  EXPECT_EQ(viewState().fitPending, 0);
  for (int v = 1; v <= 2; ++v) {
    const View& view = *viewAt(v);
    EXPECT_EQ(view.centre, (Vec3{0.5F, 0.5F, 0.5F})) << v;
    // The size is the cube's diagonal sqrt(3) ≈ 1.732 with 10 percent added, ≈ 1.905; view 1 (side
    // 0.8) then gets scale ≈ 0.42 and view 2 (side 0.3) gets ≈ 0.157.
    EXPECT_FLOAT_EQ(view.size, 1.1F * std::sqrt(3.0F)) << v;
    // Fitting sets every view's size on its own, so it turns scale-follow off.
    EXPECT_EQ(view.scaleFollow, 0) << v;
    const float side = std::min(view.box[3] - view.box[0], view.box[4] - view.box[1]);
    EXPECT_FLOAT_EQ(view.scale, side / view.size) << v;
    for (float x : {0.0F, 1.0F})
      for (float y : {0.0F, 1.0F})
        for (float z : {0.0F, 1.0F}) {
          const Vec3 q = through(v, {x, y, z});
          // The margin on the diagonal keeps every corner strictly inside the viewport, whatever
          // the eye direction.
          EXPECT_GT(q[0], view.box[0]) << v;
          EXPECT_LT(q[0], view.box[3]) << v;
          EXPECT_GT(q[1], view.box[1]) << v;
          EXPECT_LT(q[1], view.box[4]) << v;
        }
    const Vec3 c = through(v, {0.5F, 0.5F, 0.5F});
    EXPECT_NEAR(c[0], 0.5F * (view.box[0] + view.box[3]), 1e-6) << v;
    EXPECT_NEAR(c[1], 0.5F * (view.box[1] + view.box[4]), 1e-6) << v;
  }
}

TEST_F(Views, FitOfASinglePointDoesNothing) {
  // One point gives an extent of zero size, so there is nothing to fit: the flag stays set and the
  // size stays 0.
  EXTADD(1, 2, 3);
  PICFIT();
  EXPECT_EQ(viewState().fitPending, 1);
  EXPECT_EQ(viewAt(1)->size, 0.0F);
}

// Ten views with 0.8 x 0.8 viewports at different places, fitted to a cube.
class Zoom : public Views {
 protected:
  void SetUp() override {
    Views::SetUp();
    fitTenViews();
  }
  // Lays out, sets up and fits the ten views afresh.
  void fitTenViews() {
    // The zoom cases call this again for each case, so the state is reset first and no zoom
    // carries over.
    resetViewState();
    viewState().table.count = kMaxViews;
    for (int v = 1; v <= kMaxViews; ++v) {
      // The viewports move right by 0.05 per view: view 1 spans x 0.05 to 0.85, view 10 spans 0.5
      // to 1.3.
      setBox(v, 0.05F * static_cast<float>(v), 0.1F, 0.8F, 0.8F);
      // The eye's z part grows with v, so no two views have the same matrix.
      VEWSET(v, Vec3{1.0F, -2.0F, 0.5F * static_cast<float>(v)}, 3);
    }
    EXTADD(0, 0, 0);
    EXTADD(2, 2, 2);
    PICFIT();
    // scales_ is indexed by view number from 1; element 0 is not used.
    for (int v = 1; v <= kMaxViews; ++v) scales_[v] = viewAt(v)->scale;
  }
  // The scale of view v over its scale after fitting.
  float factor(int v) const { return viewAt(v)->scale / scales_[v]; }

  std::array<float, kMaxViews + 1> scales_{};
};

TEST_F(Zoom, LinkedViewsZoomTogetherAboutTheRectangleCentre) {
  const std::array<float, 2> centre{0.25F, 0.75F};
  struct Case {
    int mode, view;
    bool in;
    std::vector<int> zoomed;
  } cases[] = {
      {0, 3, true, {1, 3, 7}}, {0, 3, false, {1, 3, 7}}, {0, 1, true, {1, 3, 7}},
      {1, 10, true, {8, 10}},  {1, 8, false, {8, 10}},   {0, 8, true, {8}},
      {1, 3, true, {3}},       {0, 2, false, {2}},
  };
  for (const Case& c : cases) {
    fitTenViews();
    viewState().layoutMode = c.mode;
    // The picture points each view shows at the rectangle centre and a bit beside.
    std::array<Vec3, kMaxViews + 1> atCentre{};
    std::array<Vec3, kMaxViews + 1> beside{};
    for (int v = 1; v <= kMaxViews; ++v) {
      const std::array<float, 6>& b = viewAt(v)->box;
      // The rectangle centre is given as fractions of the viewport: in view 1, x = 0.05 + 0.25 *
      // 0.8 = 0.25.
      const float x = b[0] + centre[0] * (b[3] - b[0]);
      const float y = b[1] + centre[1] * (b[4] - b[1]);
      atCentre[v] = pictureAt(v, x, y);
      beside[v] = pictureAt(v, x + 0.01F, y - 0.02F);
    }
    if (c.in)
      ZOOMIN(0.2F, 0.2F, c.view, centre);
    else
      ZOOMOT(0.2F, 0.2F, c.view, centre);
    // A 0.2 rectangle in a 0.8 viewport zooms in by 0.8 / 0.2 = 4 and zooms out by the inverse,
    // 0.25.
    const float f = c.in ? 4.0F : 0.25F;
    for (int v = 1; v <= kMaxViews; ++v) {
      const bool zoomed = std::find(c.zoomed.begin(), c.zoomed.end(), v) != c.zoomed.end();
      EXPECT_FLOAT_EQ(factor(v), zoomed ? f : 1.0F) << c.mode << " " << c.view << " view " << v;
      if (!zoomed) continue;
      const std::array<float, 6>& b = viewAt(v)->box;
      // After the zoom, the picture point that was at the rectangle centre shows at the viewport
      // centre.
      const Vec3 q = through(v, atCentre[v]);
      EXPECT_NEAR(q[0], 0.5F * (b[0] + b[3]), 1e-4) << v;
      EXPECT_NEAR(q[1], 0.5F * (b[1] + b[4]), 1e-4) << v;
      const Vec3 r = through(v, beside[v]);
      // Offsets on the screen grow by the same factor: 0.01 becomes 0.04 after zooming in.
      EXPECT_NEAR(r[0] - q[0], 0.01F * f, 1e-4) << v;
      EXPECT_NEAR(r[1] - q[1], -0.02F * f, 1e-4) << v;
    }
  }
}

TEST_F(Zoom, TheLargerRatioOfAnUnevenRectangleDecides) {
  const std::array<float, 2> centre{0.5F, 0.5F};
  // With a 0.2 by 0.1 rectangle, the larger side 0.2 gives 0.8 / 0.2 = 4, not 8.
  ZOOMIN(0.2F, 0.1F, 2, centre);
  EXPECT_FLOAT_EQ(factor(2), 4.0F);
  ZOOMOT(0.2F, 0.1F, 4, centre);
  EXPECT_FLOAT_EQ(factor(4), 0.25F);
}

TEST_F(Zoom, EmptyRectanglesAndOutsideViewsChangeNothing) {
  const std::array<float, 2> centre{0.5F, 0.5F};
  // The table is copied, so the matrices are checked against the state before these calls.
  const ViewTable before = viewState().table;
  ZOOMIN(0.0F, 0.0F, 2, centre);
  ZOOMIN(0.2F, -0.1F, 2, centre);
  ZOOMOT(0.0F, 0.0F, 2, centre);
  // Views 11 and 0 lie outside the ten-view table.
  ZOOMIN(0.2F, 0.2F, 11, centre);
  ZOOMOT(0.2F, 0.2F, 0, centre);
  for (int v = 1; v <= kMaxViews; ++v) {
    EXPECT_EQ(viewAt(v)->matrix, before.views[static_cast<std::size_t>(v - 1)].matrix) << v;
    EXPECT_EQ(factor(v), 1.0F) << v;
  }
}

TEST_F(Views, HitFindsTheFirstShownViewHoldingEachPoint) {
  viewState().table.count = 3;
  setBox(1, 0.0F, 0.0F, 0.5F, 0.5F);
  setBox(2, 0.4F, 0.0F, 0.4F, 0.8F);
  setBox(3, 0.0F, 0.5F, 0.5F, 0.5F);
  SETSHW(2, 1, 1);
  // Only views 2 and 3 are shown here, so hits on view 1 are passed over.
  SETSHW(3, 1, 1);  // view 1 is not shown
  int v1 = -1;
  int v2 = -1;
  std::array<float, 2> u1{9, 9};
  std::array<float, 2> u2{9, 9};
  VEWHIT(std::array<float, 2>{0.45F, 0.2F}, std::array<float, 2>{0.1F, 0.75F}, v1, u1, v2, u2);
  EXPECT_EQ(v1, 2);
  // (0.45, 0.2) lies in views 1 and 2; view 2 gives ((0.45 - 0.4) / 0.4, 0.2 / 0.8) = (0.125,
  // 0.25), the position as fractions of its viewport.
  EXPECT_NEAR(u1[0], 0.125F, 1e-6);
  EXPECT_NEAR(u1[1], 0.25F, 1e-6);
  EXPECT_EQ(v2, 3);
  // (0.1, 0.75) in view 3 gives (0.1 / 0.5, (0.75 - 0.5) / 0.5) = (0.2, 0.5).
  EXPECT_NEAR(u2[0], 0.2F, 1e-6);
  EXPECT_NEAR(u2[1], 0.5F, 1e-6);
  SETSHW(1, 1, 1);
  u2 = {9, 9};
  VEWHIT(std::array<float, 2>{0.45F, 0.2F}, std::array<float, 2>{0.9F, 0.9F}, v1, u1, v2, u2);
  EXPECT_EQ(v1, 1);  // in views 1 and 2: the first
  EXPECT_EQ(v2, 0);  // in none: position untouched
  EXPECT_EQ(u2, (std::array<float, 2>{9, 9}));
}

TEST_F(Views, FlagsAndValuesOfTheViewState) {
  EXPECT_EQ(GRATIO(1), 0.5F);
  EXPECT_EQ(GRATIO(2), 0.7F);
  SCRSIZ(1, 0.02F);
  SCRSIZ(2, 0.03F);
  EXPECT_EQ(viewState().characterWidth, 0.02F);
  EXPECT_EQ(viewState().characterHeight, 0.03F);
  viewState().parameters.integers[5] = 6;
  viewState().parameters.reals[24] = 2.5F;
  // PARINT and PARREA count from 1: PARINT(6) reads integers[5], and PARREA(25) reads reals[24].
  EXPECT_EQ(PARINT(6), 6);
  EXPECT_EQ(PARREA(25), 2.5F);
  // Index 0 gives 0.
  EXPECT_EQ(PARINT(0), 0);
  EXPECT_EQ(PARREA(26), 0.0F);
  EXPECT_EQ(NUMVEW(), 1);
  SETSHW(4, 2, 1);
  EXPECT_EQ(VEWSHW(4, 2), 1);
  EXPECT_EQ(VEWSHW(4, 1), 0);
  SETSHW(11, 1, 1);  // outside the table: ignored
  SETSHW(1, 3, 1);
  EXPECT_EQ(VEWSHW(11, 1), 0);
  EXPECT_EQ(VEWSHW(1, 3), 0);
  SETFOL(5, 1);
  EXPECT_EQ(GETFOL(5), 1);
  EXPECT_EQ(GETFOL(0), 0);
  SETFIT(0);
  EXPECT_EQ(viewState().fitPending, 0);
  EXPECT_EQ(LAYMOD(), 0);
  setBox(3, 0.1F, 0.2F, 0.3F, 0.4F);
  std::array<float, 4> box{};
  // VPTBOX returns x low, x high, y low, y high, which is not the box's order: 0.1, 0.1 + 0.3,
  // 0.2, 0.2 + 0.4.
  VPTBOX(3, box);
  EXPECT_FLOAT_EQ(box[0], 0.1F);
  EXPECT_FLOAT_EQ(box[1], 0.4F);
  EXPECT_FLOAT_EQ(box[2], 0.2F);
  EXPECT_FLOAT_EQ(box[3], 0.6F);
  flushLogs();
  EXPECT_EXIT(GRATIO(3), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(SCRSIZ(0, 1.0F), ::testing::ExitedWithCode(1), "");
  const Lines log = messages();
  EXPECT_NE(std::find(log.begin(), log.end(), " ***** SYSTEM ERROR IN ROUTINE: GRATIO *****"),
            log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), " ***** SYSTEM ERROR IN ROUTINE: SCRSIZ *****"),
            log.end());
}

TEST_F(Views, ScreenCountsOnlyWhenItIsTheOpenCurrentDevice) {
  PictureDeviceSlots& s = pictureDeviceSlots();
  EXPECT_EQ(ISSCRN(), 0);
  s.slots[2] = PictureDeviceSlot{72, kSlotOpen, kSlotScreen, 256, 1};
  s.slots[0] = PictureDeviceSlot{0, kSlotCurrent, kSlotOther, 2, 0};
  EXPECT_EQ(ISSCRN(), 0);
  s.slots[2].state = kSlotAssigned;  // released, waiting to be opened again
  EXPECT_EQ(ISSCRN(), 0);
  s.slots[0].state = kSlotOpen;
  s.slots[2].state = kSlotCurrent;
  // Only this last case returns 1: the screen slot counts when it is the current one, and a screen
  // slot that is only open or assigned does not.
  EXPECT_EQ(ISSCRN(), 1);
}

TEST_F(Views, MatrixRowsScaleWithALastUnitRow) {
  // Stored by columns, so the first column is (1, 2, 3).
  const std::array<float, 9> m{1, 2, 3, 4, 5, 6, 7, 8, 9};  // columns
  std::array<float, 9> r{};
  SCLMAT(2.0F, m, 3, r);
  // Rows 1 and 2 are doubled and row 3 becomes (0, 0, 1): column 1 (1, 2, 3) becomes (2, 4, 0).
  EXPECT_EQ(r, (std::array<float, 9>{2, 4, 0, 8, 10, 0, 14, 16, 1}));
  std::array<float, 9> same = m;
  // Input and output may be the same array.
  SCLMAT(2.0F, same, 3, same);
  EXPECT_EQ(same, r);
  std::array<float, 4> small{};
  // A four-element output cannot hold nine values, so it is left as it was.
  SCLMAT(2.0F, m, 3, small);  // too short for the result: nothing
  EXPECT_EQ(small, (std::array<float, 4>{}));
}

TEST_F(Views, ExtentBoxGrowsFromTheFirstPoint) {
  float box[6] = {9, 9, 9, 9, 9, 9};
  EXTBOX(box[0], box[1], box[2], box[3], box[4], box[5]);
  // The empty extent reads as all zeros.
  for (float b : box) EXPECT_EQ(b, 0.0F);
  EXTADD(1, 2, 3);
  EXTBOX(box[0], box[1], box[2], box[3], box[4], box[5]);
  // The order is x, y, z minimum, then x, y, z maximum; a single point is both.
  EXPECT_EQ(std::vector<float>(box, box + 6), (std::vector<float>{1, 2, 3, 1, 2, 3}));
  EXTADD(-1, 5, 3);
  EXTADD(0, 0, 4);
  EXTBOX(box[0], box[1], box[2], box[3], box[4], box[5]);
  // Traced: x from -1 to 1, y from 0 to 5, z from 3 to 4.
  EXPECT_EQ(std::vector<float>(box, box + 6), (std::vector<float>{-1, 0, 3, 1, 5, 4}));
  // A new picture empties it.
  openDevice(kSlotOther, 8);
  // PICCLR is called with a device opened first.
  PICCLR();
  EXTBOX(box[0], box[1], box[2], box[3], box[4], box[5]);
  for (float b : box) EXPECT_EQ(b, 0.0F);
  EXTADD(-5, -5, -5);
  EXTBOX(box[0], box[1], box[2], box[3], box[4], box[5]);
  // The zeros of the empty extent are not bounds: the first point alone sets both corners, so the
  // maximum is -5, not 0.
  EXPECT_EQ(std::vector<float>(box, box + 6), (std::vector<float>{-5, -5, -5, -5, -5, -5}));
}

}  // namespace
}  // namespace trevan
