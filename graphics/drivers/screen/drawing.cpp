// Drawing orders: transformation, points, polylines and pens, markers,
// fills, colours, pixel rows and the attribute orders, drawn with cairo.
#include "graphics/drivers/screen/drawing.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>
#include <utility>

#include "graphics/drivers/screen/text.h"

namespace trevan {

namespace {

// Pixel coordinates beyond this are drawn at it (cairo's fixed-point range is larger).
constexpr double kFarthestPixel = 4'000'000.0;

// MarkerStrokeTable: a stroke code c draws to (c div 64 = 1) or moves to the
// offset (((c div 8) mod 8) - 2, (c mod 8) - 2) from the marker's centre,
// in units of half the marker half-size.
constexpr int stroke(bool draw, int dx, int dy) { return (draw ? 64 : 0) + (dx + 2) * 8 + (dy + 2); }
constexpr int M(int dx, int dy) { return stroke(false, dx, dy); }
constexpr int D(int dx, int dy) { return stroke(true, dx, dy); }

// The strokes of one marker.
struct MarkerStrokes {
  int count;                 // strokes in use
  std::array<int, 9> codes;  // the stroke codes
};
constexpr std::array<MarkerStrokes, 8> kMarkerStrokeTable = {{
    {5, {M(-1, -1), D(-1, 1), D(1, 1), D(1, -1), D(-1, -1)}},                   // small square
    {4, {M(-2, -2), D(2, -2), D(0, 2), D(-2, -2)}},                             // triangle
    {4, {M(0, -2), D(2, 2), D(-2, 2), D(0, -2)}},                               // inverted triangle
    {4, {M(0, -2), D(0, 2), M(-2, 0), D(2, 0)}},                                // plus
    {4, {M(-2, -2), D(2, 2), M(-2, 2), D(2, -2)}},                              // cross
    {5, {M(-2, -2), D(2, -2), D(2, 2), D(-2, 2), D(-2, -2)}},                   // large square
    {5, {M(0, -2), D(2, 0), D(0, 2), D(-2, 0), D(0, -2)}},                      // diamond
    {9, {M(-1, -2), D(1, -2), D(2, -1), D(2, 1), D(1, 2), D(-1, 2), D(-2, 1), D(-2, -1),
         D(-1, -2)}},                                                           // octagon
}};

// Dash patterns of line types 3, 4 and 5 (dot, dash, dash-dot) in line widths.
constexpr std::array<double, 2> kDot = {3, 3};
constexpr std::array<double, 2> kDash = {18, 6};
constexpr std::array<double, 4> kDashDot = {9, 6, 3, 6};

// Data word k of an order as a signed integer, or as a real.
std::int32_t intData(const OrderBlock& order, int k) { return static_cast<std::int32_t>(order.data(k)); }
float realData(const OrderBlock& order, int k) { return std::bit_cast<float>(order.data(k)); }
// Data words the order carries.
int dataCount(const OrderBlock& order) { return std::clamp(order.count - 1, 0, kOrderBlockWords - 1); }

// A device pixel as a real point at its centre in target space, for a line
// of width `w` (odd widths on pixel centres, even ones on pixel corners).
double columnOf(int x, int w) { return x + (w % 2 == 1 ? 0.5 : 0.0); }
double rowOf(const DrawingTarget& t, int y, int w) { return t.topRow - y + (w % 2 == 1 ? 0.5 : 0.0); }

// The rectangle of target pixels that `points` cover with a pen `w` wide.
winsys::Rect pointsArea(const DrawingTarget& t, std::span<const DevicePixel> points, int w) {
  winsys::Rect r{points[0].x, t.topRow - points[0].y, points[0].x, t.topRow - points[0].y};
  for (const DevicePixel& p : points) {
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::min(r.top, t.topRow - p.y);
    r.bottom = std::max(r.bottom, t.topRow - p.y);
  }
  return winsys::Rect{r.left - w, r.top - w, r.right + w + 1, r.bottom + w + 1};
}

void setSource(cairo_t* cr, winsys::Color c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
}

// Fills the w x w square of pen width w around one pixel.
void dot(const DrawingTarget& t, DevicePixel p, int w, winsys::Color colour) {
  const int left = p.x - (w - 1) / 2;
  const int top = t.topRow - p.y - (w - 1) / 2;
  setSource(t.cr, colour);
  cairo_rectangle(t.cr, left, top, w, w);
  cairo_fill(t.cr);
}

// Draws a polyline with the pen of a line type.
void strokeLine(const DrawingTarget& t, std::span<const DevicePixel> points, winsys::Color colour,
                int width, int lineType) {
  if (!t.cr || points.empty() || lineType == 0) return;
  const int w = std::max(width, 1) * std::max(t.penUnit, 1);
  addDamage(t, pointsArea(t, points, w));
  const bool single = std::all_of(points.begin(), points.end(),
                                  [&](const DevicePixel& p) { return p == points[0]; });
  if (lineType == 2 || single) return dot(t, points.back(), w, colour);
  cairo_t* cr = t.cr;
  setSource(cr, colour);
  cairo_set_line_width(cr, w);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
  std::span<const double> dashes;
  if (lineType == 3) dashes = kDot;
  else if (lineType == 4) dashes = kDash;
  else if (lineType == 5) dashes = kDashDot;
  if (dashes.empty()) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);  // both ends are drawn
    cairo_set_dash(cr, nullptr, 0, 0);
  } else {
    std::array<double, 4> scaled{};
    for (std::size_t i = 0; i < dashes.size(); ++i) scaled[i] = dashes[i] * w;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_dash(cr, scaled.data(), static_cast<int>(dashes.size()), 0);
  }
  cairo_move_to(cr, columnOf(points[0].x, w), rowOf(t, points[0].y, w));
  for (std::size_t i = 1; i < points.size(); ++i)
    cairo_line_to(cr, columnOf(points[i].x, w), rowOf(t, points[i].y, w));
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Fills a polygon (even-odd) with `brush` or `colour` and outlines it with
// a one-unit pen of `edge`.
void fillShape(const DrawingTarget& t, std::span<const DevicePixel> points, winsys::Color colour,
               cairo_pattern_t* brush, winsys::Color edge) {
  if (!t.cr || points.size() < 2) return;
  const int w = std::max(t.penUnit, 1);
  addDamage(t, pointsArea(t, points, w));
  cairo_t* cr = t.cr;
  cairo_move_to(cr, columnOf(points[0].x, w), rowOf(t, points[0].y, w));
  for (std::size_t i = 1; i < points.size(); ++i)
    cairo_line_to(cr, columnOf(points[i].x, w), rowOf(t, points[i].y, w));
  cairo_close_path(cr);
  if (points.size() >= 3) {
    if (brush) cairo_set_source(cr, brush);
    else setSource(cr, colour);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill_preserve(cr);
  }
  setSource(cr, edge);
  cairo_set_line_width(cr, w);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_stroke(cr);
}

// The current point of an order's data words 1 and 2.
void pointOf(const DrawingState& s, const OrderBlock& order, double& px, double& py) {
  px = s.scaleX * realData(order, 1) + s.offsetX;
  py = s.scaleY * realData(order, 2) + s.offsetY;
}

DevicePixel pixelOf(double x, double y) { return DevicePixel{truncatePixel(x), truncatePixel(y)}; }

// A class-5 draw to (px, py): a vertex of the open fill, or the next point
// of the polyline. The pending polyline is drawn and a new one starts at the
// current point when the pen changed, the buffer is full or the last order
// was no draw.
void drawTo(DrawingState& s, const DrawingTarget& t, double px, double py) {
  if (s.fillStyle != 0) {
    s.points.push_back(pixelOf(px, py));
    s.x = px;
    s.y = py;
    return;
  }
  const bool samePen =
      s.colour == s.bufferColour && s.width == s.bufferWidth && s.lineType == s.bufferType;
  if (!samePen || s.pointState != 0 || s.points.empty() ||
      static_cast<int>(s.points.size()) >= kPolylinePoints) {
    flushPolyline(s, t);  // with the pen it was collected with
    s.points.clear();
    s.bufferColour = s.colour;
    s.bufferWidth = s.width;
    s.bufferType = s.lineType;
    s.points.push_back(pixelOf(s.x, s.y));
  }
  s.points.push_back(pixelOf(px, py));
  s.pointState = 0;
  s.x = px;
  s.y = py;
}

void moveTo(DrawingState& s, double px, double py) {
  s.x = px;
  s.y = py;
  if (s.fillStyle == 0) s.pointState = 2;
}

// Class 5: points.
void pointOrder(DrawingState& s, const DrawingTarget& t, const OrderBlock& order, int function) {
  if (dataCount(order) < 2) return;
  double px = 0, py = 0;
  pointOf(s, order, px, py);
  switch (function) {
    case 3: drawTo(s, t, px, py); break;
    case 0: case 1: case 2: moveTo(s, px, py); break;
    case 5: s.baseX = px; s.baseY = py; break;
    case 9: s.heightX = px; s.heightY = py; break;
    default: break;
  }
}

// The marker half-size in pixels: set by class 4 function 6, else that of 2.5 mm.
int markerHalfSize(const DrawingState& s) {
  if (s.markerHalf >= 0) return s.markerHalf;
  return truncatePixel(2.5 / std::max(s.unitMm, 1e-9) * s.unitPixels) / 2;
}

// Class 8 function 0: marker N at the current point.
void marker(DrawingState& s, const DrawingTarget& t, int type) {
  flushPolyline(s, t);
  const double cx = s.x, cy = s.y;
  const int savedType = s.lineType, savedWidth = s.width;
  s.lineType = 1;
  s.width = 0;
  const double unit = markerHalfSize(s) / 2.0;
  const auto strokes = [&](const MarkerStrokes& list) {
    for (int i = 0; i < list.count; ++i) {
      const int c = list.codes[static_cast<std::size_t>(i)];
      const double px = cx + ((c / 8) % 8 - 2) * unit;
      const double py = cy + (c % 8 - 2) * unit;
      if (c / 64 == 1) drawTo(s, t, px, py);
      else moveTo(s, px, py);
    }
    flushPolyline(s, t);
  };
  if (type >= 0 && type < 8) {
    strokes(kMarkerStrokeTable[static_cast<std::size_t>(type)]);
  } else {
    strokes(kMarkerStrokeTable[3]);
    strokes(kMarkerStrokeTable[4]);
  }
  s.lineType = savedType;
  s.width = savedWidth;
  s.x = cx;
  s.y = cy;
  s.pointState = 2;
}

// Fills the collected polygon and ends the fill.
void finishFill(DrawingState& s, const DrawingTarget& t) {
  const int style = s.fillStyle;
  s.fillStyle = 0;
  if (style >= 128) {
    cairo_pattern_t* brush = makePatternBrush(s.colours, style);
    fillShape(t, s.points, 0, brush, drawingColour(s, 0));
    cairo_pattern_destroy(brush);
  } else {
    const winsys::Color c = drawingColour(s, s.colour);
    fillShape(t, s.points, c, nullptr, c);
  }
  s.points.clear();
  s.pointState = 2;
}

// Class 8 function 11: fill style N.
void fillOrder(DrawingState& s, const DrawingTarget& t, int n) {
  if (s.fillStyle != 0) return finishFill(s, t);
  if (n == 0) return;
  flushPolyline(s, t);
  const bool locked = s.printerRules ? s.lockMode == 1 : s.lockMode != 0;
  if (n == 1 || locked) {
    s.fillStyle = 1;
  } else if (n >= 128) {
    const long pattern = static_cast<long>(s.bank) * 128 + n;
    if (pattern >= 128 && pattern <= highestPatternNumber(s.colours.maxIndex))
      s.fillStyle = static_cast<int>(pattern);
  }
}

// Class 8: attributes, markers, arcs, fill, character set and font.
void attributeOrder(DrawingState& s, const DrawingTarget& t, int function, int n) {
  switch (function) {
    case 0: marker(s, t, n); break;
    case 1: s.lineType = n <= 10 ? n : 1; break;
    case 2: {
      const int k = static_cast<int>((n - 115.25) / 25.5) + 1;
      s.width = k > 1 ? k : 0;
      break;
    }
    case 8: case 9:  // arcs are not drawn
      flushPolyline(s, t);
      s.x = s.baseX;
      s.y = s.baseY;
      s.pointState = 2;
      break;
    case 11: fillOrder(s, t, n); break;
    case 12: s.nationalSet = std::min(n, 11); break;
    case 13: s.font = (n >= 0 && n < 16) ? n : 0; break;
    default: break;
  }
}

// Class 4: transformation and text set-up.
void setupOrder(DrawingState& s, const OrderBlock& order, int function) {
  const int count = dataCount(order);
  switch (function) {
    case 4:
      if (count >= 1) s.alignment = realData(order, 1);
      break;
    case 6:
      if (count >= 1) {
        double m = realData(order, 1) * s.unitMm;
        if (!(m >= 0.5)) m = 2.5;
        s.markerHalf = truncatePixel(m / std::max(s.unitMm, 1e-9) * s.unitPixels) / 2;
      }
      break;
    case 7:
      if (count >= 2) {
        s.widthFraction = realData(order, 1);
        s.heightFactor = realData(order, 2);
      }
      break;
    case 8: case 9: case 10: case 11:
      if (count >= 4) {
        auto& into = function <= 9 ? s.viewport : s.window;
        for (int k = 0; k < 4; ++k) into[static_cast<std::size_t>(k)] = realData(order, k + 1);
        recomputeTransform(s);
      }
      break;
    default: break;
  }
}

// Class 11 function 6: one pixel row.
void pixelRow(DrawingState& s, const DrawingTarget& t, const OrderBlock& order) {
  flushPolyline(s, t);
  const int count = dataCount(order) - 2;
  if (!t.cr || count <= 0) return;
  const int x = truncatePixel(intData(order, 1));
  const int row = t.topRow - truncatePixel(intData(order, 2));
  const int unit = std::max(t.penUnit, 1);
  if (s.lockMode != 0) {
    setSource(t.cr, colourOf(s.colours, s.windowColour));
    cairo_rectangle(t.cr, x, row - (unit - 1) / 2, count, unit);
    cairo_fill(t.cr);
    addDamage(t, winsys::Rect{x, row - unit, x + count, row + unit});
    return;
  }
  for (int start = 0; start < count; start += kPixelRowPiece) {
    const int n = std::min(kPixelRowPiece, count - start);
    cairo_surface_t* piece = cairo_image_surface_create(CAIRO_FORMAT_RGB24, n, 1);
    cairo_surface_flush(piece);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(piece));
    for (int i = 0; i < n; ++i)
      pixels[i] = colourOf(s.colours, foldColourIndex(s.colours, intData(order, 3 + start + i)));
    cairo_surface_mark_dirty(piece);
    cairo_set_source_surface(t.cr, piece, x + start, row);
    cairo_pattern_set_filter(cairo_get_source(t.cr), CAIRO_FILTER_NEAREST);  // sharp on paper too
    cairo_rectangle(t.cr, x + start, row, n, 1);
    cairo_fill(t.cr);
    cairo_surface_destroy(piece);
  }
  addDamage(t, winsys::Rect{x, row, x + count, row + 1});
}

