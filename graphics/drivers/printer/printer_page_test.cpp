// End-to-end tests of the printer: a test picture (a frame along the
// margins, a diagonal, a filled square, pixel rows and a text) drawn
// through the graphics system on device 6 in orientations 0, 1 and -1,
// caught at the spooler seam, rendered by ghostscript and compared with
// the same picture drawn on a window of the screen driver that has the
// page's drawable size: lines, fills and pixel rows land on the page where
// the window has them, turned with the picture; the text lies in its box;
// nothing is printed in the one-millimetre margins. The pages and the
// window pictures are written as PNGs for review.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/core/colour.h"
#include "graphics/core/devices.h"
#include "graphics/core/fill.h"
#include "graphics/core/protocol.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/printer/printer_driver.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/text.h"
#include "graphics/drivers/screen/window_table.h"
#include "graphics/testing/memory_screen.h"
#include "graphics/testing/printer_fixture.h"
#include "platform/testing/postscript.h"
#include "platform/testing/test_files.h"
#include "platform/winsys_memory.h"

namespace trevan {
namespace {

using winsys::Color;

// The page's pixels per inch in these tests, and ghostscript's.
constexpr int kDpi = 100;
// The text of the picture and its height in pixels.
constexpr std::string_view kText = "Printed 12";
constexpr float kTextHeight = 40;

std::uint32_t real(float v) { return std::bit_cast<std::uint32_t>(v); }

// ---- The test picture, through the public routines and the core's orders ---------

// Where the parts of the picture lie, in picture pixels (y upwards).
struct PictureLayout {
  int width = 0, height = 0;   // drawable pixels
  float square[4] = {};        // filled square: left, bottom, right, top
  int rowsX = 0, rowsY = 0;    // first pixel of the pixel rows (40 rows of 120)
  float textX = 0, textY = 0;  // start of the text's baseline
  float diagonal[4] = {};      // from (x, y) to (x, y)
};

PictureLayout layoutFor(int width, int height) {
  PictureLayout p;
  p.width = width;
  p.height = height;
  const float side = 0.2F * std::min(width, height);
  const float sx = std::round(0.6F * width), sy = std::round(0.1F * height);
  p.square[0] = sx, p.square[1] = sy, p.square[2] = sx + side, p.square[3] = sy + side;
  p.rowsX = static_cast<int>(0.1F * width);
  p.rowsY = static_cast<int>(0.6F * height);
  p.textX = std::round(0.1F * width);
  p.textY = std::round(0.8F * height);
  p.diagonal[0] = std::round(0.05F * width), p.diagonal[1] = std::round(0.05F * height);
  p.diagonal[2] = std::round(0.45F * width), p.diagonal[3] = std::round(0.45F * height);
  return p;
}

void point(int function, float x, float y) {
  const std::array<std::uint32_t, 3> d = {real(x), real(y), real(0)};
  ORDDAT(5, function, d, 3);
}
// A text order: N = the number of characters, two to a data word.
void text(std::string_view s) {
  OrderBlock& ob = orderBlock();
  int k = 0;
  for (std::size_t i = 0; i < s.size(); i += 2, ++k) {
    std::uint32_t w = static_cast<unsigned char>(s[i]) << 8;
    if (i + 1 < s.size()) w |= static_cast<unsigned char>(s[i + 1]);
    ob.data(k + 1) = w;
  }
  ob.orderWord() = makeOrderWord(7, 1, static_cast<std::uint32_t>(s.size()));
  ob.count = k + 1;
  DRVORD();
}

// Draws the picture on the current device, whose scale is `scale` pixels a
// unit: user coordinates are the device's pixels. Device text, markers and
// pixel rows have no public routine: they go as the orders the core sends.
void drawPicture(const PictureLayout& p, float scale) {
  WINDW(0, scale, 0, scale);
  BGNPIC(1);
  COTIND(1);
  const float right = static_cast<float>(p.width - 1), top = static_cast<float>(p.height - 1);
  LINE(0, 0, 0);
  LINE(right, 0, 1);
  LINE(right, top, 1);
  LINE(0, top, 1);
  LINE(0, 0, 1);
  LINE(p.diagonal[0], p.diagonal[1], 0);
  LINE(p.diagonal[2], p.diagonal[3], 1);
  COTIND(4);  // blue
  const std::array<float, 4> qx = {p.square[0], p.square[2], p.square[2], p.square[0]};
  const std::array<float, 4> qy = {p.square[1], p.square[1], p.square[3], p.square[3]};
  POLY(qx, qy, 4, 1);
  // 40 rows of 60 red and 60 green pixels.
  for (int r = 0; r < 40; ++r) {
    std::array<std::uint32_t, 122> row{};
    row[0] = static_cast<std::uint32_t>(p.rowsX);
    row[1] = static_cast<std::uint32_t>(p.rowsY + r);
    for (int i = 0; i < 120; ++i) row[static_cast<std::size_t>(2 + i)] = i < 60 ? 2 : 3;
    ORDDAT(11, 6, row, static_cast<int>(row.size()));
  }
  COTIND(1);
  ORDFUN(8, 13, 1);  // Arial
  point(1, p.textX, p.textY);
  point(9, p.textX, p.textY + kTextHeight);
  point(5, p.textX + 300, p.textY);
  text(kText);
  ENDPIC();
}

// ---- Pictures as pixels -------------------------------------------------------------

// The colours the comparison tells apart.
enum class Ink { Paper, Black, Red, Green, Blue, Other };

Ink inkOf(Color c) {
  const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  if (r > 200 && g > 200 && b > 200) return Ink::Paper;
  if (r < 90 && g < 90 && b < 90) return Ink::Black;
  if (r > 160 && g < 90 && b < 90) return Ink::Red;
  if (g > 160 && r < 90 && b < 90) return Ink::Green;
  if (b > 160 && r < 90 && g < 90) return Ink::Blue;
  return Ink::Other;
}

// A picture of inks, row by row.
struct InkImage {
  int width = 0, height = 0;  // pixels across and down
  std::vector<Ink> inks;      // the ink of each pixel, rows from the top
  // The ink at (x, y); paper outside the picture.
  Ink at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Ink::Paper;
    return inks[static_cast<std::size_t>(y) * width + x];
  }
  // Sets the ink at (x, y) when it lies inside.
  void set(int x, int y, Ink i) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      inks[static_cast<std::size_t>(y) * width + x] = i;
  }
  // Whether ink `i` lies within one pixel of (x, y).
  bool near(int x, int y, Ink i) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (at(x + dx, y + dy) == i) return true;
    return false;
  }
};

