// Tests of the picture windows' layout rules (also on the window screen, in
// every shape of the main window), their definitions and the
// viewports of the views.
#include "picture/devices/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "picture/devices/devices.h"
#include "picture/testing/menu_fixture.h"
#include "picture/testing/picture_fixture.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

using Lines = std::vector<std::string>;
using testing::DeviceScript;

// The menu windows 2 to 7 as the set-up defines them (panel colour 23).
void defineMenuWindows() {
  PWDDEF(1, 0, 0, 1, 0, 21, 3, 5, 5, 90, 90, 30, 5);
  PWDDEF(2, 1, 0, 1, 1, 23, 2, 1, 3, 100, 10, 0, 0);
  PWDDEF(3, 1, 2, 1, 4, 21, 2, 2, 1, 0, 100, 0, 0);
  PWDDEF(4, 1, 3, 1, 2, 23, 2, 3, 1, 30, 100, 0, 0);
  PWDDEF(5, 1, 4, 1, 2, 23, 2, 1, 1, 100, 100, 0, 0);
  PWDDEF(6, 4, 0, 1, 1, 23, 3, 1, 1, 50, 100, 0, 0);
  PWDDEF(7, 4, 6, 1, 2, 23, 3, 1, 1, 100, 100, 0, 0);
}

// A container of `width` x `height` pixels with `physical` pixels per unit.
ContainerMetrics container(double width, int height, double physical = 4.0) {
  return ContainerMetrics{width, height, physical, width / 100.0};
}

// Lays out windows 2 to 7 the way PWDSIZ does, inside a main window of
// `width` x `height` with 4 pixels per physical unit; the extents as "x,y,w,h".
Lines layOut(int width, int height) {
  PictureWindowTable& t = pictureWindowTable();
  Lines out;
  for (int i = 2; i <= 7; ++i) {
    PictureWindow& w = t.at(i);
    ContainerMetrics m = container(width, height);
    if (w.container == 4) {
      const WindowExtent& c = t.at(4).extent;
      m = container(c.xHigh - c.xLow, c.yHigh - c.yLow);
    }
    w.extent = windowExtent(w, m, w.reference != 0 ? t.at(w.reference).extent : WindowExtent{});
    const WindowExtent& e = w.extent;
    out.push_back(std::to_string(e.xLow) + "," + std::to_string(e.yLow) + "," +
                  std::to_string(e.xHigh - e.xLow) + "," + std::to_string(e.yHigh - e.yLow));
  }
  return out;
}

class PictureWindows : public testing::PictureTest {
 protected:
  // Whether the message log holds the system error of `routine`.
  bool systemError(const std::string& routine) {
    const Lines log = messages();
    return std::find(log.begin(), log.end(),
                     " ***** SYSTEM ERROR IN ROUTINE: " + routine + " *****") != log.end();
  }
};

TEST_F(PictureWindows, MenuWindowsFollowTheMainWindow) {
  defineMenuWindows();
  EXPECT_EQ(pictureWindowTable().count, 7);
  // Strip, picture area, button column, word list, and the column's two halves.
  EXPECT_EQ(layOut(800, 600), (Lines{"0,0,800,40", "0,40,560,560", "560,40,120,560",
                                     "680,40,120,560", "0,0,60,560", "60,0,60,560"}));
  // Too narrow for the word list: it keeps the least side, never a negative width.
  EXPECT_EQ(layOut(600, 600), (Lines{"0,0,600,40", "0,40,560,560", "560,40,120,560",
                                     "680,40,2,560", "0,0,60,560", "60,0,60,560"}));
}

