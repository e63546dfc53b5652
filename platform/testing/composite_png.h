// Test support: one PNG of a window together with the child windows laid
// over it, as the user sees them on the screen.
#pragma once

#include <span>
#include <string>

#include "platform/winsys.h"

namespace trevan::testing {

// A window and where its client area lies in the picture's window.
struct PlacedWindow {
  winsys::WindowId window = 0;  // the window
  int left = 0;                 // column of its first pixel
  int top = 0;                  // row of its first pixel
};

// Writes `base`'s client area with `over` painted on it in order as a PNG
// file; false when that fails.
bool writeCompositePng(const winsys::Display& display, winsys::WindowId base,
                       std::span<const PlacedWindow> over, const std::string& path);

}  // namespace trevan::testing
