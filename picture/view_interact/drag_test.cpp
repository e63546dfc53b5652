// Tests of the rotation matrices and of rotating and panning views by
// dragging the pointer in the picture area of the headless window screen.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "graphics/core/devices.h"
#include "graphics/core/fill.h"
#include "graphics/drivers/screen/window_table.h"
#include "picture/testing/picture_screen.h"
#include "picture/vecmat/vecmat.h"
#include "picture/view_interact/view_interact.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

using Mat3 = std::array<float, 9>;
using Vec3 = std::array<float, 3>;

// The 3 x 3 rotation about axis 1, 2 or 3 by `degrees`, element (i, j) at [(j - 1) * 3 + i - 1].
Mat3 rotation(int axis, float degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const auto c = static_cast<float>(std::cos(a));
  const auto s = static_cast<float>(std::sin(a));
  switch (axis) {
    case 2: return {c, 0, -s, 0, 1, 0, s, 0, c};
    case 3: return {c, s, 0, -s, c, 0, 0, 0, 1};
    default: return {1, 0, 0, 0, c, s, 0, -s, c};
  }
}

// R with a zero fourth row and column, as a 4 x 4 matrix.
Matrix4 widened(const Mat3& r) {
  Matrix4 m{};
  for (std::size_t j = 0; j < 3; ++j)
    for (std::size_t i = 0; i < 3; ++i) m[j * 4 + i] = r[j * 3 + i];
  return m;
}

void expectNear(const Matrix4& a, const Matrix4& b, float tolerance, const std::string& what) {
  for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(a[k], b[k], tolerance) << what << " element " << k;
}

using Rotation = testing::PictureTest;

