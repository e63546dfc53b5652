// Tests of the entry check, the argument check, the defaults and the reset.
#include "graphics/core/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/errors.h"
#include "graphics/core/input.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/core/transform.h"
#include "graphics/testing/core_fixture.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::joinLines;
using Lines = std::vector<std::string>;

class EntryCheck : public testing::GraphicsCoreTest {
 protected:
  // The state a case starts from.
  enum class Start { NoDevice, Device, OpenSegment };

  // Starts afresh from `start`, with the recorder as device 72.
  void startFrom(Start start) {
    // After the full reset, VOPX runs the defaults, so each case starts from the same counted
    // state. The clear at the end drops the setup orders, so only the orders of the checked call
    // remain.
    resetGraphicsCoreForTests();
    driver.installAs(72);
    VOPX();
    if (start != Start::NoDevice) NITDEV(72);
    if (start == Start::OpenSegment) BGNPIC(5);
    driver.clear();
  }
};

// The table leaves out requirements 1 and 2 with no device, because that report is fatal; the next
// test covers it.
TEST_F(EntryCheck, RequirementByStateGivesResultReportAndSegment) {
  struct Case {
    int requirement;
    Start start;
    bool goesOn;     // ENTCHK's answer
    int reported;    // error code reported, 0 none
    bool stillOpen;  // the segment is open afterwards
  };
  // The reported column is in code form: 82 is error 8 severity 2 (no segment), and 72 is error 7
  // severity 2 (the segment is closed).
  const std::vector<Case> cases = {
      {-1, Start::NoDevice, true, 0, false},    {-1, Start::Device, true, 0, false},
      {-1, Start::OpenSegment, true, 0, true},  {0, Start::NoDevice, false, 82, false},
      {0, Start::Device, false, 82, false},     {0, Start::OpenSegment, true, 0, true},
      {1, Start::Device, true, 0, false},       {1, Start::OpenSegment, true, 0, true},
      {2, Start::Device, true, 0, false},       {2, Start::OpenSegment, true, 72, false},
      {3, Start::NoDevice, true, 0, false},     {3, Start::Device, true, 0, false},
      {3, Start::OpenSegment, true, 72, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("requirement " + std::to_string(c.requirement) + ", start " +
                 std::to_string(static_cast<int>(c.start)));
    startFrom(c.start);
    // The count is read after startFrom, so the comparison covers only the checked ENTCHK.
    const int callsBefore = errorBlock().callNumber;
    EXPECT_EQ(ENTCHK(250, c.requirement), c.goesOn);
    const ErrorBlock& eb = errorBlock();
    // Rebuilds the code from the block. An error block with number 0 counts as no report, whatever
    // the severity field holds.
    EXPECT_EQ(eb.errorNumber == 0 ? 0 : eb.errorNumber * 10 + eb.severity, c.reported);
    EXPECT_EQ(eb.routine, 250);
    EXPECT_EQ(eb.callNumber, callsBefore + 1);
    EXPECT_EQ(segmentState().openSegment > 0, c.stillOpen);
    // Closing the segment sends the end order and clears the buffer position.
    if (c.reported == 72) {
      EXPECT_EQ(driver.texts(), (Lines{"C71", "10:0", "C66 [0,0,0,0,0,0]"}));
    }
  }
}

// EXPECT_EXIT runs each check in a child process, so both children start at call 1 from VOPX. Each
// report shows error 4, severity 3, call 2, and the routine number (18 or 172). flushLog makes
// sure the log holds nothing written before the children start.
TEST_F(EntryCheck, NoDeviceIsFatalForRoutinesThatNeedOne) {
  startFrom(Start::NoDevice);
  flushLog();
  // Each child starts from the same state and adds its report to the log.
  EXPECT_EXIT(ENTCHK(18, 1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(ENTCHK(172, 2), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(),
            joinLines({errorReport(4, 3, 2, 18, 0, 0), errorReport(4, 3, 2, 172, 0, 0)}));
}

TEST_F(EntryCheck, MissingSegmentIsReportedOnceUntilTheNextBegin) {
  driver.installAs(72);
  NITDEV(72);
  ENDPIC();
  ENDPIC();
  // The calls are counted as NITDEV 1, ENDPIC 2 (reported) and ENDPIC 3 (silent). After BGNPIC 4,
  // ENDPIC 5 closes the segment and ENDPIC 6 is reported again.
  EXPECT_EQ(logLines(), errorReport(8, 2, 2, 61, 0, 0));
  BGNPIC(1);
  ENDPIC();
  ENDPIC();
  EXPECT_EQ(logLines(),
            joinLines({errorReport(8, 2, 2, 61, 0, 0), errorReport(8, 2, 6, 61, 0, 0)}));
}

TEST_F(EntryCheck, AnOpenSegmentMetBySeldevIsClosedThenTheDeviceSelected) {
  driver.installAs(6);
  driver.installAs(72);
  NITDEV(6);
  NITDEV(72);
  BGNPIC(3);
  driver.clear();
  // SELDEV has requirement 3, so segment 3 is ended on device 72 before device 6 is chosen. The
  // report shows call 4, routine 3 and value 3, the segment number.
  SELDEV(6);
  EXPECT_EQ(driver.textsWithDevice(), (Lines{"72: C71", "72: 10:0", "72: C66 [0,0,0,0,0,0]"}));
  EXPECT_EQ(logLines(), errorReport(7, 2, 4, 3, 0, 3));
  EXPECT_EQ(deviceTable().currentCode, 6);
}

// DATWIN has requirement -1, yet it is the first public call, so the defaults overwrite the
// planted window and segment before the window is read.
TEST_F(EntryCheck, FirstCallOfAnyKindRunsTheDefaults) {
  // Whatever the state held before, the first public call sees the defaults.
  transformState().window.bounds = {5, 6, 7, 8, 9, 10};
  segmentState().openSegment = 12;
  std::array<float, 6> w{};
  DATWIN(w[0], w[1], w[2], w[3], w[4], w[5]);
  EXPECT_EQ(w, (std::array<float, 6>{0, 1, 0, 1, 0, 1}));
  EXPECT_TRUE(defaultsDone());
  EXPECT_EQ(segmentState().openSegment, 0);
  EXPECT_EQ(errorBlock().callNumber, 1);
  EXPECT_EQ(errorBlock().routine, 306);
}

// After VOPX the ENDPIC is call 2. It is reported because the defaults cleared the reported-once
// flag.
TEST_F(EntryCheck, VopxForgetsDevicesAndCountsCallsFromItself) {
  driver.installAs(72);
  NITDEV(72);
  BGNPIC(2);
  inputState().setUp = true;
  driver.clear();
  VOPX();
  EXPECT_TRUE(driver.texts().empty());  // the device is not released, only forgotten
  EXPECT_EQ(deviceTable().currentSlot, 0);
  EXPECT_EQ(deviceTable().slot(1).driverType, 0);
  EXPECT_EQ(segmentState().openSegment, 0);
  EXPECT_FALSE(inputState().setUp);
  EXPECT_EQ(errorBlock().callNumber, 1);
  EXPECT_EQ(errorBlock().routine, 17);
  ENDPIC();
  EXPECT_EQ(logLines(), errorReport(8, 2, 2, 61, 0, 0));
}

TEST_F(EntryCheck, ArgumentCheckAnswersTheValueOrStopsWithTheArgumentNumber) {
  VOPX();
  // 255 and 0 sit on the inclusive bounds and come back unchanged. 256 stops the program with
  // error 11, severity 3, call 1 and routine 17 from VOPX, because checkArgument enters no routine
  // of its own.
  EXPECT_EQ(checkArgument(3, 255, 0, 255), 255);
  EXPECT_EQ(checkArgument(3, 0, 0, 255), 0);
  EXPECT_EQ(errorBlock().argument, 3);
  flushLog();
  EXPECT_EXIT(checkArgument(4, 256, 0, 255), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(11, 3, 1, 17, 4, 256));
}

TEST(PublicRoutineTable, NumbersAndRequirementsAreUnique) {
  for (std::size_t i = 0; i < kPublicRoutines.size(); ++i) {
    const PublicRoutine& r = kPublicRoutines[i];
    EXPECT_GE(r.requirement, -1);
    EXPECT_LE(r.requirement, 3);
    EXPECT_LE(r.name.size(), 6U);
    for (std::size_t j = i + 1; j < kPublicRoutines.size(); ++j) {
      EXPECT_NE(r.number, kPublicRoutines[j].number) << r.name;
      EXPECT_NE(r.name, kPublicRoutines[j].name);
    }
  }
  static_assert(publicRoutine("LINE").number == 106);
  static_assert(publicRoutine("BGNPIC").requirement == kNeedsDeviceClosing);
  EXPECT_EQ(publicRoutineNumbered(300).name, "DATDEV");
  // Number 5 is not in the table, so the empty entry comes back.
  EXPECT_EQ(publicRoutineNumbered(5).name, "");
}

}  // namespace
}  // namespace trevan
