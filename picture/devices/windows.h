// Picture windows of the window screen and the viewports of the picture.
//
// On the window screen the picture library keeps a table of picture windows:
// window 1 is the main window, placed on the screen by the WindowGeometry;
// every other window is a device window of the graphics core placed by rules
// relative to its container and to one other window (its reference), so the
// whole menu layout follows the main window when it is resized. A window's
// low corner is attached to a corner of its reference; each side is a share
// of the room left, equal to the other side, or fixed, in pixels, physical
// units or percent of the container's width.
//
// Window extents are in pixels with y growing upwards from the container's
// low edge, as the graphics core's MOVDWI takes them with corner 1. A side
// never comes out below kLeastWindowSide pixels, however small the
// container: the window screen measures a device window from its first
// pixel to its last, so a window one pixel wide or high has no extent to
// draw in, and the window and viewport that the menus give every window
// from its extent could not be set.
//
// The viewports 1 to 10 of the views are laid out in the current device
// window: viewport 1 square at the right edge, 2 and 3 the two lower
// quarters, 4 to 7 quarters of viewport 1's square, 8 to 10 as 1 to 3.
#pragma once

#include <array>

namespace trevan {

// Picture windows.
inline constexpr int kPictureWindows = 30;

// Attach and reference corners.
inline constexpr int kCornerLowLow = 1;    // low x, low y
inline constexpr int kCornerHighLow = 2;   // high x, low y
inline constexpr int kCornerHighHigh = 3;  // high x, high y
inline constexpr int kCornerLowHigh = 4;   // low x, high y

// Units of sizes and offsets.
inline constexpr int kUnitPixels = 1;    // pixels
inline constexpr int kUnitPhysical = 2;  // physical units
inline constexpr int kUnitPercent = 3;   // percent of the container's width

// The fewest pixels of a laid-out window's side: two pixels give a side an
// extent of one pixel step, the least the window screen can draw in.
inline constexpr int kLeastWindowSide = 2;

// Rules of a side.
inline constexpr int kRuleShare = 1;  // percent of the room left
inline constexpr int kRuleEqual = 2;  // equal to the other side
inline constexpr int kRuleFixed = 3;  // fixed, in the unit

// A window's extent in pixels.
struct WindowExtent {
  int xLow = 0;   // low x
  int xHigh = 0;  // high x
  int yLow = 0;   // low y
  int yHigh = 0;  // high y
  // Member-wise equality.
  bool operator==(const WindowExtent&) const = default;
};

// One picture window's definition and place.
struct PictureWindow {
  int defined = 0;          // 1 while defined
  int container = 0;        // device window that holds it; 0 the screen
  int reference = 0;        // window it is placed against; 0 the container itself
  int attachCorner = 1;     // its own corner that is placed (1-4)
  int referenceCorner = 1;  // the reference's corner it is placed at (1-4)
  int colour = 0;           // background colour code
  int unit = 1;             // kUnitPixels, kUnitPhysical or kUnitPercent
  int widthRule = 1;        // kRuleShare, kRuleEqual or kRuleFixed
  int heightRule = 1;       // as widthRule
  int width = 0;            // width value in the unit (percent of the room for rule 1)
  int height = 0;           // height value likewise
  int xOffset = 0;          // x offset in the unit
  int yOffset = 0;          // y offset in the unit
  WindowExtent extent;      // the extent as last laid out, in pixels
};

// PictureWindowTable: the picture windows 1 to 30.
struct PictureWindowTable {
  int count = 0;  // number of windows in use: the highest window number defined
  std::array<PictureWindow, kPictureWindows> windows{};  // window k at [k - 1]

  // Window k (1-30).
  PictureWindow& at(int k) { return windows[static_cast<std::size_t>(k - 1)]; }
  const PictureWindow& at(int k) const { return windows[static_cast<std::size_t>(k - 1)]; }
};

// The picture windows.
PictureWindowTable& pictureWindowTable();

// WindowGeometry: the main window's place on the screen in percent of the
// smaller screen side, its top-left corner at (x from, y from).
struct WindowGeometry {
  int apply = 0;    // 1: the main window still has to be put in this place
  int xFrom = 30;   // left edge
  int xTo = 120;    // right edge
  int yFrom = 5;    // top edge, from the top of the screen
  int yTo = 95;     // bottom edge, from the top of the screen
};

// The main window's place.
WindowGeometry& windowGeometry();

// What a container gives the layout of the windows inside it.
struct ContainerMetrics {
  double width = 0;         // width in pixels (fractional)
  int height = 0;           // height in pixels
  double physical = 0;      // pixels per physical unit
  double percent = 0;       // pixels per percent of the width
};

// Defines picture window `window` (1-30) with its container, reference
// window, attach and reference corners, background colour code, unit, width
// and height rules, width, height and offsets; the number of windows in use
// grows to at least `window`. A reference window other than 0 that lies in
// another container, or a window number outside 1-30, is the system error
// "PWDDEF".
void PWDDEF(int window, int container, int reference, int attachCorner, int referenceCorner,
            int colour, int unit, int widthRule, int heightRule, int width, int height,
            int xOffset, int yOffset);
// Lays out the defined windows 2 to n inside their containers and puts the
// device windows there (shown, taking input); device window 1 then takes
// input too and is selected.
void PWDSIZ();
// Creates the device windows of the defined windows 2 to n inside their containers.
void PWDNIT();
// The current device window's width dw and height dh in normalised units,
// the size ds of one normalised unit in metres, and a pixel's width px and
// height py in normalised units.
void DWIEXT(float& dw, float& dh, float& ds, float& px, float& py);
// What DWIEXT gives, as one value.
struct DeviceWindowExtent {
  float dw = 1;  // width in normalised units
  float dh = 1;  // height in normalised units
  float ds = 1;  // size of one normalised unit in metres
  float px = 0;  // a pixel's width in normalised units
  float py = 0;  // a pixel's height in normalised units
};
// The current device window's extent values (DWIEXT).
DeviceWindowExtent currentWindowExtent();
// Gives the current device window a window and viewport of 0 to dw by 0 to
// dh, so that drawing is in its normalised units; returns its extent values.
DeviceWindowExtent windowAndViewportOfCurrentWindow();
// Lays out the viewports 1 to 10 in the current device window.
void VPTLAY();

// The extent of `window` inside a container measured by `metrics`, placed
// against `reference` (its extent; ignored when the window has none); a
// side of a unit other than 1-3 under rule 3, and two sides that wait for
// each other, are the system error "PWDSIZ".
WindowExtent windowExtent(const PictureWindow& window, const ContainerMetrics& metrics,
                          const WindowExtent& reference);

// Puts the picture windows and the main window's place back to their start. For tests.
void resetPictureWindowsForTests();

}  // namespace trevan
