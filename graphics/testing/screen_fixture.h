// Test support: a fixture for tests of the window-screen driver on the
// in-memory display.
//
// Each test starts with a fresh graphics core (GraphicsCoreTest), a fresh
// in-memory display and a fresh driver. open() opens the driver directly
// (control 64) with window 1 placed in pixels; order(), move(), draw() and
// control() (DriverEntryTest) talk to the driver's entry without the core,
// so a test sees exactly what one order does. pixelUnits() sets the window
// so that a point (x, y) lands on pixel (x, y); at() reads a pixel of a
// window's surface in the driver's coordinates (y growing upwards).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "graphics/testing/driver_fixture.h"
#include "graphics/testing/memory_screen.h"
#include "platform/winsys_memory.h"

namespace trevan::testing {

// Colours the tests look for.
inline constexpr winsys::Color kBlack = winsys::rgb(0, 0, 0);
inline constexpr winsys::Color kWhite = winsys::rgb(255, 255, 255);
inline constexpr winsys::Color kRed = winsys::rgb(255, 0, 0);
inline constexpr winsys::Color kGreen = winsys::rgb(0, 255, 0);
inline constexpr winsys::Color kBlue = winsys::rgb(0, 0, 255);

class ScreenDriverTest : public DriverEntryTest<WINDRV> {
 protected:
  void SetUp() override {
    DriverEntryTest::SetUp();
    display = useMemoryScreen();
  }
  void TearDown() override {
    endMemoryScreen();
    DriverEntryTest::TearDown();
  }

  // Sets the integer device parameters 1..n (the rest 0) and texts.
  static void options(std::initializer_list<int> integers,
                      std::initializer_list<std::string> texts = {}) {
    clearDeviceOptions();
    DeviceOptions& o = deviceOptions();
    int i = 0;
    for (int v : integers) o.integers[static_cast<std::size_t>(i++)] = v;
    i = 0;
    for (const std::string& t : texts) {
      o.texts[static_cast<std::size_t>(i)] = (t + std::string(40, ' ')).substr(0, 40);
      o.textLengths[static_cast<std::size_t>(i++)] = static_cast<int>(t.size());
    }
  }

  // Opens the driver with window 1 at (left, top) of the screen, width x
  // height pixels; option 9 and 10 as given. Returns the control words.
  ControlBlock open(int width = 200, int height = 100, int option9 = 0, int option10 = 15) {
    const int screenHeight = display->screen().height - 1;
    options({0, 0, 10, 10 + width, screenHeight - 20 - height, screenHeight - 20, 1});
    ControlBlock& cb = controlBlock();
    cb = ControlBlock{};
    cb.word(3) = 72 * 256 + 2;
    cb.word(15) = option9;
    cb.word(16) = option10;
    cb.controlWord = 16 * 256 + 64;
    WINDRV(4, orderBlock(), cb);
    clearDeviceOptions();
    return cb;
  }

  // Sets the window so that points are pixels of the selected window: (x, y) -> pixel (x, y).
  static void pixelUnits() {
    const ScreenWindowTable& wt = screenWindowTable();
    const auto s = static_cast<float>(wt.at(wt.selected).scale);
    order(ow(4, 11, 6), {word(s), word(s / 2), word(s), word(s / 2), word(1.0F), word(0.5F)});
  }
  // Opens, begins a segment on window 1 and sets pixel units.
  void openForDrawing(int width = 200, int height = 100) {
    open(width, height);
    begin();
    pixelUnits();
  }

  // Opens device 72 through the core with window 1 of 200 x 100 pixels,
  // retention on and a segment buffer, and makes user coordinates pixels;
  // returns the window's side in pixels (the user window 0 to side).
  float openRetained() {
    VOPX();  // the defaults first: they clear the device options
    const int screenHeight = display->screen().height - 1;
    options({0, 0, 10, 210, screenHeight - 120, screenHeight - 20, 1});
    NITDEV(72);
    RETAIN(1);
    WordHandle buffer = kNoBlock;
    ALOBUF(5000, 0, 0, buffer);
    const auto side = static_cast<float>(screenWindowTable().at(1).scale);
    WINDW(0, side, 0, side);
    return side;
  }

  // The window-system handle of device window k.
  static winsys::WindowId handle(int k) { return screenWindowTable().at(k).handle; }
  // The colour of pixel (x, y) of window k in the driver's coordinates (y up).
  winsys::Color at(int x, int y, int k = 1) const {
    return display->pixel(handle(k), x, screenWindowTable().at(k).height - y);
  }
  // The pixels of a window (driver coordinates) that are not `background`, as "x,y".
  std::vector<std::string> marked(winsys::Color background = kBlack, int k = 1) const {
    const ScreenWindow& w = screenWindowTable().at(k);
    std::vector<std::string> out;
    for (int y = 0; y <= w.height; ++y)
      for (int x = 0; x <= w.width; ++x)
        if (at(x, y, k) != background) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
  }

  winsys::MemoryDisplay* display = nullptr;  // the display of the test (owned by the layer)
};

}  // namespace trevan::testing