InkImage readPng(const std::string& path) {
  InkImage img;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(png);
    img.width = cairo_image_surface_get_width(png);
    img.height = cairo_image_surface_get_height(png);
    img.inks.resize(static_cast<std::size_t>(img.width) * img.height);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    for (int y = 0; y < img.height; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
      for (int x = 0; x < img.width; ++x) img.set(x, y, inkOf(row[x] & 0xFFFFFF));
    }
  }
  cairo_surface_destroy(png);
  return img;
}

// An axis-parallel box of page pixels.
struct Box {
  double left, top, right, bottom;  // its edges, y growing downwards
  // Whether (x, y) lies in the box grown by `margin`.
  bool holds(double x, double y, double margin = 0) const {
    return x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
  }
};

// The page's pixel grid seen from the picture: target point (u, v) to page pixels.
struct PageMap {
  std::array<double, 6> m{};  // the page matrix in pixels: xx, yx, xy, yy, x0, y0
  // The page point of target point (u, v).
  void apply(double u, double v, double& x, double& y) const {
    x = m[0] * u + m[2] * v + m[4];
    y = m[1] * u + m[3] * v + m[5];
  }
  // The page box of a box of the target's space.
  Box box(double u0, double v0, double u1, double v1) const {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (const auto& [u, v] : {std::pair{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}}) {
      double x = 0, y = 0;
      apply(u, v, x, y);
      b.left = std::min(b.left, x), b.right = std::max(b.right, x);
      b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    }
    return b;
  }
};

