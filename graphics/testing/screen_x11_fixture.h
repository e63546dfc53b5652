// Test support: the graphics core on a private X server. Each test gets its
// own server, the X display as the window system's display (so the
// window-screen driver opens real windows), and a probe connection that
// takes screenshots and acts as the user. Without Xvfb the test is skipped,
// and under CI it fails.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/testing/core_fixture.h"
#include "platform/testing/x11_probe.h"
#include "platform/testing/xvfb.h"
#include "platform/winsys.h"

namespace trevan::testing {

class ScreenOnXTest : public GraphicsCoreTest {
 protected:
  void SetUp() override {
    GraphicsCoreTest::SetUp();
    resetScreenDriverForTests();
    winsys::resetWindowSystemForTests();
    server_ = std::make_unique<Xvfb>();
    if (xvfbMissing(server_.get())) return;
    std::unique_ptr<winsys::Display> x = winsys::openX11Display();
    ASSERT_NE(x, nullptr);
    display_ = x.get();
    winsys::useDisplayForTests(std::move(x));
    probe_ = std::make_unique<XProbe>(server_->display());
    ASSERT_TRUE(probe_->ok()) << "no XTEST extension";
  }
  void TearDown() override {
    // The driver's windows go before the display, the display before the server.
    resetScreenDriverForTests();
    probe_.reset();
    winsys::resetWindowSystemForTests();
    server_.reset();
    GraphicsCoreTest::TearDown();
  }
  std::unique_ptr<Xvfb> server_;
  winsys::Display* display_ = nullptr;  // owned by the window-system layer
  std::unique_ptr<XProbe> probe_;
};

}  // namespace trevan::testing
