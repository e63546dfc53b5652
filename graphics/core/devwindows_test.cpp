// Tests of the device-window routines: the orders they send, the driver's
// answers and their reports, the slot's current window, and the deletion
// of the segments stored for a cleared window in every block of every
// buffer.
#include "graphics/core/devwindows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/core/arena.h"
#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/piccode.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/testing/core_fixture.h"
#include "graphics/testing/tool_script.h"

namespace trevan {
namespace {

using testing::errorReport;
using testing::joinLines;
using Lines = std::vector<std::string>;

class DeviceWindows : public testing::GraphicsCoreTest {
 protected:
  // Opens device `code` on the recording driver as a device of `cls`.
  testing::DeviceScript& open(int code = 72, int cls = 4) {
    testing::DeviceScript& s = driver.installAs(code);
    s.deviceClass = cls;
    NITDEV(code);
    driver.clear();
    return s;
  }
};

TEST_F(DeviceWindows, EachRoutineSendsItsOrderAndAsksForTheDriversError) {
  open();
  NITDWI(4, 2, 1);
  CLRDWI(5);
  SELDWI(6);
  VISDWI(2, 0);
  MOVDWI(3, 10, 20, 1, 4);
  RSZDWI(2, 60, 70, 0);
  INPDWI(3, 1);
  EXPECT_EQ(driver.texts(),
            (Lines{"2.0/4 [2,1]", "C67 [0]", "2.2/5", "C67 [0]", "2.3/6", "C67 [0]", "2.4/2 [0]",
                   "C67 [0]", "2.7/3 [10,20,1,4]", "C67 [0]", "2.8/2 [60,70,0]", "C67 [0]",
                   "C73 [2050,2,1,0,81]", "C67 [0]"}));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(DeviceWindows, InputWindowsAreWrittenToTool802) {
  testing::ToolScript tools;
  tools.attach(open());
  INPDWI(3, 1);
  INPDWI(0, 0);
  ASSERT_EQ(tools.writes.size(), 2U);
  EXPECT_EQ(tools.writes[0].tool, 2050);
  EXPECT_EQ(tools.writes[0].integers, (std::vector<int>{3, 1}));
  EXPECT_EQ(tools.writes[1].integers, (std::vector<int>{0, 0}));
}

TEST_F(DeviceWindows, CreateAndSelectSetTheCurrentWindowCreateClearsTheOptions) {
  testing::DeviceScript& dev = open();
  const std::array<int, 3> parameters = {0, 5, 10};
  const std::array<std::string_view, 1> title = {"Results"};
  DEVOPT(parameters, 3, {}, 0, title, 1);
  EXPECT_EQ(deviceTable().current().currentWindow, 1);
  // A window the driver refuses changes neither.
  dev.pendingErrors = {1011};
  NITDWI(2, 1, 0);
  EXPECT_EQ(deviceTable().current().currentWindow, 1);
  EXPECT_EQ(deviceOptions().integers[1], 5);
  NITDWI(2, 1, 0);
  EXPECT_EQ(deviceTable().current().currentWindow, 2);
  const DeviceOptions cleared;
  EXPECT_EQ(deviceOptions().integers, cleared.integers);
  EXPECT_EQ(deviceOptions().texts, cleared.texts);
  EXPECT_EQ(deviceOptions().textLengths, cleared.textLengths);
  SELDWI(1);
  EXPECT_EQ(deviceTable().current().currentWindow, 1);
  VISDWI(2, 1);
  MOVDWI(2, 0, 0, 0, 1);
  EXPECT_EQ(deviceTable().current().currentWindow, 1);
  EXPECT_EQ(logLines(), errorReport(101, 1, 3, 400, 1, 2));
}

TEST_F(DeviceWindows, DriverErrorsNameTheArgumentTheyConcern) {
  testing::DeviceScript& dev = open();
  struct Case {
    const char* what;            // the case
    int answer;                  // the driver's pending error
    std::function<void()> call;  // the routine
    int routine;                 // routine number
    int argument;                // argument number reported
    int value;                   // value reported
  };
  const std::vector<Case> cases = {
      {"parent missing", 1031, [] { NITDWI(3, 3, 77); }, 400, 2, 3},
      {"referenced window missing", 1071, [] { NITDWI(3, 2, 9); }, 400, 3, 9},
      {"window missing", 1001, [] { MOVDWI(9, 1, 2, 1, 1); }, 407, 1, 9},
      {"window number", 1051, [] { SELDWI(40); }, 403, 1, 40},
      {"adopted window", 1061, [] { RSZDWI(8, 5, 5, 1); }, 408, 1, 8},
  };
  Lines expected;
  int call = 1;
  for (const Case& c : cases) {
    dev.pendingErrors = {c.answer};
    c.call();
    const Lines report = errorReport(c.answer / 10, 1, ++call, c.routine, c.argument, c.value);
    expected.insert(expected.end(), report.begin(), report.end());
  }
  EXPECT_EQ(logLines(), expected);
  EXPECT_EQ(deviceTable().current().currentWindow, 1);
}

TEST_F(DeviceWindows, ArgumentsOutsideTheirRangesAreFatal) {
  open();
  struct Case {
    const char* what;            // the case
    std::function<void()> call;  // the routine
    int routine;                 // routine number
    int argument;                // argument number reported
    int value;                   // value reported
  };
  const std::vector<Case> cases = {
      {"kind 0", [] { NITDWI(2, 0, 0); }, 400, 2, 0},
      {"kind 5", [] { NITDWI(2, 5, 0); }, 400, 2, 5},
      {"visibility 2", [] { VISDWI(2, 2); }, 404, 2, 2},
      {"move flag -1", [] { MOVDWI(2, 0, 0, -1, 1); }, 407, 4, -1},
      {"corner 0", [] { MOVDWI(2, 0, 0, 1, 0); }, 407, 5, 0},
      {"corner 5", [] { MOVDWI(2, 0, 0, 0, 5); }, 407, 5, 5},
      {"resize flag 2", [] { RSZDWI(2, 10, 10, 2); }, 408, 4, 2},
  };
  flushLog();
  Lines expected;
  for (const Case& c : cases) {
    EXPECT_EXIT(c.call(), ::testing::ExitedWithCode(1), "") << c.what;
    const Lines report = errorReport(11, 3, 2, c.routine, c.argument, c.value);
    expected.insert(expected.end(), report.begin(), report.end());
  }
  EXPECT_EQ(logLines(), expected);
  EXPECT_TRUE(driver.texts().empty());
}

TEST_F(DeviceWindows, OpenSegmentIsClosedBeforeTheOrderIsFilled) {
  testing::DeviceScript& dev = open(72, 0);
  // The device uses the order block while the segment is closed, as the
  // replay of a closed segment does.
  dev.onControl = [](OrderBlock& ob, ControlBlock&) {
    for (int k = 1; k <= 6; ++k) ob.data(k) = 999;
  };
  struct Case {
    std::function<void()> call;  // the routine
    std::string order;           // the order it must send
  };
  const std::vector<Case> cases = {
      {[] { MOVDWI(3, 10, 20, 1, 4); }, "2.7/3 [10,20,1,4]"},
      {[] { RSZDWI(2, 60, 70, 0); }, "2.8/2 [60,70,0]"},
      {[] { NITDWI(5, 2, 1); }, "2.0/5 [2,1]"},
  };
  for (const Case& c : cases) {
    BGNPIC(1);
    driver.clear();
    c.call();
    const Lines sent = driver.texts();
    ASSERT_GE(sent.size(), 2U);
    EXPECT_EQ(sent[sent.size() - 2], c.order);
    EXPECT_EQ(segmentState().openSegment, 0);
  }
  EXPECT_EQ(logLines().size(), 3U * 7U);  // the open segment reported each time
}

// ---- Segments of cleared windows -----------------------------------------------------

// A store with segments of several windows on two devices in two buffers,
// each buffer a primary block and extension blocks.
class ClearedWindows : public DeviceWindows {
 protected:
  // Opens 72 (slot 1) and 6 (slot 2) as devices of class 4 that keep their
  // segments as picture code.
  void SetUp() override {
    DeviceWindows::SetUp();
    open(72).capability = 417;
    open(6).capability = 417;
    RETAIN(1);
  }
  // A new buffer of 500-word blocks that may grow three times.
  static WordHandle newBuffer() {
    WordHandle h = kNoBlock;
    ALOBUF(500, 500, 3, h);
    return h;
  }
  // Stores segment `segment` of device `code`, begun in `window`: a line of
  // 40 strokes, some 70 words of picture code.
  static void store(int code, int segment, int window) {
    SELDEV(code);
    SELDWI(window);
    BGNPIC(segment);
    LINE(0.1F, 0.1F, 0);
    for (int i = 1; i <= 40; ++i) LINE(0.1F + 0.02F * i, 0.1F + 0.01F * (i % 7), 1);
    ENDPIC();
    const StoredSegment r = locateKey(segmentKey(deviceTable().currentSlot, segment));
    ASSERT_NE(r.position, 0);
    EXPECT_EQ(intAt(r.block, r.position + kPicWindow), window);
  }
  // The blocks of every buffer, in list order.
  static std::vector<WordHandle> blocks() {
    std::vector<WordHandle> all;
    for (WordHandle b = firstStoreBlock(); b != kNoBlock; b = nextStoreBlock(b)) all.push_back(b);
    return all;
  }
  // The live records of `block` found by walking its records: key -> position.
  static std::map<std::int32_t, std::int32_t> liveRecords(WordHandle block) {
    std::map<std::int32_t, std::int32_t> live;
    const int end = intAt(block, kBufFree);
    for (int p = kBufFirstRecord; p < end; p += intAt(block, p)) {
      if (intAt(block, p) < 2) {
        ADD_FAILURE() << "record of length " << intAt(block, p) << " at " << p;
        break;
      }
      if (const std::uint32_t key = wordAt(block, p + kRecordKeyWord); key != 0)
        live[static_cast<std::int32_t>(key & kKeyMask)] = p;
    }
    return live;
  }
  // Words in the dead records of `block`.
  static int deadWords(WordHandle block) {
    int dead = 0;
    const int end = intAt(block, kBufFree);
    for (int p = kBufFirstRecord; p < end && intAt(block, p) >= 2; p += intAt(block, p))
      if (wordAt(block, p + kRecordKeyWord) == 0) dead += intAt(block, p);
    return dead;
  }
  // Checks every block: its check value, its directory against its live
  // records, its dead-word count, and a free area that ends at the directory.
  static void expectStoreIntact() {
    for (WordHandle b : blocks()) {
      SCOPED_TRACE(b);
      SegmentDirectory dir = blockDirectory(b);
      EXPECT_TRUE(dir.intact());
      EXPECT_EQ(intAt(b, blockSize(b)), kDirectoryCheck);
      std::map<std::int32_t, std::int32_t> entries;
      dir.forEachInRange(0, 1 << 30, [&entries](const DirectoryEntry& e) {
        entries[e.key] = e.value;
        return true;
      });
      EXPECT_EQ(entries, liveRecords(b));
      EXPECT_EQ(intAt(b, kBufDead), deadWords(b));
      const int free = intAt(b, kBufFree);
      EXPECT_LE(free, dir.lowestWord());
      if (free < dir.lowestWord()) {
        EXPECT_EQ(intAt(b, free), dir.lowestWord() - free);
      }
    }
  }
  // The window of each stored segment of `slot`: segment -> window.
  static std::map<int, int> windowsOf(int slot) {
    std::map<int, int> windows;
    for (WordHandle b : blocks())
      for (const auto& [key, p] : liveRecords(b))
        if (slotOfKey(static_cast<std::uint32_t>(key)) == slot)
          windows[segmentOfKey(static_cast<std::uint32_t>(key))] = intAt(b, p + kPicWindow);
    return windows;
  }
  // The windows of slot 1 in each block: block -> windows of its segments.
  static std::map<WordHandle, std::set<int>> windowsByBlock() {
    std::map<WordHandle, std::set<int>> out;
    for (WordHandle b : blocks())
      for (const auto& [key, p] : liveRecords(b))
        if (slotOfKey(static_cast<std::uint32_t>(key)) == 1)
          out[b].insert(intAt(b, p + kPicWindow));
    return out;
  }
  // The number of segments the device received in replays.
  int replays() const {
    int n = 0;
    for (const testing::RecordedCall& c : driver.calls())
      if (c.function == 2 && c.orderWord == makeOrderWord(13, 1, 0)) ++n;
    return n;
  }
};

TEST_F(ClearedWindows, ClearDropsTheWindowsSegmentsFromEveryBlockAndCompactionKeepsTheStore) {
  const WordHandle first = newBuffer();
  for (int s = 1; s <= 10; ++s) {
    store(72, s, s % 2 == 1 ? 3 : 1);
    if (s == 2) store(6, 1, 3);  // another device: stays
  }
  newBuffer();
  store(72, 11, 3);
  store(72, 12, 2);
  // Windows 1 and 3 both in the primary block and in an extension block of
  // the first buffer, window 3 in the second buffer.
  const WordHandle extension = wordAt(first, kBufNext);
  ASSERT_TRUE(isBlock(extension));
  const auto before = windowsByBlock();
  ASSERT_EQ(before.at(first), (std::set<int>{1, 3}));
  ASSERT_EQ(before.at(extension), (std::set<int>{1, 3}));
  ASSERT_EQ(before.at(blocks()[0]), (std::set<int>{2, 3}));
  // Each block's dropped segments are counted in that block.
  std::map<WordHandle, int> dropped;
  std::map<int, int> kept;
  for (WordHandle b : blocks()) {
    for (const auto& [key, p] : liveRecords(b)) {
      const auto k = static_cast<std::uint32_t>(key);
      if (slotOfKey(k) == 1 && intAt(b, p + kPicWindow) == 3)
        dropped[b] += intAt(b, p);
      else if (slotOfKey(k) == 1)
        kept[segmentOfKey(k)] = intAt(b, p + kPicWindow);
    }
  }

  SELDEV(72);
  driver.clear();
  CLRDWI(3);
  EXPECT_EQ(driver.texts(), (Lines{"2.2/3", "C67 [0]"}));  // no order for the segments
  EXPECT_EQ(windowsOf(1), kept);
  EXPECT_EQ(windowsOf(2), (std::map<int, int>{{1, 3}}));
  for (WordHandle b : blocks()) EXPECT_EQ(intAt(b, kBufDead), dropped[b]) << b;
  expectStoreIntact();

  // A redraw of the window shows none of them; the other windows keep theirs.
  driver.clear();
  RDRDWI(3);
  EXPECT_EQ(replays(), 0);
  driver.clear();
  RDRDWI(1);
  EXPECT_EQ(replays(), 5);  // segments 2, 4, 6, 8 and 10

  // Compaction of every block keeps every directory and record.
  for (WordHandle b : blocks()) compactBlock(b);
  expectStoreIntact();
  for (WordHandle b : blocks()) EXPECT_EQ(intAt(b, kBufDead), 0);
  EXPECT_EQ(windowsOf(1), kept);
  EXPECT_EQ(windowsOf(2), (std::map<int, int>{{1, 3}}));
  // And the store goes on: a segment number used before, and a new one.
  store(72, 3, 1);
  store(72, 13, 3);
  expectStoreIntact();
  kept[3] = 1;
  kept[13] = 3;
  EXPECT_EQ(windowsOf(1), kept);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ClearedWindows, ClearThatTheDriverRefusesDeletesNothing) {
  newBuffer();
  store(72, 1, 3);
  driver.script(72).pendingErrors = {1001};
  CLRDWI(3);
  EXPECT_EQ(windowsOf(1), (std::map<int, int>{{1, 3}}));
}

TEST_F(ClearedWindows, RecordsOfABufferDeviceHoldNoWindowAndStay) {
  testing::DeviceScript& buffer = driver.installAs(0);
  buffer.deviceClass = 1;
  buffer.usedLength = 30;
  NITDEV(0);
  newBuffer();
  BGNPIC(1);
  ENDPIC();
  // Its first stored word happens to equal the window number.
  const StoredSegment r = locateKey(segmentKey(3, 1));
  ASSERT_NE(r.position, 0);
  setIntAt(r.block, r.position + kRecordContents, 3);
  CLRDWI(3);
  EXPECT_EQ(windowsOf(3), (std::map<int, int>{{1, 3}}));
  expectStoreIntact();
}

}  // namespace
}  // namespace trevan
