// Tests of the device routines, the opening and closing of picture segments
// and the allocation of segment buffers.
#include "graphics/core/devices.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/core/characters.h"
#include "graphics/core/colour.h"
#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/core/transform.h"
#include "graphics/testing/core_fixture.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::joinLines;
using Lines = std::vector<std::string>;

// Each test runs on GraphicsCoreTest: `driver` scripts the answers of each installed device code
// and records what it is sent, and `logLines` returns the error reports written so far.
class Devices : public testing::GraphicsCoreTest {};

// ---- Opening devices -----------------------------------------------------------

TEST_F(Devices, NitdevSendsTheOpenSequenceAndKeepsTheAnswers) {
  testing::DeviceScript& screen = driver.installAs(72);
  screen.deviceClass = 4;
  screen.capability = 417;
  screen.flags = 35 | (3 << 7) | (15 << 11);
  driver.installAs(6);
  const std::array<int, 3> options{7, 8, 9};
  NITOPT(options, 3);
  // Device numbers 172 and 306 give codes 72 and 6 (number mod 100), so the two opens reach the
  // two installed scripts in that order and take slots 1 and 2.
  NITDEV(172);
  NITDEV(306);
  EXPECT_EQ(driver.textsWithDevice(),
            (Lines{"72: init", "72: C64 [1,0,18434,0,0,0,7,8,9,0,0,0,0,0,0,0]", "72: C67 [0]",
                   "6: init", "6: C64 [4099,0,1538,0,0,0,0,0,0,0,0,0,0,0,0,0]", "6: C67 [0]"}));
  // Slot 1 keeps the class, capability and flags exactly as the script answered them at open.
  const DeviceSlot& s = deviceTable().slot(1);
  EXPECT_EQ(s.driverType, 57);
  EXPECT_EQ(s.deviceClass, 4);
  EXPECT_EQ(s.capability, 417);
  EXPECT_EQ(s.flags, 35 | (3 << 7) | (15 << 11));
  EXPECT_EQ(s.countA, 5);
  EXPECT_EQ(s.countB, 127);
  EXPECT_EQ(s.currentWindow, 1);
  EXPECT_EQ(s.standardColours, (std::array<int, 8>{100, 0, 60, 30, 20, 50, 10, 40}));
  EXPECT_EQ(deviceTable().slot(2).flags, 1);
  // The last device opened becomes current: code 6 in slot 2.
  EXPECT_EQ(deviceTable().currentCode, 6);
  EXPECT_EQ(deviceTable().currentSlot, 2);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(Devices, OptionsAreClearedAfterTheOpen) {
  driver.installAs(72);
  const std::array<int, 10> options{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  NITOPT(options, 10);
  const std::array<float, 2> reals{2.5F, 3.5F};
  const std::array<std::string_view, 1> texts{"Title"};
  // An empty span with count 0 leaves the integers as NITOPT set them, while reals 1-2 and text 1
  // are set too, so every kind of parameter is checked for clearing.
  DEVOPT({}, 0, reals, 2, texts, 1);
  NITDEV(72);
  const DeviceOptions& o = deviceOptions();
  // After NITDEV every integer and real is 0 again, and text 1 is back to 40 blanks with length 0,
  // as in a fresh DeviceOptions.
  EXPECT_EQ(o.integers, (std::array<int, kDeviceIntegers>{}));
  EXPECT_EQ(o.reals, (std::array<float, kDeviceReals>{}));
  EXPECT_EQ(o.textLengths[0], 0);
  EXPECT_EQ(o.texts[0], std::string(40, ' '));
}

TEST_F(Devices, NitoptSetsTheGivenOptionsAndZeroesTheRest) {
  VOPX();
  // Filling all 20 integers with 99 shows how far NITOPT reaches: options 1-3 become 4, 5 and 6,
  // options 4-10 become 0, and integer 11 keeps its 99.
  deviceOptions().integers.fill(99);
  const std::array<int, 3> options{4, 5, 6};
  NITOPT(options, 3);
  const auto& i = deviceOptions().integers;
  EXPECT_EQ((std::vector<int>(i.begin(), i.begin() + 11)),
            (std::vector<int>{4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 99}));
}

TEST_F(Devices, DevoptStoresParametersAndSingleOnesByNegativeCounts) {
  const std::array<int, 3> ints{11, 12, 13};
  const std::array<float, 1> reals{0.25F};
  const std::array<std::string_view, 2> texts{"Picture   ", std::string_view("X\0 ", 3)};
  // Count -7 stores only real 7 (index 6) from the first element, so real 1 stays 0; texts are
  // measured without trailing blanks, so "Picture   " has length 7 and the second text counts only
  // its "X".
  DEVOPT(ints, 3, reals, -7, texts, 2);
  const std::string longText(50, 'L');
  const std::array<std::string_view, 1> third{longText};
  const std::array<int, 1> single{-5};
  // Count -20 puts -5 into integer 20 (index 19), and count -3 puts the 50-character text into
  // text 3, cut to 40 characters with length 40.
  DEVOPT(single, -20, {}, 0, third, -3);
  const DeviceOptions& o = deviceOptions();
  EXPECT_EQ(o.integers[0], 11);
  EXPECT_EQ(o.integers[2], 13);
  EXPECT_EQ(o.integers[19], -5);
  EXPECT_EQ(o.reals[6], 0.25F);
  EXPECT_EQ(o.reals[0], 0.0F);
  EXPECT_EQ(o.texts[0], "Picture" + std::string(33, ' '));
  EXPECT_EQ(o.textLengths[0], 7);
  EXPECT_EQ(o.textLengths[1], 1);
  EXPECT_EQ(o.texts[2], std::string(40, 'L'));
  EXPECT_EQ(o.textLengths[2], 40);
  flushLog();
  // A count of 21 exceeds the 20 integers, and -11 names text 11 of 10; each report gives the
  // count's argument number (2 for ni, 6 for nt) with the count as value.
  EXPECT_EXIT(DEVOPT(ints, 21, {}, 0, {}, 0), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(DEVOPT({}, 0, {}, 0, {}, -11), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(),
            joinLines({errorReport(11, 3, 3, 19, 2, 21), errorReport(11, 3, 3, 19, 6, -11)}));
}

TEST_F(Devices, PendingWarningAtOpenIsReportedAndTheDeviceStays) {
  // The answer 1001 splits into error 100 and severity 1, a warning, so the open completes and
  // slot 1 keeps its driver type.
  driver.installAs(72).pendingErrors = {1001};
  NITDEV(72);
  EXPECT_EQ(logLines(), errorReport(100, 1, 1, 1, 1, 72));
  EXPECT_EQ(deviceTable().slot(1).driverType, 57);
}

TEST_F(Devices, FatalPendingErrorAtOpenFreesTheSlotAndStops) {
  driver.installAs(72);
  // The answer 234 splits into error 23 and severity 4, which ends the run with exit code 1.
  driver.installAs(6).pendingErrors = {234};
  NITDEV(72);
  driver.clear();
  // Echoing the driver's texts to unit 6 puts them into the log in order with the report, so the
  // log also shows what the shutdown sends after the error.
  driver.echoToUnit(6);
  flushLog();
  EXPECT_EXIT(NITDEV(6), ::testing::ExitedWithCode(1), "");
  // The failed device is not released by the shutdown: its slot is free.
  EXPECT_EQ(logLines(),
            joinLines({{"> init", "> C64 [4096,0,1538,0,0,0,0,0,0,0,0,0,0,0,0,0]", "> C67 [0]"},
                       errorReport(23, 4, 2, 1, 1, 6),
                       {"> 8.4/255", "> release"}}));
}

// Each report carries the number as passed (172, not 72); 10000 fails the 0-9999 range check as
// error 11, while the others are error 13.
TEST_F(Devices, IllegalDeviceNumbersAreFatal) {
  driver.installAs(72);
  NITDEV(72);
  flushLog();
  EXPECT_EXIT(NITDEV(172), ::testing::ExitedWithCode(1), "");  // the same driver type again
  EXPECT_EXIT(NITDEV(117), ::testing::ExitedWithCode(1), "");  // code 17 is in no entry
  EXPECT_EXIT(SELDEV(6), ::testing::ExitedWithCode(1), "");    // not open
  EXPECT_EXIT(NITDEV(10000), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(),
            joinLines({errorReport(13, 3, 2, 1, 1, 172), errorReport(13, 3, 2, 1, 1, 117),
                       errorReport(13, 3, 2, 3, 1, 6), errorReport(11, 3, 2, 1, 1, 10000)}));
}

TEST_F(Devices, FifthDeviceFindsNoFreeSlot) {
  // Four opens, each of its own code, leave no free slot for a fifth.
  for (int code : {72, 6, 8, 0}) {
    driver.installAs(code);
    NITDEV(code);
  }
  driver.clear();
  flushLog();
  EXPECT_EXIT(NITDEV(5), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(13, 3, 5, 1, 1, 5));  // no stub line: the stub is never called
}

TEST_F(Devices, SeldevOfAnotherNumberWithTheSameCodeSelectsThatDevice) {
  driver.installAs(72);
  driver.installAs(6);
  NITDEV(72);
  NITDEV(6);
  // SELDEV goes by code: 172 mod 100 is 72, the device open in slot 1.
  SELDEV(172);
  EXPECT_EQ(deviceTable().currentCode, 72);
  EXPECT_EQ(deviceTable().currentSlot, 1);
}

// ---- Clear, release, redraw, characteristics -----------------------------------

TEST_F(Devices, ClrdevOfAnotherDeviceLeavesTheCurrentOne) {
  driver.installAs(6);
  driver.installAs(72);
  NITDEV(6);
  NITDEV(72);
  driver.clear();
  // 306 is code 6, which is not current; it alone gets the clear order with option 3, and 72 stays
  // current.
  CLRDEV(306, 3);
  EXPECT_EQ(driver.textsWithDevice(), (Lines{"6: 8.4/3"}));
  EXPECT_EQ(deviceTable().currentCode, 72);
  flushLog();
  // 256 lies past the option range 0-255 and is reported as argument 2.
  EXPECT_EXIT(CLRDEV(72, 256), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(11, 3, 4, 4, 2, 256));
}

TEST_F(Devices, RlsdevOfTheCurrentDeviceLeavesNone) {
  driver.installAs(72);
  NITDEV(72);
  driver.clear();
  RLSDEV(72);
  // The release first clears with option 255 and then releases; with no device left, the slot
  // reads 0 and the code -1.
  EXPECT_EQ(driver.texts(), (Lines{"8.4/255", "release"}));
  EXPECT_EQ(deviceTable().currentSlot, 0);
  EXPECT_EQ(deviceTable().currentCode, -1);
  EXPECT_EQ(deviceTable().slot(1).driverType, 0);
  // Without a current device ENDPIC only warns, while REDRAW below ends the run.
  ENDPIC();
  EXPECT_EQ(logLines(), errorReport(8, 2, 3, 61, 0, 0));
  flushLog();
  EXPECT_EXIT(REDRAW(), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(),
            joinLines({errorReport(8, 2, 3, 61, 0, 0), errorReport(4, 3, 4, 18, 0, 0)}));
  // The slot is free again: the device opens anew.
  NITDEV(72);
  EXPECT_EQ(deviceTable().currentSlot, 1);
}

TEST_F(Devices, RlsdevOfAnotherDeviceKeepsTheCurrentOne) {
  driver.installAs(6);
  driver.installAs(72);
  NITDEV(6);
  NITDEV(72);
  // Marking device 6 as the background device shows that releasing it also resets backgroundCode
  // to -1.
  deviceTable().backgroundCode = 6;
  RLSDEV(6);
  EXPECT_EQ(deviceTable().currentCode, 72);
  EXPECT_EQ(deviceTable().currentSlot, 2);
  EXPECT_EQ(deviceTable().slot(1).driverType, 0);
  EXPECT_EQ(deviceTable().backgroundCode, -1);
}

TEST_F(Devices, AFailedReleaseIsADriverErrorReportedOnceTheSlotIsFree) {
  // Device 6 answers its release with status -1, while device 72 releases normally.
  driver.installAs(6).releaseStatus = -1;
  driver.installAs(72);
  NITDEV(6);
  NITDEV(72);
  driver.clear();
  driver.echoToUnit(6);
  flushLog();
  EXPECT_EXIT(RLSDEV(6), ::testing::ExitedWithCode(1), "");
  // Reported as a failed order is (error 23, fatal, the status as value);
  // the shutdown then clears and releases only the device still open.
  EXPECT_EQ(logLines(), joinLines({{"> 8.4/255", "> release"},
                                   errorReport(23, 3, 3, 2, 1, -1),
                                   {"> 8.4/255", "> release"}}));
}

TEST_F(Devices, RedrawSendsTheUpdateOrdersAndTwoUpdates) {
  driver.installAs(6);
  // Device 6 keeps the script's class and 72 is made class 4, so the two REDRAW calls show the two
  // routes of the update orders.
  driver.installAs(72).deviceClass = 4;
  NITDEV(6);
  driver.clear();
  REDRAW();
  EXPECT_EQ(driver.texts(), (Lines{"8.10/2", "8.10", "C71", "C71"}));
  // On a class-4 device the update orders go to the picture-code recorder
  // only, which clears the device and redraws its stored segments (none).
  NITDEV(72);
  driver.clear();
  REDRAW();
  EXPECT_EQ(driver.texts(), (Lines{"13.0", "C71", "C71"}));
}

TEST_F(Devices, DatdevAsksTheCharacteristicsAndSquaresThePixels) {
  testing::DeviceScript& s = driver.installAs(72);
  s.integers = {11, 12, 13};
  // The seventh real is 1.0 here and comes back as the fifth's 0.25, while the 0.5 answered below
  // is kept.
  s.reals = {1, 2, 3, 4, 0.25F, 6, 1.0F};
  NITDEV(72);
  driver.clear();
  // Even with both counts 0, DATDEV asks control 65.
  DATDEV({}, 0, {}, 0);
  EXPECT_EQ(driver.texts(), (Lines{"C65 [0,1,0,81]"}));
  std::array<int, 2> ints{};
  std::array<float, 7> reals{};
  DATDEV(ints, 2, reals, 7);
  EXPECT_EQ(ints, (std::array<int, 2>{11, 12}));
  EXPECT_EQ(reals, (std::array<float, 7>{1, 2, 3, 4, 0.25F, 6, 0.25F}));
  s.reals = {1, 2, 3, 4, 0.25F, 6, 0.5F};
  DATDEV(ints, 0, reals, 7);
  EXPECT_EQ(reals[6], 0.5F);
  // Values the driver does not answer keep their presets.
  s.integers = {};
  s.reals = {};
  // With empty answers the two integers read 0 and the last of 40 reals reads 1.0.
  std::array<float, 40> all{};
  DATDEV(ints, 2, all, 40);
  EXPECT_EQ(ints, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(all[39], 1.0F);
}

TEST_F(Devices, BacdrwWithoutABackgroundDeviceWarns) {
  driver.installAs(72);
  NITDEV(72);
  driver.clear();
  // No background device is set, so BACDRW sends nothing and only warns with error 14.
  BACDRW();
  EXPECT_TRUE(driver.texts().empty());
  EXPECT_EQ(logLines(), errorReport(14, 2, 2, 172, 0, 0));
}

// ---- Picture segments ------------------------------------------------------------

TEST_F(Devices, BgnpicSendsViewportWindowBufferPositionAndBegin) {
  driver.installAs(72);
  NITDEV(72);
  TransformState& tr = transformState();
  tr.viewport.axes = 2;
  tr.viewport.sizeCentre = {0.5F, 0.25F, 1, 0.5F, 1, 0.5F};
  tr.window.axes = 2;
  tr.window.sizeCentre = {100, 50, 50, 25, 1, 0.5F};
  // Matrix entries 12-14 come back in lastPoint as 2, 3 and 4, with 1 as the fourth coordinate,
  // while the user point is reset to 0.
  tr.matrix[12] = 2;
  tr.matrix[13] = 3;
  tr.matrix[14] = 4;
  tr.userPoint = {7, 8, 9};
  tr.currentPen = 5;
  characterState().fontSetup = 0;
  colourState().currentIndex = 6;
  driver.clear();
  // With no buffer, control 66 carries zeros, and the begin order carries the segment number as
  // "10:7".
  BGNPIC(7);
  EXPECT_EQ(driver.texts(), (Lines{"4.9 (0.5,0.25,1,0.5,1,0.5)", "4.11 (100,50,50,25,1,0.5)",
                                   "C66 [0,0,0,0,0,0]", "10:7"}));
  const SegmentState& seg = segmentState();
  EXPECT_EQ(seg.openSegment, 7);
  EXPECT_EQ(seg.segmentOutput, 0);
  EXPECT_TRUE(tr.pendingMove);
  EXPECT_EQ(tr.currentPen, 1);
  EXPECT_EQ(tr.userPoint, (std::array<float, 3>{0, 0, 0}));
  EXPECT_EQ(tr.lastPoint, (std::array<float, 4>{2, 3, 4, 1}));
  EXPECT_EQ(characterState().fontSetup, 1);
  EXPECT_EQ(characterState().proportionSetup, 1);
  EXPECT_EQ(colourState().currentIndex, 1);
}

TEST_F(Devices, HighestSegmentNumberReachesTheDriverAsABegin) {
  driver.installAs(72);
  NITDEV(72);
  driver.clear();
  // 268435455 is 2^28-1, the highest segment number, and it reaches the driver unchanged in an
  // order of class 10.
  BGNPIC(268435455);
  ASSERT_EQ(driver.calls().size(), 2U);
  EXPECT_EQ(driver.calls()[1].orderClass(), 10);
  EXPECT_EQ(driver.calls()[1].value(), 268435455U);
  EXPECT_EQ(driver.texts()[1], "10:268435455");
  // Closing the segment first lets the two calls below fail on their range alone; both are
  // argument 1 with the number as value.
  ENDPIC();
  flushLog();
  EXPECT_EXIT(BGNPIC(268435456), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(BGNPIC(0), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(),
            joinLines({errorReport(11, 3, 4, 60, 1, 268435456), errorReport(11, 3, 4, 60, 1, 0)}));
}

TEST_F(Devices, EndpicEndsOpenNamesWithAWarning) {
  driver.installAs(72);
  NITDEV(72);
  BGNPIC(3);
  // Two open names and detectability 0 make ENDPIC send control 71, end both names ("3:0" twice),
  // warn with the depth 2 as value, and restore detectability to 1.
  segmentState().nameDepth = 2;
  segmentState().detectability = 0;
  driver.clear();
  ENDPIC();
  EXPECT_EQ(driver.texts(), (Lines{"C71", "3:0", "3:0", "10:0", "C66 [0,0,0,0,0,0]"}));
  EXPECT_EQ(logLines(), errorReport(16, 1, 3, 61, 0, 2));
  const SegmentState& seg = segmentState();
  EXPECT_EQ(seg.nameDepth, 0);
  EXPECT_EQ(seg.openSegment, 0);
  EXPECT_EQ(seg.segmentOutput, -1);
  EXPECT_EQ(seg.detectability, 1);
}

TEST_F(Devices, StoredSegmentIsFinishedWithItsUsedLength) {
  // A class-1 device always has its segments stored.
  driver.installAs(0).deviceClass = 1;
  NITDEV(0);
  WordHandle buffer = kNoBlock;
  // The 500-word buffer's free area starts at word 9 and holds 424 words, and control 66 reports
  // both.
  ALOBUF(500, 0, 0, buffer);
  driver.clear();
  BGNPIC(1);
  ENDPIC();
  // The area is the block's whole free area: 424 words at position 9 of block 1.
  EXPECT_EQ(driver.texts(),
            (Lines{"C66 [1,424,2,2,1,9]", "10:1", "10:0", "C69 [0]", "C66 [0,0,0,0,0,0]"}));
  // The finished record is the header alone, 2 words at position 9, so the free position moves
  // from 9 to 11.
  EXPECT_EQ(intAt(buffer, 9), 2);
  EXPECT_EQ(intAt(buffer, kBufFree), 11);
}

TEST_F(Devices, StoredSegmentWithoutABufferIsFatal) {
  driver.installAs(72).deviceClass = 4;
  NITDEV(72);
  // Retention 1 asks for stored segments, but no buffer was allocated, so BGNPIC ends the run with
  // error 5.
  segmentState().retention = 1;
  flushLog();
  EXPECT_EXIT(BGNPIC(8), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), errorReport(5, 3, 2, 60, 1, 8));
}

TEST_F(Devices, DeviceThatKeepsSegmentsItselfIsAskedForAnError) {
  testing::DeviceScript& s = driver.installAs(72);
  s.deviceClass = 2;
  // The 0 answers the open's control 67, and 1011 answers the one after the begin, reported as
  // warning 101 against argument 1, the segment.
  s.pendingErrors = {0, 1011};
  NITDEV(72);
  segmentState().retention = 1;
  driver.clear();
  BGNPIC(4);
  EXPECT_EQ(driver.texts(), (Lines{"C66 [0,0,0,2,0,0]", "10:4", "C67 [0]", "C71"}));
  EXPECT_EQ(logLines(), errorReport(101, 1, 2, 60, 1, 4));
}

TEST_F(Devices, DeviceWithoutColourTableGetsTheStandardColourOfIndexOne) {
  // With flags 0, BGNPIC sets colour index 1 by sending standard colour 1, which is set here to
  // 60.
  driver.installAs(72).flags = 0;
  NITDEV(72);
  deviceTable().current().standardColours[1] = 60;
  driver.clear();
  BGNPIC(2);
  EXPECT_EQ(driver.texts(), (Lines{"C66 [0,0,0,0,0,0]", "10:2", "8.3/60"}));
}

// ---- Segment buffers ----------------------------------------------------------------

TEST_F(Devices, AlobufWritesTheHeaderAndLinksTheBuffers) {
  VOPX();
  WordHandle first = kNoBlock;
  ALOBUF(500, 700, 3, first);
  ASSERT_NE(first, kNoBlock);
  EXPECT_EQ(blockSize(first), 500);
  // Word 2, the free position, is 9; word 3 holds the size 500, words 4 and 9 the free 424, word 6
  // holds -3 for option 3, and word 8 the growth 700.
  const std::vector<std::int32_t> header = {0, 9, 500, 424, 0, -3, 0, 700, 424};
  for (int p = 1; p <= 9; ++p) EXPECT_EQ(intAt(first, p), header[p - 1]) << p;
  SegmentState& seg = segmentState();
  EXPECT_EQ(seg.currentBuffer, first);
  EXPECT_EQ(seg.currentBlock, first);
  EXPECT_EQ(seg.storageMode, 1);
  EXPECT_EQ(seg.bufferKind, 2);
  WordHandle second = kNoBlock;
  ALOBUF(1000, 0, 0, second);  // no growth: the growth size is not checked
  // A second buffer links to the first through kBufLink and becomes current.
  EXPECT_EQ(wordAt(second, kBufLink), first);
  EXPECT_EQ(seg.currentBuffer, second);
}

TEST_F(Devices, AlobufChecksItsArgumentsAndTheMemory) {
  VOPX();
  WordHandle h = kNoBlock;
  flushLog();
  // Size 499 is argument 1, option -1 is argument 3, and growth 499 with option 1 is argument 2; a
  // size past kMaxBlockWords gives error 19 with value 0 rather than a range error.
  EXPECT_EXIT(ALOBUF(499, 500, 0, h), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(ALOBUF(500, 500, -1, h), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(ALOBUF(500, 499, 1, h), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(ALOBUF(kMaxBlockWords + 1, 0, 0, h), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(),
            joinLines({errorReport(11, 3, 2, 9, 1, 499), errorReport(11, 3, 2, 9, 3, -1),
                       errorReport(11, 3, 2, 9, 2, 499), errorReport(19, 4, 2, 9, 3, 0)}));
}

}  // namespace
}  // namespace trevan