// ---- The fixture ---------------------------------------------------------------------

class PrintedPage : public testing::PrinterDriverTest {
 protected:
  void SetUp() override {
    PrinterDriverTest::SetUp();
    display = testing::useMemoryScreen();
    proofs = std::string(TREVAN_BINARY_DIR) + "/proofs";
    std::filesystem::create_directories(proofs);
  }
  void TearDown() override {
    testing::endMemoryScreen();
    PrinterDriverTest::TearDown();
  }

  // What the printed picture was, besides the job.
  struct Printed {
    PageGeometry page;
    PictureLayout layout;
    Box textBox{};                // the text's cell on the page
    int textWidth = 0;            // the text's width in pixels
    winsys::FontMetrics metrics;  // its font's ascent and descent
    std::string png;              // the rendered page
  };

  // Prints the picture on paper `widthMm` x `heightMm` with device option
  // 9; renders the job into `name`.png.
  Printed print(double widthMm, double heightMm, int option9, const std::string& name) {
    Printed out;
    printerDevice().paper = PrinterPaper{widthMm, heightMm, kDpi};
    const std::array<int, 10> options = {0, 0, 0, 0, 0, 0, 0, 0, option9, 15};
    NITOPT(options, 10);
    NITDEV(6);
    EXPECT_TRUE(printerDevice().open);
    out.page = printerDevice().page;
    out.layout = layoutFor(out.page.drawableWidth, out.page.drawableHeight);
    drawPicture(out.layout, static_cast<float>(out.page.scale));
    // The text's cell: from its start along its measured width, from the
    // descent below the baseline to the ascent above it.
    DrawingState& s = printerDevice().drawing;
    const DrawingTarget paper{nullptr, 0, 1, fonts::Target::Paper, nullptr};
    const int width = measureDeviceText(s, paper, kText, 300, 0, 0, kTextHeight);
    const winsys::FontMetrics m = s.fontCache.metrics;
    EXPECT_GT(width, 100);
    out.textWidth = width;
    out.metrics = m;
    const PageMap map{pageMatrix(out.page, 72)};
    const double top = pageTopRow(out.page);
    out.textBox = map.box(out.layout.textX, top - out.layout.textY - m.ascent,
                          out.layout.textX + width, top - out.layout.textY + m.descent);
    RLSDEV(6);
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(jobs.size(), 1u);
    if (jobs.size() != 1) return out;
    EXPECT_EQ(jobs[0].title, "VOPX Printer");
    const std::string ps = proofs + "/" + name + ".ps";
    testing::spit(ps, jobs[0].postscript);
    out.png = proofs + "/" + name + ".png";
    EXPECT_TRUE(testing::renderPostScript(ps, out.png, kDpi));
    jobs.clear();
    return out;
  }

  // Draws the picture on a window of the screen driver `width` x `height`
  // pixels (light colours) and returns its window surface as inks.
  InkImage drawOnWindow(const PictureLayout& p, const std::string& name) {
    const std::array<int, 10> options = {0, 0, 0, p.width, 0, p.height, 1, 0, 1, 15};
    NITOPT(options, 10);
    NITDEV(72);
    const ScreenWindow& w = screenWindowTable().at(1);
    EXPECT_EQ(w.width, p.width - 1);
    EXPECT_EQ(w.height, p.height - 1);
    drawPicture(p, static_cast<float>(w.scale));
    const std::string png = proofs + "/" + name + ".png";
    EXPECT_TRUE(display->writePng(w.handle, png));
    RLSDEV(72);
    return readPng(png);
  }

  winsys::MemoryDisplay* display = nullptr;  // owned by the window-system layer
  std::string proofs;                        // where the pictures are written
};

