// The software fill in the polygon's own plane (FillMode 2): a rotation
// turns the polygon's normal onto the z axis, so that the polygon lies in a
// plane of constant z. Hatch lines are found there and mapped back through
// the rotation and the current transformation; pattern pixels are found on
// the device and each is mapped back into the plane, where its place in the
// pattern tile chooses its cell.
#include <cmath>

#include "graphics/core/errors.h"
#include "graphics/core/fill.h"
#include "graphics/core/numeric.h"
#include "graphics/core/protocol.h"

namespace trevan {

namespace {

using Vec3 = std::array<double, 3>;

Vec3 minus(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double length(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// The normal of the polygon: the first cross product (P2 - P1) x (Pk - P1)
// longer than `tolerance`. False when every one is shorter.
bool polygonNormal(std::span<const Point3> p, double tolerance, Vec3& normal) {
  const Vec3 e1 = minus(p[1], p[0]);
  for (std::size_t k = 2; k < p.size(); ++k) {
    normal = cross(e1, minus(p[k], p[0]));
    if (length(normal) > tolerance) return true;
  }
  return false;
}

// The rotation R (by rows) that turns `normal` onto the z axis, the
// shortest one; false (after error code 113) when the normal is too short.
bool rotationOntoZ(const Vec3& normal, double tolerance, std::array<double, 9>& r) {
  const double len = length(normal);
  if (!(len > tolerance)) {
    ERRHND(kErrZeroNormal, 0);
    return false;
  }
  const Vec3 a{normal[0] / len, normal[1] / len, normal[2] / len};
  const double c = a[2];
  if (c > 1 - 1e-12) {
    r = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return true;
  }
  if (c < -1 + 1e-12) {
    r = {1, 0, 0, 0, -1, 0, 0, 0, -1};
    return true;
  }
  // R = I + K + K^2 / (1 + c), K the cross-product matrix of a x z.
  const Vec3 v{a[1], -a[0], 0};
  const std::array<double, 9> k{0, -v[2], v[1], v[2], 0, -v[0], -v[1], v[0], 0};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double k2 = 0;
      for (int m = 0; m < 3; ++m) k2 += k[3 * i + m] * k[3 * m + j];
      r[3 * i + j] = (i == j ? 1 : 0) + k[3 * i + j] + k2 / (1 + c);
    }
  return true;
}

// The mapping of plane points (row vectors) to window points: back through
// the rotation, then through the current transformation.
Matrix4 planeToWindow(const std::array<double, 9>& r) {
  // A plane point p' = R p, so the user point as a row is p' times R.
  Matrix4 back = kIdentity;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) back[4 * i + j] = static_cast<float>(r[3 * i + j]);
  const TransformState& tr = transformState();
  return tr.on ? TRNMUL(tr.matrix, back) : back;
}

// Hatches the polygon (plane coordinates in `plane`) in its plane.
void hatchInPlane(std::span<const ScanPoint> plane, int index, const Matrix4& toWindow) {
  Matrix4 copy = toWindow;
  int status = 0;
  TRNINV(copy, status);
  if (status != 0) return ERRHND(kErrPlaneHatchSingular, 0);
  selectPen(1);
  hatchPolygon(plane, index, HatchTarget{true, toWindow});
}

// Fills the polygon (plane coordinates in `plane`, at plane height `d`)
// with the cell pattern of style `index` in device pixels.
void patternInPlane(std::span<const ScanPoint> plane, double d, int index,
                    const Matrix4& toWindow) {
  // Plane (u, v, 1) to device pixels (x, y, 1), up to a common factor: the
  // window point's X and Y, turned into normalised device coordinates
  // axis by axis and scaled by the pixels per unit, and its W.
  const std::array<double, 2> perUnit = devicePixelsPerUnit();
  const TransformState& tr = transformState();
  std::array<double, 2> scale{};
  std::array<double, 2> offset{};
  for (int a = 0; a < 2; ++a) {
    const double vSize = tr.viewport.sizeCentre[2 * a];
    const double wSize = tr.window.sizeCentre[2 * a];
    scale[a] = perUnit[a] * vSize / wSize;
    offset[a] = perUnit[a] * (tr.viewport.sizeCentre[2 * a + 1] - vSize / 2 -
                              vSize * tr.window.bounds[2 * a] / wSize);
  }
  const Matrix4& m = toWindow;
  // The rows of u, v and 1 of the plane point in the window point.
  const std::array<std::array<double, 4>, 3> rows{{
      {m[0], m[1], m[2], m[3]},
      {m[4], m[5], m[6], m[7]},
      {d * m[8] + m[12], d * m[9] + m[13], d * m[10] + m[14], d * m[11] + m[15]},
  }};
  Matrix4 toPixels = kIdentity;
  for (int i = 0; i < 3; ++i) {
    toPixels[4 * i + 0] = static_cast<float>(scale[0] * rows[i][0] + offset[0] * rows[i][3]);
    toPixels[4 * i + 1] = static_cast<float>(scale[1] * rows[i][1] + offset[1] * rows[i][3]);
    toPixels[4 * i + 2] = static_cast<float>(rows[i][3]);
  }
  Matrix4 toPlane = toPixels;
  int status = 0;
  TRNINV(toPlane, status);
  if (status != 0) return ERRHND(kErrFillNotInvertible, 0);

  PolygonWork& work = polygonWork();
  work.mapped.clear();
  for (const ScanPoint& p : plane) {
    const Point4 q = VECMAT({static_cast<float>(p[0]), static_cast<float>(p[1]), 1, 0}, toPixels);
    work.mapped.push_back({q[0] / q[2], static_cast<double>(truncateToInt(q[1] / q[2])), 0});
  }
  PatternCells cells;
  cells.pattern = &fillState().patterns[tableStyle(index) - 3];
  cells.inPlane = true;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) cells.pixelToPlane[3 * i + j] = toPlane[4 * i + j];
  ORDFUN(12, 0, 1);
  patternRows(work.mapped, false, cells);
  ORDFUN(12, 0, 0);
}

}  // namespace

void fillInPlane(std::span<const Point3> user, const FillStyle& style) {
  const double tolerance = transformState().tolerance;
  Vec3 normal{};
  if (!polygonNormal(user, tolerance, normal)) return ERRHND(kErrAllOnOneLine, 0);
  std::array<double, 9> r{};
  if (!rotationOntoZ(normal, tolerance, r)) return;
  // The vertices in plane coordinates: all at (nearly) the same z.
  std::vector<ScanPoint>& plane = polygonWork().turned;
  plane.clear();
  for (const Point3& p : user) {
    ScanPoint q{};
    for (int i = 0; i < 3; ++i) q[i] = r[3 * i] * p[0] + r[3 * i + 1] * p[1] + r[3 * i + 2] * p[2];
    plane.push_back(q);
  }
  const Matrix4 toWindow = planeToWindow(r);
  if (style.kind == 1) {
    // hatchPolygon turns the polygon into its own scratch array.
    std::vector<ScanPoint>& mapped = polygonWork().mapped;
    mapped.assign(plane.begin(), plane.end());
    return hatchInPlane(mapped, style.index, toWindow);
  }
  patternInPlane(plane, plane.front()[2], style.index, toWindow);
}

}  // namespace trevan
