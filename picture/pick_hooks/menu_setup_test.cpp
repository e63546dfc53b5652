// Tests of the menu's set-up on the in-memory display: the PICK switch
// opens the window screen with the seven menu windows where the layout puts
// them, beside the in-memory device; off, it takes the window away; on
// again, it opens it again; without a display it stays off.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "frame/config/options.h"
#include "graphics/core/protocol.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "picture/devices/devices.h"
#include "picture/devices/windows.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/testing/picture_display.h"
#include "picture/testing/program_start.h"
#include "platform/testing/test_files.h"
#include "platform/winsys_memory.h"

namespace trevan {
namespace {

using winsys::Rect;

// The picture library set up as the program's start-up does it.
void startAsTheProgram() {
  trevan::testing::startPictureLibraryAsTheProgram();
}

// The PICK flag as the command input library asks it.
int pickFlag() {
  int flag = -1;
  MNUINQ(flag);
  return flag;
}

class MenuSetUp : public testing::PictureDisplayTest {
 protected:
  void SetUp() override {
    PictureDisplayTest::SetUp();
    resetOptionsForTests();
  }
  void TearDown() override {
    resetOptionsForTests();
    PictureDisplayTest::TearDown();
  }
  // Where picture window k (2-7) should be in its parent, as laid out.
  Rect laidOut(int k) const {
    const PictureWindow& w = pictureWindowTable().at(k);
    const int parentHeight = display->windowRect(handle(w.container)).height() - 1;
    const WindowExtent& e = w.extent;
    const int top = parentHeight - e.yHigh;
    return Rect{e.xLow, top, e.xHigh, top + (e.yHigh - e.yLow)};
  }
  // Checks that the menu windows are shown where the layout put them.
  void expectMenuWindowsLaidOut() {
    for (int k = 2; k <= 7; ++k) {
      ASSERT_TRUE(screenWindowTable().exists(k)) << k;
      EXPECT_EQ(display->windowRect(handle(k)), laidOut(k)) << k;
      EXPECT_EQ(display->showState(handle(k)), winsys::ShowState::Normal) << k;
      EXPECT_EQ(display->parent(handle(k)), handle(pictureWindowTable().at(k).container)) << k;
    }
  }

};

TEST_F(MenuSetUp, SwitchOnOpensTheLaidOutMenu) {
  startAsTheProgram();
  EXPECT_EQ(pickFlag(), 0);
  MNUMOD(1);
  EXPECT_EQ(pickFlag(), 1);
  EXPECT_EQ(pickState().menuReady, 1);

  // The main window: titled, 115 x 80 percent of the smaller screen side
  // (767 pixels less one), its top-left corner at (10, 20) percent.
  ASSERT_TRUE(screenWindowTable().exists(1));
  EXPECT_EQ(display->title(handle(1)), "TREVAN 5.4-09");
  EXPECT_EQ(display->windowRect(handle(1)), (Rect{76, 153, 76 + 882, 153 + 613}));
  EXPECT_EQ(display->showState(handle(1)), winsys::ShowState::Normal);
  expectMenuWindowsLaidOut();
  // The layout itself: the strip over the whole width at the bottom, the
  // square picture area above it at the left, the column, the word list.
  const PictureWindowTable& t = pictureWindowTable();
  const WindowExtent strip = t.at(2).extent;
  const WindowExtent area = t.at(3).extent;
  EXPECT_EQ(strip.xLow, 0);
  EXPECT_EQ(strip.yLow, 0);
  EXPECT_EQ(strip.xHigh, 881);
  EXPECT_EQ(area.yLow, strip.yHigh);
  EXPECT_EQ(area.xHigh - area.xLow, area.yHigh - area.yLow);
  EXPECT_EQ(area.yHigh, 612);
  EXPECT_EQ(t.at(4).extent.xLow, area.xHigh);
  EXPECT_EQ(t.at(5).extent.xLow, t.at(4).extent.xHigh);
  EXPECT_EQ(t.at(5).extent.xHigh, 881);

  // Slot 1 the window screen, current; slot 2 the in-memory device, open.
  const PictureDeviceSlots& s = pictureDeviceSlots();
  EXPECT_EQ(s.at(1).device, 72);
  EXPECT_EQ(s.at(1).state, kSlotCurrent);
  EXPECT_EQ(s.at(2).device, 0);
  EXPECT_EQ(s.at(2).state, kSlotOpen);
  EXPECT_EQ(s.current, 1);
  EXPECT_EQ(pickState().inputTools, (std::array<int, 3>{211, -1, -1}));
  EXPECT_EQ(screenWindowTable().current, 3);
  EXPECT_EQ(deviceTable().current().currentWindow, 3);
  EXPECT_FLOAT_EQ(characterScaleFactor(), 1.0F);
  EXPECT_NE(pickState().panelBuffer, 0u);
  EXPECT_NE(pickState().pictureBuffer, 0u);
  // The viewports lie in the picture area (one normalised unit square).
  std::array<float, 4> box{};
  VPTBOX(1, box);
  EXPECT_GT(box[0], 0.0F);
  EXPECT_LT(box[1], 1.0F);
  EXPECT_LT(box[3], 1.0F);

  // A second switch-on only brings the window up to date.
  const std::vector<winsys::WindowId> windows = display->windows();
  MNUMOD(1);
  EXPECT_EQ(display->windows(), windows);
  EXPECT_EQ(pickFlag(), 1);
  EXPECT_TRUE(outputLines().empty());
}

TEST_F(MenuSetUp, SwitchOffTakesTheWindowAwayAndOnOpensItAgain) {
  startAsTheProgram();
  MNUMOD(1);
  const winsys::WindowId main = handle(1);
  MNUMOD(0);
  EXPECT_EQ(pickFlag(), 0);
  EXPECT_FALSE(display->exists(main));
  EXPECT_TRUE(display->windows().empty());
  EXPECT_EQ(pictureDeviceSlots().at(1).state, kSlotAssigned);
  for (int k = 2; k <= 7; ++k) EXPECT_EQ(pictureWindowTable().at(k).defined, 0) << k;
  // The hooks stop answering.
  MNUTXT(5, "1", 0, "Integer");
  EXPECT_EQ(menuRequest().valueFlag, 0);

  MNUMOD(1);
  EXPECT_EQ(pickFlag(), 1);
  ASSERT_TRUE(screenWindowTable().exists(1));
  EXPECT_EQ(display->title(handle(1)), "TREVAN 5.4-09");
  EXPECT_EQ(display->windowRect(handle(1)), (Rect{76, 153, 76 + 882, 153 + 613}));
  expectMenuWindowsLaidOut();
  EXPECT_EQ(pictureDeviceSlots().at(1).state, kSlotCurrent);
  EXPECT_EQ(screenWindowTable().current, 3);
  MNUTXT(5, "1", 0, "Integer");
  EXPECT_EQ(menuRequest().valueFlag, 1);
  EXPECT_TRUE(outputLines().empty());
}

TEST_F(MenuSetUp, WindowSizeOptionSizesTheMainWindow) {
  ::testing::internal::CaptureStdout();
  ParseArgString("/WINDOW-SIZE=100");
  ::testing::internal::GetCapturedStdout();
  startAsTheProgram();
  MNUMOD(1);
  // 139 x 100 percent of 767 pixels at (5, 0) percent.
  EXPECT_EQ(display->windowRect(handle(1)), (Rect{38, 0, 38 + 1066, 767}));
  expectMenuWindowsLaidOut();
}

TEST_F(MenuSetUp, WithoutADisplayPickStaysOff) {
  winsys::resetWindowSystemForTests();
  display = nullptr;
  const testing::EnvSetting noDisplay("DISPLAY", std::nullopt);
  startAsTheProgram();
  ::testing::internal::CaptureStderr();
  MNUMOD(1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "TREVAN: no display for the picture window; the PICK interface stays off and input "
            "is read as lines\n");
  EXPECT_EQ(pickFlag(), 0);
  EXPECT_EQ(pickState().menuReady, 0);
  EXPECT_EQ(pictureDeviceSlots().at(1).state, kSlotAssigned);
  EXPECT_FALSE(screenDevice().open);
  MNUMOD(0);
  EXPECT_EQ(pickFlag(), 0);
  EXPECT_TRUE(outputLines().empty());
}

}  // namespace
}  // namespace trevan
