// End-to-end test of the device-window routines on the window-screen
// driver and the in-memory display: a window made, moved, resized, shown,
// drawn in and taken into input through the public routines, a cleared
// window that loses its retained segments, and the driver's refusals
// reported with the argument they concern.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/input.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/window_table.h"
#include "graphics/testing/core_fixture.h"
#include "graphics/testing/screen_fixture.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::kBlack;
using Lines = std::vector<std::string>;

class DeviceWindowsOnTheScreen : public testing::ScreenDriverTest {
 protected:
  // Opens device 72 through the core with window 1 of 400 x 300 pixels.
  void openScreen() {
    const int screenHeight = display->screen().height - 1;
    const std::array<int, 7> window1 = {0, 0, 10, 410, screenHeight - 320, screenHeight - 20, 1};
    DEVOPT(window1, 7, {}, 0, {}, 0);
    NITDEV(72);
  }
  winsys::Rect rectOf(int k) const { return display->windowRect(handle(k)); }
};

TEST_F(DeviceWindowsOnTheScreen, WindowIsMadeMovedResizedShownAndDrawnIn) {
  openScreen();
  // Window 2: a hidden child of window 1, 40 x 30 pixels at its bottom left.
  const std::array<int, 7> parameters = {1, 0, 0, 40, 0, 30, 1};
  DEVOPT(parameters, 7, {}, 0, {}, 0);
  NITDWI(2, 2, 1);
  ASSERT_TRUE(screenWindowTable().exists(2));
  EXPECT_EQ(display->parent(handle(2)), handle(1));
  EXPECT_EQ(display->showState(handle(2)), winsys::ShowState::Hidden);
  EXPECT_EQ(rectOf(2), (winsys::Rect{0, 299 - 30, 40, 299}));
  EXPECT_EQ(deviceOptions().integers, DeviceOptions{}.integers);
  EXPECT_EQ(deviceTable().current().currentWindow, 2);

  // 10 and 20 pixels from the top-left corner of window 1; then 60 x 70.
  MOVDWI(2, 10, 20, 1, 4);
  EXPECT_EQ(rectOf(2), (winsys::Rect{10, 20, 50, 50}));
  RSZDWI(2, 60, 70, 1);
  EXPECT_EQ(rectOf(2), (winsys::Rect{10, 20, 70, 90}));
  VISDWI(2, 1);
  EXPECT_EQ(display->showState(handle(2)), winsys::ShowState::Normal);
  // In percent of window 1's smaller dimension (299 pixels less one).
  MOVDWI(2, 10, 10, 0, 1);
  EXPECT_EQ(rectOf(2), (winsys::Rect{29, 299 - 29 - 70, 89, 299 - 29}));

  // A line across the middle of window 2 lands in window 2 only.
  BGNPIC(1);
  LINE(0.0F, 0.5F, 0);
  LINE(1.0F, 0.5F, 1);
  ENDPIC();
  const std::vector<std::string> drawn = marked(kBlack, 2);
  EXPECT_GE(drawn.size(), 60U);
  for (const std::string& xy : drawn) EXPECT_TRUE(xy.ends_with(",29") || xy.ends_with(",30")) << xy;
  EXPECT_TRUE(marked(kBlack, 1).empty());
  VISDWI(2, 0);
  EXPECT_EQ(display->showState(handle(2)), winsys::ShowState::Hidden);
  SELDWI(1);
  EXPECT_EQ(screenWindowTable().current, 1);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(DeviceWindowsOnTheScreen, WindowTakenIntoInputIsTheWindowOfTheNextInput) {
  openScreen();
  const std::array<int, 7> parameters = {0, 0, 0, 40, 0, 30, 1};
  DEVOPT(parameters, 7, {}, 0, {}, 0);
  NITDWI(2, 2, 1);
  SELDWI(1);
  INPDWI(2, 1);
  EXPECT_EQ(screenWindowTable().inputWindows, (std::vector<int>{1, 2}));
  // A pick in window 2 is reported on the release.
  for (const auto kind : {winsys::EventKind::ButtonPress, winsys::EventKind::ButtonRelease}) {
    winsys::Event e;
    e.kind = kind;
    e.window = handle(2);
    e.x = 20;
    e.y = 10;
    e.button = 1;
    display->script(e);
  }
  const std::array<int, 2> tools = {3, -1};
  std::array<float, 2> pick{};
  EXPECT_EQ(INWAIT(-1.0F, tools, {}, 0, pick, 2), 1);
  int window = 0;
  READWI(window);
  EXPECT_EQ(window, 2);
  // Window 2 is 40 x 30 pixels: its scale is 29.
  EXPECT_FLOAT_EQ(pick[0], 20 / 29.0F);
  EXPECT_FLOAT_EQ(pick[1], (29 - 10) / 29.0F);
  INPDWI(2, 0);
  EXPECT_EQ(screenWindowTable().inputWindows, (std::vector<int>{1}));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(DeviceWindowsOnTheScreen, ClearedWindowLosesItsSegmentsTheOthersKeepTheirs) {
  openScreen();
  RETAIN(1);
  WordHandle buffer = kNoBlock;
  ALOBUF(5000, 0, 0, buffer);
  // Window 2: a child of window 1 in its right half, 180 x 200 pixels.
  const std::array<int, 7> parameters = {0, 0, 200, 380, 0, 200, 1};
  DEVOPT(parameters, 7, {}, 0, {}, 0);
  NITDWI(2, 2, 1);
  // A line in each window, each a retained segment.
  for (const int window : {1, 2}) {
    SELDWI(window);
    BGNPIC(window);
    LINE(0.1F, 0.5F, 0);
    LINE(0.6F, 0.5F, 1);
    ENDPIC();
  }
  const std::vector<std::string> one = marked(kBlack, 1);
  EXPECT_GE(one.size(), 100U);
  EXPECT_GE(marked(kBlack, 2).size(), 80U);
  const std::string proofs = std::string(TREVAN_BINARY_DIR) + "/proofs";
  std::filesystem::create_directories(proofs);
  EXPECT_TRUE(display->writePng(handle(1), proofs + "/device_window_1.png"));
  EXPECT_TRUE(display->writePng(handle(2), proofs + "/device_window_2.png"));
  CLRDWI(2);
  EXPECT_TRUE(marked(kBlack, 2).empty());
  RDRDWI(2);
  EXPECT_TRUE(marked(kBlack, 2).empty());
  // Window 1 is cleared and redrawn from the store as it was.
  ORDFUN(2, 2, 1);
  EXPECT_TRUE(marked(kBlack, 1).empty());
  RDRDWI(1);
  EXPECT_EQ(marked(kBlack, 1), one);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(DeviceWindowsOnTheScreen, RefusalsAreReportedAsWarningsWithTheirArgument) {
  openScreen();
  const std::array<int, 7> parameters = {0, 0, 0, 40, 0, 30, 1};
  DEVOPT(parameters, 7, {}, 0, {}, 0);
  NITDWI(2, 2, 1);
  NITDWI(2, 2, 1);    // exists already
  NITDWI(3, 2, 9);    // under a window that does not exist
  MOVDWI(9, 0, 0, 1, 1);  // no such window
  SELDWI(31);         // no such window number
  EXPECT_EQ(logLines(),
            testing::joinLines({errorReport(101, 1, 5, 400, 1, 2),
                                errorReport(107, 1, 6, 400, 3, 9),
                                errorReport(100, 1, 7, 407, 1, 9),
                                errorReport(105, 1, 8, 403, 1, 31)}));
  EXPECT_EQ(deviceTable().current().currentWindow, 2);
  EXPECT_FALSE(screenWindowTable().exists(3));
}

}  // namespace
}  // namespace trevan
