// Plane geometry of the hit test: outcodes, the distance test of a line
// against the pick rectangle, the even-odd point-in-polygon count, exact
// segment crossings by orientation and the crossings of a circle with a
// segment.
#include "graphics/core/hitgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/core/numeric.h"

namespace trevan {

namespace {

// The sign (-1, 0, 1) of the turn from a-b to a-c.
int orientation(HitPoint a, HitPoint b, HitPoint c) {
  const std::int64_t cross =
      static_cast<std::int64_t>(b.x - a.x) * (c.y - a.y) -
      static_cast<std::int64_t>(b.y - a.y) * (c.x - a.x);
  return (cross > 0) - (cross < 0);
}

}  // namespace

void HitBox::widen(HitPoint p) {
  left = std::min(left, p.x);
  right = std::max(right, p.x);
  bottom = std::min(bottom, p.y);
  top = std::max(top, p.y);
}

HitBox boxOf(HitPoint a, HitPoint b) {
  return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
}

bool linePassesRectangle(HitPoint a, HitPoint b, int cx, int cy, int hw, int hh) {
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  if (dy == 0) return std::abs(static_cast<double>(a.y) - cy) <= hh;
  const double along = a.x + static_cast<double>(truncateToInt((cy - static_cast<double>(a.y)) * dx / dy));
  const double reach = hw + std::abs(static_cast<double>(truncateToInt(dx / dy * hh)));
  return std::abs(along - cx) <= reach;
}

bool edgeLeftOf(HitPoint e1, HitPoint e2, HitPoint p) {
  if (!((e1.y < p.y && p.y <= e2.y) || (e2.y < p.y && p.y <= e1.y))) return false;
  if (e1.x == e2.x) return e1.x < p.x;
  const double slope = (static_cast<double>(e2.x) - e1.x) / (static_cast<double>(e2.y) - e1.y);
  const double x = e1.x + static_cast<double>(truncateToInt(slope * (static_cast<double>(p.y) - e1.y)));
  return x <= p.x;
}

bool pointInPolygon(std::span<const HitPoint> closed, HitPoint p) {
  bool inside = false;
  for (std::size_t i = 1; i < closed.size(); ++i)
    if (edgeLeftOf(closed[i - 1], closed[i], p)) inside = !inside;
  return inside;
}

bool segmentsMeet(HitPoint a, HitPoint b, HitPoint c, HitPoint d) {
  const int o1 = orientation(a, b, c);
  const int o2 = orientation(a, b, d);
  const int o3 = orientation(c, d, a);
  const int o4 = orientation(c, d, b);
  if (o1 == 0 && o2 == 0) {
    // On one line: they meet when their extents overlap.
    return std::max(std::min(a.x, b.x), std::min(c.x, d.x)) <=
               std::min(std::max(a.x, b.x), std::max(c.x, d.x)) &&
           std::max(std::min(a.y, b.y), std::min(c.y, d.y)) <=
               std::min(std::max(a.y, b.y), std::max(c.y, d.y));
  }
  return o1 * o2 <= 0 && o3 * o4 <= 0;
}

bool lineCrossesPolygon(std::span<const HitPoint> closed, HitPoint a, HitPoint b) {
  const HitBox line = boxOf(a, b);
  for (std::size_t i = 1; i < closed.size(); ++i) {
    const HitPoint c = closed[i - 1];
    const HitPoint d = closed[i];
    if (!line.overlaps(boxOf(c, d))) continue;
    if (segmentsMeet(a, b, c, d)) return true;
  }
  return false;
}

int circleCrossings(HitPoint centre, double radius, HitPoint a, HitPoint b,
                    std::array<CirclePoint, 2>& out) {
  // Points a + t (b - a), 0 <= t <= 1, at the distance `radius` from the centre.
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  const double fx = static_cast<double>(a.x) - centre.x;
  const double fy = static_cast<double>(a.y) - centre.y;
  const double aa = dx * dx + dy * dy;
  if (aa == 0) return 0;
  const double bb = 2 * (fx * dx + fy * dy);
  const double cc = fx * fx + fy * fy - radius * radius;
  const double disc = bb * bb - 4 * aa * cc;
  if (disc < 0) return 0;  // the line lies farther than the radius
  const double root = std::sqrt(disc);
  int n = 0;
  for (const double t : {(-bb - root) / (2 * aa), (-bb + root) / (2 * aa)}) {
    if (t < 0 || t > 1) continue;
    if (n == 1 && root == 0) break;  // the line touches: one point
    out[static_cast<std::size_t>(n++)] = {a.x + t * dx, a.y + t * dy};
  }
  return n;
}

}  // namespace trevan
