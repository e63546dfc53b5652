// Tests of the outcodes, the clipping of a segment to a view's rectangle
// and the extent-tracking 3-D line of the views.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "picture/testing/picture_fixture.h"
#include "picture/view_interact/view_interact.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

using Vec3 = std::array<float, 3>;
using Out = std::array<float, 6>;

// Clipping to the rectangle 0..1 x 0..1, as the layout gives a viewport's edges.
class Clipping : public testing::PictureTest {
 protected:
  static std::array<float, 24> unitEdges() {
    viewAt(1)->box = {0, 0, 0, 1, 1, 0};
    clipToViewport(1);
    return pictureState().viewportEdges[0];
  }
};

TEST_F(Clipping, OutcodesCountPointsOnAnEdgeAsInside) {
  const std::array<float, 24> edges = unitEdges();
  struct Case {
    Vec3 p;
    std::array<int, 5> code;
  } cases[] = {
      {{0.5F, 0.5F, 0}, {0, 0, 0, 0, 1}},  {{0, 0, 0}, {0, 0, 0, 0, 1}},
      {{1, 1, 0}, {0, 0, 0, 0, 1}},        {{1, 0.5F, 0}, {0, 0, 0, 0, 1}},
      {{-0.1F, 0.5F, 0}, {1, 0, 0, 0, 0}}, {{0.5F, -0.1F, 0}, {0, 1, 0, 0, 0}},
      {{1.1F, 0.5F, 0}, {0, 0, 1, 0, 0}},  {{0.5F, 1.1F, 0}, {0, 0, 0, 1, 0}},
      {{-1, -1, 0}, {1, 1, 0, 0, 0}},      {{2, 2, 0}, {0, 0, 1, 1, 0}},
  };
  for (const Case& c : cases) {
    std::array<int, 5> code{};
    RECCOD(edges, c.p, code);
    EXPECT_EQ(code, c.code) << c.p[0] << "," << c.p[1];
  }
}

TEST_F(Clipping, SegmentsAgainstTheRectangle) {
  const std::array<float, 24> edges = unitEdges();
  struct Case {
    std::string what;
    Vec3 p1, p2;
    int status;
    Out out;
  } cases[] = {
      {"wholly left", {-2, 0.5F, 0}, {-1, 0.7F, 0}, -1, {}},
      {"both inside", {0.2F, 0.2F, 1}, {0.8F, 0.6F, 2}, 0, {0.2F, 0.2F, 1, 0.8F, 0.6F, 2}},
      {"inside to an edge", {0.5F, 0.5F, 0}, {1, 0.5F, 0}, 0, {0.5F, 0.5F, 0, 1, 0.5F, 0}},
      {"along an edge", {0, 0.2F, 0}, {0, 0.8F, 0}, 0, {0, 0.2F, 0, 0, 0.8F, 0}},
      {"out through the right", {0.5F, 0.5F, 0}, {1.5F, 0.5F, 2}, 0, {0.5F, 0.5F, 0, 1, 0.5F, 1}},
      {"in through the left", {-1, 0.5F, 0}, {0.5F, 0.5F, 0}, 0, {0, 0.5F, 0, 0.5F, 0.5F, 0}},
      {"across two edges", {-1, 0.25F, 0}, {2, 0.75F, 0}, 0,
       {0, 0.25F + 0.5F / 3, 0, 1, 0.25F + 1.0F / 3, 0}},
      {"across, the other way", {2, 0.75F, 0}, {-1, 0.25F, 0}, 0,
       {1, 0.25F + 1.0F / 3, 0, 0, 0.25F + 0.5F / 3, 0}},
      {"through two corners", {-0.5F, -0.5F, 0}, {1.5F, 1.5F, 0}, 0, {0, 0, 0, 1, 1, 0}},
      {"through a corner", {-0.5F, 0.5F, 0}, {0.5F, -0.5F, 0}, 0, {0, 0, 0, 0, 0, 0}},
      {"beside a corner", {-1, 0.5F, 0}, {0.5F, -1, 0}, -1, {}},
      {"from below to above, through", {0.5F, -1, 0}, {0.5F, 2, 0}, 0, {0.5F, 0, 0, 0.5F, 1, 0}},
  };
  for (const Case& c : cases) {
    Out out{};
    out.fill(-9);
    int status = 7;
    CLPLIN(c.p1, c.p2, edges, 1e-8F, out, status);
    EXPECT_EQ(status, c.status) << c.what;
    if (c.status != 0) continue;
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(out[i], c.out[i], 1e-6) << c.what << " " << i;
  }
}

