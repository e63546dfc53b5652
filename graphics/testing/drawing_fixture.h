// Test support: a fixture for tests that draw, with a recording device open
// and a picture segment begun on it.
//
// openDrawing() opens device 72 on the recording driver with the class,
// capability and flags given, begins segment 1 and forgets the calls so far,
// so that a test sees only the orders its own drawing sends.
#pragma once

#include <bit>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/testing/core_fixture.h"

namespace trevan::testing {

// The device code the fixture draws on.
inline constexpr int kDrawingDevice = 72;

// The reals of a point order (class 5): x, y, z.
inline std::array<float, 3> pointOf(const RecordedCall& c) {
  std::array<float, 3> p{};
  for (std::size_t i = 0; i < 3 && i < c.data.size(); ++i) p[i] = std::bit_cast<float>(c.data[i]);
  return p;
}

// The fixture.
class DrawingTest : public GraphicsCoreTest {
 protected:
  // Opens the recording device (flags 35 answer like the screen: colour
  // table, pixel rows, area device) and begins segment 1.
  DeviceScript& openDrawing(int flags = 35, int capability = 417, int deviceClass = 4) {
    DeviceScript& s = driver.installAs(kDrawingDevice);
    s.deviceClass = deviceClass;
    s.capability = capability;
    s.flags = flags;
    NITDEV(kDrawingDevice);
    BGNPIC(1);
    driver.clear();
    return s;
  }
  // The text forms of the calls since openDrawing (or the last clear).
  std::vector<std::string> sent() const { return driver.texts(); }
};

}  // namespace trevan::testing
