// Tests of the extent box and the axis triad: the edges, their colours and
// the hidden corner on a recording device, the triad's length on the
// headless window screen, and the label of a wrong axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "graphics/core/characters.h"
#include "graphics/core/devices.h"
#include "graphics/core/transform.h"
#include "picture/colours/colours.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/testing/picture_screen.h"
#include "picture/view_interact/view_interact.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

using Vec3 = std::array<float, 3>;
using Lines = std::vector<std::string>;
// An edge as drawn: device colour, then the corner indices (0-7, bit 0 x
// high, bit 1 y high, bit 2 z high) of its ends, lower first.
using Edge = std::tuple<int, int, int>;

class Box : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    COLNAM();
    openDevice(kSlotScreen, 256);
    ICLTAB(1, kSlotScreen);
    View& v = *viewAt(1);
    v.box = {0, 0, 0, 1, 1, 1};
    v.display[0] = 1;
    v.scaleFollow = 1;
    v.scale = 0.25F;
    v.centre = {0.5F, 0.5F, 0.5F};
  }
  // The device colour of library colour `code`.
  static int deviceColour(int code) {
    int d = -1;
    COLGET(code, d);
    return d;
  }
  // The corner index of a point the driver got, -1 for none.
  static int cornerOf(float x, float y) {
    for (int c = 0; c < 8; ++c) {
      Vec3 q{};
      MATPNT(viewAt(1)->matrix, Vec3{float(c & 1), float((c >> 1) & 1), float((c >> 2) & 1)}, q);
      if (std::abs(q[0] - x) < 1e-5 && std::abs(q[1] - y) < 1e-5) return c;
    }
    return -1;
  }
  // The edges the driver drew, with the colour in force at each.
  std::multiset<Edge> drawnEdges() const {
    std::multiset<Edge> edges;
    int colour = -1;
    int at = -1;
    for (const testing::RecordedCall& c : driver.calls()) {
      if (c.function != 2) continue;
      if (c.orderClass() == 11 && c.orderFunction() == 0) colour = static_cast<int>(c.data[0]);
      if (c.orderClass() != 5) continue;
      const int corner = cornerOf(std::bit_cast<float>(c.data[0]), std::bit_cast<float>(c.data[1]));
      if (c.orderFunction() == 3) edges.insert({colour, std::min(at, corner), std::max(at, corner)});
      at = corner;
    }
    return edges;
  }
  // What the driver got, but the inquiries of the device's extents.
  Lines orders() const {
    Lines out;
    for (const std::string& t : driver.texts())
      if (t.rfind("C65", 0) != 0) out.push_back(t);
    return out;
  }
  // Every edge of the unit box but those at corner `far`: along x, y, z
  // from the low corner in colours 8, 14, 17, the others in 19.
  static std::multiset<Edge> expectedEdges(int far) {
    std::multiset<Edge> edges;
    for (int c = 0; c < 8; ++c)
      for (int axis = 0; axis < 3; ++axis) {
        const int bit = 1 << axis;
        if ((c & bit) != 0) continue;
        const int other = c | bit;
        if (c == far || other == far) continue;
        const int code = c == 0 ? kBoxAxisColours[static_cast<std::size_t>(axis)] : 19;
        edges.insert({deviceColour(code), c, other});
      }
    return edges;
  }
};

TEST_F(Box, TwelveEdgesWithTheFarCornerHidden) {
  struct Case {
    Vec3 eye;
    int far;  // the corner farthest from the eye
  } cases[] = {
      {{-1, -2, 1}, 3},  // x high, y high, z low
      {{1, -2, -1}, 6},  // x low, y high, z high
      {{2, 1, 1.5F}, 0}, // the low corner itself: its coloured edges stay hidden
  };
  for (const Case& c : cases) {
    driver.clear();
    VEWSET(1, c.eye, 3);
    DRWBOX(0, 1, 0, 1, 0, 1, 19);
    const std::multiset<Edge> edges = drawnEdges();
    EXPECT_EQ(edges.size(), 9u) << c.far;
    EXPECT_EQ(edges, expectedEdges(c.far)) << c.far;
  }
  // Drawn into the open segment: no segment of its own.
  for (const std::string& t : driver.texts()) EXPECT_NE(t.substr(0, 3), "10:") << t;
}

