// Tests of the picks: what SMPHIT, NXTHIT and HITPOL send to the device and
// hand to the picture-code pseudo-driver, with a stand-in for the
// pseudo-driver that answers scripted hits; and the hits themselves on
// picture code recorded through the core's routines.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/input.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/testing/core_fixture.h"
#include "graphics/testing/tool_script.h"

namespace trevan {
namespace {

using Lines = std::vector<std::string>;
using Names = std::vector<int>;

// One call of the pseudo-driver's stand-in, as the order block held it.
struct PickCall {
  int function = 0;                 // 5 sample hit, 7 next hit, 9 hit polygon
  int orderWord = 0;                // the order-word place (the pick window for 5)
  std::array<float, 4> reals{};     // reals 1-4 (the pick for 5)
  int first = 0;                    // function 9: position of the chunk's first point
  int count = 0;                    // function 9: points in the chunk, negative while more follow
  std::vector<float> points;        // function 9: x1, y1, x2, y2, ...
  std::size_t toolWritesBefore = 0; // tool writes the device had received before the call
};

// The stand-in's script and log.
struct PickScript {
  std::deque<Names> hits;       // answers of functions 5 and 7 in turn; 7 answers none once used up
  std::vector<PickCall> calls;  // the calls received
  const testing::ToolScript* tools = nullptr;  // the device's tools, to count their writes
};

PickScript* gPicks = nullptr;

void pickStandIn(int function) {
  OrderBlock& ob = orderBlock();
  PickCall call;
  call.function = function;
  call.orderWord = ob.integer(1);
  for (int j = 0; j < 4; ++j) call.reals[j] = ob.real(kFirstRealPosition + j);
  if (function == 9) {
    call.first = ob.integer(3);
    call.count = ob.integer(4);
    for (int k = 0; k < 2 * std::abs(call.count); ++k) call.points.push_back(ob.real(5 + k));
  }
  call.toolWritesBefore = gPicks->tools->writes.size();
  gPicks->calls.push_back(call);
  if ((function == 5 || function == 7) && !gPicks->hits.empty()) {
    const Names hit = gPicks->hits.front();
    gPicks->hits.pop_front();
    for (int i = 0; i < kMaxHitNames; ++i)
      ob.setInteger(1 + i, static_cast<std::size_t>(i) < hit.size() ? hit[i] : 0);
  }
}

class Picks : public testing::GraphicsCoreTest {
 protected:
  void SetUp() override {
    GraphicsCoreTest::SetUp();
    tools.attach(driver.installAs(72));
    NITDEV(72);
    driver.clear();
    picks.tools = &tools;
    gPicks = &picks;
    setPickDriverForTests(pickStandIn);
  }
  void TearDown() override {
    gPicks = nullptr;
    GraphicsCoreTest::TearDown();
  }

  // The first `number` names of `names`.
  static Names first(const std::array<int, 10>& names, int number) {
    return Names(names.begin(), names.begin() + std::max(number, 0));
  }

