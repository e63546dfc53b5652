// Tests of POLY: device fills, style decoding and definitions, the polygon
// clipper, software hatching and pattern rows in FillMode 1, and the fill in
// the polygon's plane in FillMode 2.
#include "graphics/core/fill.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/testing/drawing_fixture.h"
#include "graphics/testing/pipeline_seam.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::pointOf;
using Lines = std::vector<std::string>;

// Device flags: colour table 1, pixel rows 2, spans 4, own patterns 8, own
// hatches 16, area device 32.
constexpr int kHatchDevice = 1 | 2;         // hatches styles 3 and up
// Bit 32 makes styles 3 and up patterns, and bit 2 lets the core draw them in software as pixel
// rows.
constexpr int kAreaDevice = 1 | 2 | 32;     // patterns, as pixel rows (the screen's 35)

// A polygon as two coordinate arrays.
struct Shape {
  std::vector<float> x, y;
  int n() const { return static_cast<int>(x.size()); }
};

// Vertices (0,0), (1,0) and (0.5,1); a device fill takes the vertices in the order 2..N, 1, so it
// starts at (1,0).
const Shape kTriangle{{0, 1, 0.5F}, {0, 0, 1}};
const Shape kUnitSquare{{0, 1, 1, 0}, {0, 0, 1, 1}};

class Fill : public testing::DrawingTest {
 protected:
  void poly(const Shape& s, int style) { POLY(s.x, s.y, s.n(), style); }
  // The point orders sent, as (function, x, y).
  std::vector<std::array<float, 3>> points() const {
    std::vector<std::array<float, 3>> out;
    // Only class-5 point orders are kept; as the expected outputs show, function 1 is a move and
    // function 3 a draw.
    for (const auto& c : driver.calls())
      if (c.function == 2 && c.orderClass() == 5) {
        const auto p = pointOf(c);
        out.push_back({static_cast<float>(c.orderFunction()), p[0], p[1]});
      }
    return out;
  }
};

// ---- Device fills -------------------------------------------------------------------

TEST_F(Fill, SolidTriangleGoesToTheDeviceAndEndsAtTheFirstVertex) {
  openDrawing();
  poly(kTriangle, 1);
  // A solid style needs no software fill: the outline goes through the line pipeline between the
  // fill-style order with the style and the one without it, closing at the first vertex.
  EXPECT_EQ(sent(), (Lines{"8.11/1", "5.1 (0,0,0)", "5.3 (1,0,0)", "5.3 (0.5,1,0)", "5.3 (0,0,0)",
                           "8.11"}));
  // The first vertex is the current point: the next draw goes on from it.
  EXPECT_EQ(transformState().userPoint, (Point3{0, 0, 0}));
  driver.clear();
  LINE(1, 1, 1);
  // The pipeline ended at the first vertex and no move is pending, so the next draw is a single
  // draw order.
  EXPECT_EQ(sent(), (Lines{"5.3 (1,1,0)"}));
}

TEST_F(Fill, HollowPolygonAndAPendingName) {
  openDrawing();
  segmentState().pendingName = 7;
  LINE(0, 0, 0);
  LINE(0, 0, 5);  // the pen is 5 now: the outline needs pen 1
  driver.clear();
  poly(kTriangle, 2);
  // The name is sent before the style order and cleared after it; the pen order comes after the
  // first move and before the first draw.
  EXPECT_EQ(sent(), (Lines{"3:7", "8.11/2", "5.1 (0,0,0)", "8.1/1", "5.3 (1,0,0)",
                           "5.3 (0.5,1,0)", "5.3 (0,0,0)", "8.11", "3:0"}));
  EXPECT_EQ(segmentState().pendingName, 0);
}

