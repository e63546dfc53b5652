// Picked positions as picture coordinates: a position in a view's
// viewport is taken back through the inverse of the view's matrix, at the
// depth of the viewport's middle (where the view's centre shows), and
// written as input lines of three values at columns 1, 21 and 41.
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "frame/text/fields.h"
#include "graphics/core/transform.h"
#include "picture/devices/windows.h"
#include "picture/vecmat/vecmat.h"
#include "picture/view_interact/view_interact.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

using Vec3 = std::array<float, 3>;

// Columns (from 1) of the three values of a line, and their digits.
constexpr std::array<std::size_t, 3> kColumns = {1, 21, 41};
constexpr int kDigits = 4;

// The inverse of view v's matrix. A singular matrix leaves the inverse as
// far as it got.
Matrix4 inverseOf(const View& view) {
  Matrix4 inverse{};
  std::array<float, 24> work{};
  std::array<int, 4> indx{};
  int err = 0;
  MATINV(view.matrix, 4, inverse, work, indx, err);
  return inverse;
}

// The picture point shown at (x, y) of a view, at the depth of its viewport's middle.
Vec3 pictureAt(const View& view, const Matrix4& inverse, float x, float y) {
  const Vec3 ndc{x, y, 0.5F * (view.box[2] + view.box[5])};
  Vec3 p{};
  MATPNT(inverse, ndc, p);
  return p;
}

// The normalised point at the relative position u of a view's viewport.
std::array<float, 2> atRelative(const View& view, std::span<const float, 2> u) {
  const std::array<float, 6>& b = view.box;
  return {b[0] + u[0] * (b[3] - b[0]), b[1] + u[1] * (b[4] - b[1])};
}

// Writes up to three values into `line` at the columns, each field running
// to the end of the line.
void writeValues(PaddedText& line, std::span<const float> values) {
  line.blank();
  for (std::size_t k = 0; k < values.size() && k < kColumns.size(); ++k) {
    const std::size_t at = kColumns[k] - 1;
    if (at >= line.size()) break;
    PaddedText field(line.size() - at);
    int length = 0;
    REATXT(values[k], "L", "P", kDigits, field, static_cast<int>(field.size()), length);
    line.put(at, field.view());
  }
}

// Whether the viewport of a view holds the point (x, y).
bool holds(const View& view, float x, float y) {
  const std::array<float, 6>& b = view.box;
  return x >= b[0] && x <= b[3] && y >= b[1] && y <= b[4];
}

}  // namespace

int PCKPNT(std::span<const float, 4> pos, bool distance, std::span<PaddedText> lines) {
  const std::array<float, 2> p1{pos[0], pos[1]};
  const std::array<float, 2> p2{pos[2], pos[3]};
  int v1 = 0;
  int v2 = 0;
  std::array<float, 2> u1{};
  std::array<float, 2> u2{};
  VEWHIT(p1, p2, v1, u1, v2, u2);
  const std::size_t count = distance ? 4 : 3;
  if (v1 == 0 || lines.size() < count) return 0;
  const View& view = *viewAt(v1);
  const Matrix4 inverse = inverseOf(view);
  // The second position at its relative place in the first view's viewport
  // (as it lies when it is in no view).
  const std::array<float, 2> second = v2 != 0 ? atRelative(view, u2) : p2;
  const Vec3 w1 = pictureAt(view, inverse, p1[0], p1[1]);
  const Vec3 w2 = pictureAt(view, inverse, second[0], second[1]);
  Vec3 toEye{};
  VEWROW(v1, toEye);
  Vec3 unit{};
  VECUNI(toEye, 3, unit);
  float squared = 0;
  VECDOT(w1, w1, 3, squared);
  const float length = std::sqrt(squared);
  const Vec3 towardsEye{w1[0] + unit[0] * length, w1[1] + unit[1] * length,
                        w1[2] + unit[2] * length};
  const Vec3 between{w2[0] - w1[0], w2[1] - w1[1], w2[2] - w1[2]};
  writeValues(lines[0], w1);
  writeValues(lines[1], towardsEye);
  writeValues(lines[2], between);
  if (distance) {
    const std::array<float, 1> perMetre{PCKLEN() / 1000.0F};
    writeValues(lines[3], perMetre);
  }
  return static_cast<int>(count);
}

int PCKPLY(std::span<const float> x, std::span<const float> y, int n, std::span<PaddedText> lines,
           int& status) {
  status = 1;
  if (n < 1 || n > kMaxPickedPoints || x.size() < static_cast<std::size_t>(n) ||
      y.size() < static_cast<std::size_t>(n) || lines.size() < static_cast<std::size_t>(n) + 1)
    return 0;
  const auto last = static_cast<std::size_t>(n - 1);
  const std::array<float, 2> first{x[last], y[last]};
  int v = 0;
  int unused = 0;
  std::array<float, 2> u{};
  std::array<float, 2> u2{};
  VEWHIT(first, first, v, u, unused, u2);
  if (v == 0) return 0;
  const View& view = *viewAt(v);
  for (std::size_t k = 0; k <= last; ++k)
    if (!holds(view, x[k], y[k])) return 0;
  const Matrix4 inverse = inverseOf(view);
  lines[0].blank();
  int length = 0;
  INTTXT(v, "L", lines[0], static_cast<int>(lines[0].size()), length);
  for (std::size_t k = 0; k <= last; ++k) {
    const std::size_t point = last - k;
    writeValues(lines[k + 1], pictureAt(view, inverse, x[point], y[point]));
  }
  status = 0;
  return n + 1;
}

float PCKLEN() {
  float dw = 0, dh = 0, ds = 0, px = 0, py = 0;
  DWIEXT(dw, dh, ds, px, py);
  // The window centre and the point one hundredth of the width to its right.
  std::array<float, 3> a{};
  std::array<float, 3> b{};
  NDCWIN(0.5F * dw, 0.5F * dh, 0.0F, a[0], a[1], a[2]);
  NDCWIN(0.51F * dw, 0.5F * dh, 0.0F, b[0], b[1], b[2]);
  int va = 0;
  int vb = 0;
  std::array<float, 2> ua{};
  std::array<float, 2> ub{};
  VEWHIT(std::span<const float, 2>(a.data(), 2), std::span<const float, 2>(b.data(), 2), va, ua,
         vb, ub);
  if (va == 0) return 0.0F;
  const View& view = *viewAt(va);
  const Matrix4 inverse = inverseOf(view);
  const Vec3 wa = pictureAt(view, inverse, a[0], a[1]);
  const Vec3 wb = pictureAt(view, inverse, b[0], b[1]);
  return VECDST(3, wa, wb);
}

}  // namespace trevan
