// Tests of the error reports and of the fatal shutdown.
#include "graphics/core/errors.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "graphics/core/arena.h"
#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/testing/core_fixture.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::joinLines;
using Lines = std::vector<std::string>;

// Each test starts from the fixture's fresh core with the recording driver; the helper below opens
// two devices and then drops their opening orders, so the expectations list only what the code
// under test sends.
class ErrorReports : public testing::GraphicsCoreTest {
 protected:
  // Opens the recorder as devices 6 and 72 (72 current).
  void openTwoDevices() {
    driver.installAs(6);
    driver.installAs(72);
    // NITDEV on 72 comes last, so 72 is the current device while 6 stays open in its own slot.
    NITDEV(6);
    NITDEV(72);
    driver.clear();
  }
};

TEST_F(ErrorReports, WarningWritesSevenLinesAndReturns) {
  VOPX();
  ERRHND(161, 5);
  const Lines lines = logLines();
  EXPECT_EQ(lines, errorReport(16, 1, 1, 17, 0, 5));
  // Every report line is padded to the same width of 27 characters, so the width check covers all
  // seven lines.
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 27U) << l;
  EXPECT_EQ(lines[0], " **VOPX ERROR            16");
  // The program goes on: the core is still running.
  EXPECT_TRUE(defaultsDone());
}

TEST_F(ErrorReports, ErrlinWritesTheLabelAsGivenAndTheValueInTenCharacters) {
  ERRLIN("SHORT", -42);
  ERRLIN("", 1234567890);
  // Each line is a blank, the label as given, a blank and the value right-aligned in ten
  // characters; an empty label leaves the two blanks side by side.
  EXPECT_EQ(logLines(), (Lines{" SHORT        -42", "  1234567890"}));
}

TEST_F(ErrorReports, FatalCodeClearsAndReleasesEveryDeviceAndStops) {
  openTwoDevices();
  driver.echoToUnit(6);
  flushLog();
  const std::array<int, 11> options{};
  // NITOPT is handed eleven zero options and ends the process with exit code 1.
  EXPECT_EXIT(NITOPT(options, 11), ::testing::ExitedWithCode(1), "");
  // The orders echoed into the log follow the fatal report, each after "> ": a clear and a release
  // for each of the two devices.
  EXPECT_EQ(logLines(), joinLines({errorReport(11, 3, 3, 14, 2, 11),
                                   {"> 8.4/255", "> release", "> 8.4/255", "> release"}}));
}

TEST_F(ErrorReports, FatalErrorInsideASegmentUpdatesTheDeviceFirstAndEndsTheSegment) {
  openTwoDevices();
  // BGNPIC opens a segment on the current device 72; the clear that follows drops its orders, so
  // only the shutdown's orders remain.
  BGNPIC(9);
  driver.clear();
  driver.echoToUnit(6);
  flushLog();
  std::array<int, 1> integers{};
  std::array<float, 1> reals{};
  // The fatal error arises while the segment is open, so the device update comes before the report
  // and the segment end comes before the clears.
  EXPECT_EXIT(DATDEV(integers, 81, reals, 0), ::testing::ExitedWithCode(1), "");
  // 72 is current and holds the segment; 6 sits in slot 1 and is cleared first.
  EXPECT_EQ(logLines(),
            joinLines({{"> C71"},
                       errorReport(11, 3, 4, 300, 2, 81),
                       {"> 10:0", "> 8.4/255", "> release", "> 8.4/255", "> release"}}));
}