TEST_F(Fill, VertexCountAndStyleAreCheckedFatally) {
  openDrawing();
  const std::vector<float> many(10001, 0.5F);
  // 10000 vertices through the pipeline give 10001 point orders, because the first vertex is sent
  // again to close the outline; with the two fill-style orders that makes 10003 calls.
  POLY(many, many, 10000, 1);  // the largest polygon is accepted
  EXPECT_EQ(driver.calls().size(), 10003U);
  poly(kTriangle, 127);
  flushLog();
  EXPECT_EXIT(POLY(many, many, 2, 1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(POLY(many, many, 10001, 1), ::testing::ExitedWithCode(1), "");
  // N of 4 is within the vertex limit but reaches past the three elements of each array, so it is
  // refused.
  EXPECT_EXIT(POLY(kTriangle.x, kTriangle.y, 4, 1), ::testing::ExitedWithCode(1), "");
  // Outside FillMode 0 the highest style is 127.
  EXPECT_EXIT(poly(kTriangle, 128), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(poly(kTriangle, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), testing::joinLines({errorReport(11, 3, 5, 134, 3, 2),
                                            errorReport(11, 3, 5, 134, 3, 10001),
                                            errorReport(11, 3, 5, 134, 3, 4),
                                            errorReport(11, 3, 5, 134, 4, 128),
                                            errorReport(11, 3, 5, 134, 4, 0)}));
}

TEST_F(Fill, StylesDecodeIntoBankAndIndex) {
  struct Case {
    int style, flags, index, bank, kind;
  };
  // Traced through decodeFillStyle: 300 gives bank (300 - 128) / 128 = 1 and index 128 + 300 mod
  // 128 = 172; 8191 gives bank 62 and index 128 + 127 = 255; 200 stays in bank 0 as index 200.
  // Flags 35 include bit 32, so styles 3 and up become patterns.
  for (const Case& c : {Case{1, 35, 1, 0, 1}, Case{2, 35, 2, 0, 2}, Case{5, 1, 5, 0, 1},
                        Case{5, 35, 5, 0, 2}, Case{127, 1, 127, 0, 1}, Case{200, 35, 200, 0, 2},
                        Case{300, 1, 172, 1, 1}, Case{8191, 1, 255, 62, 1}}) {
    const FillStyle f = decodeFillStyle(c.style, c.flags);
    EXPECT_EQ(f.index, c.index) << c.style;
    EXPECT_EQ(f.bank, c.bank) << c.style;
    EXPECT_EQ(f.kind, c.kind) << c.style;
  }
  // Indices above 10 cycle through 3-10 in steps of eight (11 -> 3, 18 -> 10, 19 -> 3), and
  // indices below 3 fall back to 3.
  EXPECT_EQ(tableStyle(11), 3);
  EXPECT_EQ(tableStyle(18), 10);
  EXPECT_EQ(tableStyle(19), 3);
  EXPECT_EQ(tableStyle(2), 3);
}

TEST_F(Fill, ModeZeroSendsEveryStyleToTheDevice) {
  openDrawing(kAreaDevice);
  testing::setFillSettingsForTests({.mode = 0});
  // Each device fill is seven orders: bank and kind, the style, four points and the closing style
  // order. Style 300 is kind 2 + 4 x bank 1 = 6 with index 172, and neither index is at most 10,
  // so no definition is sent.
  poly(kTriangle, 200);
  poly(kTriangle, 300);
  const Lines s = sent();
  ASSERT_EQ(s.size(), 14U);
  EXPECT_EQ(Lines(s.begin(), s.begin() + 2), (Lines{"12.1/2", "8.11/200"}));
  EXPECT_EQ(Lines(s.begin() + 7, s.begin() + 9), (Lines{"12.1/6", "8.11/172"}));
}

// ---- Definitions ----------------------------------------------------------------------

TEST_F(Fill, DefinitionsAreSentOncePerSlotInChunksOf116Cells) {
  openDrawing(kAreaDevice);
  testing::setFillSettingsForTests({.mode = 0});
  CellPattern& big = fillState().patterns[0];  // style 3
  big.width = 16;
  big.height = 16;
  // Cell i holds i, so the first cell word of each chunk shows where that chunk starts.
  for (int i = 0; i < 256; ++i) big.cells[i] = i;
  poly(kTriangle, 3);
  poly(kTriangle, 3);
  const auto& calls = driver.calls();
  int definitions = 0;
  for (const auto& c : calls) definitions += c.orderClass() == 11 && c.orderFunction() == 2;
  // 256 cells in chunks of at most 116 make 116 + 116 + 24, which is three definition orders, all
  // for the first polygon and none for the second.
  EXPECT_EQ(definitions, 3);
  ASSERT_GE(calls.size(), 3U);
  // The first word is the style plus 256 while more chunks follow; each order is three header
  // words plus its cells, giving 119, 119 and 27 words.
  const std::array<std::uint32_t, 3> firstWords{3 + 256, 3 + 256, 3};
  const std::array<std::size_t, 3> sizes{119, 119, 27};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(calls[k].data.size(), sizes[k]);
    EXPECT_EQ(calls[k].data[0], firstWords[k]);
    EXPECT_EQ(calls[k].data[1], 16U);
    EXPECT_EQ(calls[k].data[3], static_cast<std::uint32_t>(116 * k));
  }
  // A device opened again in the slot gets the definition again.
  RLSDEV(testing::kDrawingDevice);
  openDrawing(kAreaDevice);
  poly(kTriangle, 3);
  EXPECT_EQ(driver.calls()[0].orderWord, makeOrderWord(11, 2, 119));
}

TEST_F(Fill, HatchDefinitionCarriesTheAngleInHundredths) {
  openDrawing(kHatchDevice);
  testing::setFillSettingsForTests({.mode = 0});
  poly(kTriangle, 3);
  poly(kTriangle, 4);
  poly(kTriangle, 11);  // above 10: never defined
  const Lines s = sent();
  // Style 3's angle is 3π/4 ≈ 2.356, which times 100 and truncated gives 235; style 4's π/2 gives
  // 157. In FillMode 0 the definition comes before the bank-and-kind order.
  EXPECT_EQ(s[0], "11.3 [3,235]");
  EXPECT_EQ(s[1], "12.1/1");
  EXPECT_EQ(s[2], "8.11/3");
  // Each polygon here takes eight orders, so style 4's orders start at index 8 and style 11's at
  // index 16, with no definition for style 11.
  EXPECT_EQ(s[8], "11.3 [4,157]");
  EXPECT_EQ(s[16], "12.1/1");
  EXPECT_EQ(s[17], "8.11/11");
}

TEST_F(Fill, DeviceWithOwnHatchesHatchesItself) {
  openDrawing(kHatchDevice | 16);
  poly(kTriangle, 4);
  poly(kTriangle, 4);
  // The definition follows the bank-and-kind order and is sent only for the first polygon; the
  // device hatches the kept vertices, starting at vertex 2 and closing there.
  EXPECT_EQ(sent(), (Lines{"12.1/1", "11.3 [4,157]", "8.11/4", "5.1 (1,0,0)", "5.3 (0.5,1,0)",
                           "5.3 (0,0,0)", "5.3 (1,0,0)", "8.11", "12.1/1", "8.11/4",
                           "5.1 (1,0,0)", "5.3 (0.5,1,0)", "5.3 (0,0,0)", "5.3 (1,0,0)",
                           "8.11"}));
}

// ---- Software hatching ------------------------------------------------------------------

TEST_F(Fill, HorizontalHatchOfTheUnitSquare) {
  openDrawing(kHatchDevice);
  poly(kUnitSquare, 6);
  // Style 6 has angle 0, so its hatch lines run horizontally.
  EXPECT_EQ(sent().front(), "12.1/1");
  const auto p = points();
  // A scan line at y = 0 meets only the lower ends of the sides, which are excluded, and the
  // bottom edge, which is horizontal; the line at y = 1 meets upper ends, which count.
  ASSERT_EQ(p.size(), 200U);  // lines at 1.00 .. 0.01; none at 0
  for (std::size_t line = 0; line < 100; ++line) {
    const float y = 1.0F - 0.01F * static_cast<float>(line);
    // Lines alternate direction, so each one starts at the side where the previous one ended.
    const bool rightToLeft = line % 2 == 1;
    const auto& a = p[2 * line];
    const auto& b = p[2 * line + 1];
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(b[0], 3);
    EXPECT_FLOAT_EQ(a[1], rightToLeft ? 1 : 0) << line;
    EXPECT_FLOAT_EQ(b[1], rightToLeft ? 0 : 1) << line;
    EXPECT_NEAR(a[2], y, 1e-5) << line;
    EXPECT_NEAR(b[2], y, 1e-5) << line;
  }
  // The next draw starts with a move to the first vertex.
  driver.clear();
  LINE(1, 1, 1);
  // A software fill leaves a pending move to the first vertex.
  EXPECT_EQ(sent(), (Lines{"5.1 (0,0,0)", "5.3 (1,1,0)"}));
}

TEST_F(Fill, HatchLinesPassThroughTheOriginAndKeepPenOne) {
  openDrawing(kHatchDevice);
  testing::setFillSettingsForTests({.spacing = 0.25F, .origin = {0, 0.1F}});
  LINE(0, 0, 0);
  LINE(0, 0, 2);
  driver.clear();
  poly(kUnitSquare, 6);
  const Lines s = sent();
  ASSERT_GE(s.size(), 2U);
  // The pen was 2, so the hatch first selects pen 1, and pen 1 remains selected afterwards.
  EXPECT_EQ(s[1], "8.1/1");
  const auto p = points();
  // With the origin at y = 0.1 and a spacing of 0.25, the lines inside (0, 1] lie at 0.1 + 0.25k;
  // they are sent from the top down.
  ASSERT_EQ(p.size(), 8U);  // lines at 0.85, 0.6, 0.35, 0.1
  for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(p[2 * k][2], 0.85F - 0.25F * k, 1e-6);
  EXPECT_EQ(transformState().currentPen, 1);
}

TEST_F(Fill, DiagonalHatchRunsAtItsAngle) {
  openDrawing(kHatchDevice);
  testing::setFillSettingsForTests({.spacing = 0.1F});
  poly(kUnitSquare, 5);  // pi/4
  const auto p = points();
  ASSERT_FALSE(p.empty());
  // Consecutive points are the two ends of one hatch line.
  for (std::size_t k = 0; k + 1 < p.size(); k += 2) {
    const float dx = p[k + 1][1] - p[k][1];
    const float dy = p[k + 1][2] - p[k][2];
    EXPECT_NEAR(dx, dy, 1e-5);  // a line of slope 1
    // Every end lies on the square's outline.
    for (const auto& e : {p[k], p[k + 1]}) {
      const bool onEdge = std::abs(e[1]) < 1e-5 || std::abs(e[1] - 1) < 1e-5 ||
                          std::abs(e[2]) < 1e-5 || std::abs(e[2] - 1) < 1e-5;
      EXPECT_TRUE(onEdge) << e[1] << "," << e[2];
    }
  }
}

TEST_F(Fill, APeakVertexKeepsTheCrossingsEven) {
  openDrawing(kHatchDevice);
  testing::setFillSettingsForTests({.spacing = 0.5F});
  // The lower outline rises to a peak at (1, 0.5).
  poly(Shape{{0, 0, 1, 2, 2}, {1, 0, 0.5F, 0, 1}}, 6);
  // At y = 0.5 the peak is the upper end of both its edges, so it counts twice: crossings 0, 1, 1,
  // 2 give two spans, drawn right to left after the line at y = 1. At y = 0 every crossing would
  // be a lower end, so no line is drawn there.
  EXPECT_EQ(sent(), (Lines{"12.1/1", "5.1 (0,1,0)", "5.3 (2,1,0)", "5.1 (2,0.5,0)",
                           "5.3 (1,0.5,0)", "5.1 (1,0.5,0)", "5.3 (0,0.5,0)"}));
}

TEST_F(Fill, StylesElevenToEighteenHatchLikeThreeToTen) {
  openDrawing(kHatchDevice);
  testing::setFillSettingsForTests({.spacing = 0.05F});
  const Shape shape{{0.1F, 0.9F, 0.6F, 0.2F}, {0.2F, 0.1F, 0.8F, 0.7F}};
  for (int style = 3; style <= 10; ++style) {
    driver.clear();
    poly(shape, style);
    const Lines base = sent();
    driver.clear();
    // Style s + 8 maps to the same hatch angle as s through tableStyle and sends the same
    // bank-and-kind order, so the output matches order for order.
    poly(shape, style + 8);
    EXPECT_EQ(sent(), base) << style;
    // Every base style must draw at least one hatch line.
    EXPECT_GT(base.size(), 4U);
  }
}

TEST_F(Fill, TwentyTwoEdgesOnAScanLineAreFatal) {
  openDrawing(kHatchDevice);
  testing::setFillSettingsForTests({.spacing = 0.5F});
  // A comb of ten teeth: a line through them meets 22 edges.
  Shape comb{{0, 10}, {0, 0}};
  for (int k = 10; k > 0; --k) {
    comb.x.insert(comb.x.end(), {static_cast<float>(k), k - 0.5F});
    comb.y.insert(comb.y.end(), {1, 0.2F});
  }
  comb.x.push_back(0);
  comb.y.push_back(1);
  // 23 vertices: the two bottom corners, twenty tooth points and the top-left corner.
  ASSERT_EQ(comb.n(), 23);
  flushLog();
  // Any hatch line through the teeth meets all twenty slanted edges and both vertical sides, 22
  // crossings, which is above the limit of 20.
  EXPECT_EXIT(poly(comb, 6), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(53, 3, 3, 134, 4, 21));
}

TEST_F(Fill, OddCrossingsAreFatal) {
  VOPX();
  // Only a height that is no number can leave one edge without its partner.
  const std::vector<ScanPoint> broken{{0, 0, 0}, {1, 1, 0}, {2, std::nan(""), 0}};
  flushLog();
  // Of the three edges only (0,0)-(1,1) surely crosses y = 0.5, and an odd count ends the run.
  EXPECT_EXIT(findCrossings(broken, 0.5), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(54, 3, 1, 17, 0, 0));
}

// ---- Clipping -------------------------------------------------------------------------

TEST_F(Fill, ClippedSolidPolygonIsCutAtTheWindow) {
  openDrawing();
  WINDW(0, 1, 0, 1);
  // With clipping on, the polygon goes through the clipper instead of the pipeline.
  CLICTL(1);
  driver.clear();
  poly(Shape{{0.5F, 1.5F, 1.5F, 0.5F}, {0.5F, 0.5F, 1.5F, 1.5F}}, 1);
  // The device fill sends the clipper's output as it comes: the square from 0.5 to 1.5 is cut to
  // 0.5 to 1 on both axes and closed at its first vertex.
  EXPECT_EQ(sent(), (Lines{"8.11/1", "5.1 (0.5,0.5,0)", "5.3 (1,0.5,0)", "5.3 (1,1,0)",
                           "5.3 (0.5,1,0)", "5.3 (0.5,0.5,0)", "8.11"}));
  EXPECT_TRUE(transformState().clipping);  // switched back on
}

TEST_F(Fill, PolygonOutsideTheClipBoxFillsNothing) {
  openDrawing(kHatchDevice);
  WINDW(0, 1, 0, 1);
  CLICTL(1);
  driver.clear();
  const Shape outside{{2, 3, 3}, {2, 2, 3}};
  poly(outside, 1);
  // The clipper hands over no vertex. A device fill then sends only its two style orders; a
  // software fill keeps fewer than three vertices and sends only the bank-and-kind order.
  EXPECT_EQ(sent(), (Lines{"8.11/1", "8.11"}));
  driver.clear();
  poly(outside, 6);
  EXPECT_EQ(sent(), (Lines{"12.1/1"}));
}

TEST_F(Fill, ClippedHatchIsMappedBackThroughTheTransformation) {
  openDrawing(kHatchDevice);
  WINDW(0, 1, 0, 1);
  CLICTL(1);
  // The transformation doubles x and y, so the unit square covers 0 to 2 on the window.
  testing::setTransformationForTests({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  testing::setFillSettingsForTests({.spacing = 0.25F});
  driver.clear();
  poly(kUnitSquare, 6);  // (0..2)^2 on the window: only 0..1 remains
  const auto p = points();
  // The clipped vertices are mapped back through the inverse to user coordinates 0 to 0.5 and
  // hatched in the projection, so the spacing of 0.25 holds on the window.
  ASSERT_EQ(p.size(), 8U);  // lines at 1, 0.75, 0.5, 0.25
  for (const auto& e : p) {
    EXPECT_GE(e[1], -1e-5);
    EXPECT_LE(e[1], 1 + 1e-5);
  }
  EXPECT_NEAR(p[0][2], 1, 1e-5);
}

TEST_F(Fill, ClippedPolygonOfTooManyVerticesIsCutShort) {
  openDrawing(kHatchDevice);
  WINDW(0, 1, 0, 1);
  CLICTL(1);
  driver.clear();
  Shape ring;
  for (int k = 0; k < kMaxPolygonVertices; ++k) {
    const double a = 2 * std::numbers::pi * k / kMaxPolygonVertices;
    ring.x.push_back(static_cast<float>(0.5 + 0.4 * std::cos(a)));
    ring.y.push_back(static_cast<float>(0.5 + 0.4 * std::sin(a)));
  }
  // The clipper replaces the one outside vertex with two clip points, so 10000 vertices would
  // become 10001, and it stops at the limit.
  ring.x[0] = 2;  // one vertex outside: the clipped polygon gains one
  poly(ring, 6);
  // Code 512 is a warning: the fill goes on with the vertices kept.
  EXPECT_EQ(logLines(), errorReport(51, 2, 5, 134, 4, 9999));
  EXPECT_GT(points().size(), 100U);
}

TEST_F(Fill, ClippedSoftwareFillWithASingularTransformationIsFatal) {
  openDrawing(kHatchDevice);
  CLICTL(1);
  // A row of zeros makes the matrix singular, so mapping the clipped software fill back fails
  // fatally with code 503.
  testing::setTransformationForTests({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0.5F, 1});
  flushLog();
  EXPECT_EXIT(poly(kUnitSquare, 6), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(50, 3, 4, 134, 4, 0));
}

// ---- Patterns -----------------------------------------------------------------------------

TEST_F(Fill, PatternStyleFiveRepeatsItsTwoByTwoTile) {
  // The six reals are the device characteristics that the pixel scale comes from; without spans
  // the pixel rows sit between the two pattern-mode orders 12.0.
  openDrawing(kAreaDevice).reals = {1, 1, 10000, 1, 0.25F, 0.1F};
  poly(kUnitSquare, 5);
  // Four rows of four pixels, sent from the top; each order holds the start column, the row and
  // the values, and the rows alternate between the cell rows 3, 4 and 1, 2 of style 5's 2 x 2
  // tile.
  EXPECT_EQ(sent(), (Lines{"12.1/2", "C65 [0,1,7,81]", "12.0/1", "11.6 [0,4,3,4,3,4]",
                           "11.6 [0,3,1,2,1,2]", "11.6 [0,2,3,4,3,4]", "11.6 [0,1,1,2,1,2]",
                           "12.0"}));
}

TEST_F(Fill, PixelRowsCarryAtMost117Values) {
  openDrawing(kAreaDevice).reals = {1, 1, 10000, 1, 1.0F / 256, 0.1F};
  poly(Shape{{0, 1, 1, 0}, {0, 0, 0.01F, 0.01F}}, 3);
  const auto& calls = driver.calls();
  std::vector<std::pair<int, std::size_t>> rows;  // start column, values
  for (const auto& c : calls)
    if (c.orderClass() == 11 && c.orderFunction() == 6)
      rows.emplace_back(static_cast<int>(c.data[0]), c.data.size() - 2);
  // A row of 256 pixels is split into orders of at most 117 values, 117 + 117 + 22, starting at
  // columns 0, 117 and 234; the polygon covers two rows.
  EXPECT_EQ(rows, (std::vector<std::pair<int, std::size_t>>{
                      {0, 117}, {117, 117}, {234, 22}, {0, 117}, {117, 117}, {234, 22}}));
}

TEST_F(Fill, NegativeRowsAndColumnsWrapIntoThePattern) {
  openDrawing(kAreaDevice).reals = {1, 1, 10000, 1, 0.25F, 0.1F};
  // Negative columns and rows still pick cells inside the tile, so the values stay within 1-4.
  poly(Shape{{-1, -0.5F, -0.5F, -1}, {-1, -1, -0.5F, -0.5F}}, 5);
  EXPECT_EQ(sent(), (Lines{"12.1/2", "C65 [0,1,7,81]", "12.0/1", "11.6 [-3,-1,2,1]",
                           "11.6 [-3,-2,4,3]", "12.0"}));
}

TEST_F(Fill, DeviceSpansAndOwnPatterns) {
  openDrawing(kAreaDevice | 4).reals = {1, 1, 10000, 1, 0.25F, 0.1F};
  poly(kUnitSquare, 4);
  // With spans, the style 4 definition goes to the device (index 4, a 2 x 2 tile with cells 2 and
  // 4 set), and each row becomes one span order without pattern-mode orders around it.
  EXPECT_EQ(sent(), (Lines{"12.1/2", "11.2 [4,2,2,0,1,0,1]", "C65 [0,1,7,81]", "11.8 [0,4,4]",
                           "11.8 [0,4,3]", "11.8 [0,4,2]", "11.8 [0,4,1]"}));
  RLSDEV(testing::kDrawingDevice);
  openDrawing(kAreaDevice | 8);
  poly(kTriangle, 4);
  // With its own patterns the device fills the kept vertices itself, after the same definition.
  EXPECT_EQ(sent(), (Lines{"12.1/2", "11.2 [4,2,2,0,1,0,1]", "8.11/4", "5.1 (1,0,0)",
                           "5.3 (0.5,1,0)", "5.3 (0,0,0)", "5.3 (1,0,0)", "8.11"}));
}

TEST_F(Fill, PatternOnADeviceWithoutPixelsIsDrawnHollow) {
  openDrawing(1 | 32);
  poly(kTriangle, 5);
  // In FillMode 1 patterns need bit 2, 4 or 8; without any of them, style 2 is sent and the device
  // draws only the outline through the pipeline.
  EXPECT_EQ(sent(), (Lines{"12.1/2", "8.11/2", "5.1 (0,0,0)", "5.3 (1,0,0)", "5.3 (0.5,1,0)",
                           "5.3 (0,0,0)", "8.11"}));
}

// ---- FillMode 2 -------------------------------------------------------------------------

TEST_F(Fill, PlaneHatchOfAFlatPolygonMatchesTheProjectionHatch) {
  openDrawing(kHatchDevice);
  // Style 7 is hatched at 7π/8 in the projection, to compare against.
  poly(kUnitSquare, 7);
  const Lines projection = sent();
  driver.clear();
  testing::setFillSettingsForTests({.mode = 2});
  poly(kUnitSquare, 7);
  // With the identity transformation the polygon's plane matches the window, so the plane fill
  // gives the same number of orders and the same points.
  ASSERT_EQ(sent().size(), projection.size());
  const auto p = points();
  driver.clear();
  testing::setFillSettingsForTests({.mode = 1});
  poly(kUnitSquare, 7);
  const auto q = points();
  for (std::size_t k = 0; k < p.size(); ++k) {
    EXPECT_NEAR(p[k][1], q[k][1], 1e-5);
    EXPECT_NEAR(p[k][2], q[k][2], 1e-5);
  }
}

TEST_F(Fill, PlaneHatchIsSpacedInPlaneUnits) {
  openDrawing(kHatchDevice);
  testing::setTransformationForTests({0.5F, 0, 0, 0, 0, 0.5F, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // The transformation halves the square, so 0.125 plane units become 0.0625 on the window, giving
  // lines from 0.5 down to 0.0625.
  testing::setFillSettingsForTests({.mode = 2, .spacing = 0.125F});
  poly(kUnitSquare, 6);
  const auto p = points();
  ASSERT_EQ(p.size(), 16U);  // eight lines 0.0625 apart on the window
  for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(p[2 * k][2], 0.5F - 0.0625F * k, 1e-6);
  // In the projection the same spacing gives four lines.
  driver.clear();
  testing::setFillSettingsForTests({.mode = 1, .spacing = 0.125F});
  poly(kUnitSquare, 6);
  // In the projection, the same spacing over the window's 0 to 0.5 gives four lines.
  EXPECT_EQ(points().size(), 8U);
}

TEST_F(Fill, PlaneHatchWithASingularMappingIsSkipped) {
  openDrawing(kHatchDevice);
  // A row of zeros makes the plane mapping singular; code 502 is a warning, so the polygon is
  // simply left unhatched.
  testing::setTransformationForTests({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  testing::setFillSettingsForTests({.mode = 2});
  poly(kUnitSquare, 6);
  EXPECT_EQ(sent(), (Lines{"12.1/1", "C71"}));
  EXPECT_EQ(logLines(), errorReport(50, 2, 3, 134, 4, 0));
}

TEST_F(Fill, PlanePatternChoosesCellsByTheTile) {
  openDrawing(kAreaDevice).reals = {1, 1, 10000, 1, 0.25F, 0.1F};
  testing::setFillSettingsForTests({.mode = 2, .tileSize = {0.5F, 0.5F}});
  poly(kUnitSquare, 5);  // one pixel per cell: as in the projection
  EXPECT_EQ(sent(), (Lines{"12.1/2", "C65 [0,1,7,81]", "12.0/1", "11.6 [0,4,3,4,3,4]",
                           "11.6 [0,3,1,2,1,2]", "11.6 [0,2,3,4,3,4]", "11.6 [0,1,1,2,1,2]",
                           "12.0"}));
  driver.clear();
  testing::setFillSettingsForTests({.mode = 2, .tileSize = {1, 1}});
  poly(kUnitSquare, 5);  // two pixels per cell
  // Each cell now spans two pixels on both axes, so the values come in pairs and the rows pair up.
  EXPECT_EQ(sent(), (Lines{"12.1/2", "C65 [0,1,7,81]", "12.0/1", "11.6 [0,4,3,3,4,4]",
                           "11.6 [0,3,1,1,2,2]", "11.6 [0,2,1,1,2,2]", "11.6 [0,1,3,3,4,4]",
                           "12.0"}));
}

TEST_F(Fill, PlaneFillOfACollinearPolygonIsFatal) {
  openDrawing(kHatchDevice);
  testing::setFillSettingsForTests({.mode = 2});
  flushLog();
  // Three points on one line give no plane, and code 523 ends the run.
  EXPECT_EXIT(poly(Shape{{0, 1, 2}, {0, 1, 2}}, 6), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(52, 3, 3, 134, 4, 0));
}

}  // namespace
}  // namespace trevan