// What a page shows against the window's picture put where the page's
// matrix puts it: inked pixels of one without the same ink within a pixel
// in the other, away from the text.
struct Comparison {
  int windowInk = 0;  // inked pixels of the window (outside the text)
  int missing = 0;    // of those, without the same ink near them on the page
  int extra = 0;      // inked pixels of the page without the same ink near them in the window
};

Comparison compare(const InkImage& page, const InkImage& window, const PageMap& map,
                   const Box& text) {
  InkImage expected{page.width, page.height, std::vector<Ink>(page.inks.size(), Ink::Paper)};
  for (int v = 0; v < window.height; ++v)
    for (int u = 0; u < window.width; ++u) {
      double x = 0, y = 0;
      map.apply(u + 0.5, v + 0.5, x, y);
      expected.set(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                   window.at(u, v));
    }
  Comparison c;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      if (text.holds(x, y, 4)) continue;
      const Ink e = expected.at(x, y), p = page.at(x, y);
      if (e != Ink::Paper) {
        ++c.windowInk;
        if (!page.near(x, y, e)) ++c.missing;
      }
      if (p != Ink::Paper && !expected.near(x, y, p)) ++c.extra;
    }
  return c;
}

// Inked pixels of a page inside a box, and around it (within `ring` pixels) but outside.
std::pair<int, int> inkInAndAround(const InkImage& page, const Box& b, int ring) {
  int in = 0, around = 0;
  for (int y = static_cast<int>(b.top) - ring; y <= static_cast<int>(b.bottom) + ring; ++y)
    for (int x = static_cast<int>(b.left) - ring; x <= static_cast<int>(b.right) + ring; ++x) {
      if (page.at(x, y) == Ink::Paper) continue;
      if (b.holds(x, y, 2)) ++in;
      else ++around;
    }
  return {in, around};
}

// Inked pixels of a page in its one-millimetre margins. The picture's edge
// pixels lie on the margins' inner edges, which need not fall on the
// page's pixels: they may ink the next one.
int inkInMargins(const InkImage& page, const PageGeometry& g) {
  const double mx = g.pixelsPerMmX, my = g.pixelsPerMmY;
  int n = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.at(x, y) != Ink::Paper &&
          (x < mx - 1.5 || x > g.width - mx + 1.5 || y < my - 1.5 || y > g.height - my + 1.5))
        ++n;
  return n;
}

// The share of the pixels along the drawable area's four edges that carry the frame's ink.
double frameCoverage(const InkImage& page, const PageGeometry& g) {
  const int left = static_cast<int>(g.pixelsPerMmX), right = g.width - left - 1;
  const int top = static_cast<int>(g.pixelsPerMmY), bottom = g.height - top - 1;
  int on = 0, all = 0;
  const auto inked = [&](int x, int y) {
    return page.near(x, y, Ink::Black) || page.near(x + 1, y + 1, Ink::Black);
  };
  for (int x = left + 3; x < right - 3; ++x, all += 2) on += inked(x, top) + inked(x, bottom - 1);
  for (int y = top + 3; y < bottom - 3; ++y, all += 2) on += inked(left, y) + inked(right - 1, y);
  return static_cast<double>(on) / std::max(all, 1);
}

// The centre of the pixels of a page inside `b` that show `ink` (any ink: Other).
std::pair<double, double> centreOf(const InkImage& page, const Box& b, Ink ink) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = std::max(static_cast<int>(b.top), 0);
       y <= std::min(static_cast<int>(b.bottom), page.height - 1); ++y)
    for (int x = std::max(static_cast<int>(b.left), 0);
         x <= std::min(static_cast<int>(b.right), page.width - 1); ++x) {
      const Ink i = page.at(x, y);
      if (ink == Ink::Other ? i != Ink::Paper : i == ink) sx += x + 0.5, sy += y + 0.5, ++n;
    }
  return n ? std::pair{sx / n, sy / n} : std::pair{-1.0, -1.0};
}

