// The device windows of the window-screen driver: the ScreenWindowTable of
// windows 1 to 30, their creation, the device-window orders (delete, clear,
// select, show, raise, move, resize, re-parent), the clear of every window,
// the selection of the current window for drawing and the showing of what
// was drawn.
//
// Each device window is a window of the window-system layer whose surface
// holds its picture: drawing goes to the surface of the selected window,
// and the parts drawn since they were last shown are copied to the screen at
// the end of a segment, at an update, and whenever the selection moves on,
// so the window repaints itself from its surface and never needs a replay.
// A window is kind 1 (top-level), 2 (child of another device window), 3
// (child of a window of someone else's, named by its handle) or 4 (such a
// window adopted as it is: nothing is made, moved or destroyed).
//
// Failures are left as the driver's pending error (severity 1): 1001 window
// does not exist, 1011 exists already, 1021 window 1 cannot be deleted, 1031
// illegal parent window, 1041 a top-level window cannot be re-parented,
// 1051 window number outside 1-30, 1061 an adopted window cannot be moved or
// resized, 1071 illegal parent for kind 2. Nothing changes when one is set.
#pragma once

#include <array>
#include <vector>

#include "graphics/core/protocol.h"
#include "graphics/drivers/screen/drawing.h"
#include "platform/winsys.h"

namespace trevan {

// Number of device windows.
inline constexpr int kScreenWindows = 30;

// Device-window errors (error number * 10 + severity 1).
inline constexpr int kErrNoWindow = 1001;
inline constexpr int kErrWindowExists = 1011;
inline constexpr int kErrDeleteWindowOne = 1021;
inline constexpr int kErrIllegalParent = 1031;
inline constexpr int kErrReparentTopLevel = 1041;
inline constexpr int kErrWindowNumber = 1051;
inline constexpr int kErrAdoptedWindow = 1061;
inline constexpr int kErrParentOfChild = 1071;

// Window kinds.
inline constexpr int kNoWindow = 0;
inline constexpr int kTopLevel = 1;
inline constexpr int kChildOfDevice = 2;
inline constexpr int kChildOfForeign = 3;
inline constexpr int kAdopted = 4;

// One device window.
struct ScreenWindow {
  int kind = kNoWindow;           // 0 none, 1-4 as above
  int parent = 0;                 // kind 2: parent window number; kind 3: minus the parent handle
  bool blank = false;             // holds nothing since made or cleared; size read again before use
  int width = 0;                  // client width in pixels less one
  int height = 0;                 // client height in pixels less one
  double scale = 0;               // smaller of width and height: pixels per normalised unit
  int colour = 0;                 // window colour (colour-lock mode 1)
  winsys::WindowId handle = 0;    // the window in the window-system layer
  int background = 0;             // background colour index, -3 to 256
  bool backing = true;            // its picture was asked to be kept (backing store)
  int cursor = -1;                // cursor shape of its own, -1 none
  int state = 0;                  // 0 normal, 1 resized, 2 needs repaint; 10 added once closing
  winsys::Rect damage;            // drawn on the surface since last shown
};

// ScreenWindowTable: the device windows and which of them are current,
// selected and taking input.
struct ScreenWindowTable {
  std::array<ScreenWindow, kScreenWindows> windows;  // window k is windows[k - 1]
  int current = 1;                   // chosen by the select order; drawing starts there
  int selected = 0;                  // window whose surface drawing goes to; 0 none
  std::vector<int> inputWindows{1};  // windows taking part in input
  bool inputFollowsCurrent = true;   // the input list is always [current window]

  // Window k (1-30).
  ScreenWindow& at(int k) { return windows[static_cast<std::size_t>(k - 1)]; }
  const ScreenWindow& at(int k) const { return windows[static_cast<std::size_t>(k - 1)]; }
  // Whether k is 1-30 and names a window.
  bool exists(int k) const { return k >= 1 && k <= kScreenWindows && at(k).kind != kNoWindow; }
};

// The window table of the run.
ScreenWindowTable& screenWindowTable();
// Empties the window table without touching any window. For tests.
void resetScreenWindowTableForTests();

// The display the device windows live on (the run's display, opened when needed).
winsys::Display& screenDisplay();
// The number of the device window with window-system handle `handle`, 0 none.
int windowNumberOf(winsys::WindowId handle);

// Makes device window `number` of `kind`; `parentWord` is the parent window
// number (kind 2) or handle (kinds 3 and 4). Its parameters come from the
// device options. Returns 0 or an error code.
int createDeviceWindow(int number, int kind, int parentWord);
// Executes a class-2 order (device windows); returns 0 or an error code.
int deviceWindowOrder(const OrderBlock& order);
// Destroys the windows of every entry (not adopted ones) and empties the table.
void destroyDeviceWindows();
// Clears a window that is not blank to its background; it is blank after.
void clearDeviceWindow(int number);
// Clears every window that is not blank.
void clearDeviceWindows();

// Reads device window `number`'s client size into the table again and sets its scale.
void refreshClientSize(int number);
// The client size of device window `number` now (pixels less one), as the window system has it.
void currentClientSize(int number, int& width, int& height);
// The size of what device window `number` lies in (the screen, a device
// window or another window), in pixels less one.
void parentSizeOfWindow(int number, int& width, int& height);

// Makes the current window the selected one when it is not, or when the
// selected one is blank: reads its size when blank, takes its scale and
// recomputes the transformation, raises it, lets the input list follow it
// and clears its blank flag; otherwise recomputes the transformation only
// when it is not valid.
void selectCurrentWindow();
// The target of the selected window: a context on its surface; nowhere
// when no window is selected.
DrawingTarget selectedTarget();
// Copies what was drawn on a window's surface since it was last shown to the screen.
void presentWindow(int number);
// Shows what was drawn on every window.
void presentWindows();

}  // namespace trevan