TEST_F(PictureWindows, OffsetsUnitsAndFarCorners) {
  const ContainerMetrics m = container(400, 300, 2.5);
  PictureWindow w;
  w.defined = 1;
  w.unit = kUnitPhysical;
  w.widthRule = kRuleFixed;
  w.heightRule = kRuleShare;
  w.width = 10;    // 25 pixels
  w.height = 50;   // half of the room
  w.xOffset = 3;   // 7.5 pixels, truncated
  w.yOffset = 5;   // 12.5 pixels: not taken off the room without a reference
  EXPECT_EQ(windowExtent(w, m, {}), (WindowExtent{7, 32, 12, 162}));
  // Against a reference, the offset is taken off the room.
  w.reference = 9;
  w.referenceCorner = kCornerLowHigh;
  EXPECT_EQ(windowExtent(w, m, WindowExtent{0, 100, 0, 100}), (WindowExtent{7, 32, 112, 206}));
  // Attached by its high-x corner to the reference's low-x corner: it lies
  // to the left of it, the room being what is left of the reference.
  w.attachCorner = kCornerHighLow;
  w.referenceCorner = kCornerLowLow;
  w.widthRule = kRuleShare;
  w.width = 100;
  w.xOffset = 0;
  w.yOffset = 0;
  EXPECT_EQ(windowExtent(w, m, WindowExtent{300, 400, 0, 100}), (WindowExtent{0, 300, 0, 150}));
  // Percent of the container's width.
  PictureWindow p;
  p.unit = kUnitPercent;
  p.widthRule = kRuleFixed;
  p.heightRule = kRuleEqual;
  p.width = 25;
  EXPECT_EQ(windowExtent(p, m, {}), (WindowExtent{0, 100, 0, 100}));
}

