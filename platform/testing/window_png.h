// Test support: a window with its child windows as one picture, the way a
// screen shows them, written to a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/winsys.h"

namespace trevan::testing {

// Writes the client area of `window` with every shown child window (and
// theirs) painted over it at its place into the PNG file `path`; false
// when the window has no surface or the file cannot be written.
bool writeWindowTreePng(winsys::Display& display, winsys::WindowId window,
                        const std::string& path);

// Writes a picture of `width` x `height` pixels (0xRRGGBB, row by row) into
// the PNG file `path`; false when it cannot be written.
bool writeRgbPng(int width, int height, const std::vector<std::uint32_t>& rgb,
                 const std::string& path);

}  // namespace trevan::testing