// Class 11: colours and pixel rows.
void colourOrder(DrawingState& s, const DrawingTarget& t, const OrderBlock& order, int function) {
  const int count = dataCount(order);
  switch (function) {
    case 0:
      if (count >= 1 && s.lockMode == 0) s.colour = foldColourIndex(s.colours, intData(order, 1));
      break;
    case 1: {
      flushPolyline(s, t);
      if (count < 1) break;
      std::vector<std::int32_t> triples;
      for (int k = 2; k <= count; ++k) triples.push_back(intData(order, k));
      triples.resize(triples.size() / 3 * 3);
      setColourEntries(s.colours, intData(order, 1), triples);
      break;
    }
    case 6: pixelRow(s, t, order); break;
    default: break;
  }
}

}  // namespace

DecodedOrder decodeOrder(std::uint32_t word) {
  DecodedOrder d;
  d.cls = orderClass(word);
  if (isValueClass(d.cls)) {
    d.value = orderValue(word);
  } else {
    d.function = orderFunction(word);
    d.n = static_cast<std::int32_t>(word) >> 8;
  }
  return d;
}

void setDrawingUnits(DrawingState& state, double unitPixels, double unitMm) {
  state.unitPixels = unitPixels;
  state.unitMm = unitMm;
  recomputeTransform(state);
}

