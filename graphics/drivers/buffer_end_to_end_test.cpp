// End-to-end test of the buffer device: a picture drawn with the public
// routines into a segment of the buffer device is stored as the orders a
// device of the same class receives for the same calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/core/colour.h"
#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/core/transform.h"
#include "graphics/testing/buffer_records.h"
#include "graphics/testing/core_fixture.h"

namespace trevan {
namespace {

using Lines = std::vector<std::string>;

// Whether the buffer driver keeps an order of this kind.
bool kept(const testing::RecordedCall& c) {
  switch (c.orderClass()) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 12:
      return true;
    case 8:
      return c.orderFunction() != 10;
    case 11:
      return c.orderFunction() == 0 || c.orderFunction() == 2 || c.orderFunction() == 3;
    default:
      return false;
  }
}

class BufferEndToEnd : public testing::GraphicsCoreTest {
 protected:
  // Opens device 0 with a buffer, and draws: a square with a pen change
  // and a colour change, in segment 7.
  static void draw() {
    NITDEV(0);
    WordHandle buffer = kNoBlock;
    ALOBUF(2000, 0, 0, buffer);
    BGNPIC(7);
    LINE(0.25F, 0.25F, 0);
    LINE(0.75F, 0.25F, 1);
    LINE(0.75F, 0.75F, 1);
    COTIND(2);
    LINE(0.25F, 0.75F, 3);
    LINE(0.25F, 0.25F, 3);
    LINE(0.5F, 0.5F, 0);
    LINE(0.5F, 0.5F, 1);
    ENDPIC();
  }
};

TEST_F(BufferEndToEnd, StoredRecordHoldsTheOrdersADeviceReceives) {
  draw();
  const StoredSegment r = locateKey(segmentKey(1, 7));
  ASSERT_NE(r.position, 0);
  const Lines stored = testing::bufferRecordTexts(r.block, r.position);

  // The same calls with the recording driver answering as the buffer device.
  resetGraphicsCoreForTests();
  testing::DeviceScript& s = driver.installAs(0);
  s.deviceClass = 1;
  s.capability = 0;
  s.flags = 1;
  draw();
  // The orders of the segment: after the area (control 66) up to the end.
  Lines received;
  bool inSegment = false;
  for (const testing::RecordedCall& c : driver.calls()) {
    if (c.function == 4 && c.controlCode == 66) inSegment = c.words.size() == 6 && c.words[5] != 0;
    if (inSegment && c.function == 2 && kept(c)) received.push_back(c.text());
  }
  EXPECT_GE(received.size(), 8U);
  EXPECT_EQ(stored, received);
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace trevan
