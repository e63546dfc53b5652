// Plane geometry of the hit test on picture code, in picture units (a
// normalised device unit is 8192 of them): the pick rectangle and its
// outcodes, the passage of a line through a rectangle, the even-odd test of
// a point against a polygon, the crossing of a line with the edges of a
// polygon, and the crossings of a circle with a line segment.
//
// Coordinates are kept within +-2^29 (hitCoordinate), so that the products
// of two differences fit in 64 bits and the crossing tests are exact.
// Polygons are passed closed: the last vertex repeats the first.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace trevan {

// A point in picture units.
struct HitPoint {
  int x = 0;  // x in picture units
  int y = 0;  // y in picture units

  friend bool operator==(const HitPoint&, const HitPoint&) = default;
};

// An axis-parallel box in picture units, edges included.
struct HitBox {
  int left = 0;    // least x
  int right = -1;  // greatest x
  int bottom = 0;  // least y
  int top = -1;    // greatest y

  // Whether `p` lies in the box.
  bool contains(HitPoint p) const {
    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
  }
  // Whether `b` lies wholly in the box.
  bool contains(const HitBox& b) const {
    return b.left >= left && b.right <= right && b.bottom >= bottom && b.top <= top;
  }
  // Whether `b` and the box have a point in common.
  bool overlaps(const HitBox& b) const {
    return b.left <= right && b.right >= left && b.bottom <= top && b.top >= bottom;
  }
  // The box widened to hold `p`.
  void widen(HitPoint p);
};

// The box of the points `a` and `b`.
HitBox boxOf(HitPoint a, HitPoint b);

// A picture coordinate kept within +-2^29; NaN gives 0.
inline int hitCoordinate(double v) {
  constexpr double kLimit = 1 << 29;
  if (!(v == v)) return 0;
  return static_cast<int>(v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v));
}

// The outcode of `p` against `r`: 1 left, 8 right, 2 below, 4 above, 0 inside.
inline int outcode(const HitBox& r, HitPoint p) {
  return (p.x < r.left ? 1 : 0) | (p.x > r.right ? 8 : 0) | (p.y < r.bottom ? 2 : 0) |
         (p.y > r.top ? 4 : 0);
}

// The distance test of a line from `a` to `b` (not horizontal) against a
// rectangle of centre (cx, cy) and half sizes hw, hh: whether the line's
// x at height cy lies within hw + |dx / dy * hh| of cx, so that the line
// passes through the rectangle.
bool linePassesRectangle(HitPoint a, HitPoint b, int cx, int cy, int hw, int hh);

// Whether the edge from `e1` to `e2` crosses the horizontal line through
// `p` at or left of it, by the even-odd rule's count: p.y lies above one end
// and at or below the other.
bool edgeLeftOf(HitPoint e1, HitPoint e2, HitPoint p);

// Whether `p` lies inside the closed polygon `closed` by the even-odd rule.
bool pointInPolygon(std::span<const HitPoint> closed, HitPoint p);

// Whether the segments a-b and c-d have a point in common (touching and
// overlapping count).
bool segmentsMeet(HitPoint a, HitPoint b, HitPoint c, HitPoint d);

// Whether the line from `a` to `b` meets an edge of the closed polygon
// `closed`; edges whose box misses the line's are passed over.
bool lineCrossesPolygon(std::span<const HitPoint> closed, HitPoint a, HitPoint b);

// A point of a circle crossing, in picture units.
struct CirclePoint {
  double x = 0;  // x
  double y = 0;  // y
};

// The points where the circle of `radius` around `centre` meets the
// segment from `a` to `b` (none when the segment's line lies farther than
// the radius from the centre). Answers how many (0-2) went into `out`.
int circleCrossings(HitPoint centre, double radius, HitPoint a, HitPoint b,
                    std::array<CirclePoint, 2>& out);

}  // namespace trevan
