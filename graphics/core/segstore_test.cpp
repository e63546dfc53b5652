// Tests of the segment store: blocks and records, opening and finishing
// segments, deletion, compaction, growth and the pseudo-driver positioning,
// through the recording driver answering as a device of class 1 or 4.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/testing/core_fixture.h"

namespace trevan {
namespace {

using Lines = std::vector<std::string>;
// Error codes with their values, as the message log reports them.
using Reports = std::vector<std::pair<int, int>>;

class SegmentStoreTest : public testing::GraphicsCoreTest {
 public:
  using GraphicsCoreTest::driver;
  using GraphicsCoreTest::flushLog;
  using GraphicsCoreTest::logLines;

  // Opens device `code`, its driver answering device class `cls`.
  testing::DeviceScript& openDevice(int code, int cls = 1) {
    testing::DeviceScript& s = driver.installAs(code);
    s.deviceClass = cls;
    NITDEV(code);
    return s;
  }
  // A new segment buffer.
  static WordHandle newBuffer(int size, int growth = 0, int option = 0) {
    WordHandle h = kNoBlock;
    ALOBUF(size, growth, option, h);
    return h;
  }
  // Stores segment `segment` on the current device; its driver answers `used`.
  void store(int segment, int used) {
    driver.script(deviceTable().currentCode).usedLength = used;
    BGNPIC(segment);
    ENDPIC();
  }
  // The error codes and values of the reports in the message log.
  Reports reports() {
    Reports r;
    int error = 0;
    int severity = 0;
    for (const std::string& line : logLines()) {
      const int v = line.size() > 17 ? std::atoi(line.c_str() + 17) : 0;
      if (line.starts_with(" **VOPX ERROR")) error = v;
      if (line.starts_with(" * SEVERITY")) severity = v;
      if (line.starts_with(" * VALUE")) r.emplace_back(error * 10 + severity, v);
    }
    return r;
  }
  // The keys in the directory of `block`, ascending.
  static std::vector<std::int32_t> keysIn(WordHandle block) {
    std::vector<std::int32_t> keys;
    blockDirectory(block).forEachInRange(0, 1 << 30, [&](const DirectoryEntry& e) {
      keys.push_back(e.key);
      return true;
    });
    return keys;
  }
};

// ---- The edge cases, one fresh store each ----------------------------------------

struct EdgeCase {
  const char* name;                              // the test's name
  std::function<void(SegmentStoreTest&)> run;    // the case
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class StoreEdgeCase : public SegmentStoreTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(StoreEdgeCase, Holds) { GetParam().run(*this); }

const EdgeCase kEdgeCases[] = {
    {"NewBlockHasItsFreeAreaAtWordNine",
     [](SegmentStoreTest&) {
       const WordHandle b = SegmentStoreTest::newBuffer(500);
       EXPECT_EQ(intAt(b, kBufFree), 9);
       EXPECT_EQ(intAt(b, 9), 424);
       EXPECT_EQ(freeAreaLength(b), 424);
       EXPECT_EQ(blockDirectory(b).mark(), -63);
       EXPECT_EQ(intAt(b, 499), 496);
       EXPECT_EQ(intAt(b, 500), 12345);
     }},
    {"SameNumberTwiceReplacesTheRecordAndOtherSlotsAreDistinct",
     [](SegmentStoreTest& test) {
       test.openDevice(72);
       const WordHandle b = SegmentStoreTest::newBuffer(500);
       test.store(5, 10);
       test.driver.clear();
       test.store(5, 12);
       EXPECT_EQ(test.reports(), (Reports{{102, 5}}));
       // The old record is deleted as a deletion would: positioned, then class 9.
       const Lines sent = test.driver.texts();
       ASSERT_GE(sent.size(), 4U);
       // The report inside the new segment updates the device first.
       EXPECT_EQ(sent[0], "C71");
       EXPECT_EQ(sent[1], "C68 [1,0,1,9]");
       EXPECT_EQ(sent[2], "9:5");
       EXPECT_EQ(sent[3], "C66 [1,414,2,2,1,19]");
       EXPECT_EQ(wordAt(b, 10), 0U);  // the old record is dead
       EXPECT_EQ(intAt(b, kBufDead), 10);
       EXPECT_EQ(SegmentStoreTest::keysIn(b), (std::vector<std::int32_t>{5}));
       test.openDevice(6);  // slot 2
       test.store(5, 8);
       EXPECT_EQ(test.reports().size(), 1U);
       EXPECT_EQ(SegmentStoreTest::keysIn(b), (std::vector<std::int32_t>{5, (1 << 28) + 5}));
       EXPECT_EQ(locateKey(segmentKey(1, 5)).position, 19);
       EXPECT_EQ(locateKey(segmentKey(2, 5)).position, 31);
       EXPECT_EQ(wordAt(b, 32), kKeyVisible + (1U << 28) + 5U);
     }},
    {"NineUsableWordsWithoutGrowthEndTheRun",
     [](SegmentStoreTest& test) {
       test.openDevice(72);
       const WordHandle b = SegmentStoreTest::newBuffer(500);
       test.store(1, 309);
       // 115 free words less a reserve of two nodes leave 9.
       EXPECT_EQ(freeAreaLength(b) - blockDirectory(b).reserve(), 9);
       test.flushLog();
       EXPECT_EXIT(BGNPIC(2), ::testing::ExitedWithCode(1), "");
       EXPECT_EQ(test.reports(), (Reports{{13, 2}}));
     }},
    {"NoWordsUsedLeaveATwoWordRecord",
     [](SegmentStoreTest& test) {
       test.openDevice(72);
       const WordHandle b = SegmentStoreTest::newBuffer(500);
       test.store(3, 0);
       EXPECT_EQ(intAt(b, 9), 2);
       EXPECT_EQ(intAt(b, kBufFree), 11);
       EXPECT_EQ(intAt(b, 11), 422);
       EXPECT_EQ(intAt(b, kBufSmallestFree), 422);
     }},
    {"TwentyFifthSegmentTakesTwoNodesFromTheArea",
     [](SegmentStoreTest& test) {
       test.openDevice(72);
       const WordHandle b = SegmentStoreTest::newBuffer(500);
       for (int s = 1; s <= 24; ++s) test.store(s, 2);
       const int smallest = intAt(b, kBufSmallestFree);
       EXPECT_EQ(freeAreaLength(b), 376);
       test.driver.clear();
       BGNPIC(25);
       EXPECT_EQ(test.driver.texts()[0], "C66 [1,270,2,2,1,57]");
       EXPECT_EQ(intAt(b, 57), 270);
       EXPECT_EQ(intAt(b, kBufSmallestFree), smallest - 106);
       EXPECT_EQ(blockDirectory(b).height(), 2);
       ENDPIC();
     }},
    {"EmptiedLeafIsReusedByTheNextSplit",
     [](SegmentStoreTest& test) {
       test.openDevice(72);
       const WordHandle b = SegmentStoreTest::newBuffer(1000);
       for (int s = 1; s <= 25; ++s) test.store(s, 2);
       for (int s = 1; s <= 12; ++s) BUFDSP(3, s);
       SegmentDirectory dir = blockDirectory(b);
       const std::int32_t freed = dir.freeList();
       EXPECT_NE(freed, 0);
       for (int s = 26; s <= 36; ++s) test.store(s, 2);
       const std::int32_t mark = dir.mark();
       const int before = freeAreaLength(b);
       test.driver.clear();
       BGNPIC(37);  // the second leaf is full: it splits into the freed cell
       EXPECT_EQ(test.driver.texts()[0], "C66 [1," + std::to_string(before) + ",2,2,1,81]");
       EXPECT_EQ(dir.mark(), mark);
       EXPECT_EQ(dir.freeList(), 0);
       EXPECT_EQ(dir.value(dir.root(), 2), freed);
       ENDPIC();
     }},
    {"BlockWithMoreDeadWordsThanFreeIsCompactedAtTheNextOpen",
     [](SegmentStoreTest& test) {
       test.openDevice(72);
       const WordHandle b = SegmentStoreTest::newBuffer(500);
       for (int s = 1; s <= 3; ++s) test.store(s, 100);
       setWordAt(b, 110, wordAt(b, 110) | kKeyDetectable);  // segment 2 made detectable
       setWordAt(b, 111, 0xABC);                            // and some contents
       int deleted = 1;
       BUFDSP(3, deleted);
       test.store(4, 50);  // 74 free words, 100 dead
       EXPECT_EQ(freeAreaLength(b), 74);
       EXPECT_EQ(intAt(b, kBufDead), 100);
       test.driver.clear();
       BGNPIC(5);
       EXPECT_EQ(test.driver.texts(),
                 (Lines{"C68 [1,1,1,109]", "C68 [1,2,1,9]", "C68 [1,1,1,209]", "C68 [1,2,1,109]",
                        "C68 [1,1,1,309]", "C68 [1,2,1,209]", "C66 [1,174,2,2,1,259]", "10:5"}));
       EXPECT_EQ(intAt(b, kBufDead), 0);
       EXPECT_EQ(locateKey(segmentKey(1, 2)).position, 9);
       EXPECT_EQ(wordAt(b, 10), kKeyVisible | kKeyDetectable | 2U);
       EXPECT_EQ(wordAt(b, 11), 0xABCU);
       EXPECT_EQ(locateKey(segmentKey(1, 3)).position, 109);
       EXPECT_EQ(locateKey(segmentKey(1, 4)).position, 209);
       EXPECT_EQ(intAt(b, 209), 50);
       ENDPIC();
     }},
    {"GrowthCopiesTheOpenSegmentOnlyIntoALargerFreeArea",
     [](SegmentStoreTest& test) {
       testing::DeviceScript& dev = test.openDevice(72);
       // Growth sizes whose free area is larger, and smaller, than the open area.
       struct Growth {
         int growth;   // growth size of the buffer
         int size;     // size of the extension block
         int segment;  // the segment
       };
       for (const Growth g : {Growth{2100, 2100, 7}, Growth{1000, 3000, 8}}) {
         SCOPED_TRACE(g.growth);
         const int growth = g.growth;
         const int size = g.size;
         const WordHandle b = SegmentStoreTest::newBuffer(2076, growth, 1);
         BGNPIC(g.segment);
         ASSERT_EQ(intAt(b, 9), 2000);
         for (int k = 2; k < 2000; ++k) setIntAt(b, 9 + k, k);
         setWordAt(b, 10, segmentKey(1, g.segment) | kKeyDetectable);  // hidden, detectable
         test.driver.clear();
         dev.orderStatuses = {1};
         ORDFUN(8, 1, 2);
         const WordHandle ext = wordAt(b, kBufNext);
         ASSERT_TRUE(isBlock(ext));
         EXPECT_EQ(blockSize(ext), size);
         const std::vector<std::int32_t> header = {static_cast<std::int32_t>(b), 9, size,
                                                   size - 76, 0, 1, 0, growth};
         for (int p = 1; p <= 8; ++p) EXPECT_EQ(intAt(ext, p), header[p - 1]) << p;
         const std::string area = std::to_string(size - 76);
         const std::string e = std::to_string(ext);
         EXPECT_EQ(test.driver.texts(),
                   (Lines{"8.1/2", "C66 [" + e + "," + area + ",2000,2," + e + ",9]",
                          "8.1/2"}));
         // The old record is dead and its area is free again; the copy keeps
         // every word and the key word's bits.
         EXPECT_EQ(wordAt(b, 10), 0U);
         EXPECT_EQ(freeAreaLength(b), 2000);
         EXPECT_TRUE(SegmentStoreTest::keysIn(b).empty());
         EXPECT_EQ(wordAt(ext, 10), segmentKey(1, g.segment) | kKeyDetectable);
         for (int k = 2; k < 2000; ++k) ASSERT_EQ(intAt(ext, 9 + k), k) << k;
         EXPECT_EQ(locateKey(segmentKey(1, g.segment)).block, ext);
         ENDPIC();
       }
     }},
};

INSTANTIATE_TEST_SUITE_P(SegmentStore, StoreEdgeCase, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Deletion ---------------------------------------------------------------------

TEST_F(SegmentStoreTest, ClearingADeviceDeletesExactlyItsSegmentsInEveryBlockAndBuffer) {
  openDevice(72);  // slot 1
  openDevice(6);   // slot 2
  // Two buffers, each growing into extension blocks: 100 words a segment,
  // four segments a block.
  const WordHandle first = newBuffer(500, 500, 3);
  auto storeOn = [this](int code, int from, int to) {
    SELDEV(code);
    for (int s = from; s <= to; ++s) store(s, 100);
  };
  storeOn(72, 1, 3);
  storeOn(6, 1, 3);
  const WordHandle second = newBuffer(500, 500, 3);
  storeOn(6, 11, 13);
  storeOn(72, 11, 13);
  ASSERT_TRUE(isBlock(wordAt(first, kBufNext)));
  ASSERT_TRUE(isBlock(wordAt(second, kBufNext)));
  SELDEV(6);
  driver.clear();
  CLRDEV(72, 0);
  EXPECT_EQ(driver.texts(), (Lines{"8.4"}));  // the clear order; no order for the segments
  EXPECT_EQ(deviceTable().currentCode, 6);
  int blocks = 0;
  int dead = 0;
  for (WordHandle b = firstStoreBlock(); b != kNoBlock; b = nextStoreBlock(b)) {
    ++blocks;
    dead += intAt(b, kBufDead);
    for (std::int32_t key : keysIn(b)) EXPECT_EQ(slotOfKey(static_cast<std::uint32_t>(key)), 2);
  }
  EXPECT_EQ(blocks, 4);
  EXPECT_EQ(dead, 6 * 100);
  for (int s : {1, 2, 3, 11, 12, 13}) {
    EXPECT_EQ(locateKey(segmentKey(1, s)).position, 0) << s;
    EXPECT_NE(locateKey(segmentKey(2, s)).position, 0) << s;
  }
}

TEST_F(SegmentStoreTest, DeletingPositionsThePseudoDriverAndSendsTheDeleteOrder) {
  openDevice(72);
  const WordHandle b = newBuffer(500);
  store(3, 12);
  store(4, 10);
  driver.clear();
  int segment = 4;
  BUFDSP(3, segment);
  EXPECT_EQ(driver.texts(), (Lines{"C68 [1,0,1,21]", "9:4"}));
  EXPECT_EQ(wordAt(b, 22), 0U);
  EXPECT_EQ(intAt(b, kBufDead), 10);
  EXPECT_EQ(keysIn(b), (std::vector<std::int32_t>{3}));
  // A segment that is not stored is reported and nothing is sent.
  driver.clear();
  BUFDSP(3, segment);
  EXPECT_TRUE(driver.texts().empty());
  EXPECT_EQ(reports(), (Reports{{92, 4}}));
}

// ---- Devices of class 4 and the positioning -------------------------------------------

TEST_F(SegmentStoreTest, OnAClass4DeviceTheStoreRecordsAndPositionsWithTheFlagsSet) {
  openDevice(72, 4);
  segmentState().retention = 1;
  const WordHandle b = newBuffer(500);
  DeviceTable& dt = deviceTable();
  BGNPIC(3);
  EXPECT_TRUE(dt.record);
  EXPECT_FALSE(dt.sendToDevice);
  driver.clear();
  ORDFUN(8, 1, 2);  // to the pseudo-driver only
  EXPECT_TRUE(driver.texts().empty());
  ENDPIC();
  EXPECT_FALSE(dt.record);
  EXPECT_TRUE(dt.sendToDevice);
  driver.clear();
  int segment = 3;
  BUFDSP(3, segment);
  // The delete order goes to the pseudo-driver only, which erases the
  // segment (this device clears its window and redraws what is left, here
  // nothing); the flags come back.
  EXPECT_EQ(driver.texts(), (Lines{"C68 [1,0,1,9]", "13.0/1", "C71"}));
  EXPECT_FALSE(dt.record);
  EXPECT_TRUE(dt.sendToDevice);
  // The record: length, key, the header of four words and one word of code.
  EXPECT_EQ(intAt(b, kBufDead), 7);
}

TEST_F(SegmentStoreTest, CompactionAnnouncesEachMoveToTheDeviceThatOwnsTheRecord) {
  openDevice(72);  // slot 1
  openDevice(6);   // slot 2
  const WordHandle b = newBuffer(700);
  SELDEV(72);
  store(1, 250);
  SELDEV(6);
  store(2, 100);
  store(3, 100);
  int segment = 2;
  BUFDSP(3, segment);
  store(4, 80);  // 94 free words, 100 dead
  SELDEV(72);
  driver.clear();
  BGNPIC(5);
  // Each move selects the owner and, the segment being open, updates the
  // device left; the device of the new segment is selected again.
  EXPECT_EQ(driver.textsWithDevice(),
            (Lines{"72: C71", "6: C68 [1,1,1,359]", "6: C68 [1,2,1,259]", "6: C71", "72: C71",
                   "6: C68 [1,1,1,459]", "6: C68 [1,2,1,359]", "6: C71",
                   "72: C66 [1,194,2,2,1,439]", "72: 10:5"}));
  EXPECT_EQ(deviceTable().currentCode, 72);
  EXPECT_EQ(intAt(b, kBufDead), 0);
  EXPECT_EQ(locateKey(segmentKey(2, 3)).position, 259);
  EXPECT_EQ(locateKey(segmentKey(2, 4)).position, 359);
  ENDPIC();
}

// ---- Growth ---------------------------------------------------------------------------

TEST_F(SegmentStoreTest, GrowthBeyondTheExtensionLimitIsRefusedAndChangesNothing) {
  openDevice(72);
  const WordHandle b = newBuffer(500, 500, 1);
  int answer = 9;
  BUFDSP(6, answer);  // no segment open
  EXPECT_EQ(answer, -1);
  BGNPIC(1);
  BUFDSP(6, answer);
  EXPECT_EQ(answer, 0);
  const WordHandle ext = wordAt(b, kBufNext);
  EXPECT_EQ(segmentState().currentBlock, ext);
  BUFDSP(6, answer);
  EXPECT_EQ(answer, -1);
  EXPECT_EQ(segmentState().currentBlock, ext);
  EXPECT_EQ(locateKey(segmentKey(1, 1)).block, ext);
  EXPECT_EQ(wordAt(ext, kBufNext), kNoBlock);
  ENDPIC();
}

// ---- Faults the store keeps away from -------------------------------------------------------

TEST_F(SegmentStoreTest, SegmentFillingItsWholeAreaLeavesTheDirectoryIntact) {
  openDevice(72);
  const WordHandle b = newBuffer(500);
  const auto top = [b] {
    const auto w = blockWords(b);
    return std::vector<std::uint32_t>(w.begin() + 432, w.end());
  };
  BGNPIC(1);
  // The word after the area is the directory's lowest: a ring link of the root.
  const std::vector<std::uint32_t> directory = top();
  driver.script(72).usedLength = 424;
  ENDPIC();
  EXPECT_EQ(top(), directory);
  EXPECT_EQ(intAt(b, kBufFree), 433);
  EXPECT_EQ(freeAreaLength(b), 0);
  EXPECT_EQ(intAt(b, kBufSmallestFree), 0);
  // A driver answering more than the area is kept to the area.
  const WordHandle c = newBuffer(500);
  store(2, 5000);
  EXPECT_EQ(intAt(c, 9), 424);
  EXPECT_TRUE(blockDirectory(c).intact());
}

TEST_F(SegmentStoreTest, SegmentDeletedWhileOpenCountsOnlyTheWordsItUsedAsDead) {
  openDevice(72);
  const WordHandle b = newBuffer(500, 500, 1);
  BGNPIC(1);
  int segment = 1;
  BUFDSP(3, segment);
  EXPECT_EQ(intAt(b, kBufDead), 0);
  // Growth moves it as a dead record.
  int answer = 0;
  BUFDSP(6, answer);
  const WordHandle ext = wordAt(b, kBufNext);
  EXPECT_EQ(wordAt(ext, 10), 0U);
  EXPECT_TRUE(keysIn(ext).empty());
  driver.script(72).usedLength = 30;
  ENDPIC();
  EXPECT_EQ(intAt(ext, kBufDead), 30);
  EXPECT_EQ(intAt(b, kBufDead), 0);
  EXPECT_EQ(locateKey(segmentKey(1, 1)).position, 0);
}

TEST_F(SegmentStoreTest, BrokenDirectoryIsAFatalSystemError) {
  openDevice(72);
  const WordHandle b = newBuffer(500);
  setIntAt(b, 500, 0);
  flushLog();
  EXPECT_EXIT(BGNPIC(1), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(reports(), (Reports{{194, 496}}));
}

TEST_F(SegmentStoreTest, LibraryFilesAreNeverOpenSoOnlyTheIllegalCodeLineIsWritten) {
  VOPX();
  int argument = 0;
  G1LIB(5, argument);
  EXPECT_TRUE(logLines().empty());
  G1LIB(6, argument);
  EXPECT_EQ(logLines(), (Lines{" G1LIB: Illegal code          0"}));
}

TEST(SegmentKeys, KeyWordsAndBits) {
  EXPECT_EQ(segmentKey(1, 5), 5U);
  EXPECT_EQ(segmentKey(4, kMaxSegment), (1U << 30) - 1);
  EXPECT_EQ(slotOfKey(kKeyVisible | kKeyDetectable | segmentKey(3, 9)), 3);
  EXPECT_EQ(segmentOfKey(kKeyVisible | segmentKey(3, 9)), 9);
  EXPECT_EQ(setBit(0, 31), kKeyDetectable);
  EXPECT_EQ(clearBit(kKeyVisible | 7U, 30), 7U);
  EXPECT_EQ(setBit(7, 32), 7U);
  EXPECT_EQ(clearBit(7, 40), 7U);
}

}  // namespace
}  // namespace trevan
