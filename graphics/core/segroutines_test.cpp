// Tests of the segment routines: names, detectability, buffers, attribute
// orders on devices of each class, deletion, highlight and the redraw of a
// device window, with their errors.
#include "graphics/core/segroutines.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/piccode.h"
#include "graphics/core/segments.h"
#include "graphics/core/transform.h"
#include "graphics/testing/picture_fixture.h"

namespace trevan {
namespace {

using Lines = std::vector<std::string>;
using testing::errorReport;
using testing::joinLines;

class SegmentRoutines : public testing::PictureTest {
 protected:
  // Opens the recorder under code 72 as a device of class `cls`.
  testing::DeviceScript& openClass(int cls) {
    testing::DeviceScript& s = driver.installAs(testing::kPictureDevice);
    s.deviceClass = cls;
    NITDEV(testing::kPictureDevice);
    return s;
  }
};

// ---- Names and detectability ------------------------------------------------------------

TEST_F(SegmentRoutines, TenNamesNestAndTheEleventhIsRefused) {
  openScreen();
  RETAIN(0);  // the orders go straight to the device
  BGNPIC(1);
  driver.clear();
  for (int name = 1; name <= 10; ++name) BGNNAM(name * 100);
  EXPECT_EQ(segmentState().nameDepth, 10);
  BGNNAM(4095);
  EXPECT_EQ(segmentState().nameDepth, 10);
  for (int i = 0; i < 10; ++i) ENDNAM();
  ENDNAM();
  // Each report brings the device up to date (control 71).
  Lines expected;
  for (int name = 1; name <= 10; ++name) expected.push_back("3:" + std::to_string(name * 100));
  expected.push_back("C71");
  for (int i = 0; i < 10; ++i) expected.push_back("3:0");
  expected.push_back("C71");
  EXPECT_EQ(driver.texts(), expected);
  // Calls: NITDEV, RETAIN, ALOBUF, RETAIN, BGNPIC, then ten BGNNAM.
  EXPECT_EQ(logLines(),
            joinLines({errorReport(21, 2, 16, 186, 1, 10), errorReport(16, 1, 27, 187, 0, 0)}));
}

TEST_F(SegmentRoutines, NamesAndDetectabilityAreKeptWithThePictureCode) {
  openScreen();
  BGNPIC(1);
  BGNNAM(7);
  LPSCTL(0);
  LINE(0.25F, 0.25F, 0);
  LINE(0.5F, 0.25F, 1);
  LPSCTL(1);
  ENDNAM();
  ENDPIC();
  EXPECT_EQ(segmentState().detectability, 1);
  const StoredSegment r = locateKey(segmentKey(1, 1));
  PictureCodeReader code = segmentCode(r.block, r.position);
  PictureItem item;
  std::vector<std::uint32_t> words;
  while (code.next(item) == ItemRead::Item) words.push_back(item.orderWord);
  EXPECT_EQ(words, (std::vector<std::uint32_t>{makeValueWord(3, 7), makeOrderWord(8, 7, 0),
                                               makeOrderWord(5, 1, 0), makeOrderWord(5, 3, 0),
                                               makeOrderWord(8, 7, 1), makeValueWord(3, 0)}));
  // The replay passes the names over and sends the detectability orders.
  EXPECT_EQ(driver.texts(),
            (Lines{"C66 [1,19924,2,2,1,9]", "13.1", "8.7", "5.1 (0.25,0.25,0)", "5.3 (0.5,0.25,0)",
                   "8.7/1", "C71", "C69 [11]", "C66 [0,0,0,0,0,0]"}));
}

TEST_F(SegmentRoutines, InscolKeepsItsValueAndSendsNothing) {
  openScreen();
  INSCOL(1);
  EXPECT_EQ(segmentState().inscolValue, 1);
  INSCOL(0);
  EXPECT_EQ(segmentState().inscolValue, 0);
  EXPECT_TRUE(driver.texts().empty());
}

// ---- Buffers ------------------------------------------------------------------------------

TEST_F(SegmentRoutines, SelbufPutsTheBufferAtTheHeadOfTheList) {
  VOPX();
  SELBUF(5);  // no buffer at all
  WordHandle a = kNoBlock, b = kNoBlock, c = kNoBlock;
  ALOBUF(500, 0, 0, a);
  ALOBUF(500, 0, 0, b);
  ALOBUF(500, 0, 0, c);
  SegmentState& seg = segmentState();
  // The head only becomes current again.
  seg.currentBlock = a;
  seg.storageMode = 0;
  SELBUF(c);
  EXPECT_EQ(seg.currentBuffer, c);
  EXPECT_EQ(seg.currentBlock, c);
  EXPECT_EQ(seg.storageMode, 1);
  EXPECT_EQ(wordAt(c, kBufLink), b);
  // A buffer further down moves to the head: c -> b -> a becomes b -> c -> a.
  SELBUF(b);
  EXPECT_EQ(seg.currentBuffer, b);
  EXPECT_EQ(seg.currentBlock, b);
  EXPECT_EQ(wordAt(b, kBufLink), c);
  EXPECT_EQ(wordAt(c, kBufLink), a);
  EXPECT_EQ(wordAt(a, kBufLink), kNoBlock);
  // A handle not in the list changes nothing.
  SELBUF(a + 100);
  EXPECT_EQ(seg.currentBuffer, b);
  EXPECT_EQ(seg.currentBlock, b);
  EXPECT_EQ(logLines(), joinLines({errorReport(2, 2, 2, 8, 0, 0), errorReport(2, 2, 8, 8, 0, 0)}));
}

TEST_F(SegmentRoutines, DatbufCompactsTheBufferAndAnswersItsRoom) {
  testing::DeviceScript& s = openClass(1);
  std::array<int, 5> v = {-7, -7, -7, -7, -7};
  DATBUF(v, 4);  // no buffer yet
  EXPECT_EQ(v[0], -7);
  WordHandle buffer = kNoBlock;
  ALOBUF(1000, 500, 3, buffer);
  DATBUF(v, 4);
  EXPECT_EQ(v, (std::array<int, 5>{924, 924, 1000, 0, -7}));
  // Three segments of 100 words; the middle one goes.
  s.usedLength = 100;
  for (int k = 1; k <= 3; ++k) {
    BGNPIC(k);
    ENDPIC();
  }
  DELPIC(2);
  EXPECT_EQ(intAt(buffer, kBufDead), 100);
  EXPECT_EQ(intAt(buffer, kBufSmallestFree), 624);
  // Only the free length: compacted, word 4 stays.
  v.fill(-7);
  DATBUF(v, 1);
  EXPECT_EQ(v, (std::array<int, 5>{724, -7, -7, -7, -7}));
  EXPECT_EQ(intAt(buffer, kBufDead), 0);
  EXPECT_EQ(intAt(buffer, kBufSmallestFree), 624);
  // Then the smallest length since the last inquiry, which starts again at the free length.
  DATBUF(v, 2);
  EXPECT_EQ(v, (std::array<int, 5>{724, 624, -7, -7, -7}));
  DATBUF(v, 2);
  EXPECT_EQ(v[1], v[0]);
  // Extension blocks are counted: segments that fill their whole area make the buffer grow.
  s.usedLength = 100000;
  for (int k = 4; k <= 6; ++k) {
    BGNPIC(k);
    ENDPIC();
  }
  DATBUF(v, 5);
  EXPECT_EQ(v[2], 1000);
  EXPECT_EQ(v[3], 2);
  EXPECT_EQ(v[4], -7);
  // Counts below 1.
  DATBUF(v, 0);
  DATBUF(v, -3);
  EXPECT_EQ(logLines(),
            joinLines({errorReport(3, 2, 2, 303, 0, 0), errorReport(11, 2, 22, 303, 2, 0),
                       errorReport(11, 2, 23, 303, 2, -3)}));
}

// ---- Attributes -------------------------------------------------------------------------------

TEST_F(SegmentRoutines, AttributeOrdersCarryTheValueTimesTheAttribute) {
  openClass(1);
  WordHandle buffer = kNoBlock;
  ALOBUF(1000, 0, 0, buffer);
  BGNPIC(5);
  ENDPIC();
  driver.clear();
  VISPIC(5, 0);
  LPSPIC(5, 1);
  PRIPIC(5, 7);
  VISPIC(5, 1);
  LPSPIC(5, 0);
  EXPECT_EQ(driver.texts(),
            (Lines{"C68 [1,0,1,9]", "14:5 [1]", "C68 [1,0,1,9]", "14:5 [514]", "C68 [1,0,1,9]",
                   "15:5 [7]", "C68 [1,0,1,9]", "14:5 [257]", "C68 [1,0,1,9]", "14:5 [2]"}));
  EXPECT_EQ(wordAt(buffer, 10), kKeyVisible + 5);
  LPSPIC(5, 1);
  VISPIC(5, 0);
  EXPECT_EQ(wordAt(buffer, 10), kKeyDetectable + 5);
  // A segment that is not stored: reported, nothing sent.
  driver.clear();
  VISPIC(6, 1);
  DELPIC(6);
  EXPECT_TRUE(driver.texts().empty());
  EXPECT_EQ(logLines(),
            joinLines({errorReport(9, 2, 12, 65, 2, 6), errorReport(9, 2, 13, 64, 1, 6)}));
}

TEST_F(SegmentRoutines, DeviceThatKeepsSegmentsItselfGetsTheOrdersAndIsAskedForErrors) {
  testing::DeviceScript& s = openClass(2);
  s.pendingErrors = {0, 1011, 0};  // VISPIC, PRIPIC, DELPIC
  driver.clear();
  VISPIC(5, 0);
  PRIPIC(5, 9);
  DELPIC(5);
  EXPECT_EQ(driver.texts(),
            (Lines{"14:5 [1]", "C67 [0]", "15:5 [9]", "C67 [0]", "9:5", "C67 [0]"}));
  EXPECT_EQ(logLines(), errorReport(101, 1, 3, 62, 2, 5));
}

TEST_F(SegmentRoutines, DelpicWithoutStorageReportsTheSegment) {
  openClass(4);
  driver.clear();
  DELPIC(3);
  EXPECT_TRUE(driver.texts().empty());
  EXPECT_EQ(logLines(), errorReport(9, 2, 2, 64, 1, 3));
}

TEST_F(SegmentRoutines, HghpicNeedsADeviceThatHighlights) {
  openScreen(testing::kPlainCapability);
  marked(1);
  driver.clear();
  HGHPIC(1, 3);
  HGHPIC(2, 3);  // not stored either: not even looked up
  EXPECT_TRUE(driver.texts().empty());
  EXPECT_TRUE(logLines().empty());
  // On a device that highlights, a segment that is not stored is reported.
  RLSDEV(testing::kPictureDevice);
  openScreen();
  HGHPIC(2, 3);
  EXPECT_TRUE(driver.texts().empty());
  EXPECT_EQ(logLines(), errorReport(9, 2, 14, 69, 2, 2));
}

// ---- Redraw of a device window --------------------------------------------------------------

TEST_F(SegmentRoutines, RdrdwiOnOtherDevicesGoesToTheDriver) {
  openClass(1);
  driver.clear();
  RDRDWI(3);
  EXPECT_EQ(driver.texts(), (Lines{"2.5/3", "C71"}));
}

TEST_F(SegmentRoutines, RdrdwiClosesAnOpenSegmentFirst) {
  openScreen();
  BGNPIC(1);
  LINE(0.25F, 0.25F, 0);
  LINE(0.5F, 0.25F, 1);
  driver.clear();
  RDRDWI(1);
  EXPECT_EQ(driver.texts(), (Lines{"C71", "13.1", "5.1 (0.25,0.25,0)", "5.3 (0.5,0.25,0)", "C71",
                                   "C69 [9]", "C66 [0,0,0,0,0,0]", "2.2/1", "13.1",
                                   "5.1 (0.25,0.25,0)", "5.3 (0.5,0.25,0)", "C71"}));
  EXPECT_EQ(logLines(), errorReport(7, 2, 7, 405, 0, 1));
}

// ---- Arguments ----------------------------------------------------------------------------------

TEST_F(SegmentRoutines, ArgumentsOutOfRangeAreFatal) {
  struct Case {
    std::function<void()> call;
    int routine, argument, value;
  };
  const std::vector<Case> cases = {
      {[] { VISPIC(0, 1); }, 65, 1, 0},     {[] { LPSPIC(268435456, 1); }, 66, 1, 268435456},
      {[] { VISPIC(1, 2); }, 65, 2, 2},     {[] { PRIPIC(1, 32768); }, 62, 2, 32768},
      {[] { HGHPIC(1, -1); }, 69, 2, -1},   {[] { DELPIC(0); }, 64, 1, 0},
      {[] { LPSCTL(2); }, 180, 1, 2},       {[] { INSCOL(-1); }, 163, 1, -1},
      {[] { BGNNAM(4096); }, 186, 1, 4096},
  };
  openScreen();
  BGNPIC(1);
  flushLog();
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EXIT(c.call(), ::testing::ExitedWithCode(1), "");
    // Calls before: NITDEV, RETAIN, ALOBUF, BGNPIC.
    const auto report = errorReport(11, 3, 5, c.routine, c.argument, c.value);
    expected.insert(expected.end(), report.begin(), report.end());
  }
  // RETAIN closes the open segment before it looks at its argument.
  EXPECT_EXIT(RETAIN(2), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), joinLines({expected, errorReport(7, 2, 5, 166, 0, 1),
                                   errorReport(11, 3, 5, 166, 1, 2)}));
}

}  // namespace
}  // namespace trevan
