// Test support: the picture library on the window screen of the in-memory
// display, with the menu's seven windows and a user acting in them.
//
// Each test starts as PictureDisplayTest does and then opens device 72 (the real
// screen driver, headless) as the current picture device with the named
// colours, the main window 1 and windows 2 to 7 laid out like the picture
// menu: the text-input strip along the bottom, the square picture area 3
// of 501 x 501 pixels above it (one normalised unit is 500 pixels, so 0.1
// is 50 pixels), the button column 4 (halves 6 and 7) and the word list 5
// to its right. Every window takes part in input, window 3 is the current
// device window, and its window and viewport are its normalised extent.
// The picture library counts seven picture windows in use and holds the
// option record the program gives it (every word 1).
//
// The user acts through press(), moveTo(), release() and friends, which
// script events on the display: each happens at the program's next wait.
// A wait with nothing scripted is a fatal graphics error, so each test
// scripts exactly the events its routine needs.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/colours.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "picture/colours/colours.h"
#include "picture/devices/devices.h"
#include "picture/devices/windows.h"
#include "picture/testing/picture_display.h"
#include "platform/winsys_memory.h"

namespace trevan::testing {

class PictureScreenTest : public PictureDisplayTest {
 protected:
  // Pixels of the picture area less one: one normalised unit.
  static constexpr int kUnit = 500;
  // Library colour of the axis triad.
  static constexpr int kTriadColour = 12;
  // Client rectangles (x from, x to, y from, y to; y up from the parent's
  // last row, in pixels) of windows 2 to 7 and their parent windows.
  struct Placement {
    int window, parent, x0, x1, y0, y1;
  };
  static constexpr std::array<Placement, 6> kLayout = {{
      {2, 1, 0, 741, 0, 40},     // text-input strip
      {3, 1, 0, 501, 40, 541},   // picture area
      {4, 1, 501, 621, 40, 541}, // button column
      {5, 1, 621, 741, 40, 541}, // word list
      {6, 4, 0, 60, -1, 500},    // left button panel
      {7, 4, 60, 120, -1, 500},  // right button panel
  }};

  void SetUp() override {
    PictureDisplayTest::SetUp();
    // Window 1: 742 x 542 pixels.
    const int top = display->screen().height - 21;
    const std::array<int, 7> options = {0, 0, 10, 752, top - 542, top, 1};
    NITOPT(options, 7);
    NITDEV(72);
    for (const Placement& p : kLayout) {
      const std::array<int, 12> w = {0, 0, p.x0, p.x1, p.y0, p.y1, 1, 0, 0, 0, 0, 0};
      DEVOPT(w, 12, {}, 0, {}, 0);
      NITDWI(p.window, 2, p.parent);
    }
    for (int k = 1; k <= 7; ++k) INPDWI(k, 1);
    pictureWindowTable().count = 7;
    // The application's option record as the program gives it: every word 1.
    pictureState().options.fill(1);
    // The current picture device, with its colours as opening it gives them.
    std::array<int, 18> ints{};
    DATDEV(ints, 18, {}, 0);
    const int mode = ints[15] == 0 || ints[15] == 2 ? 1 : 0;
    const int colours = ints[15] == 1 || ints[15] == 3 ? ints[17] : 2;
    PictureDeviceSlots& slots = pictureDeviceSlots();
    slots.slots[0] = PictureDeviceSlot{72, kSlotCurrent, kSlotScreen, colours, mode};
    slots.current = 1;
    COLNAM();
    ICLTAB(1, kSlotScreen);
    SELDWI(3);
    WINDW(0, 1, 0, 1);
    VPORT(0, 1, 0, 1);
    // The triad: 10 mm axes in colour 12, labels 2.5 mm wide.
    viewState().parameters.integers[5] = kTriadColour;
    viewState().parameters.reals[4] = 2.5F;
    viewState().parameters.reals[5] = 10.0F;
    driver.clear();
  }

  // Pixel column and row (y down) of a normalised point of the picture area.
  static int column(float x) { return static_cast<int>(x * kUnit + 0.5F); }
  static int row(float y) { return kUnit - static_cast<int>(y * kUnit + 0.5F); }

  // A scripted event in window k at pixel (x, y).
  void event(winsys::EventKind kind, int k, int x, int y, int button = 0, int modifiers = 0) {
    winsys::Event e;
    e.kind = kind;
    e.window = handle(k);
    e.x = x;
    e.y = y;
    e.button = button;
    e.modifiers = modifiers;
    display->script(e);
  }
  // A character typed in window k.
  void type(int k, char c) {
    winsys::Event e;
    e.kind = winsys::EventKind::Char;
    e.window = handle(k);
    e.ch = static_cast<unsigned char>(c);
    display->script(e);
  }
  // The left button pressed, the pointer moved with it held, released: at
  // normalised points of the picture area.
  void press(float x, float y) { event(winsys::EventKind::ButtonPress, 3, column(x), row(y), 1); }
  void moveTo(float x, float y) {
    event(winsys::EventKind::PointerMove, 3, column(x), row(y), 0, winsys::kLeftDown);
  }
  void release(float x, float y) {
    event(winsys::EventKind::ButtonRelease, 3, column(x), row(y), 1);
  }
  // A drag from one point to another in one move.
  void drag(float x1, float y1, float x2, float y2) {
    press(x1, y1);
    moveTo(x2, y2);
    release(x2, y2);
  }
  // A click.
  void click(float x, float y) {
    press(x, y);
    release(x, y);
  }
  // The user resizes the main window.
  void resizeMain(int width, int height) {
    winsys::Event e;
    e.kind = winsys::EventKind::Resize;
    e.window = handle(1);
    e.width = width;
    e.height = height;
    display->script(e);
  }

  // The colour of pixel (x, y) (y down) of window k.
  winsys::Color pixel(int x, int y, int k = 3) const { return display->pixel(handle(k), x, y); }
  // The screen colour of library colour `code` as the device shows it.
  static winsys::Color colourOfCode(int code) {
    int device = 0;
    COLGET(code, device);
    return colourOf(screenDevice().drawing.colours, device);
  }
  // Writes window k's picture as a PNG proof into the build's proofs folder;
  // returns whether it was written.
  bool proof(const std::string& name, int k = 3) const {
    const std::string dir = std::string(TREVAN_BINARY_DIR) + "/proofs";
    std::filesystem::create_directories(dir);
    return display->writePng(handle(k), dir + "/" + name);
  }
  // The windows taking part in input, as the driver keeps them.
  static std::vector<int> inputWindows() { return screenWindowTable().inputWindows; }
};

}  // namespace trevan::testing