  testing::ToolScript tools;  // the pick tool of device 72
  PickScript picks;           // the pseudo-driver's stand-in
};

// A pick tool's answer that leaves the test to the core.
testing::ToolRead leftToTheCore(int window, std::vector<float> pick) {
  return {std::vector<int>(10, -1), window, std::move(pick)};
}

TEST_F(Picks, SampleHitLeftToTheCoreGoesToThePseudoDriverWithWindowAndPick) {
  tools.reads = {leftToTheCore(3, {0.4F, 0.6F, 0.01F, 0.02F}), leftToTheCore(1, {}),
                 leftToTheCore(1, {})};
  picks.hits = {{7, 1, 2, 3, 4}, {8, 5}, {}};
  std::array<int, 10> names{};
  int number = 0;
  SMPHIT(3, 3, names, number);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(first(names, number), (Names{7, 1, 2}));
  EXPECT_EQ(names[3], 0);  // nothing beyond N
  EXPECT_EQ(driver.texts(),
            (Lines{"C73 [3,1,1,0,81]", "C67 [0]", "C72 [3,10,1,4,81]", "C67 [0]"}));
  EXPECT_EQ(tools.writes[0].integers, std::vector<int>{-2});
  ASSERT_EQ(picks.calls.size(), 1U);
  EXPECT_EQ(picks.calls[0].function, 5);
  EXPECT_EQ(picks.calls[0].orderWord, 3);
  EXPECT_EQ(picks.calls[0].reals, (std::array<float, 4>{0.4F, 0.6F, 0.01F, 0.02F}));
  // Two names of ten wanted: two; nothing hit: none.
  SMPHIT(3, 10, names, number);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(first(names, number), (Names{8, 5}));
  SMPHIT(3, 10, names, number);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(picks.calls[1].orderWord, 1);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(Picks, DeviceThatAnswersTheHitItselfIsTaken) {
  tools.reads = {{{9, 4, 6, 0, 5}, 2}};
  std::array<int, 10> names{};
  int number = 0;
  SMPHIT(3, 10, names, number);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(first(names, number), (Names{9, 4, 6}));
  EXPECT_TRUE(picks.calls.empty());
}

TEST_F(Picks, NextHitAsksThePseudoDriverAndAnswersMinusOneWithoutOne) {
  picks.hits = {{8, 5, 6}};
  std::array<int, 10> names{};
  int number = 0;
  NXTHIT(2, names, number);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(first(names, number), (Names{8, 5}));
  NXTHIT(10, names, number);
  EXPECT_EQ(number, -1);
  ASSERT_EQ(picks.calls.size(), 2U);
  EXPECT_EQ(picks.calls[0].function, 7);
  EXPECT_EQ(picks.calls[0].orderWord, -1);
  EXPECT_TRUE(driver.texts().empty());  // the device is not asked
}

TEST_F(Picks, HitPolygonGoesInChunksOfFiftyEightPoints) {
  std::vector<float> x;
  std::vector<float> y;
  for (int i = 1; i <= 120; ++i) {
    x.push_back(static_cast<float>(i));
    y.push_back(-static_cast<float>(i) / 4);
  }
  HITPOL(x, y, 120);
  struct Chunk {
    int first;  // position of the first point
    int count;  // points, negative while more follow
  };
  const std::vector<Chunk> chunks = {{1, -58}, {59, -58}, {117, 4}};
  ASSERT_EQ(picks.calls.size(), chunks.size());
  ASSERT_EQ(tools.writes.size(), chunks.size());
  for (std::size_t c = 0; c < chunks.size(); ++c) {
    SCOPED_TRACE(c);
    const PickCall& call = picks.calls[c];
    EXPECT_EQ(call.function, 9);
    EXPECT_EQ(call.first, chunks[c].first);
    EXPECT_EQ(call.count, chunks[c].count);
    const int n = std::abs(chunks[c].count);
    ASSERT_EQ(call.points.size(), static_cast<std::size_t>(2 * n));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(call.points[2 * i], x[chunks[c].first - 1 + i]);
      EXPECT_EQ(call.points[2 * i + 1], y[chunks[c].first - 1 + i]);
    }
    // Before each chunk the pick tool is put in hit-polygon mode; the device
    // finds the chunk's first position and count after the window word.
    EXPECT_EQ(call.toolWritesBefore, c + 1);
    EXPECT_EQ(tools.writes[c].tool, 3);
    EXPECT_EQ(tools.writes[c].integers, std::vector<int>{-3});
    EXPECT_EQ(tools.writes[c].windowWord, 1);
    EXPECT_EQ(tools.writes[c].followingWords[0], chunks[c].first);
    EXPECT_EQ(tools.writes[c].followingWords[1], chunks[c].count);
  }
  // Three points are one chunk.
  picks.calls.clear();
  HITPOL(x, y, 3);
  ASSERT_EQ(picks.calls.size(), 1U);
  EXPECT_EQ(picks.calls[0].count, 3);
  EXPECT_TRUE(logLines().empty());
}

// ---- Hits on recorded picture code -----------------------------------------------------

// Picture code recorded through the core's routines on a device of class 4,
// picked through the real pseudo-driver.
class RecordedHits : public testing::GraphicsCoreTest {
 protected:
  void SetUp() override {
    GraphicsCoreTest::SetUp();
    testing::DeviceScript& dev = driver.installAs(72);
    dev.deviceClass = 4;
    dev.capability = 417;
    dev.usedLength = -1;  // the pseudo-driver answers the used length
    tools.attach(dev);
    NITDEV(72);
    RETAIN(1);
    WordHandle buffer = kNoBlock;
    ALOBUF(20000, 0, 0, buffer);
  }

  // Stores segment `segment` with a horizontal line at y inside the nested
  // `names`, and makes it detectable.
  static void storeLine(int segment, const Names& names, float y) {
    BGNPIC(segment);
    for (int name : names) BGNNAM(name);
    LINE(0.2F, y, 0);
    LINE(0.8F, y, 1);
    for (std::size_t i = 0; i < names.size(); ++i) ENDNAM();
    ENDPIC();
    LPSPIC(segment, 1);
  }
  // Picks at (x, y) with an aperture of 0.02 in window 1.
  void pickAt(float x, float y) { tools.reads.push_back(leftToTheCore(1, {x, y, 0.02F, 0.02F})); }

  testing::ToolScript tools;  // the pick tool of device 72
};

TEST_F(RecordedHits, PickReturnsTheNamesOfEachHitThenMinusOne) {
  storeLine(7, {1, 2, 3, 4}, 0.5F);
  storeLine(8, {5}, 0.5F);
  storeLine(9, {6}, 0.9F);  // away from the pick
  pickAt(0.5F, 0.5F);
  std::array<int, 10> names{};
  int number = 0;
  SMPHIT(3, 3, names, number);
  EXPECT_EQ(number, 3);
  EXPECT_EQ(Names(names.begin(), names.begin() + 3), (Names{7, 1, 2}));
  NXTHIT(10, names, number);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(Names(names.begin(), names.begin() + 2), (Names{8, 5}));
  NXTHIT(10, names, number);
  EXPECT_EQ(number, -1);
  // A pick on nothing: no names, and no next hit.
  pickAt(0.5F, 0.1F);
  SMPHIT(3, 10, names, number);
  EXPECT_EQ(number, 0);
  NXTHIT(10, names, number);
  EXPECT_EQ(number, -1);
}

}  // namespace
}  // namespace trevan
