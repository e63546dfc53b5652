// Device text: fonts, national characters, placement and measurement.
#include "graphics/drivers/screen/text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace trevan {

namespace {

// Highest cell height asked of a font, in pixels.
constexpr double kTallestFont = 10000.0;

// The geometry of a text from its base and height vectors.
struct TextGeometry {
  bool drawable = false;  // the font is at least one pixel high
  double length = 1;      // length of the base vector, at least 1
  double angle = 0;       // direction of the base vector in degrees (-1, or |y| by the
                          // printer's rules, when it is shorter than a pixel)
  int escapement = 0;     // the angle in tenths of a degree, truncated
  int height = 0;         // the font's cell height in pixels
};

TextGeometry geometryOf(double bx, double by, double hx, double hy, double heightFactor,
                        bool printerRules) {
  TextGeometry g;
  g.length = std::max(std::hypot(bx, by), 1.0);
  const double cross = bx * hy - by * hx;
  const double f = cross / g.length * heightFactor;
  if (!(f >= 1) || !(cross >= 1)) return g;
  g.drawable = true;
  double a = std::atan2(by, bx) * 180.0 / std::numbers::pi;
  if (a < 0) a += 360;
  if (a > 359.995) a = 0;
  if (std::abs(bx) < 1 && std::abs(by) < 1) a = printerRules ? std::abs(by) : -1;
  g.angle = a;
  g.escapement = static_cast<int>(10 * a);
  g.height = 2 * static_cast<int>(std::min(f, kTallestFont));
  return g;
}

// The font of font number `number` at `height` and `escapement`, made
// again only when one of them changed; null when no face can be had.
const fonts::ScaledFont* fontFor(DrawingState& s, const DrawingTarget& t, int height,
                                 int escapement) {
  DeviceFontCache& c = s.fontCache;
  const int number = (s.font >= 0 && s.font < 16) ? s.font : 0;
  if (!c.font || c.number != number || c.height != height || c.escapement != escapement) {
    c.font = std::make_unique<fonts::ScaledFont>(fontSpecOf(number, height, escapement),
                                                 t.fontTarget);
    c.number = number;
    c.height = height;
    c.escapement = escapement;
    c.metrics = c.font->ok() ? c.font->metrics() : winsys::FontMetrics{};
  }
  return c.font->ok() ? c.font.get() : nullptr;
}

// Where the text starts: after the previous text, or the current point
// moved along the base vector by the alignment.
void referencePoint(const DrawingState& s, const TextGeometry& g, double bx, double by, int count,
                    double& rx, double& ry) {
  if (s.pointState == 1) {
    rx = s.textEndX;
    ry = s.textEndY;
    return;
  }
  const double along =
      s.alignment * (g.length - (1.0 - s.widthFraction) * g.length / std::max(count, 1));
  rx = s.x + along * bx / g.length;
  ry = s.y + along * by / g.length;
}

// Draws `text`, `width` pixels long, with its reference point at (rx, ry)
// (device pixels), as a text output at the top-left corner of its cell.
void placeText(DrawingState& s, const DrawingTarget& t, const fonts::ScaledFont& font,
               const TextGeometry& g, std::string_view text, int width, double rx, double ry) {
  const int ascent = s.fontCache.metrics.ascent;
  int x = truncatePixel(rx);
  int cellTop = t.topRow - truncatePixel(ry) - ascent;
  x -= static_cast<int>(static_cast<long long>(width) * truncatePixel(s.alignment * 1000.0) / 1000);
  double sine = 0, cosine = 1;
  if (g.escapement != 0) {
    const double a = g.escapement / 10.0 * std::numbers::pi / 180.0;
    sine = std::sin(a);
    cosine = std::cos(a);
    x -= static_cast<int>(ascent * sine);
    cellTop += ascent - static_cast<int>(ascent * cosine);
  }
  // The cell's top-left corner is (x, cellTop); its baseline starts one
  // ascent further along the text's downward direction.
  const double ox = x + ascent * sine;
  const double oy = cellTop + ascent * cosine;
  if (t.cr) font.draw(t.cr, ox, oy, text, drawingColour(s, s.colour));
  // The turned cell, for the damage.
  const double up = -static_cast<double>(ascent);
  const double down = s.fontCache.metrics.descent;
  const double corners[4][2] = {{0, up}, {static_cast<double>(width), up}, {0, down},
                                {static_cast<double>(width), down}};
  double left = ox, right = ox, top = oy, bottom = oy;
  for (const auto& c : corners) {
    const double px = ox + c[0] * cosine + c[1] * sine;
    const double py = oy - c[0] * sine + c[1] * cosine;
    left = std::min(left, px);
    right = std::max(right, px);
    top = std::min(top, py);
    bottom = std::max(bottom, py);
  }
  addDamage(t, winsys::Rect{truncatePixel(left) - 2, truncatePixel(top) - 2,
                            truncatePixel(right) + 3, truncatePixel(bottom) + 3});
}

}  // namespace