TEST_F(Rotation, RotationMatricesAboutEachAxis) {
  // At 90 degrees: axis 1 turns y into z, axis 2 z into x, axis 3 x into y; 7 is axis 1.
  struct Case {
    int axis;
    Mat3 expected;
  } cases[] = {
      {1, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
      {2, {0, 0, -1, 0, 1, 0, 1, 0, 0}},
      {3, {0, 1, 0, -1, 0, 0, 0, 0, 1}},
      {7, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
  };
  for (const Case& c : cases) {
    Mat3 r{};
    r.fill(9.0F);
    float angle = 90.0F;
    ROTMAT(c.axis, angle, r);
    EXPECT_NEAR(angle, std::numbers::pi_v<float> / 2, 1e-6) << c.axis;
    for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(r[k], c.expected[k], 1e-6) << c.axis << " " << k;
  }
}

TEST_F(Rotation, RotatingAViewMultipliesItsAxonometricMatrix) {
  View& v = *viewAt(1);
  v.box = {0, 0, 0, 1, 1, 1};
  VEWSET(1, Vec3{0.5F, -1.0F, 0.5F}, 3);
  float angle = 30.0F;
  Mat3 r{};
  ROTMAT(2, angle, r);
  const Matrix4 r4 = widened(r);
  for (int pre : {0, 1}) {
    const Matrix4 a = v.axonometric;
    Matrix4 expected{};
    if (pre != 0)
      MATMUL(a, r4, expected, 4, 4, 4);
    else
      MATMUL(r4, a, expected, 4, 4, 4);
    ROTVEW(1, r, pre);
    expectNear(v.axonometric, expected, 0.0F, "pre " + std::to_string(pre));
    // The view matrix follows: the centre still shows at the viewport's centre.
    Vec3 q{};
    MATPNT(v.matrix, v.centre, q);
    EXPECT_NEAR(q[0], 0.5F, 1e-6);
    EXPECT_NEAR(q[1], 0.5F, 1e-6);
  }
}

// Dragging in the picture area of the window screen.
class Dragging : public testing::PictureScreenTest {
 protected:
  void SetUp() override {
    PictureScreenTest::SetUp();
    // View 1 fills most of the picture area and shows the unit cube.
    View& v = *viewAt(1);
    v.box = {0.1F, 0.1F, 0, 0.9F, 0.9F, 1};
    v.display[0] = 1;
    v.scaleFollow = 1;
    clipToViewport(1);
    VEWSET(1, Vec3{1, -1, 1}, 3);
    SCLTRN(2.0F, Vec3{0.5F, 0.5F, 0.5F}, 1);
    EXTADD(0, 0, 0);
    EXTADD(1, 1, 1);
  }
  // Every pixel of the picture area of colour c.
  int count(winsys::Color c) const {
    int n = 0;
    for (int y = 0; y <= kUnit; ++y)
      for (int x = 0; x <= kUnit; ++x)
        if (pixel(x, y) == c) ++n;
    return n;
  }
};

TEST_F(Dragging, EachMoveRotatesTheCurrentViewAndRedrawsSegmentOne) {
  // The picture area shows something else before.
  BGNPIC(7);
  COLUSE(5);
  POLY(std::array<float, 4>{0, 1, 1, 0}, std::array<float, 4>{0, 0, 1, 1}, 4, 1);
  ENDPIC();
  const winsys::Color before = colourOfCode(5);
  ASSERT_EQ(pixel(0, 0), before);
  const Matrix4 a0 = viewAt(1)->axonometric;
  press(0.5F, 0.5F);
  moveTo(0.5F, 0.6F);  // up by 0.1: -44 degrees about the screen x axis
  moveTo(0.6F, 0.6F);  // right by 0.1: +44 degrees about the screen y axis
  release(0.6F, 0.6F);
  const DragEnding end = VEWROT();
  EXPECT_EQ(display->scriptedLeft(), 0u);
  EXPECT_FALSE(end.windowEvent);
  EXPECT_EQ(end.window, 3);
  EXPECT_EQ(end.event[1], 1);  // the release
  EXPECT_EQ(end.event[3], 0);

  Matrix4 a1{};
  Matrix4 a2{};
  MATMUL(widened(rotation(1, -44.0F)), a0, a1, 4, 4, 4);
  MATMUL(widened(rotation(2, 44.0F)), a1, a2, 4, 4, 4);
  for (std::size_t j = 0; j < 3; ++j)
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_NEAR(viewAt(1)->axonometric[j * 4 + i], a2[j * 4 + i], 1e-5) << i << "," << j;
  // The view matrix follows the rotation about the view's centre.
  Vec3 q{};
  MATPNT(viewAt(1)->matrix, Vec3{0.5F, 0.5F, 0.5F}, q);
  EXPECT_NEAR(q[0], 0.5F, 1e-5);
  EXPECT_NEAR(q[1], 0.5F, 1e-5);

  // Segment 1 was drawn anew: the background over the whole area, the box
  // edges from the low corner in their colours and the triad.
  const winsys::Color background = colourOfCode(kBackgroundColour);
  EXPECT_EQ(pixel(0, 0), background);
  EXPECT_EQ(pixel(kUnit, kUnit), background);
  EXPECT_EQ(pixel(kUnit, 0), background);
  EXPECT_EQ(count(before), 0);
  for (int code : {8, 14, 17, kDragBoxColour, kTriadColour})
    EXPECT_GT(count(colourOfCode(code)), 0) << "colour " << code;
  EXPECT_TRUE(proof("vewrot_after_drag.png"));
  EXPECT_TRUE(outputLines().empty());
}

TEST_F(Dragging, PanningMovesTheViewHoldingBothPositions) {
  View& v1 = *viewAt(1);
  v1.box = {0.05F, 0.05F, 0, 0.45F, 0.45F, 1};
  viewState().table.count = 2;
  View& v2 = *viewAt(2);
  v2.box = {0.55F, 0.55F, 0, 0.95F, 0.95F, 1};
  v2.display[0] = 1;
  v2.scaleFollow = 1;
  VEWSET(2, Vec3{1, -1, 1}, 3);
  SCLTRN(2.0F, Vec3{0.5F, 0.5F, 0.5F}, 1);
  SCLTRN(2.0F, Vec3{0.5F, 0.5F, 0.5F}, 2);
  const Matrix4 m1 = v1.matrix;
  const Matrix4 m2 = v2.matrix;
  press(0.2F, 0.2F);
  moveTo(0.3F, 0.25F);  // in view 1
  moveTo(0.6F, 0.6F);   // from view 1 into view 2: nothing moves
  moveTo(0.7F, 0.6F);   // in view 2
  moveTo(0.99F, 0.6F);  // out of view 2: nothing moves
  release(0.99F, 0.6F);
  const DragEnding end = VEWPAN();
  EXPECT_FALSE(end.windowEvent);
  Matrix4 e1 = m1;
  e1[12] += 0.1F;
  e1[13] += 0.05F;
  Matrix4 e2 = m2;
  e2[12] += 0.1F;
  expectNear(v1.matrix, e1, 1e-5F, "view 1");
  expectNear(v2.matrix, e2, 1e-5F, "view 2");
}

TEST_F(Dragging, AWindowEventEndsTheDragAndIsHandedBack) {
  const Matrix4 a0 = viewAt(1)->axonometric;
  event(winsys::EventKind::PointerMove, 5, 10, 10);  // a move elsewhere is ignored
  press(0.5F, 0.5F);
  moveTo(0.5F, 0.6F);
  resizeMain(800, 600);
  const DragEnding end = VEWROT();
  EXPECT_EQ(display->scriptedLeft(), 0u);
  EXPECT_TRUE(end.windowEvent);
  EXPECT_EQ(end.window, 1);
  EXPECT_EQ(end.event[0], 1);
  EXPECT_EQ(end.event[1], 11);  // resized: the caller lays the windows out again
  // The move before it was done.
  Matrix4 a1{};
  MATMUL(widened(rotation(1, -44.0F)), a0, a1, 4, 4, 4);
  EXPECT_NEAR(viewAt(1)->axonometric[5], a1[5], 1e-5);
}

TEST_F(Dragging, InputInAnotherWindowEndsIt) {
  const Matrix4 a0 = viewAt(1)->axonometric;
  release(0.5F, 0.5F);  // a release without a drag is ignored
  event(winsys::EventKind::PointerMove, 2, 5, 5);  // keys go to the window under the pointer
  type(2, 'a');
  const DragEnding end = VEWROT();
  EXPECT_FALSE(end.windowEvent);
  EXPECT_EQ(end.window, 2);
  EXPECT_EQ(end.event[1], 2);  // a character
  expectNear(viewAt(1)->axonometric, a0, 0.0F, "unchanged");
}

}  // namespace
}  // namespace trevan
