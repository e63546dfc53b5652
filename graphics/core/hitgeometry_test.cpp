// Tests of the plane geometry of the hit test: the even-odd count of a
// point against a polygon (vertices and horizontal edges included), the
// crossings of lines with polygon edges, the distance test of a line
// against a rectangle, and circle crossings.
#include "graphics/core/hitgeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace trevan {
namespace {

// A concave polygon (a U opening upwards), closed.
const std::vector<HitPoint> kU = {{0, 0},   {300, 0},   {300, 300}, {200, 300},
                                  {200, 100}, {100, 100}, {100, 300}, {0, 300}, {0, 0}};

TEST(HitGeometry, PointInPolygonByTheEvenOddCount) {
  struct Case {
    HitPoint p;
    bool inside;
  };
  const std::vector<Case> cases = {
      {{50, 50}, true},     // in the base
      {{150, 200}, false},  // in the opening
      {{250, 250}, true},   // in the right arm
      {{350, 50}, false},   // right of it
      {{-1, 50}, false},    // left of it
      {{150, 100}, true},   // on the opening's floor: an edge counts at its upper end
      {{150, 101}, false},  // just above the floor
      {{0, 150}, false},    // on the left edge: a vertical edge counts only left of the point
      {{300, 150}, true},   // on the right edge
      {{50, 300}, true},    // level with the top vertices
      {{50, 301}, false},   // above them
  };
  for (const Case& c : cases)
    EXPECT_EQ(pointInPolygon(kU, c.p), c.inside) << c.p.x << "," << c.p.y;
  // A polygon whose vertices run the other way gives the same answers.
  const std::vector<HitPoint> reversed(kU.rbegin(), kU.rend());
  for (const Case& c : cases)
    EXPECT_EQ(pointInPolygon(reversed, c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST(HitGeometry, LinesAgainstThePolygonsEdges) {
  struct Case {
    HitPoint a, b;
    bool crosses;
  };
  const std::vector<Case> cases = {
      {{50, 50}, {250, 50}, false},     // horizontal, inside the base
      {{50, 50}, {150, 200}, true},     // diagonal into the opening
      {{150, 150}, {150, 250}, false},  // vertical, in the opening
      {{150, 150}, {150, 50}, true},    // vertical through the floor
      {{-50, 150}, {350, 150}, true},   // horizontal across everything
      {{100, 300}, {200, 300}, true},   // touching the top of both arms at its ends
      {{300, 50}, {300, 400}, true},    // along the right edge
      {{310, 50}, {310, 400}, false},   // beside it
      {{-10, 310}, {310, 290}, true},   // a shallow line over the top vertices
      {{120, 120}, {180, 280}, false},  // steep, inside the opening
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lineCrossesPolygon(kU, c.a, c.b), c.crosses)
        << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y;
    EXPECT_EQ(lineCrossesPolygon(kU, c.b, c.a), c.crosses) << "reversed";
  }
  // Far coordinates stay exact.
  const int far = 1 << 29;
  EXPECT_TRUE(segmentsMeet({-far, -far}, {far, far}, {-far, far}, {far, -far}));
  EXPECT_FALSE(segmentsMeet({-far, -far}, {far, far - 1}, {-far, -far + 1}, {far, far}));
}

TEST(HitGeometry, DistanceTestOfALineAgainstARectangle) {
  // The rectangle of centre (0, 0) and half sizes 10 x 10.
  struct Case {
    HitPoint a, b;
    bool passes;
  };
  const std::vector<Case> cases = {
      {{-5, 25}, {25, -5}, true},     // through the corner: x at height 0 is 20, the reach 10 + 10
      {{-15, 40}, {40, -15}, false},  // past the corner: x at height 0 is 25
      {{-20, 20}, {20, -20}, true},  // through the centre
      {{12, -40}, {12, 40}, false},  // steep, right of it
      {{9, -40}, {11, 40}, true},    // steep, grazing the edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(linePassesRectangle(c.a, c.b, 0, 0, 10, 10), c.passes)
        << c.a.x << "," << c.a.y << " - " << c.b.x << "," << c.b.y;
}

TEST(HitGeometry, CircleCrossingsWithinASegment) {
  std::array<CirclePoint, 2> at{};
  EXPECT_EQ(circleCrossings({0, 0}, 10, {-20, 0}, {20, 0}, at), 2);
  EXPECT_DOUBLE_EQ(at[0].x, -10);
  EXPECT_DOUBLE_EQ(at[1].x, 10);
  EXPECT_EQ(circleCrossings({0, 0}, 10, {0, 0}, {20, 0}, at), 1);   // from the centre
  EXPECT_EQ(circleCrossings({0, 0}, 10, {-5, 0}, {5, 0}, at), 0);   // inside
  EXPECT_EQ(circleCrossings({0, 0}, 10, {-20, 11}, {20, 11}, at), 0);  // line too far
  EXPECT_EQ(circleCrossings({0, 0}, 10, {-20, 10}, {20, 10}, at), 1);  // tangent
  EXPECT_DOUBLE_EQ(at[0].y, 10);
  EXPECT_EQ(circleCrossings({0, 0}, 10, {3, 3}, {3, 3}, at), 0);    // no segment
}

TEST(HitGeometry, OutcodesAndBoxes) {
  const HitBox r{0, 10, 0, 10};
  EXPECT_EQ(outcode(r, {5, 5}), 0);
  EXPECT_EQ(outcode(r, {0, 10}), 0);
  EXPECT_EQ(outcode(r, {-1, 5}), 1);
  EXPECT_EQ(outcode(r, {11, -1}), 8 | 2);
  EXPECT_EQ(outcode(r, {-1, 11}), 1 | 4);
  EXPECT_TRUE(r.overlaps({10, 20, 10, 20}));
  EXPECT_FALSE(r.overlaps({11, 20, 0, 10}));
  EXPECT_TRUE(r.contains(HitBox{0, 10, 2, 3}));
  EXPECT_FALSE(r.contains(HitBox{0, 11, 2, 3}));
  EXPECT_EQ(hitCoordinate(1e12), 1 << 29);
  EXPECT_EQ(hitCoordinate(-1e12), -(1 << 29));
  EXPECT_EQ(hitCoordinate(-2.7), -2);
}

}  // namespace
}  // namespace trevan
