// Test support: the window screen on the in-memory display, put in place
// and taken away in the order the screen driver needs (its windows go
// before the display that holds them).
#pragma once

#include <memory>

#include "graphics/drivers/screen/screen_driver.h"
#include "platform/winsys.h"
#include "platform/winsys_memory.h"

namespace trevan::testing {

// Puts a fresh in-memory display in place of the window system's and
// starts the screen driver afresh; the display is owned by the
// window-system layer.
inline winsys::MemoryDisplay* useMemoryScreen() {
  auto memory = std::make_unique<winsys::MemoryDisplay>();
  winsys::MemoryDisplay* display = memory.get();
  winsys::useDisplayForTests(std::move(memory));
  resetScreenDriverForTests();
  return display;
}

// Closes the screen driver's windows, then the display.
inline void endMemoryScreen() {
  resetScreenDriverForTests();
  winsys::resetWindowSystemForTests();
}

}  // namespace trevan::testing