void recomputeTransform(DrawingState& s) {
  const double u = s.unitPixels;
  s.scaleX = s.window[0] != 0 ? s.viewport[0] / s.window[0] * u : 0.0;
  s.offsetX = u * s.viewport[1] - s.window[1] * s.scaleX + 0.5;
  s.scaleY = s.window[2] != 0 ? s.viewport[2] / s.window[2] * u : 0.0;
  s.offsetY = u * s.viewport[3] - s.window[3] * s.scaleY + 0.5;
  s.transformValid = true;
}

void startSegmentAttributes(DrawingState& s) {
  s.lineType = 1;
  s.width = 0;
  s.colour = s.lockMode == 1 ? s.windowColour : 1;
  if (s.lockMode == 2) s.override = s.lockColour;
}

void saveAttributes(DrawingState& s) {
  s.saved = SavedAttributes{s.x,           s.y,     s.colour,  s.lineType,    s.width,
                            s.markerHalf,  s.heightFactor,     s.nationalSet, s.font};
}

void restoreAttributes(DrawingState& s, const DrawingTarget& t) {
  flushPolyline(s, t);
  const SavedAttributes& a = s.saved;
  s.x = a.x;
  s.y = a.y;
  s.colour = a.colour;
  s.lineType = a.lineType;
  s.width = a.width;
  s.markerHalf = a.markerHalf;
  s.heightFactor = a.heightFactor;
  s.nationalSet = a.nationalSet;
  s.font = a.font;
  s.pointState = 2;
}

