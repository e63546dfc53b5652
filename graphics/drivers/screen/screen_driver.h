// The window-screen driver (device code 72): draws the graphics core's
// order stream into up to 30 device windows and serves graphical input from
// them.
//
// WINDRV is the driver's entry: function 2 executes the order in the order
// block, function 3 releases the device, function 4 executes the control
// in the control block; other functions do nothing. It answers errors
// through the pending error (control 67), never through the order status.
// Open (control 64) reads the screen, sets the colour scheme and the colour
// table, empties the window table (destroying the windows an earlier open
// left) and makes window 1. The clear order with an option of 255 or more
// (which the core sends before every release, also in its shutdown) lets
// the drawing contexts and the font go and leaves the windows as they are;
// the release that follows destroys every device window, since a window
// left on the screen would take no more input and never repaint. Only a
// device that is never released keeps its windows until the program ends.
//
// The driver is split by concern: this file holds the entry, the open, the
// controls and the device-wide state; window_table.h the device windows;
// drawing.h and text.h the drawing, which a driver for paper shares;
// colours.h the colour table; input.h the input side.
#pragma once

#include <array>

#include "graphics/core/protocol.h"
#include "graphics/drivers/screen/drawing.h"
#include "graphics/drivers/screen/windrv.h"
#include "platform/winsys.h"

namespace trevan {

// The answer words 4-6 of the open: device class (the core keeps picture
// code), capability word, flags (colour table, pixel rows, area device).
inline constexpr int kScreenDeviceClass = 4;
inline constexpr int kScreenCapability = 417;
inline constexpr int kScreenFlags = 35;
// Integers and reals of the characteristics (control 65).
inline constexpr int kScreenIntegers = 27;
inline constexpr int kScreenReals = 6;

// The driver's device-wide state.
struct ScreenDevice {
  bool open = false;                 // control 64 has run
  int screenWidth = 0;               // screen width in pixels less one
  int screenHeight = 0;              // screen height in pixels less one
  int screenWidthMm = 0;             // screen width in millimetres
  int screenHeightMm = 0;            // screen height in millimetres
  int bitsPerPixel = 8;              // bits per pixel, capped at 8
  int planes = 1;                    // colour planes
  int pendingError = 0;              // error code for control 67; 0 none
  winsys::WindowId mainWindow = 0;   // the program's main window (device parameter 14)
  int instance = 0;                  // the program's instance (device parameter 15)
  bool insideMainWindow = false;     // window 1 is a child of the main window (parameter 16)
  bool hotKey = false;               // the abort key is watched on a top-level device window
  DrawingState drawing;              // attributes, buffers, fonts and the colour table
  CairoContext context;              // the drawing context on the selected window's surface
};

// The state of the run.
ScreenDevice& screenDevice();
// Forgets the device, its windows (destroying none) and its input state. For tests.
void resetScreenDriverForTests();

// ScreenCharacteristics: the 27 integers of control 65 for the device as opened.
std::array<int, kScreenIntegers> screenCharacteristicIntegers(const ScreenDevice& device);
// The 6 reals of control 65 for the selected window.
std::array<float, kScreenReals> screenCharacteristicReals(const ScreenDevice& device);

// Millimetres of one normalised unit of a window of `scale` pixels per unit.
double millimetresPerUnit(const ScreenDevice& device, double scale);

}  // namespace trevan
