// Tests of the null device.
#include "graphics/drivers/null_device.h"

#include <gtest/gtest.h>

#include <array>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/testing/core_fixture.h"

namespace trevan {
namespace {

class NullDevice : public testing::GraphicsCoreTest {};

TEST_F(NullDevice, AcceptsEverythingSilently) {
  NITDEV(101);
  const DeviceSlot& s = deviceTable().slot(1);
  EXPECT_EQ(s.driverType, 2);
  EXPECT_EQ(s.deviceClass, 0);
  EXPECT_EQ(s.capability, 0);
  // Flags 1 come from the core, which forces them for this device; the driver itself answers
  // nothing at open.
  EXPECT_EQ(s.flags, 1);
  BGNPIC(1);
  ORDFUN(8, 1, 3);
  ORDVAL(3, 5);
  const std::array<std::uint32_t, 1> index{4};
  ORDDAT(11, 0, index, 1);
  ENDPIC();
  REDRAW();
  std::array<int, 3> ints{9, 9, 9};
  std::array<float, 7> reals{};
  DATDEV(ints, 3, reals, 7);
  EXPECT_EQ(ints, (std::array<int, 3>{0, 0, 0}));  // the presets stay
  // The first real is the core's preset, left unchanged because the driver fills in no
  // characteristics.
  EXPECT_EQ(reals[0], 1.0F);
  CLRDEV(1, 0);
  RLSDEV(101);
  // Releasing the device empties slot 1, so its driver type reads 0 again.
  EXPECT_EQ(deviceTable().slot(1).driverType, 0);
  // An empty log shows that no order, control or the release produced any report.
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace trevan