void setColourLock(DrawingState& s, const DrawingTarget& t, int mode) {
  flushPolyline(s, t);
  s.lockMode = mode;
}

void setOverrideColour(DrawingState& s, const DrawingTarget& t, int value, int colour) {
  if (value == 1) {
    s.lockColour = colour > s.colours.maxIndex ? 1 : colour;
    s.lockMode = 2;
    return;
  }
  s.lockMode = 0;
  flushPolyline(s, t);
  s.override = -1;
}

void drawingOrder(DrawingState& s, const DrawingTarget& t, const OrderBlock& order,
                  const DecodedOrder& d) {
  switch (d.cls) {
    case 4: setupOrder(s, order, d.function); break;
    case 5: pointOrder(s, t, order, d.function); break;
    case 7:
      if (d.function == 1) drawDeviceText(s, t, order, d.n);
      break;
    case 8:
      if (d.function != 4) attributeOrder(s, t, d.function, d.n);
      break;
    case 11: colourOrder(s, t, order, d.function); break;
    case 12:
      if (d.function == 1) s.bank = d.n / 4;
      if (d.function == 2) {
        const int w = std::min(d.n / 10, 6);
        s.width = w <= 1 ? 0 : w;
      }
      break;
    default: break;
  }
}

void flushPolyline(DrawingState& s, const DrawingTarget& t) {
  // While a fill is open the buffer holds its vertices; a single point is
  // no polyline yet.
  if (s.fillStyle != 0 || s.points.size() < 2) return;
  strokeLine(t, s.points, drawingColour(s, s.bufferColour), s.bufferWidth, s.bufferType);
  s.points.clear();
  s.pointState = 2;
}

