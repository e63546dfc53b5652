// Tests of the menu window on a real X server (a private Xvfb), as another
// client sees it: the PICK switch maps one window titled with the program's
// name and version, 115 x 80 percent of the smaller screen side with its
// top-left corner at (10, 20) percent, and takes it away when switched off.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "frame/config/options.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/testing/picture_fixture.h"
#include "picture/testing/program_start.h"
#include "platform/testing/x11_probe.h"
#include "platform/testing/xvfb.h"
#include "platform/winsys.h"

namespace trevan {
namespace {

class MenuWindowX11 : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    resetOptionsForTests();
    resetScreenDriverForTests();
    winsys::resetWindowSystemForTests();
    server_ = std::make_unique<testing::Xvfb>();
    if (testing::xvfbMissing(server_.get())) return;
    probe_ = std::make_unique<testing::XProbe>(server_->display());
    ASSERT_TRUE(probe_->ok()) << "no XTEST extension";
  }
  void TearDown() override {
    resetScreenDriverForTests();
    probe_.reset();
    winsys::resetWindowSystemForTests();
    server_.reset();
    resetOptionsForTests();
    PictureTest::TearDown();
  }

  std::unique_ptr<testing::Xvfb> server_;
  std::unique_ptr<testing::XProbe> probe_;
};

TEST_F(MenuWindowX11, SwitchOnMapsTheTitledWindowAndOffTakesItAway) {
  if (!server_ || !server_->running()) return;
  trevan::testing::startPictureLibraryAsTheProgram();
  MNUMOD(1);
  int flag = 0;
  MNUINQ(flag);
  ASSERT_EQ(flag, 1);
  ASSERT_TRUE(winsys::currentDisplay() && winsys::currentDisplay()->isScreen());

  const std::uint64_t window = probe_->settledWindowNamed("TREVAN 5.4-09", true);
  ASSERT_NE(window, 0u) << "no window TREVAN 5.4-09 mapped";
  // Of the 1024 x 768 screen the smaller side is 767 pixels (less one).
  EXPECT_EQ(probe_->placeOf(window), (winsys::Rect{76, 153, 76 + 882, 153 + 613}));

  MNUMOD(0);
  MNUINQ(flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(probe_->settledWindowNamed("TREVAN 5.4-09", false), 0u);
  EXPECT_TRUE(outputLines().empty());
}

}  // namespace
}  // namespace trevan