TEST_F(PictureWindows, RulesThatCannotBeResolvedAreSystemErrors) {
  PictureWindow both;
  both.widthRule = kRuleEqual;
  both.heightRule = kRuleEqual;
  PictureWindow unit;
  unit.unit = 4;
  unit.widthRule = kRuleFixed;
  PictureWindow rule;
  rule.widthRule = 5;
  const ContainerMetrics m = container(100, 100);
  flushLogs();
  EXPECT_EXIT(windowExtent(both, m, {}), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(windowExtent(unit, m, {}), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(windowExtent(rule, m, {}), ::testing::ExitedWithCode(1), "");
  EXPECT_TRUE(systemError("PWDSIZ"));
}

TEST_F(PictureWindows, AReferenceInAnotherContainerIsASystemError) {
  defineMenuWindows();
  flushLogs();
  // Window 3 placed against window 6, which lies in the button column.
  EXPECT_EXIT(PWDDEF(3, 1, 6, 1, 4, 21, 2, 2, 1, 0, 100, 0, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_TRUE(systemError("PWDDEF"));
  EXPECT_EXIT(PWDDEF(31, 1, 0, 1, 1, 21, 1, 1, 1, 1, 1, 0, 0), ::testing::ExitedWithCode(1), "");
}

TEST_F(PictureWindows, ViewportsFillTheCurrentWindow) {
  DeviceScript& s = openDevice(kSlotScreen, 256);
  s.reals = {1.5F, 1.0F};
  viewState().scaledTolerances[0] = 0.01F;
  viewAt(2)->box[2] = 0.25F;  // z stays
  VPTLAY();
  // xmin, xmax, ymin, ymax of each viewport.
  const std::array<std::array<float, 4>, 7> expected{{
      {0.51F, 1.49F, 0.01F, 0.99F},
      {0.01F, 0.75F, 0.01F, 0.75F},
      {0.75F, 1.49F, 0.01F, 0.75F},
      {0.5F, 1.0F, 0.5F, 0.99F},
      {1.0F, 1.49F, 0.5F, 0.99F},
      {0.5F, 1.0F, 0.01F, 0.5F},
      {1.0F, 1.49F, 0.01F, 0.5F},
  }};
  for (int v = 1; v <= 10; ++v) {
    const std::array<float, 4>& e = expected[static_cast<std::size_t>(v <= 7 ? v - 1 : v - 8)];
    std::array<float, 4> box{};
    VPTBOX(v, box);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(box[k], e[k], 1e-6) << "viewport " << v;
  }
  EXPECT_FLOAT_EQ(viewAt(2)->box[2], 0.25F);
  // Viewport 2's edges: left, top, right, bottom, corner to corner.
  const std::array<float, 24> edges{0.01F, 0.01F, 0.25F, 0.01F, 0.75F, 0.25F,
                                    0.01F, 0.75F, 0.25F, 0.75F, 0.75F, 0.25F,
                                    0.75F, 0.75F, 0.25F, 0.75F, 0.01F, 0.25F,
                                    0.75F, 0.01F, 0.25F, 0.01F, 0.01F, 0.25F};
  for (std::size_t k = 0; k < edges.size(); ++k)
    EXPECT_FLOAT_EQ(pictureState().viewportEdges[1][k], edges[k]) << k;
  // A side above 3 counts as 1.
  s.reals = {4.0F, 1.0F};
  VPTLAY();
  std::array<float, 4> box{};
  VPTBOX(1, box);
  EXPECT_NEAR(box[0], 0.01F, 1e-6);
  EXPECT_NEAR(box[1], 0.99F, 1e-6);
}

TEST_F(PictureWindows, ExtentsOfTheCurrentWindow) {
  DeviceScript& s = openDevice(kSlotScreen, 256);
  s.reals = {1.5F, 1.0F, 10000.0F, 0.2F, 0.002F, 0.1F};
  float dw = 0, dh = 0, ds = 0, px = 0, py = 0;
  DWIEXT(dw, dh, ds, px, py);
  EXPECT_FLOAT_EQ(dw, 1.5F);
  EXPECT_FLOAT_EQ(dh, 1.0F);
  EXPECT_FLOAT_EQ(ds, 0.2F);
  EXPECT_FLOAT_EQ(px, 0.002F);
  // Six reals answered: the pixel height is the pixel width.
  EXPECT_FLOAT_EQ(py, 0.002F);
}

// The menu's windows laid out by the real window screen, headless.
class LaidOutMenuWindows : public testing::MenuTest {
 protected:
  // The user gives the main window a client area of `width` x `height`;
  // the menu lays its windows out again as after a resize.
  void resizeMainWindow(int width, int height) {
    const winsys::WindowId main = handle(1);
    const winsys::Rect r = display->windowRect(main);
    display->moveWindow(main, winsys::Rect{r.left, r.top, r.left + width, r.top + height});
    CLRDEV(kWindowScreen, 0);
    PWDSIZ();
  }
};

TEST_F(LaidOutMenuWindows, EveryShapeOfTheMainWindowLeavesEachWindowAnExtentToDrawIn) {
  // Nearly square and very large (no room for the word list), tiny, and
  // short (no room for the picture area).
  const std::array<std::array<int, 2>, 6> shapes{{
      {760, 700}, {3000, 3000}, {50, 50}, {1, 1}, {1000, 150}, {1000, 30}}};
  for (const auto& [width, height] : shapes) {
    resizeMainWindow(width, height);
    for (int k = 2; k <= 7; ++k) {
      const WindowExtent& e = pictureWindowTable().at(k).extent;
      EXPECT_GE(e.xHigh - e.xLow, kLeastWindowSide) << width << " x " << height << ", window " << k;
      EXPECT_GE(e.yHigh - e.yLow, kLeastWindowSide) << width << " x " << height << ", window " << k;
      // Its extent on the window screen takes a window and viewport.
      SELDWI(k);
      const DeviceWindowExtent d = windowAndViewportOfCurrentWindow();
      EXPECT_GT(d.dw, 0.0F) << width << " x " << height << ", window " << k;
      EXPECT_GT(d.dh, 0.0F) << width << " x " << height << ", window " << k;
    }
    // No graphics error report on the output unit.
    EXPECT_EQ(outputLines(), Lines{}) << width << " x " << height;
  }
}

}  // namespace
}  // namespace trevan
