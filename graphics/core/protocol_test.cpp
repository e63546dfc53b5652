// Tests of the driver protocol: order words, the device tables, the routing
// of orders and controls, the driver's status and device selection.
#include "graphics/core/protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/segments.h"
#include "graphics/testing/core_fixture.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::joinLines;
using Lines = std::vector<std::string>;

// Reals as order data words.
std::vector<std::uint32_t> realWords(std::initializer_list<float> reals) {
  // Each real goes into its word bit for bit, as OrderBlock::setReal stores it, so the data a test
  // sends equals the data the driver receives.
  std::vector<std::uint32_t> w;
  for (float r : reals) w.push_back(std::bit_cast<std::uint32_t>(r));
  return w;
}

TEST(OrderWords, PackAndUnpackWithoutLosingHighSegmentNumbers) {
  // The word is class + 16 * function + 256 * N; for example 5 + 16 * 3 + 0 gives the 53 of the
  // next line.
  EXPECT_EQ(makeOrderWord(8, 4, 255), 8U + 64U + 255U * 256U);
  EXPECT_EQ(makeOrderWord(5, 3, 0), 53U);
  // 268435455 is 2^28 - 1, the largest value bits 4-31 hold. 10 + 16 * 268435455 = 4294967290
  // still fits an unsigned word, so the value is read back whole.
  constexpr std::uint32_t begin = makeValueWord(10, 268435455);
  static_assert(begin == 4294967290U);
  EXPECT_EQ(orderClass(begin), 10);
  EXPECT_EQ(orderValue(begin), 268435455U);  // a begin, not an end
  EXPECT_EQ(orderFunction(makeOrderWord(2, 5, 3)), 5);
  EXPECT_EQ(orderN(makeOrderWord(2, 5, 3)), 3U);
  EXPECT_EQ(orderN(makeOrderWord(12, 1, 0xFFFFFF)), 0xFFFFFFU);
}

TEST(OrderBlocks, CarryRealsBitForBit) {
  OrderBlock ob;
  // -0.0 has only the sign bit set, so this word shows that the real's bits were copied and not
  // converted as a number.
  ob.setReal(81, -0.0F);
  EXPECT_EQ(ob.at(81), 0x80000000U);
  ob.setReal(2, 1e-30F);
  EXPECT_EQ(ob.real(2), 1e-30F);
  // Position 1 is the order word, so storing -1 there leaves every bit set.
  ob.setInteger(1, -1);
  EXPECT_EQ(ob.orderWord(), 0xFFFFFFFFU);
  ControlBlock cb;
  // The code is the low 8 bits of the control word and the value is the rest: 5 * 256 + 70 splits
  // back into 5 and 70.
  cb.controlWord = 5 * 256 + 70;
  EXPECT_EQ(cb.code(), 70);
  EXPECT_EQ(cb.value(), 5);
  cb.setReal(5, -1.0F);
  EXPECT_EQ(cb.real(5), -1.0F);
}

TEST(DeviceTables, CodesAndTypesAgree) {
  EXPECT_EQ(driverTypeOfCode(0), 1);
  EXPECT_EQ(driverTypeOfCode(1), 2);
  EXPECT_EQ(driverTypeOfCode(6), 7);
  EXPECT_EQ(driverTypeOfCode(8), 9);
  EXPECT_EQ(driverTypeOfCode(72), 57);
  EXPECT_EQ(driverTypeOfCode(86), 50);
  EXPECT_EQ(driverTypeOfCode(46), 64);
  // These codes fall in gaps of the DeviceCodeTable or beyond it. -1 also gives 0, because the
  // search starts at type 1 and never reads entry 0.
  for (int code : {17, 23, 30, 32, 36, 39, 42, 45, 47, 50, 56, 60, 73, 75, 79, 94, 99, 100, -1})
    EXPECT_EQ(driverTypeOfCode(code), 0) << code;
  // Every type's code leads back to the type: no code appears twice.
  for (int type = 1; type <= kDriverTypes; ++type)
    EXPECT_EQ(driverTypeOfCode(kDeviceCodeTable[type]), type) << type;
  EXPECT_EQ(kDriverTypeTable[1], DriverKind::Buffer);
  EXPECT_EQ(kDriverTypeTable[2], DriverKind::Null);
  EXPECT_EQ(kDriverTypeTable[7], DriverKind::Printer);
  EXPECT_EQ(kDriverTypeTable[9], DriverKind::CommandFile);
  EXPECT_EQ(kDriverTypeTable[57], DriverKind::Screen);
}

class Protocol : public testing::GraphicsCoreTest {};

TEST_F(Protocol, EveryTableCodeReachesItsDriverType) {
  for (int type = 1; type <= kDriverTypes; ++type) {
    const int code = kDeviceCodeTable[type];
    SCOPED_TRACE(code);
    // The core is reset for each type, so each NITDEV starts from an empty device table.
    resetGraphicsCoreForTests();
    driver.clear();
    driver.installAsType(type);
    // code + 300 has the same remainder by 100 as code, so the device should still be known by its
    // code alone.
    NITDEV(code + 300);
    ASSERT_FALSE(driver.calls().empty());
    const testing::RecordedCall& first = driver.calls().front();
    EXPECT_EQ(first.function, 1);
    EXPECT_EQ(first.driverType, type);
    EXPECT_EQ(first.deviceCode, code);
    EXPECT_EQ(deviceTable().currentCode, code);
  }
}

