// Scan conversion of a polygon for the software fill: the crossings of a
// horizontal scan line with the edges, hatch lines (the polygon turned so
// that the lines of its style lie horizontal) and rows of pattern pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/core/errors.h"
#include "graphics/core/fill.h"
#include "graphics/core/numeric.h"
#include "graphics/core/protocol.h"

namespace trevan {

namespace {

// `a` mod `m` (m > 0) in 0..m-1, also for negative `a`.
int floorMod(int a, int m) { return ((a % m) + m) % m; }

// Lowest and highest y of `v`; false when a coordinate is not finite.
bool heightRange(std::span<const ScanPoint> v, double& low, double& high) {
  low = high = v.front()[1];
  for (const ScanPoint& p : v) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
    low = std::min(low, p[1]);
    high = std::max(high, p[1]);
  }
  return true;
}

// Sends a point order with `p` in window coordinates.
void sendWindowPoint(int function, double x, double y, double z) {
  sendPoint(function, {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
}

// Sends the hatch-line end (x, y, z), given in normalised device or plane
// coordinates, as a point order in window coordinates.
void sendHatchEnd(int function, const ScanPoint& p, const HatchTarget& target) {
  if (!target.inPlane) {
    const Point3 w = ndcToWindow({static_cast<float>(p[0]), static_cast<float>(p[1]),
                                  static_cast<float>(p[2])});
    return sendPoint(function, w);
  }
  const Matrix4& m = target.planeToWindow;
  std::array<double, 4> q{};
  for (int c = 0; c < 4; ++c) q[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
  sendWindowPoint(function, q[0] / q[3], q[1] / q[3], q[2] / q[3]);
}

// Sends the cell values of `count` pixels from column `c1` on row `r` in
// pixel-row orders of at most 117 values.
void sendPixelRow(long long c1, long long count, int r, const PatternCells& cells) {
  std::array<std::uint32_t, 2 + kPixelRowValues> words{};
  for (long long start = 0; start < count; start += kPixelRowValues) {
    const int m = static_cast<int>(std::min<long long>(kPixelRowValues, count - start));
    const long long column = c1 + start;
    words[0] = static_cast<std::uint32_t>(column);
    words[1] = static_cast<std::uint32_t>(r);
    for (int i = 0; i < m; ++i)
      words[2 + i] = static_cast<std::uint32_t>(cells.value(static_cast<int>(column + i), r));
    ORDDAT(11, 6, words, 2 + m);
  }
}

}  // namespace

void findCrossings(std::span<const ScanPoint> v, double y) {
  CrossingTable& ct = crossingTable();
  ct.count = 0;
  const std::size_t n = v.size();
  for (std::size_t i = 0; i < n; ++i) {
    const ScanPoint& a = v[i];
    const ScanPoint& b = v[(i + 1) % n];
    if (!(std::min(a[1], b[1]) < y && y <= std::max(a[1], b[1]))) continue;
    if (ct.count == kMaxCrossings) {
      ERRHND(kErrTooManyCrossings, kMaxCrossings + 1);
      return;
    }
    const double f = (y - a[1]) / (b[1] - a[1]);
    ct.crossings[ct.count++] = {a[0] + f * (b[0] - a[0]), a[2] + f * (b[2] - a[2])};
  }
  if (ct.count % 2 != 0) {
    ERRHND(kErrOddCrossings, 0);
    ct.count = 0;
    return;
  }
  // Bubble sort: equal x keep their order.
  for (int pass = ct.count - 1; pass > 0; --pass)
    for (int j = 0; j < pass; ++j)
      if (ct.crossings[j + 1].x < ct.crossings[j].x)
        std::swap(ct.crossings[j], ct.crossings[j + 1]);
}

void hatchPolygon(std::span<const ScanPoint> v, int index, const HatchTarget& target) {
  const FillState& fs = fillState();
  const double angle = fs.hatchAngles[tableStyle(index) - 3];
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double spacing = fs.hatchSpacing;
  if (!(spacing > 0 && std::isfinite(spacing))) return;
  // Turn the polygon by minus the angle: the hatch lines become horizontal.
  std::vector<ScanPoint>& turned = polygonWork().turned;
  turned.clear();
  for (const ScanPoint& p : v) turned.push_back({p[0] * c + p[1] * s, p[1] * c - p[0] * s, p[2]});
  double low = 0;
  double high = 0;
  if (!heightRange(turned, low, high)) return;
  const double y0 = c * fs.origin[1] - s * fs.origin[0];

  // The first line is the highest at y0 + t * spacing not above the polygon.
  long long t = truncateToInt(std::floor((high - y0) / spacing));
  if (y0 + static_cast<double>(t) * spacing > high) --t;
  if (y0 + static_cast<double>(t + 1) * spacing <= high) ++t;
  const CrossingTable& ct = crossingTable();
  for (bool reversed = false;; --t, reversed = !reversed) {
    const double y = y0 + static_cast<double>(t) * spacing;
    if (y < low) break;
    findCrossings(turned, y);
    // Every second line is drawn right to left, its pairs from the right.
    for (int k = 0; k + 1 < ct.count; k += 2) {
      const Crossing& a = reversed ? ct.crossings[ct.count - 1 - k] : ct.crossings[k];
      const Crossing& b = reversed ? ct.crossings[ct.count - 2 - k] : ct.crossings[k + 1];
      sendHatchEnd(1, {a.x * c - y * s, a.x * s + y * c, a.z}, target);
      sendHatchEnd(3, {b.x * c - y * s, b.x * s + y * c, b.z}, target);
    }
  }
}

void patternRows(std::span<const ScanPoint> v, bool spans, const PatternCells& cells) {
  double low = 0;
  double high = 0;
  if (!heightRange(v, low, high)) return;
  low -= 0.1;
  const CrossingTable& ct = crossingTable();
  // Vertex heights are whole numbers of pixels, so the rows are too.
  for (long long t = 0;; ++t) {
    const double y = high - static_cast<double>(t);
    if (y < low) break;
    findCrossings(v, y);
    for (int k = 0; k + 1 < ct.count; k += 2) {
      const double x1 = ct.crossings[k].x;
      const double x2 = ct.crossings[k + 1].x;
      const int c1 = truncateToInt(x1 + 0.5);
      const int c2 = truncateToInt(x2 - 0.5);
      const int r = truncateToInt(y + 0.5);
      const long long count = truncateToInt(static_cast<double>(c2) - c1 + 0.1) + 1LL;
      if (count < 1) continue;
      if (spans) {
        const std::array<std::uint32_t, 3> words{
            static_cast<std::uint32_t>(truncateToInt(x1)),
            static_cast<std::uint32_t>(truncateToInt(x2)),
            static_cast<std::uint32_t>(truncateToInt(y))};
        ORDDAT(11, 8, words, 3);
      } else {
        sendPixelRow(c1, count, r, cells);
      }
    }
  }
}

int PatternCells::value(int c, int r) const {
  const int w = pattern->width;
  const int h = pattern->height;
  if (w <= 0 || h <= 0) return 0;
  if (inPlane) {
    // The pixel's point in the plane, and its place in the tile there.
    const auto& m = pixelToPlane;
    const double u = c * m[0] + r * m[3] + m[6];
    const double v = c * m[1] + r * m[4] + m[7];
    const double s = c * m[2] + r * m[5] + m[8];
    const FillState& fs = fillState();
    const double across = (u / s - fs.origin[0]) / fs.tileSize[0] * w;
    const double up = (v / s - fs.origin[1]) / fs.tileSize[1] * h;
    c = truncateToInt(std::floor(across));
    r = truncateToInt(std::floor(up));
  }
  const int row = h - floorMod(r, h);
  const int column = floorMod(c, w) + 1;
  return pattern->cells[static_cast<std::size_t>((row - 1) * w + column - 1)];
}

std::array<double, 2> devicePixelsPerUnit() {
  constexpr int kReals = 7;
  OrderBlock& ob = orderBlock();
  for (int j = 0; j < kReals; ++j) ob.setReal(kFirstRealPosition + j, 1.0F);
  ControlBlock& cb = controlBlock();
  cb.word(1) = 0;
  cb.word(2) = 1;
  cb.word(3) = kReals;
  cb.word(4) = kFirstRealPosition;
  DRVCTL(4, 65);
  // A seventh real near 1 means square pixels: the fifth holds for both.
  const float x = ob.real(kFirstRealPosition + 4);
  float y = ob.real(kFirstRealPosition + 6);
  if (y > 0.99F) y = x;
  return {static_cast<double>(truncateToInt(1.0 / x)), static_cast<double>(truncateToInt(1.0 / y))};
}

}  // namespace trevan