TEST_F(ErrorReports, ShutdownBeforeTheDefaultsDoesNothing) {
  driver.installAs(72);
  // The device is only installed, not opened, and the defaults were never set: the shutdown sends
  // nothing and reports nothing.
  FATSHD();
  EXPECT_TRUE(driver.texts().empty());
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ErrorReports, ShutdownEndsTheSegmentThenClearsAndReleasesInSlotOrder) {
  openTwoDevices();
  BGNPIC(4);
  driver.clear();
  FATSHD();
  // The segment end goes to 72 first; then each slot in turn gets the clear and the release, 6
  // before 72.
  EXPECT_EQ(driver.textsWithDevice(),
            (Lines{"72: 10:0", "6: 8.4/255", "6: release", "72: 8.4/255", "72: release"}));
  const DeviceTable& dt = deviceTable();
  // After the shutdown no device is current, every slot is empty, no segment is open, and the
  // defaults must be set again.
  EXPECT_EQ(dt.currentCode, -1);
  EXPECT_EQ(dt.currentSlot, 0);
  for (int k = 1; k <= kDeviceSlots; ++k) EXPECT_EQ(dt.slots[k - 1].driverType, 0);
  EXPECT_EQ(segmentState().openSegment, 0);
  EXPECT_FALSE(defaultsDone());
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ErrorReports, ShutdownClearReachesADeviceWhoseSegmentWasBeingRecorded) {
  // A class-4 device whose open segment is recorded: the orders go to the
  // picture-code recorder only. The clear must still reach the device.
  driver.installAs(72).deviceClass = 4;
  NITDEV(72);
  BGNPIC(4);
  deviceTable().record = true;
  deviceTable().sendToDevice = false;
  driver.clear();
  FATSHD();
  EXPECT_EQ(driver.texts(), (Lines{"8.4/255", "release"}));
  EXPECT_TRUE(deviceTable().sendToDevice);
  EXPECT_FALSE(deviceTable().record);
}

TEST_F(ErrorReports, DriverErrorDuringTheShutdownIsNotReported) {
  openTwoDevices();
  // Nonzero order statuses make both drivers fail an order, yet the shutdown still reaches both
  // devices and logs nothing.
  driver.script(6).orderStatuses = {2};
  driver.script(72).orderStatuses = {1};
  FATSHD();
  EXPECT_EQ(driver.textsWithDevice(),
            (Lines{"6: 8.4/255", "6: release", "72: 8.4/255", "72: release"}));
  EXPECT_TRUE(logLines().empty());
  // The shutdown flag is down again once the shutdown has ended.
  EXPECT_FALSE(errorBlock().shuttingDown);
}

TEST_F(ErrorReports, FatalReportWhoseShutdownMeetsADriverErrorReportsOnce) {
  openTwoDevices();
  driver.script(6).orderStatuses = {2};
  flushLog();
  // SELDEV with 10000 fails fatally; the driver error that device 6 meets in the shutdown that
  // follows adds no second report.
  EXPECT_EXIT(SELDEV(10000), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(11, 3, 3, 3, 1, 10000));
}

TEST_F(ErrorReports, ShutdownFreesEveryBufferWithItsExtensionBlocks) {
  VOPX();
  WordHandle first = kNoBlock;
  WordHandle second = kNoBlock;
  ALOBUF(500, 500, 2, first);
  ALOBUF(600, 500, 2, second);
  // The second buffer's link word names the first buffer.
  EXPECT_EQ(wordAt(second, kBufLink), first);
  // Give each buffer a chain of extension blocks, as growth does.
  for (WordHandle primary : {first, second}) {
    WordHandle last = primary;
    for (int n = 1; n <= 2; ++n) {
      const WordHandle ext = allocateWords(500);
      // Each extension links back to its primary buffer and carries its position in the chain in
      // its limit word, while the previous block's next word points on to it.
      setWordAt(ext, kBufLink, primary);
      setIntAt(ext, kBufLimit, n);
      setWordAt(last, kBufNext, ext);
      last = ext;
    }
  }
  // Two primaries, each with two extensions, make six live blocks.
  ASSERT_EQ(liveBlockCount(), 6);
  FATSHD();
  // The shutdown frees all six blocks, and afterwards no buffer is current.
  EXPECT_EQ(liveBlockCount(), 0);
  EXPECT_EQ(segmentState().currentBuffer, kNoBlock);
}

}  // namespace
}  // namespace trevan