// The extent-tracking line on a recording device.
class ExtentLine : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    openDevice(kSlotScreen, 64);
    // View 1 shows picture (x, y) at (x, y): scale 1, centre at the viewport's centre.
    View& v = *viewAt(1);
    v.box = {0, 0, 0, 1, 1, 0};
    v.display[0] = 1;
    v.scaleFollow = 1;
    v.centre = {0.5F, 0.5F, 0};
    clipToViewport(1);
    VEWSET(1, Vec3{0, 0, 1}, 3);
  }
};

TEST_F(ExtentLine, DrawsThroughTheCurrentViewAndWidensTheExtent) {
  LINEXT(Vec3{0.25F, 0.25F, 0}, 0);
  LINEXT(Vec3{0.75F, 0.5F, 0}, 1);
  EXPECT_EQ(driver.texts(), (std::vector<std::string>{"5.1 (0.25,0.25,0)", "5.3 (0.75,0.5,0)"}));
  float box[6];
  EXTBOX(box[0], box[1], box[2], box[3], box[4], box[5]);
  EXPECT_EQ(std::vector<float>(box, box + 6), (std::vector<float>{0.25F, 0.25F, 0, 0.75F, 0.5F, 0}));
  EXPECT_EQ(viewAt(1)->lastPoint, (std::array<float, 4>{0.75F, 0.5F, 0, 0}));
  // A view that is not shown draws nothing but still widens the extent.
  driver.clear();
  viewAt(1)->display[0] = 0;
  LINEXT(Vec3{2, 2, 0}, 1);
  EXPECT_TRUE(driver.texts().empty());
  EXTBOX(box[0], box[1], box[2], box[3], box[4], box[5]);
  EXPECT_EQ(box[3], 2);
}

TEST_F(ExtentLine, AZoomedViewClipsToItsRectangle) {
  viewAt(1)->scaleFollow = 0;
  LINEXT(Vec3{0.5F, 0.5F, 0}, 0);
  LINEXT(Vec3{1.5F, 0.5F, 0}, 1);  // leaves through the right edge
  LINEXT(Vec3{2.5F, 0.5F, 0}, 1);  // wholly right of it: nothing
  LINEXT(Vec3{0.5F, 0.75F, 0}, 1);  // back in through the right edge
  EXPECT_EQ(driver.texts(), (std::vector<std::string>{"5.1 (0.5,0.5,0)", "5.3 (1,0.5,0)",
                                                      "5.1 (1,0.6875,0)", "5.3 (0.5,0.75,0)"}));
}

TEST_F(ExtentLine, AnotherViewMovesToItsLastPointWhenTheMainViewsAreHidden) {
  viewState().table.count = 3;
  viewState().currentView = 3;
  View& v3 = *viewAt(3);
  v3 = *viewAt(1);
  viewAt(1)->display[0] = 0;
  LINEXT(Vec3{0.25F, 0.25F, 0}, 0);  // a move is not sent
  LINEXT(Vec3{0.5F, 0.25F, 0}, 1);   // the draw starts at the last point
  EXPECT_EQ(driver.texts(), (std::vector<std::string>{"5.1 (0.25,0.25,0)", "5.3 (0.5,0.25,0)"}));
  EXPECT_EQ(viewAt(1)->lastPoint, (std::array<float, 4>{}));
}

}  // namespace
}  // namespace trevan