// Where a point (x, y) of the picture (pixels, y upwards) lies on the page:
// upright (x + margin, height - y - margin); turned by orientation 1
// (width - y - margin, height - x - margin), by -1 (y + margin, x + margin).
std::pair<double, double> onPage(const PageGeometry& g, double x, double y) {
  const double mx = g.pixelsPerMmX, my = g.pixelsPerMmY;
  if (g.orientation == 1) return {g.width - y - mx, g.height - x - my};
  if (g.orientation == -1) return {y + mx, x + my};
  return {x + mx, g.height - y - my};
}

TEST_F(PrintedPage, TheTestPictureInEachOrientationLandsWhereTheWindowHasIt) {
  if (testing::ghostscriptMissing()) return;
  struct Case {
    double widthMm, heightMm;
    int option9;
    int orientation;
    const char* name;
  };
  const Case cases[] = {
      {210, 297, 0, 0, "printer_orientation_0"},
      {297, 210, 1, 1, "printer_orientation_1"},
      {210, 297, 2, -1, "printer_orientation_-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Printed printed = print(c.widthMm, c.heightMm, c.option9, c.name);
    ASSERT_EQ(printed.page.orientation, c.orientation);
    const InkImage page = readPng(printed.png);
    // The paper holds the page's pixels (its sides are whole points, a little more).
    ASSERT_GE(page.width, printed.page.width);
    ASSERT_GE(page.height, printed.page.height);
    ASSERT_LE(page.width, printed.page.width + 2);
    ASSERT_LE(page.height, printed.page.height + 2);
    const InkImage window = drawOnWindow(printed.layout, std::string(c.name) + "_window");
    ASSERT_EQ(window.width, printed.layout.width);
    const PageMap map{pageMatrix(printed.page, 72)};

    // Nothing in the margins; the frame runs along them.
    EXPECT_EQ(inkInMargins(page, printed.page), 0);
    EXPECT_GT(frameCoverage(page, printed.page), 0.99);
    // Lines, the fill and the pixel rows are the window's, turned with the picture.
    const Comparison cmp = compare(page, window, map, printed.textBox);
    EXPECT_GT(cmp.windowInk, 20000);
    EXPECT_LT(cmp.missing, cmp.windowInk / 200) << cmp.missing << " of " << cmp.windowInk;
    EXPECT_LT(cmp.extra, cmp.windowInk / 200) << cmp.extra << " of " << cmp.windowInk;
    // The square and the text where the orientation puts them on the page.
    const PictureLayout& p = printed.layout;
    const Box all{0, 0, 1e9, 1e9};
    const auto [sx, sy] =
        onPage(printed.page, (p.square[0] + p.square[2]) / 2, (p.square[1] + p.square[3]) / 2);
    const auto [bx, by] = centreOf(page, all, Ink::Blue);
    EXPECT_NEAR(bx, sx, 1.5);
    EXPECT_NEAR(by, sy, 1.5);
    const winsys::FontMetrics& m = printed.metrics;
    const auto [tx, ty] = onPage(printed.page, p.textX + printed.textWidth / 2.0,
                                 p.textY + (m.ascent - m.descent) / 2.0);
    const Box& t = printed.textBox;
    const auto [ix, iy] =
        centreOf(page, Box{t.left - 10, t.top - 10, t.right + 10, t.bottom + 10}, Ink::Other);
    EXPECT_NEAR(ix, tx, 12);
    EXPECT_NEAR(iy, ty, 12);
    // The text lies in its cell, turned with the picture: along the page's
    // width upright, up the page with orientation 1, down it with -1.
    const auto [in, around] = inkInAndAround(page, t, 30);
    EXPECT_GT(in, 800);
    EXPECT_EQ(around, 0);
    EXPECT_EQ(t.right - t.left > t.bottom - t.top, c.orientation == 0);
  }
}

}  // namespace
}  // namespace trevan
