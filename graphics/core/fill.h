// Polygon fill: POLY outputs one closed polygon with a fill style, and the
// fill state says how polygons of the hatch and pattern styles are filled.
//
// Style 1 is solid, style 2 hollow (outline only); styles 3 and up are
// hatches or patterns, decoded into a bank and a style index. Either the
// device fills the polygon itself (a fill-style order around the vertices),
// or the core fills it in software: it hatches it with parallel lines in
// normalised device coordinates (FillMode 1) or in the polygon's own plane
// (FillMode 2), or scan-converts it into rows of device pixels coloured
// from a small cell pattern. Hatch lines and vertices go to the device as
// class-5 points in window coordinates, like every other point.
//
// Which hatch and pattern definitions have been sent to a device is kept
// per device slot in the device table (protocol.h).
//
// The files: fill.cpp (POLY, style decoding, definitions, device fills),
// polyclip.cpp (the polygon clipper), scan.cpp (scan conversion into hatch
// lines and pattern rows) and plane.cpp (the fill in the polygon's plane).
#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <span>
#include <vector>

#include "graphics/core/transform.h"

namespace trevan {

// Error codes of the fill (error number * 10 + severity).
inline constexpr int kErrZeroNormal = 113;          // plane fill: normal of zero length (fatal)
inline constexpr int kErrFillNotInvertible = 503;   // a mapping back cannot be inverted (fatal)
inline constexpr int kErrPlaneHatchSingular = 502;  // plane hatch mapping singular: not hatched
inline constexpr int kErrClippedTooLong = 512;      // clipped polygon reached the vertex limit
inline constexpr int kErrAllOnOneLine = 523;        // plane fill: all vertices on one line (fatal)
inline constexpr int kErrTooManyCrossings = 533;    // over 20 crossings on a scan line (fatal)
inline constexpr int kErrOddCrossings = 543;        // odd number of crossings (fatal)

// Most vertices of a polygon, and of a clipped polygon.
inline constexpr int kMaxPolygonVertices = 10000;
// Most crossings of one scan line with a polygon.
inline constexpr int kMaxCrossings = 20;
// Most cell values in one pixel-row order, and most cells in one chunk of a
// pattern definition.
inline constexpr int kPixelRowValues = 117;
inline constexpr int kPatternChunkCells = 116;

// Number of styles with a hatch angle and a cell pattern (styles 3-10).
inline constexpr int kFillStyles = 8;

// A cell pattern of at most 16 x 16 cells, row after row from row 1.
struct CellPattern {
  int width = 0;                   // cells per row W
  int height = 0;                  // rows H
  std::array<int, 256> cells{};    // cell (row - 1) * W + column is cells[that - 1]
};

// The default cell pattern of styles 3-10: W x H and the cells set to 1
// (style 5 holds the values 1-4 instead).
constexpr std::array<CellPattern, kFillStyles> defaultPatterns() {
  std::array<CellPattern, kFillStyles> p{};
  auto set = [&](int style, int w, int h, std::initializer_list<int> ones) {
    CellPattern& c = p[style - 3];
    c.width = w;
    c.height = h;
    for (int cell : ones) c.cells[cell - 1] = 1;
  };
  set(3, 2, 2, {2, 3});
  set(4, 2, 2, {2, 4});
  set(5, 2, 2, {});
  for (int i = 0; i < 4; ++i) p[2].cells[i] = i + 1;
  set(6, 4, 4, {1, 6, 8, 11});
  set(7, 4, 4, {1, 6, 11, 14});
  set(8, 4, 4, {3, 7, 9, 10, 11, 12, 15});
  set(9, 4, 4, {1, 11});
  set(10, 4, 4, {6, 9, 10, 11, 14});
  return p;
}

// The fill state.
struct FillState {
  int fillMode = 1;                    // 0 device fills; software 1 in projection, 2 in the plane
  float hatchSpacing = 0.01F;          // distance between hatch lines
  std::array<float, 2> origin{};       // point the hatch lines (and mode-2 pattern grid) pass
  std::array<float, 2> tileSize = {0.01F, 0.01F};  // width and height of one whole pattern (mode 2)
  int currentStyle = 0;                // decoded style of the polygon being filled
  std::array<float, kFillStyles> hatchAngles = {   // radians from the x axis, styles 3-10
      3 * std::numbers::pi_v<float> / 4, std::numbers::pi_v<float> / 2,
      std::numbers::pi_v<float> / 4,     0.0F,
      7 * std::numbers::pi_v<float> / 8, 5 * std::numbers::pi_v<float> / 8,
      3 * std::numbers::pi_v<float> / 8, std::numbers::pi_v<float> / 8};
  std::array<CellPattern, kFillStyles> patterns = defaultPatterns();  // styles 3-10
};

// The fill state of the run.
FillState& fillState();
// Puts it back to its defaults. For tests.
void resetFillStateForTests();

// A vertex of the scan conversion: x, y, z.
using ScanPoint = std::array<double, 3>;

// Scratch storage of one POLY call, reserved once for the largest polygon.
struct PolygonWork {
  std::vector<Point3> user;      // the vertices in user coordinates, in the order 2..N, 1
  std::vector<Point4> input;     // the vertices transformed, homogeneous, for the clipper
  std::vector<Point3> clipped;   // the clipper's output kept for a software fill
  std::vector<ScanPoint> mapped; // the vertices in the coordinates the fill works in
  std::vector<ScanPoint> turned; // the vertices turned so that the hatch lines lie horizontal