winsys::FontSpec fontSpecOf(int number, int height, int escapement) {
  if (number < 0 || number >= static_cast<int>(kFontFaceTable.size())) number = 0;
  std::string face(kFontFaceTable[static_cast<std::size_t>(number)]);
  winsys::FontSpec spec;
  const auto take = [&face](std::string_view word) {
    const std::size_t at = face.find(word);
    if (at == std::string::npos) return false;
    face.erase(at, word.size());
    return true;
  };
  spec.bold = take(" Bold");
  spec.italic = take(" Italic") || number >= 8;
  spec.face = face;
  spec.pixelHeight = height;
  spec.cellHeight = true;
  spec.escapement = escapement;
  return spec;
}

std::string applyNationalSet(std::string text, int set) {
  if (set < 2) return text;
  const auto& row = kNationalCharacterSets[static_cast<std::size_t>(std::min(set, 11) - 2)];
  for (char& c : text) {
    const auto at = std::find(kNationalPositions.begin(), kNationalPositions.end(),
                              static_cast<unsigned char>(c));
    if (at != kNationalPositions.end())
      c = static_cast<char>(row[static_cast<std::size_t>(at - kNationalPositions.begin())]);
  }
  return text;
}

std::string textOfOrder(const OrderBlock& order, int count) {
  count = std::clamp(count, 0, 2 * std::max(order.count - 1, 0));
  std::string text;
  text.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::uint32_t word = order.data(i / 2 + 1);
    text += static_cast<char>(i % 2 == 0 ? (word >> 8) & 255 : word & 255);
  }
  return text;
}

void drawDeviceText(DrawingState& s, const DrawingTarget& t, const OrderBlock& order,
                    int count) {
  flushPolyline(s, t);
  const double bx = s.baseX - s.x, by = s.baseY - s.y;
  const TextGeometry g =
      geometryOf(bx, by, s.heightX - s.x, s.heightY - s.y, s.heightFactor, s.printerRules);
  const std::string text = applyNationalSet(textOfOrder(order, count), s.nationalSet);
  const fonts::ScaledFont* font = g.drawable ? fontFor(s, t, g.height, g.escapement) : nullptr;
  if (!font || text.empty()) {
    // Nothing is drawn, so nothing can be continued.
    s.pointState = 2;
    s.x = s.baseX;
    s.y = s.baseY;
    return;
  }
  const int width = static_cast<int>(std::lround(font->advance(text)));
  double rx = 0, ry = 0;
  referencePoint(s, g, bx, by, static_cast<int>(text.size()), rx, ry);
  placeText(s, t, *font, g, text, width, rx, ry);
  if (s.alignment == 0) {
    const double a = g.angle * std::numbers::pi / 180.0;
    s.textEndX = truncatePixel(rx + width * std::cos(a));
    s.textEndY = truncatePixel(ry + width * std::sin(a));
    s.pointState = 1;
  } else {
    s.pointState = 2;
  }
  s.x = s.baseX;
  s.y = s.baseY;
}

int measureDeviceText(DrawingState& s, const DrawingTarget& t, std::string_view text, double bx,
                      double by, double hx, double hy) {
  const TextGeometry g = geometryOf(bx, by, hx, hy, s.heightFactor, s.printerRules);
  if (!g.drawable || text.empty()) return 0;
  const std::string national = applyNationalSet(std::string(text), s.nationalSet);
  const fonts::ScaledFont* font = fontFor(s, t, g.height, g.escapement);
  return font ? static_cast<int>(std::lround(font->advance(national))) : 0;
}

}  // namespace trevan