void completeDrawing(DrawingState& s, const DrawingTarget& t) {
  if (s.fillStyle != 0) finishFill(s, t);
  else flushPolyline(s, t);
}

winsys::Color drawingColour(const DrawingState& s, int index) {
  return colourOf(s.colours, s.override >= 0 ? s.override : index);
}

winsys::Rect unite(winsys::Rect a, winsys::Rect b) {
  if (a.width() == 0 || a.height() == 0) return b;
  if (b.width() == 0 || b.height() == 0) return a;
  return winsys::Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
}

void addDamage(const DrawingTarget& t, winsys::Rect area) {
  if (t.damage) *t.damage = unite(*t.damage, area);
}

int truncatePixel(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -kFarthestPixel, kFarthestPixel));
}

CairoContext::~CairoContext() { release(); }

CairoContext::CairoContext(CairoContext&& other) noexcept
    : cr_(std::exchange(other.cr_, nullptr)), surface_(std::exchange(other.surface_, nullptr)) {}

CairoContext& CairoContext::operator=(CairoContext&& other) noexcept {
  if (this != &other) {
    release();
    cr_ = std::exchange(other.cr_, nullptr);
    surface_ = std::exchange(other.surface_, nullptr);
  }
  return *this;
}

cairo_t* CairoContext::on(cairo_surface_t* surface) {
  if (surface != surface_) {
    release();
    if (surface) {
      cr_ = cairo_create(surface);
      cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
      surface_ = surface;
    }
  }
  return cr_;
}

void CairoContext::release() {
  if (cr_) cairo_destroy(cr_);
  cr_ = nullptr;
  surface_ = nullptr;
}

}  // namespace trevan