TEST_F(Protocol, RecordsOrdersInTheirCompactForm) {
  driver.installAs(72);
  NITDEV(72);
  driver.clear();
  ORDDAT(5, 1, realWords({0.5F, 0.5F, 0.0F}), 3);
  ORDFUN(8, 4, 255);
  ORDFUN(8, 10, 0);
  ORDVAL(10, 7);
  const std::array<std::uint32_t, 4> colour{5, 255, 0, 0};
  ORDDAT(11, 1, colour, 4);
  ORDDAT(4, 9, realWords({1, 0.5F, 1, 0.5F, 1, 0.5F}), 6);
  DRVCTL(0, 71);
  EXPECT_EQ(driver.texts(), (Lines{"5.1 (0.5,0.5,0)", "8.4/255", "8.10", "10:7", "11.1 [5,255,0,0]",
                                   "4.9 (1,0.5,1,0.5,1,0.5)", "C71"}));
  const testing::RecordedCall& point = driver.calls().front();
  // Class 5 keeps N at 0, so the word is 5 + 16 * 1 = 21 although three data words follow.
  EXPECT_EQ(point.orderWord, 21U);  // class 5 keeps N = 0
  EXPECT_EQ(point.data.size(), 3U);
}

// Each case follows DRVORD's routing. With record or interpret set, the order goes to the
// pseudo-driver first, and it reaches the device only when sendToDevice or interpret is also set;
// with neither set, it goes straight to the device.
TEST_F(Protocol, RecordingFlagsRouteOrdersPastOrToTheDevice) {
  driver.installAs(72);
  NITDEV(72);
  DeviceTable& dt = deviceTable();
  struct Case {
    bool send, record, interpret;
    bool reachesDevice;
  };
  const std::vector<Case> cases = {
      {true, false, false, true}, {false, true, false, false}, {true, true, false, true},
      {false, true, true, true},  {false, false, true, true},
  };
  for (const Case& c : cases) {
    dt.sendToDevice = c.send;
    dt.record = c.record;
    dt.interpret = c.interpret;
    driver.clear();
    ORDFUN(8, 1, 3);
    EXPECT_EQ(driver.texts().size(), c.reachesDevice ? 1U : 0U)
        << c.send << c.record << c.interpret;
  }
}

TEST_F(Protocol, DriverStatusOtherThanFullIsFatal) {
  // A status of 2 is neither done nor full, so DRVORD passes it to ERRHND as a driver error.
  driver.installAs(72).orderStatuses = {2};
  NITDEV(72);
  driver.echoToUnit(6);
  flushLog();
  EXPECT_EXIT(BGNPIC(5), ::testing::ExitedWithCode(1), "");
  // The segment is open when the driver answers its begin order.
  EXPECT_EQ(logLines(), joinLines({{"> C66 [0,0,0,0,0,0]", "> 10:5", "> C71"},
                                   errorReport(23, 3, 2, 60, 1, 2),
                                   {"> 10:0", "> 8.4/255", "> release"}}));
}

// A status of 1 while no segment is stored falls into the same error branch as any other status.
TEST_F(Protocol, FullWithoutASegmentBufferIsADriverError) {
  driver.installAs(72).orderStatuses = {1};
  NITDEV(72);
  flushLog();
  EXPECT_EXIT(REDRAW(), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(23, 3, 2, 18, 0, 1));
}

TEST_F(Protocol, FullBufferThatCannotGrowIsFatal) {
  driver.installAs(72);
  NITDEV(72);
  WordHandle buffer = kNoBlock;
  ALOBUF(500, 500, 1, buffer);
  BGNPIC(11);
  // A segment is now stored, so a status of 1 leads to the buffer-limit error instead, unless the
  // heap buffer can grow.
  driver.script(72).orderStatuses = {1};
  flushLog();
  EXPECT_EXIT(ORDFUN(8, 1, 2), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(1, 3, 3, 60, 1, 11));
}

TEST_F(Protocol, SelectingAnotherDeviceUpdatesTheOneWithTheOpenSegment) {
  driver.installAs(6);
  driver.installAs(72);
  NITDEV(6);
  NITDEV(72);
  BGNPIC(1);
  driver.clear();
  // The open segment makes SELNUM send C71 to device 72 while it is still current, before the slot
  // changes.
  SELNUM(6);
  EXPECT_EQ(driver.textsWithDevice(), (Lines{"72: C71"}));
  EXPECT_EQ(deviceTable().currentCode, 6);
  EXPECT_EQ(deviceTable().currentSlot, 1);
  driver.clear();
  // 106 differs from currentCode 6, so SELNUM does search. It finds the slot that is already
  // current, and DRVCTL is sent only for another slot.
  SELNUM(106);  // another number, same code: the same slot, no update
  EXPECT_TRUE(driver.texts().empty());
  SELNUM(-1);
  EXPECT_EQ(deviceTable().currentSlot, 0);
  EXPECT_EQ(deviceTable().currentDriverType, 0);
}

TEST_F(Protocol, NoCurrentDeviceIsReportedOnceThenIgnored) {
  VOPX();
  flushLog();
  EXPECT_EXIT(ORDVAL(10, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(4, 3, 1, 17, 0, 0));
  // Once reported, the slot word is -1 and nothing more is said.
  deviceTable().currentSlot = -1;
  // With the slot word at -1, neither DRVORD nor DRVCTL reports again.
  ORDVAL(10, 0);
  DRVCTL(0, 71);
  EXPECT_EQ(logLines(), errorReport(4, 3, 1, 17, 0, 0));
}

}  // namespace
}  // namespace trevan
