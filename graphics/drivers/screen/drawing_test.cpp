// Tests of the drawing orders, checked on the pixels of a window's surface.
#include "graphics/drivers/screen/drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "graphics/testing/screen_fixture.h"

namespace trevan {
namespace {

using testing::kBlack;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::kWhite;
using testing::word;

class ScreenDrawing : public testing::ScreenDriverTest {
 protected:
  void SetUp() override {
    ScreenDriverTest::SetUp();
    openForDrawing();  // window 1: 200 x 100 pixels, points are pixels
  }
  static void lineType(int n) { order(ow(8, 1, n)); }
  static void colour(int index) { order(ow(11, 0, 1), {word(index)}); }
  // How many of the pixels (x0..x1, y) are not black.
  int markedOnRow(int x0, int x1, int y) {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += at(x, y) != kBlack;
    return n;
  }
};

TEST_F(ScreenDrawing, OrderWordsAreDecodedByClass) {
  const DecodedOrder points = decodeOrder(makeOrderWord(5, 3, 0));
  EXPECT_EQ(points.cls, 5);
  EXPECT_EQ(points.function, 3);
  const DecodedOrder negative = decodeOrder(ow(8, 13, -3));
  EXPECT_EQ(negative.function, 13);
  EXPECT_EQ(negative.n, -3);
  const DecodedOrder colours = decodeOrder(ow(11, 1, 7));
  EXPECT_EQ(colours.function, 1);
  EXPECT_EQ(colours.n, 7);
  const DecodedOrder segment = decodeOrder(makeValueWord(10, 268435455U));
  EXPECT_EQ(segment.function, 0);
  EXPECT_EQ(segment.value, 268435455U);
}

TEST_F(ScreenDrawing, TwoHundredAndOneDrawsMakeTwoPolylinesJoinedAtPoint200) {
  // Line type 2 draws only the last point of each polyline, which shows where they end.
  const auto point = [](int k) { return std::pair<float, float>(20 + k % 150, 20 + k / 150 * 30); };
  lineType(2);
  move(10, 10);
  for (int k = 1; k <= 201; ++k) draw(point(k).first, point(k).second);
  end();
  // Point 200 (the move is point 1) ends the first polyline; point 202 the second.
  EXPECT_EQ(marked(), (std::vector<std::string>{"69,50", "71,50"}));
  // Solid, the two polylines meet without a gap.
  begin(2);
  lineType(1);
  move(10, 10);
  for (int k = 1; k <= 201; ++k) draw(point(k).first, point(k).second);
  end();
  EXPECT_EQ(markedOnRow(20, 71, 50), 52);
}

TEST_F(ScreenDrawing, LineTypes) {
  // Type 0 draws nothing but moves the pen: type 1 then goes on from there.
  lineType(0);
  move(10, 10);
  draw(50, 10);
  lineType(1);
  draw(50, 40);
  end();
  EXPECT_EQ(markedOnRow(10, 49, 10), 0);
  EXPECT_EQ(at(50, 10), kWhite);
  EXPECT_EQ(at(50, 25), kWhite);
  EXPECT_EQ(at(50, 40), kWhite);
  // Type 11 is folded to type 1 (solid); negative types draw solid too.
  for (int type : {11, -4}) {
    begin();
    lineType(type);
    move(10, 60);
    draw(109, 60);
    end();
    EXPECT_EQ(markedOnRow(10, 109, 60), 100) << type;
    order(ow(8, 4, 0));
  }
  // Dot, dash and dash-dot leave gaps in proportion to their patterns.
  struct Case {
    int type;
    int drawn;  // of 120 pixels
  };
  for (const Case c : {Case{3, 60}, Case{4, 90}, Case{5, 60}}) {
    begin();
    lineType(c.type);
    move(10, 70);
    draw(129, 70);
    end();
    EXPECT_EQ(markedOnRow(10, 129, 70), c.drawn) << c.type;
    EXPECT_EQ(at(10, 70), kWhite) << c.type;
    order(ow(8, 4, 0));
  }
}

TEST_F(ScreenDrawing, WidthCodes) {
  const auto thickness = [this](int code) {
    begin();
    order(ow(8, 2, code));
    move(20, 50);
    draw(80, 50);
    end();
    int rows = 0;
    for (int y = 40; y <= 60; ++y) rows += at(50, y) != kBlack;
    order(ow(8, 4, 0));
    return rows;
  };
  EXPECT_EQ(thickness(140), 1);  // width 0
  EXPECT_EQ(thickness(141), 2);  // width 2
  EXPECT_EQ(thickness(200), 4);  // (200 - 115.25) / 25.5 = 3.3: width 4
  // Class 12 function 2: N div 10, at most 6, 0 when 1 or less.
  begin();
  order(ow(12, 2, 35));
  EXPECT_EQ(screenDevice().drawing.width, 3);
  order(ow(12, 2, 19));
  EXPECT_EQ(screenDevice().drawing.width, 0);
  order(ow(12, 2, 900));
  EXPECT_EQ(screenDevice().drawing.width, 6);
  order(ow(12, 1, 13));
  EXPECT_EQ(screenDevice().drawing.bank, 3);
}

TEST_F(ScreenDrawing, MarkersAtKnownPixels) {
  // Half-size 8 pixels: strokes in units of 4 pixels around the centre (50, 50).
  struct Case {
    int type;
    std::vector<std::pair<int, int>> drawn;
    std::vector<std::pair<int, int>> clear;
  };
  const std::vector<Case> cases = {
      {0, {{46, 46}, {54, 54}, {46, 50}}, {{50, 50}, {42, 42}}},
      {1, {{42, 42}, {58, 42}, {50, 58}, {50, 42}}, {{50, 50}, {42, 58}}},
      {2, {{50, 42}, {42, 58}, {58, 58}}, {{50, 50}, {42, 42}}},
      {3, {{50, 42}, {50, 58}, {42, 50}, {58, 50}, {50, 50}}, {{42, 42}, {58, 58}}},
      {4, {{42, 42}, {58, 58}, {42, 58}, {58, 42}, {50, 50}}, {{50, 42}}},
      {5, {{42, 42}, {58, 58}, {42, 50}, {50, 58}}, {{50, 50}}},
      {6, {{50, 42}, {58, 50}, {50, 58}, {42, 50}}, {{50, 50}, {42, 42}}},
      {7, {{46, 42}, {58, 46}, {50, 42}, {42, 54}}, {{42, 42}, {50, 50}}},
      {8, {{50, 42}, {42, 42}, {58, 58}, {42, 50}}, {{46, 42}}},
      {-1, {{50, 42}, {42, 42}, {58, 58}, {42, 50}}, {{46, 42}}},
  };
  // Before a size is set: 2.5 mm (the in-memory screen has 1023 pixels on 271 mm).
  move(100, 50);
  order(ow(8, 0, 3));
  const int half = static_cast<int>(2.5 * 1023 / 271) / 2;  // 4
  EXPECT_EQ(at(100, 50 + half), kWhite);
  EXPECT_EQ(at(100, 50 + half + 1), kBlack);
  order(ow(8, 4, 0));
  for (const Case& c : cases) {
    begin();
    order(ow(4, 6, 1), {word(16.5F / 99.0F)});
    lineType(4);
    move(50, 50);
    order(ow(8, 0, c.type));
    for (auto [x, y] : c.drawn) EXPECT_EQ(at(x, y), kWhite) << c.type << ": " << x << "," << y;
    for (auto [x, y] : c.clear) EXPECT_EQ(at(x, y), kBlack) << c.type << ": " << x << "," << y;
    const DrawingState& s = screenDevice().drawing;
    EXPECT_EQ(s.lineType, 4);
    EXPECT_NEAR(s.x, 50.5, 1e-6);
    EXPECT_EQ(s.pointState, 2);
    order(ow(8, 4, 0));
  }
}

TEST_F(ScreenDrawing, SolidFillCoversThePolygonAndItsEdge) {
  colour(2);
  order(ow(8, 11, 1));
  move(20, 20);
  draw(60, 20);
  draw(60, 40);
  draw(20, 40);
  draw(20, 20);
  order(ow(8, 11, 0));
  end();
  EXPECT_EQ(markedOnRow(0, 199, 30), 41);
  EXPECT_EQ(at(20, 30), kRed);
  EXPECT_EQ(at(60, 30), kRed);
  EXPECT_EQ(at(40, 40), kRed);
  EXPECT_EQ(at(40, 41), kBlack);
  EXPECT_EQ(at(19, 30), kBlack);
  EXPECT_EQ(screenDevice().drawing.fillStyle, 0);
}

TEST_F(ScreenDrawing, AFillOfMoreThan200VerticesKeepsThemAll) {
  order(ow(8, 11, 1));
  const int n = 300;
  const auto vertex = [](int k) {
    const double a = 2 * std::numbers::pi * k / n;
    return std::pair<float, float>(100 + 45 * std::cos(a), 50 + 45 * std::sin(a));
  };
  move(vertex(0).first, vertex(0).second);
  for (int k = 1; k <= n; ++k) draw(vertex(k % n).first, vertex(k % n).second);
  control(71);  // the update fills an open polygon
  // The sector of the vertices past the 200th (240 to 360 degrees) is filled too.
  EXPECT_EQ(at(100 + 30, 50 - 20), kWhite);
  EXPECT_EQ(at(100, 50 - 35), kWhite);
  EXPECT_EQ(at(100 - 30, 50 + 20), kWhite);
  EXPECT_EQ(at(100, 50), kWhite);
  EXPECT_EQ(at(100 + 40, 50 - 40), kBlack);
}

TEST_F(ScreenDrawing, PatternFillsAndFillStylesThatStartNothing) {
  // Pattern 128 + 24 + 11: pair 1 (colours 0 and 1), density 12 of 25.
  order(ow(8, 11, 128 + 24 + 11));
  EXPECT_EQ(screenDevice().drawing.fillStyle, 128 + 24 + 11);
  move(10, 10);
  draw(50, 10);
  draw(50, 50);
  draw(10, 50);
  draw(10, 10);
  order(ow(8, 11, 0));
  int white = 0;
  for (int y = 20; y < 36; ++y)
    for (int x = 20; x < 36; ++x) white += at(x, y) == kWhite;
  EXPECT_GT(white, 256 * 2 / 5);
  EXPECT_LT(white, 256 * 3 / 5);
  // Patterns past the device's (d = 26 colours: 127 + 351 * 24) and styles
  // 3-127 start nothing: the vertices make a polyline.
  for (int n : {127 + 351 * 24 + 1, 5}) {
    order(ow(8, 4, 0));
    begin();
    order(ow(8, 11, n));
    EXPECT_EQ(screenDevice().drawing.fillStyle, 0) << n;
    move(10, 10);
    draw(50, 10);
    draw(50, 50);
    draw(10, 10);
    order(ow(8, 11, 0));
    end();
    EXPECT_EQ(at(40, 20), kBlack) << n;
    EXPECT_EQ(at(30, 10), kWhite) << n;
  }
  // Under a colour lock any style starts a solid fill.
  order(ow(13, 3, 2));
  order(ow(8, 11, 7));
  EXPECT_EQ(screenDevice().drawing.fillStyle, 1);
}

TEST_F(ScreenDrawing, ColourTableOrdersAndIndicesOutsideTheTable) {
  order(ow(11, 1, 4), {word(30), word(10), word(20), word(30)});
  colour(30);
  move(10, 10);
  draw(20, 10);
  end();
  EXPECT_EQ(at(15, 10), winsys::rgb(10, 20, 30));
  // Parts are cut to 0-255; entries past the maximum (255) are dropped.
  order(ow(11, 1, 10), {word(254), word(300), word(-5), word(7), word(1), word(2), word(3),
                        word(4), word(5), word(6)});
  const DriverColourTable& c = screenDevice().drawing.colours;
  EXPECT_EQ(c.entries[254], winsys::rgb(255, 0, 7));
  EXPECT_EQ(c.entries[255], winsys::rgb(1, 2, 3));
  EXPECT_EQ(c.entries[256], kBlack);
  // A first index outside 0..maximum changes nothing.
  order(ow(11, 1, 4), {word(256), word(9), word(9), word(9)});
  order(ow(11, 1, 4), {word(-1), word(9), word(9), word(9)});
  EXPECT_EQ(c.entries[256], kBlack);
  EXPECT_EQ(c.entries[0], kBlack);
  // Colour indices above the maximum or below 0 become 1.
  for (int index : {256, 1000, -1, -7}) {
    colour(2);
    colour(index);
    EXPECT_EQ(screenDevice().drawing.colour, 1) << index;
  }
}

TEST_F(ScreenDrawing, ColourLockAndOverride) {
  move(10, 30);
  draw(100, 30);
  end();
  ASSERT_EQ(at(50, 30), kWhite);
  // Lock mode 1 draws in the window's colour (0, the background): it erases.
  order(ow(13, 3, 1));
  begin();
  colour(2);  // ignored while locked
  move(40, 30);
  draw(60, 30);
  end();
  EXPECT_EQ(at(50, 30), kBlack);
  EXPECT_EQ(at(30, 30), kWhite);
  // Lock mode 2: the lock colour overrides every other from the next segment on.
  order(ow(13, 4, 1), {word(2)});
  begin();
  colour(3);
  move(10, 60);
  draw(100, 60);
  end();
  EXPECT_EQ(at(50, 60), kRed);
  // Switched off: no override, colours may be set again.
  order(ow(13, 4, 0));
  begin();
  colour(3);
  move(10, 70);
  draw(100, 70);
  end();
  EXPECT_EQ(at(50, 70), kGreen);
}

TEST_F(ScreenDrawing, SavedAttributesComeBack) {
  colour(3);
  lineType(4);
  order(ow(8, 2, 141));
  order(ow(8, 13, 5));
  move(20, 20);
  order(ow(13, 2, 1));
  colour(2);
  lineType(1);
  order(ow(8, 2, 0));
  order(ow(8, 13, 2));
  move(90, 90);
  order(ow(13, 2, 0));
  const DrawingState& s = screenDevice().drawing;
  EXPECT_EQ(s.colour, 3);
  EXPECT_EQ(s.lineType, 4);
  EXPECT_EQ(s.width, 2);
  EXPECT_EQ(s.font, 5);
  EXPECT_NEAR(s.x, 20.5, 1e-6);
  EXPECT_EQ(s.pointState, 2);
  draw(120, 20);
  end();
  EXPECT_EQ(at(21, 20), kGreen);
  EXPECT_EQ(at(21, 21), kGreen);  // two pixels wide
  EXPECT_LT(markedOnRow(20, 120, 20), 101);  // dashed
}

TEST_F(ScreenDrawing, PixelRows) {
  // Indices above the maximum and below 0 become 1.
  order(ow(11, 6, 7), {word(10), word(30), word(2), word(3), word(300), word(-4), word(0)});
  EXPECT_EQ(at(10, 30), kRed);
  EXPECT_EQ(at(11, 30), kGreen);
  EXPECT_EQ(at(12, 30), kWhite);
  EXPECT_EQ(at(13, 30), kWhite);
  EXPECT_EQ(at(14, 30), kBlack);
  EXPECT_EQ(at(10, 31), kBlack);
  // The longest row an order holds, starting left of the window.
  std::vector<std::uint32_t> row{word(-20), word(40)};
  for (int i = 0; i < 123; ++i) row.push_back(word(i % 2 == 0 ? 4 : 2));
  orderWith(ow(11, 6, 125), row);
  EXPECT_EQ(at(0, 40), kBlue);    // pixel 20 of the row
  EXPECT_EQ(at(1, 40), kRed);
  EXPECT_EQ(at(102, 40), kBlue);  // pixel 122, the last
  EXPECT_EQ(at(103, 40), kBlack);
  // Rows far outside the window draw nothing there.
  order(ow(11, 6, 4), {word(INT32_MAX), word(INT32_MIN), word(2), word(2)});
  order(ow(11, 6, 4), {word(INT32_MIN), word(INT32_MAX), word(2), word(2)});
  EXPECT_EQ(at(0, 0), kBlack);
  // Under a colour lock a row is one line in the window's colour.
  order(ow(11, 6, 5), {word(10), word(50), word(2), word(2), word(2)});
  order(ow(13, 3, 1));
  order(ow(11, 6, 4), {word(10), word(50), word(2), word(2)});
  EXPECT_EQ(at(10, 50), kBlack);
  EXPECT_EQ(at(11, 50), kBlack);
  EXPECT_EQ(at(12, 50), kRed);
}

TEST_F(ScreenDrawing, WindowAndViewportMapPointsToPixels) {
  // The default window and a viewport of the lower left quarter.
  order(ow(4, 11, 6), {word(1.0F), word(0.5F), word(1.0F), word(0.5F), word(1.0F), word(0.5F)});
  order(ow(4, 9, 6), {word(0.5F), word(0.25F), word(0.5F), word(0.25F), word(1.0F), word(0.5F)});
  move(0, 0);
  draw(1, 0);
  draw(1, 1);
  end();
  // Scale 99 pixels per unit: the quarter ends at 49.5 + 0.5.
  EXPECT_EQ(markedOnRow(0, 199, 0), 51);
  EXPECT_EQ(at(50, 50), kWhite);
  EXPECT_EQ(at(50, 51), kBlack);
  // An arc draws nothing and goes on from the base point.
  order(ow(5, 5), {word(0.8F), word(0.2F), word(0.0F)});
  order(ow(8, 8, 0));
  draw(1, 0.2F);
  end();
  EXPECT_EQ(at(40, 10), kWhite);
  EXPECT_EQ(at(35, 10), kBlack);
  // A window of size 0 maps everything to the viewport's centre, and breaks nothing.
  order(ow(4, 11, 6), {word(0.0F), word(0.5F), word(0.0F), word(0.5F), word(1.0F), word(0.5F)});
  move(-1e30F, 1e30F);
  draw(std::nanf(""), 3);
  end();
  EXPECT_EQ(at(25, 25), kWhite);
}

}  // namespace
}  // namespace trevan
