// Device windows: separate drawing windows of one device (the windows of the
// screen driver), created, cleared, selected, shown, moved and resized by
// the core through order class 2 (function = operation, N = the window);
// and the input windows, set through the input tool 802.
//
// The windows live in the driver; the core remembers only each device
// slot's current window (DeviceSlot::currentWindow) and deletes the stored
// segments of a window that is cleared. A driver answers a failure through
// control 67 with an error code of its own, which is reported with the
// argument it concerns: a missing parent window (error 103) is argument 2,
// a missing referenced window (107) argument 3, anything else argument 1
// with the window number. The screen driver answers severity 1, so these
// are warnings and the routine returns.
#pragma once

#include <span>

namespace trevan {

// Device-window operations (the function of a class-2 order).
inline constexpr int kWindowCreate = 0;
inline constexpr int kWindowClear = 2;
inline constexpr int kWindowSelect = 3;
inline constexpr int kWindowVisible = 4;
inline constexpr int kWindowRedraw = 5;
inline constexpr int kWindowMove = 7;
inline constexpr int kWindowResize = 8;

// Error numbers of driver answers whose reports name another argument.
inline constexpr int kErrorParentWindowMissing = 103;      // reported as argument 2
inline constexpr int kErrorReferencedWindowMissing = 107;  // reported as argument 3

// Body of the device-window routines: the entry check of public routine
// `routine` (a current device; an open segment is closed), the range checks
// of its arguments, then the order `operation` on `window` with `data` and
// the driver's answer. True when the driver answered no error.
bool DWIORD(int routine, int window, int operation, std::span<const int> data);
// Deletes the stored segments of the current device that were begun in one
// of `windows`, in every block of every buffer.
void DWICLR(std::span<const int> windows);

// Creates device window `window` of `kind` (1-4) with `placement` (the
// parent); the device options give its parameters and are cleared after it.
void NITDWI(int window, int kind, int placement);
// Clears device window `window` and deletes the segments stored for it.
void CLRDWI(int window);
// Makes `window` the current device window of the device.
void SELDWI(int window);
// Shows (`flag` 1) or hides (0) device window `window`.
void VISDWI(int window, int flag);
// Moves device window `window` to (x, y) from the `corner` (1-4) of its
// parent; `flag` 1 pixels, 0 percent of the parent's smaller dimension.
void MOVDWI(int window, int x, int y, int flag, int corner);
// Resizes device window `window` to `width` by `height`; `flag` as MOVDWI.
void RSZDWI(int window, int width, int height, int flag);
// Takes device window `window` into input (`flag` 1) or out of it (0).
void INPDWI(int window, int flag);

}  // namespace trevan
