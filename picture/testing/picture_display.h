// Test support: PictureTest on the in-memory display.
//
// Each test starts as PictureTest does, with a fresh in-memory display
// installed as the window system's display and a fresh window-screen
// driver; nothing is opened yet. At the end the driver lets go of its
// windows before the display goes. The fixtures of the menus and of the
// picture area on the window screen build on this one.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/testing/memory_screen.h"
#include "picture/testing/menu_user.h"
#include "picture/testing/picture_fixture.h"
#include "platform/winsys_memory.h"

namespace trevan::testing {

class PictureDisplayTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    display = useMemoryScreen();
  }
  void TearDown() override {
    endMemoryScreen();
    PictureTest::TearDown();
  }

  // The window-system handle of device window k.
  static winsys::WindowId handle(int k) { return deviceWindowHandle(k); }

  winsys::MemoryDisplay* display = nullptr;  // the display of the test (owned by the layer)
};

}  // namespace trevan::testing