TEST_F(Box, TriadLinesOfTheParameterLengthFromEachShownView) {
  // 0.1 metres a normalised unit: 10 mm is 0.1 units, 0.06 for views above 3.
  driver.script(72).reals = {1, 1, 10000, 0.1F, 0.002F, 0.1F, 0.002F};
  viewState().parameters.integers[5] = 12;
  viewState().parameters.reals[4] = 2.5F;
  viewState().parameters.reals[5] = 10.0F;
  viewState().table.count = 4;
  VEWSET(1, Vec3{0, 0, 1}, 3);  // x right, y up, z towards the eye
  viewAt(1)->lastPoint = {0.3F, 0.4F, 0, 0};
  *viewAt(4) = *viewAt(1);
  viewAt(4)->lastPoint = {0.7F, 0.2F, 0, 0};
  driver.clear();
  AXTRIA();
  // The first three draws that start at a view's last point are its axes
  // (the label Z of an axis seen end-on starts there too).
  std::vector<std::array<float, 4>> axes;
  std::array<float, 2> at{};
  int fromFirst = 0;
  int fromFourth = 0;
  for (const testing::RecordedCall& c : driver.calls()) {
    if (c.function != 2 || c.orderClass() != 5) continue;
    const std::array<float, 2> p{std::bit_cast<float>(c.data[0]), std::bit_cast<float>(c.data[1])};
    if (c.orderFunction() == 3) {
      int* n = at == std::array<float, 2>{0.3F, 0.4F}   ? &fromFirst
               : at == std::array<float, 2>{0.7F, 0.2F} ? &fromFourth
                                                        : nullptr;
      if (n != nullptr && ++*n <= 3) axes.push_back({at[0], at[1], p[0], p[1]});
    }
    at = p;
  }
  const std::vector<std::array<float, 4>> expected = {
      {0.3F, 0.4F, 0.4F, 0.4F}, {0.3F, 0.4F, 0.3F, 0.5F}, {0.3F, 0.4F, 0.3F, 0.4F},
      {0.7F, 0.2F, 0.76F, 0.2F}, {0.7F, 0.2F, 0.7F, 0.26F}, {0.7F, 0.2F, 0.7F, 0.2F}};
  ASSERT_EQ(axes.size(), expected.size());
  for (std::size_t k = 0; k < axes.size(); ++k)
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(axes[k][i], expected[k][i], 1e-6) << k;
  // In the triad's colour, with labels after each axis (stroke characters).
  EXPECT_EQ(driver.texts().front(), "11.0 [" + std::to_string(deviceColour(12)) + "]");
  EXPECT_GT(driver.calls().size(), 6u * 4u);
}

TEST_F(Box, TriadAxesAreLabelledXYZBeyondTheirEnds) {
  driver.script(72).reals = {1, 1, 10000, 0.1F, 0.002F, 0.1F, 0.002F};
  viewState().parameters.integers[5] = 12;
  viewState().parameters.reals[4] = 2.5F;
  viewState().parameters.reals[5] = 10.0F;
  VEWSET(1, Vec3{1, -1, 1}, 3);
  viewAt(1)->lastPoint = {0.3F, 0.4F, 0.1F, 0};
  driver.clear();
  AXTRIA();
  const Lines triad = orders();
  // The same drawn by hand: each axis 0.1 long along its column of A, then
  // its letter written 1.05 times as far out at the label size.
  driver.clear();
  COLUSE(12);
  const Matrix4& a = viewAt(1)->axonometric;
  const float l = 10.0F * 0.001F / 0.1F;
  constexpr std::array<std::string_view, 3> kLetters = {"X", "Y", "Z"};
  for (std::size_t k = 0; k < 3; ++k) {
    const float dx = a[4 * k];
    const float dy = a[4 * k + 1];
    LINE3(0.3F, 0.4F, 0.1F, 0);
    LINE3(0.3F + l * dx, 0.4F + l * dy, 0.1F, 1);
    LINE3(0.3F + 1.05F * l * dx, 0.4F + 1.05F * l * dy, 0.1F, 0);
    MNUCSZ(2.5F);
    CHARC(kLetters[k]);
  }
  EXPECT_EQ(triad, orders());
}

TEST_F(Box, AWrongAxisLabelIsASystemError) {
  flushLogs();
  EXPECT_EXIT(AXLAB(4), ::testing::ExitedWithCode(1), "");
  Lines log;
  for (const std::string& l : messageLines())
    if (l.find_first_not_of(' ') != std::string::npos) log.push_back(l);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(Lines(log.end() - 2, log.end()),
            (Lines{" ***** SYSTEM ERROR IN ROUTINE: AXLAB *****",
                   "       WRONG NUMBER. PROGRAMMING ERROR."}));
}

// The triad on the headless window screen.
using ScreenTriad = testing::PictureScreenTest;

TEST_F(ScreenTriad, AxesMeasureTenMillimetresOnTheScreen) {
  View& v = *viewAt(1);
  v.box = {0, 0, 0, 1, 1, 1};
  v.display[0] = 1;
  VEWSET(1, Vec3{0, 0, 1}, 3);
  v.lastPoint = {0.2F, 0.2F, 0, 0};
  AXTRIA();
  float dw = 0, dh = 0, ds = 0, px = 0, py = 0;
  DWIEXT(dw, dh, ds, px, py);
  const double mmPerPixel = ds * 1000.0 / kUnit;
  // The x axis: a run of the triad's colour along row 0.2 from column 0.2.
  const winsys::Color triad = colourOfCode(kTriadColour);
  const int y = row(0.2F);
  int x = column(0.2F);
  ASSERT_EQ(pixel(x, y), triad);
  while (pixel(x + 1, y) == triad) ++x;
  const double xLength = (x - column(0.2F)) * mmPerPixel;
  EXPECT_NEAR(xLength, 10.0, mmPerPixel);
  // The y axis: a run up column 0.2.
  int r = y;
  while (pixel(column(0.2F), r - 1) == triad) --r;
  EXPECT_NEAR((y - r) * mmPerPixel, 10.0, mmPerPixel);
  // The labels lie beyond the ends: triad pixels right of the x axis and above the y axis.
  int beyondX = 0;
  int aboveY = 0;
  for (int yy = 0; yy <= kUnit; ++yy)
    for (int xx = 0; xx <= kUnit; ++xx) {
      if (pixel(xx, yy) != triad) continue;
      if (xx > x + 1) ++beyondX;
      if (yy < r - 1) ++aboveY;
    }
  EXPECT_GT(beyondX, 5);
  EXPECT_GT(aboveY, 5);
  EXPECT_TRUE(proof("axis_triad.png"));
}

}  // namespace
}  // namespace trevan