  PolygonWork();
};

// One crossing of a scan line with an edge of the polygon.
struct Crossing {
  double x = 0;  // where the scan line crosses the edge
  double z = 0;  // z interpolated along the edge
};

// The crossings of one scan line, sorted by x.
struct CrossingTable {
  std::array<Crossing, kMaxCrossings> crossings{};  // the first `count` are valid
  int count = 0;                                    // number of crossings
};

// The polygon work arrays and the crossing table of the run.
PolygonWork& polygonWork();
CrossingTable& crossingTable();
// Empties them. For tests.
void resetPolygonWorkForTests();

// ---- The public routine -----------------------------------------------------------

// Outputs the closed polygon of the first `n` (3-10000) points of `x`, `y`
// (z of the current point) with fill style `style` (1-127; 1-8191 in
// FillMode 0). The first vertex becomes the current point.
void POLY(std::span<const float> x, std::span<const float> y, int n, int style);

// ---- Pieces of the fill --------------------------------------------------------------

// A decoded fill style.
struct FillStyle {
  int style = 1;  // the style given
  int index = 1;  // style index: the style for 1-127, 128 + (style mod 128) above
  int bank = 0;   // pattern bank: (style - 128) div 128 from 128 on, else 0
  int kind = 1;   // 1 hatch, 2 pattern for styles 3 and up; the style itself for 1 and 2
};
// Decodes `style` for a device with `flags` (bit 32: area device, patterns).
FillStyle decodeFillStyle(int style, int flags);
// The style 3-10 whose hatch angle and cell pattern style `index` uses.
int tableStyle(int index);

// Sends the hatch (kind 1) or pattern (kind 2) definition of style `index`
// (3-10) to the current device unless it has been sent there already.
void sendDefinitionOnce(int kind, int index);

// Takes one vertex of the clipper's output (divided by w); false when it has
// no room for it.
using ClipOutput = std::function<bool(const Point3&)>;
// Clips the closed polygon `in` (homogeneous) against the window and hands
// each output vertex to `out` in turn. Answers -1, or the position (from 0)
// of the input vertex at which `out` had no more room; the rest of the
// input is then dropped.
int clipPolygon(std::span<const Point4> in, const ClipOutput& out);

// Fills the crossing table with the crossings of the scan line at height
// `y` with the closed polygon `v` (x, y and z of each vertex), sorted by x.
// Lower ends of edges are excluded, upper ends included; horizontal edges
// never cross. More than 20 crossings or an odd count is fatal.
void findCrossings(std::span<const ScanPoint> v, double y);

// Where hatch-line ends go: from normalised device coordinates to the
// window (FillMode 1), or from plane coordinates through `planeToWindow`.
struct HatchTarget {
  bool inPlane = false;    // plane coordinates (FillMode 2)
  Matrix4 planeToWindow{}; // plane row vector x this = window point (homogeneous)
};
// Hatches the polygon `v` (x, y, z in normalised device or plane
// coordinates) with the lines of style `index` and sends each line as a
// move and a draw.
void hatchPolygon(std::span<const ScanPoint> v, int index, const HatchTarget& target);

// Chooses the cell value of a pixel of a software pattern fill.
struct PatternCells {
  const CellPattern* pattern = nullptr;  // the cell pattern of the style
  bool inPlane = false;                  // FillMode 2: cells by the pixel's plane point
  std::array<double, 9> pixelToPlane{};  // (column, row, 1) x this ~ (u, v, 1), by rows

  // The value of the pixel in column `c` and row `r`.
  int value(int c, int r) const;
};
// Scan-converts the polygon `v` (device pixels; y whole numbers) into
// spans: class-11 function-8 span orders when `spans`, else pixel rows of
// values from `cells`.
void patternRows(std::span<const ScanPoint> v, bool spans, const PatternCells& cells);
// Device pixels per normalised unit, x and y, from the device's
// characteristics.
std::array<double, 2> devicePixelsPerUnit();

// Fills the polygon of the user vertices `user` in its own plane (FillMode 2).
void fillInPlane(std::span<const Point3> user, const FillStyle& style);

}  // namespace trevan
