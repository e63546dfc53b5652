// Tests of the picture-code pseudo-driver: what a screen-like device of
// class 4 receives when segments are closed, redrawn, made visible or
// invisible, deleted, translated, highlighted and updated; random order
// streams that come back from the store as they went in; the walk in the
// order of priority; full areas; malformed code.
#include "graphics/core/piccode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/testing/picture_fixture.h"

namespace trevan {
namespace {

using Lines = std::vector<std::string>;
using testing::kPlainCapability;
using testing::RecordedCall;

// Lines joined one after the other.
Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class PictureDriver : public testing::PictureTest {};

// ---- Recording and the draw at the end -------------------------------------------------

TEST_F(PictureDriver, ClosedSegmentIsReplayedToTheDeviceFromItsRecord) {
  openScreen();
  BGNPIC(7);
  LINE(0.25F, 0.25F, 0);
  LINE(0.75F, 0.25F, 1);
  LINE(0.75F, 0.5F, 3);
  ENDPIC();
  // Nothing reaches the device while the segment is built; at its end the
  // record is replayed; the close ends with control 66 of six zero words.
  EXPECT_EQ(driver.texts(),
            (Lines{"C66 [1,19924,2,2,1,9]", "13.1", "5.1 (0.25,0.25,0)", "5.3 (0.75,0.25,0)",
                   "8.1/3", "5.3 (0.75,0.5,0)", "C71", "C69 [11]", "C66 [0,0,0,0,0,0]"}));
  // The record: length, key, window 1, priority 0, offsets 0, then the code.
  const StoredSegment r = locateKey(segmentKey(1, 7));
  ASSERT_EQ(r.position, 9);
  EXPECT_EQ(intAt(buffer, 9), 6 + 5);  // 3 + 3 + 1 + 3 values: 5 words
  EXPECT_EQ(wordAt(buffer, 10), kKeyVisible + 7);
  EXPECT_EQ(intAt(buffer, 11), 1);
  EXPECT_EQ(wordAt(buffer, 15), makeOrderWord(5, 1, 0) + (2048U << 16));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PictureDriver, PointsOutsideTheViewportComeBackWhereTheyWere) {
  openScreen();
  WINDW(0, 100, 0, 100);
  // Left of and below the window, and far beyond it: short and long forms.
  segment(1, {{-10, 5}, {40, -0.5F}, {5000, 4000}, {-1e8F, 50}});
  const auto& calls = driver.calls();
  std::vector<std::array<float, 2>> points;
  for (const RecordedCall& c : calls)
    if (c.orderClass() == 5)
      points.push_back({std::bit_cast<float>(c.data[0]), std::bit_cast<float>(c.data[1])});
  // One picture unit is 100 / 8192 of the window.
  const std::vector<std::array<float, 2>> expected = {{-10, 5}, {40, -0.5F}, {5000, 4000}};
  ASSERT_EQ(points.size(), 4U);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(points[i][0], expected[i][0], 100.0 / 8192) << i;
    EXPECT_NEAR(points[i][1], expected[i][1], 100.0 / 8192) << i;
  }
  // Beyond 2^29 units the point stays at the bound: 2^29 units left of the window.
  EXPECT_NEAR(points[3][0], -(1 << 29) * 100.0 / 8192, 1.0);
  EXPECT_NEAR(points[3][1], 50, 100.0 / 8192);
}

// A random order, as sent and as compared after the replay.
struct RandomOrder {
  std::uint32_t word = 0;           // the order word
  std::vector<std::uint32_t> data;  // its data words
};

// Orders of every stored kind with random contents; points may lie far
// outside the window.
std::vector<RandomOrder> randomOrders(std::mt19937& random, int count) {
  std::uniform_int_distribution<int> kind(0, 6);
  std::uniform_real_distribution<float> coordinate(-400, 500);
  std::uniform_real_distribution<float> small(0, 7.99F);
  std::uniform_int_distribution<int> any16(0, 65535);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> pixel(-2000, 2000);
  std::uniform_int_distribution<int> upTo(1, 30);
  const auto real = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  std::vector<RandomOrder> orders;
  for (int i = 0; i < count; ++i) {
    RandomOrder o;
    switch (kind(random)) {
      case 0:
      case 1: {
        const int function = upTo(random) % 10;
        o.word = makeOrderWord(5, function, 0);
        o.data = {real(coordinate(random)), real(coordinate(random)), real(0)};
        break;
      }
      case 2: {
        const int function = std::array{4, 6, 7}[static_cast<std::size_t>(byte(random) % 3)];
        const int n = function == 6 ? 1 : 2;
        o.word = makeOrderWord(4, function, static_cast<std::uint32_t>(n));
        for (int k = 0; k < n; ++k) o.data.push_back(real(small(random)));
        break;
      }
      case 3: {
        const int characters = upTo(random);
        o.word = makeOrderWord(7, 1, static_cast<std::uint32_t>(characters));
        for (int k = 0; k < (characters + 1) / 2; ++k)
          o.data.push_back(static_cast<std::uint32_t>(any16(random)));
        break;
      }
      case 4: {
        int function = byte(random) % 16;
        if (function == 10) function = 1;
        o.word = makeOrderWord(8, function, static_cast<std::uint32_t>(byte(random)));
        break;
      }
      case 5: {
        int function = byte(random) % 9;
        if (function == 1) function = 0;
        const int n = upTo(random) % 12 + 1;
        o.word = makeOrderWord(11, function, static_cast<std::uint32_t>(n));
        for (int k = 0; k < n; ++k) {
          const bool position = function >= 4 && function <= 8 && k < (function == 8 ? 3 : 2);
          o.data.push_back(static_cast<std::uint32_t>(position ? pixel(random) : byte(random)));
        }
        break;
      }
      default:
        o.word = makeOrderWord(12, byte(random) % 4, static_cast<std::uint32_t>(byte(random)));
        break;
    }
    orders.push_back(o);
  }
  return orders;
}

TEST_F(PictureDriver, RandomOrderStreamsComeBackWithinOnePictureUnit) {
  // A small buffer that grows in small steps: areas fill up in the middle of orders.
  openScreen(testing::kScreenLikeCapability, 500, 600, 1000);
  std::mt19937 random(2024);
  std::uniform_real_distribution<float> corner(-50, 50);
  std::uniform_real_distribution<float> extent(1, 300);
  std::uniform_real_distribution<float> unit(0, 0.5F);
  for (int trial = 1; trial <= 12; ++trial) {
    const float x0 = corner(random), y0 = corner(random);
    WINDW(x0, x0 + extent(random), y0, y0 + extent(random));
    const float vx = unit(random), vy = unit(random);
    VPORT(vx, vx + 0.1F + unit(random), vy, vy + 0.1F + unit(random));
    const std::vector<RandomOrder> orders = randomOrders(random, 40 * trial);
    BGNPIC(trial);
    driver.clear();
    for (const RandomOrder& o : orders) {
      OrderBlock& ob = orderBlock();
      ob.orderWord() = o.word;
      std::copy(o.data.begin(), o.data.end(), ob.words.begin() + 1);
      ob.count = static_cast<int>(o.data.size()) + 1;
      DRVORD();
    }
    ENDPIC();
    // The replay: after the start order, the orders, then the update.
    std::vector<RecordedCall> replay;
    bool started = false;
    for (const RecordedCall& c : driver.calls()) {
      if (c.function == 4 && c.controlCode == 71) break;
      if (started) replay.push_back(c);
      if (c.function == 2 && c.orderWord == makeOrderWord(13, 1, 0)) started = true;
    }
    ASSERT_EQ(replay.size(), orders.size()) << "trial " << trial;
    const auto& w = transformState().window.sizeCentre;
    const auto& v = transformState().viewport.sizeCentre;
    const double unitX = w[0] / (v[0] * 8192.0), unitY = w[2] / (v[2] * 8192.0);
    for (std::size_t i = 0; i < orders.size(); ++i) {
      const RandomOrder& o = orders[i];
      const RecordedCall& c = replay[i];
      ASSERT_EQ(c.orderWord, o.word) << "trial " << trial << " order " << i;
      ASSERT_EQ(c.data.size(), o.data.size()) << "trial " << trial << " order " << i;
      const auto real = [](std::uint32_t word) {
        return static_cast<double>(std::bit_cast<float>(word));
      };
      if (c.orderClass() == 5) {
        EXPECT_NEAR(real(c.data[0]), real(o.data[0]), unitX * 1.001 + 1e-4) << trial << "/" << i;
        EXPECT_NEAR(real(c.data[1]), real(o.data[1]), unitY * 1.001 + 1e-4) << trial << "/" << i;
      } else if (c.orderClass() == 4) {
        for (std::size_t k = 0; k < o.data.size(); ++k)
          EXPECT_NEAR(real(c.data[k]), real(o.data[k]), 1.0 / 8192) << trial << "/" << i;
      } else {
        EXPECT_EQ(c.data, o.data) << trial << "/" << i;
      }
    }
  }
  // The buffer grew.
  EXPECT_NE(wordAt(buffer, kBufNext), kNoBlock);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PictureDriver, AnOrderSentAgainAfterAFullAreaIsStoredOnce) {
  openScreen(testing::kScreenLikeCapability, 500, 600, 5);
  BGNPIC(1);
  // 424 words of area: 6 of header and 139 three-value points fill 215
  // words; the colour orders of 120 values each then run over the end.
  for (int i = 0; i < 139; ++i) LINE(0.5F, 0.25F, 1);
  std::array<std::uint32_t, 120> row{};
  for (int k = 0; k < 120; ++k) row[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(k);
  for (int i = 0; i < 6; ++i) ORDDAT(11, 2, row, 120);
  driver.clear();
  ENDPIC();
  const Lines sent = driver.texts();
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                          [](const std::string& t) { return t.starts_with("11.2"); }),
            6);
  EXPECT_NE(wordAt(buffer, kBufNext), kNoBlock);
  EXPECT_TRUE(logLines().empty());
}

// ---- Update modes ----------------------------------------------------------------------

TEST_F(PictureDriver, DeferredUpdateDrawsNothingAtCloseAndRedrawsEverythingAtTheNextUpdate) {
  openScreen();
  PictureDriverState& pd = pictureDriverState();
  EXPECT_EQ(pd.updateModes[0], kUpdateUnset);
  marked(1);
  EXPECT_EQ(pd.updateModes[0], 0);
  UPDORD(2);
  driver.clear();
  marked(2);
  EXPECT_EQ(driver.texts(), (Lines{"C66 [1,19915,2,2,1,18]", "C69 [9]", "C66 [0,0,0,0,0,0]"}));
  EXPECT_EQ(pd.updateModes[0], kUpdatePending);
  driver.clear();
  UPDORD(0);
  EXPECT_EQ(driver.texts(), (Lines{"13.0"} + replayOf(1) + replayOf(2) + Lines{"C71"}));
  EXPECT_EQ(pd.updateModes[0], 0);

  // Mode 1: a closed segment is drawn at once, an erasure is put off.
  UPDORD(1);
  driver.clear();
  marked(3);
  EXPECT_EQ(replayed(), (std::vector<int>{3}));
  driver.clear();
  VISPIC(2, 0);
  EXPECT_EQ(driver.texts(), (Lines{"C68 [1,0,1,18]"}));
  EXPECT_EQ(pd.updateModes[0], kUpdatePending);
  driver.clear();
  UPDORD(0);
  EXPECT_EQ(driver.texts(), (Lines{"13.0"} + replayOf(1) + replayOf(3) + Lines{"C71"}));
}

TEST_F(PictureDriver, RedrawClearsAndRedrawsEveryWindowSelectingEachInTurn) {
  openScreen();
  DeviceSlot& slot = deviceTable().current();
  marked(1);
  slot.currentWindow = 3;
  marked(2);
  slot.currentWindow = 1;
  marked(4);
  driver.clear();
  REDRAW();
  EXPECT_EQ(driver.texts(), (Lines{"13.0"} + replayOf(1) + Lines{"2.3/3"} + replayOf(2) +
                             Lines{"2.3/1"} + replayOf(4) + Lines{"C71", "C71"}));
}

// ---- Visibility, deletion, redraw of a window -------------------------------------------

TEST_F(PictureDriver, InvisibleSegmentIsErasedByDrawingOverItOnADeviceWithBit5) {
  openScreen();
  marked(1);
  marked(2);
  driver.clear();
  VISPIC(2, 0);
  EXPECT_EQ(keyWordOf(2) & kKeyVisible, 0U);
  EXPECT_EQ(driver.texts(),
            (Lines{"C68 [1,0,1,18]", "13.3/1"} + replayOf(2) + Lines{"13.3", "C71"}));
  driver.clear();
  VISPIC(2, 1);
  EXPECT_NE(keyWordOf(2) & kKeyVisible, 0U);
  EXPECT_EQ(driver.texts(), (Lines{"C68 [1,0,1,18]"} + replayOf(2) + Lines{"C71"}));
}

TEST_F(PictureDriver, InvisibleSegmentIsErasedByRedrawingItsWindowOnOtherDevices) {
  openScreen(kPlainCapability);
  marked(1);
  marked(2);
  marked(3);
  driver.clear();
  VISPIC(2, 0);
  EXPECT_EQ(driver.texts(),
            (Lines{"C68 [1,0,1,18]", "13.0/1"} + replayOf(1) + replayOf(3) + Lines{"C71"}));
  // Deleting a visible segment does the same; an invisible one goes silently.
  driver.clear();
  DELPIC(3);
  EXPECT_EQ(driver.texts(), (Lines{"C68 [1,0,1,27]", "13.0/1"} + replayOf(1) + Lines{"C71"}));
  driver.clear();
  DELPIC(2);
  EXPECT_EQ(driver.texts(), (Lines{"C68 [1,0,1,18]"}));
  EXPECT_EQ(keyWordOf(2), 0U);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PictureDriver, RedrawOfAWindowReplaysOnlyItsVisibleSegments) {
  openScreen();
  DeviceSlot& slot = deviceTable().current();
  marked(1);
  slot.currentWindow = 2;
  marked(2);
  marked(3);
  marked(5);
  slot.currentWindow = 1;
  marked(4);
  VISPIC(3, 0);
  driver.clear();
  RDRDWI(2);
  EXPECT_EQ(driver.texts(),
            (Lines{"2.2/2", "2.3/2"} + replayOf(2) + replayOf(5) + Lines{"2.3/1", "C71"}));
  driver.clear();
  RDRDWI(1);
  EXPECT_EQ(driver.texts(), (Lines{"2.2/1"} + replayOf(1) + replayOf(4) + Lines{"C71"}));
}

TEST_F(PictureDriver, SegmentMadeVisibleWhileOpenIsDrawnSoFarAndThenAsItComes) {
  openScreen();
  marked(1);
  BGNPIC(2);
  LINE(0.125F, 0.5F, 0);
  LINE(0.25F, 0.5F, 1);
  driver.clear();
  VISPIC(2, 1);
  EXPECT_EQ(driver.texts(),
            (Lines{"C68 [1,0,1,18]", "13.1", "5.1 (0.125,0.5,0)", "5.3 (0.25,0.5,0)", "C71"}));
  driver.clear();
  LINE(0.5F, 0.5F, 1);
  EXPECT_EQ(driver.texts(), (Lines{"5.3 (0.5,0.5,0)"}));
  // A redraw now takes the open segment as far as it goes, its drawing suspended around.
  driver.clear();
  REDRAW();
  EXPECT_EQ(driver.texts(), (Lines{"13.0", "13.2/1"} + replayOf(1) +
                             Lines{"13.1", "5.1 (0.125,0.5,0)", "5.3 (0.25,0.5,0)",
                                   "5.3 (0.5,0.5,0)", "13.2", "C71", "C71"}));
  // Its end is not drawn again.
  driver.clear();
  ENDPIC();
  EXPECT_EQ(driver.texts(), (Lines{"10:0", "C69 [11]", "C66 [0,0,0,0,0,0]"}));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PictureDriver, SegmentHiddenWhileOpenIsNotDrawnAtItsEnd) {
  openScreen();
  BGNPIC(2);
  LINE(0.125F, 0.5F, 0);
  LINE(0.25F, 0.5F, 1);
  driver.clear();
  VISPIC(2, 0);
  EXPECT_EQ(driver.texts(), (Lines{"C68 [1,0,1,9]", "13.3/1", "13.1", "5.1 (0.125,0.5,0)",
                                   "5.3 (0.25,0.5,0)", "13.3", "C71"}));
  // An open segment that is not visible stays out of a redraw.
  driver.clear();
  REDRAW();
  EXPECT_EQ(driver.texts(), (Lines{"13.0", "13.2/1", "13.2", "C71", "C71"}));
  driver.clear();
  LINE(0.5F, 0.5F, 1);
  ENDPIC();
  EXPECT_EQ(driver.texts(), (Lines{"C69 [11]", "C66 [0,0,0,0,0,0]"}));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(PictureDriver, AnotherSegmentIsDrawnWithTheOpenOneSuspended) {
  openScreen();
  marked(1);
  VISPIC(1, 0);
  BGNPIC(2);
  LINE(0.125F, 0.5F, 0);
  LINE(0.25F, 0.5F, 1);
  driver.clear();
  VISPIC(1, 1);
  EXPECT_EQ(driver.texts(),
            (Lines{"C68 [1,0,1,9]", "13.2/1"} + replayOf(1) + Lines{"13.2", "C71"}));
  // The open segment, to be drawn whole at its end, stays out of a redraw.
  driver.clear();
  REDRAW();
  EXPECT_EQ(driver.texts(), (Lines{"13.0", "13.2/1"} + replayOf(1) + Lines{"13.2", "C71", "C71"}));
  EXPECT_TRUE(logLines().empty());
}

// ---- Translation, priority, highlight, background -----------------------------------------

TEST_F(PictureDriver, TranslatedSegmentIsErasedAndDrawnAtItsNewPlace) {
  openScreen();
  marked(256);
  const StoredSegment r = locateKey(segmentKey(1, 256));
  driver.clear();
  positionPictureDriver(r.block, r.position, 0, 0);
  OrderBlock& ob = orderBlock();
  ob.orderWord() = makeOrderWord(6, 0, 3);
  ob.data(1) = 256;
  ob.setReal(3, 0.125F);
  ob.setReal(4, -0.25F);
  ob.count = 4;
  DRVORD();
  positionPictureDriver(r.block, r.position, -1, 0);
  EXPECT_EQ(intAt(r.block, r.position + kPicOffsetX), 1024);
  EXPECT_EQ(intAt(r.block, r.position + kPicOffsetY), -2047);
  const std::string y1 = realText(static_cast<float>(0.5 - 2047.0 / 8192));
  const std::string y2 = realText(static_cast<float>(0.75 - 2047.0 / 8192));
  EXPECT_EQ(driver.texts(), (Lines{"C68 [1,0,1,9]", "13.3/1"} + replayOf(256) +
                             Lines{"13.3", "C71", "13.1", "5.1 (0.375," + y1 + ",0)",
                                   "5.3 (0.625," + y2 + ",0)", "C71"}));
  EXPECT_NE(keyWordOf(256) & kKeyVisible, 0U);
}

TEST_F(PictureDriver, PixelRunsOfATranslatedSegmentMoveByDeviceUnits) {
  testing::DeviceScript& s = openScreen();
  BGNPIC(1);
  const std::array<std::uint32_t, 5> run = {static_cast<std::uint32_t>(-3), 7, 1, 2, 3};
  ORDDAT(11, 6, run, 5);
  ENDPIC();
  const StoredSegment r = locateKey(segmentKey(1, 1));
  // 0.25 normalised units right, 0.125 down: 100 and -50 pixels of 1/400.
  setIntAt(r.block, r.position + kPicOffsetX, 2048);
  setIntAt(r.block, r.position + kPicOffsetY, -1024);
  driver.clear();
  RDRDWI(1);
  EXPECT_EQ(driver.texts(),
            (Lines{"2.2/1", "13.1", "C65 [0,1,7,81]", "11.6 [97,-43,1,2,3]", "C71"}));
  // A device with other units along y answers them in real 7.
  s.reals.push_back(1.0F / 200);
  driver.clear();
  RDRDWI(1);
  EXPECT_EQ(driver.texts()[3], "11.6 [97,-18,1,2,3]");
}

TEST_F(PictureDriver, PatternSpansOfATranslatedSegmentMoveBothEndsAlongX) {
  openScreen();
  BGNPIC(1);
  const std::array<std::uint32_t, 3> span = {10, 20, 30};  // left x, right x, row
  ORDDAT(11, 8, span, 3);
  ENDPIC();
  const StoredSegment r = locateKey(segmentKey(1, 1));
  setIntAt(r.block, r.position + kPicOffsetX, 2048);   // 100 pixels right
  setIntAt(r.block, r.position + kPicOffsetY, -1024);  // 50 pixels down
  driver.clear();
  RDRDWI(1);
  EXPECT_EQ(driver.texts()[3], "11.8 [110,120,-20]");
}

TEST_F(PictureDriver, PriorityIsWrittenIntoTheRecord) {
  openScreen();
  marked(1);
  PRIPIC(1, 300);
  const StoredSegment r = locateKey(segmentKey(1, 1));
  EXPECT_EQ(intAt(r.block, r.position + kPicPriority), 300);
}

TEST_F(PictureDriver, HighlightDrawsTheSegmentWithTheOverrideColour) {
  openScreen();
  marked(1);
  driver.clear();
  HGHPIC(1, 5);
  EXPECT_EQ(driver.texts(), (Lines{"13.4/1"} + replayOf(1) + Lines{"C71", "13.4"}));
}

TEST_F(PictureDriver, BackgroundRedrawBracketsEachSegmentWithBeginAndEnd) {
  openScreen();
  testing::DeviceScript& background = driver.installAs(5);
  background.deviceClass = 4;
  marked(1);
  marked(2);
  NITDEV(5);
  SELDEV(testing::kPictureDevice);
  DeviceTable& dt = deviceTable();
  dt.backgroundCode = 5;
  dt.backgroundDriverType = driverTypeOfCode(5);
  driver.clear();
  BACDRW();
  std::vector<std::string> onBackground;
  for (const RecordedCall& c : driver.calls())
    if (c.driverType == dt.backgroundDriverType) onBackground.push_back(c.text());
  EXPECT_EQ(onBackground, (Lines{"10:1", "5.1 (0.0009765625,0.5,0)", "5.3 (0.5,0.75,0)", "10:0",
                                 "10:1", "5.1 (0.001953125,0.5,0)", "5.3 (0.5,0.75,0)", "10:0"}));
  EXPECT_EQ(onBackground.size(), driver.calls().size());
}

// ---- The walk ----------------------------------------------------------------------------

TEST_F(PictureDriver, WalkVisitsSegmentsAsASortByPriorityBlockAndNumber) {
  // Two buffers, the first growing into extension blocks: 130 segments in
  // six blocks, numbered at random, of a few priorities.
  openScreen(testing::kScreenLikeCapability, 500, 500, 20);
  std::mt19937 random(130);
  std::vector<int> numbers(130);
  for (int i = 0; i < 130; ++i) numbers[static_cast<std::size_t>(i)] = 1 + i * 7;
  std::shuffle(numbers.begin(), numbers.end(), random);
  std::uniform_int_distribution<int> priority(0, 4);
  std::map<int, int> priorities;
  for (int i = 0; i < 130; ++i) {
    if (i == 70) {
      WordHandle second = kNoBlock;
      ALOBUF(500, 500, 20, second);
    }
    const int s = numbers[static_cast<std::size_t>(i)];
    marked(s);
    const int p = i % 9 == 0 ? 32767 : priority(random);
    PRIPIC(s, p);
    priorities[s] = p;
    if (i % 3 != 0) LPSPIC(s, 1);
  }
  // The expected order: blocks in list order, in each block by number.
  struct Place {
    int priority, block, number;
  };
  std::vector<Place> places;
  int blockIndex = 0;
  for (WordHandle b = firstStoreBlock(); b != kNoBlock; b = nextStoreBlock(b), ++blockIndex)
    blockDirectory(b).forEachInRange(0, 1 << 28, [&](const DirectoryEntry& e) {
      places.push_back({priorities[e.key], blockIndex, e.key});
      return true;
    });
  ASSERT_EQ(places.size(), 130U);
  ASSERT_GE(blockIndex, 4);
  const auto numbersOf = [](const std::vector<Place>& v) {
    std::vector<int> out;
    for (const Place& p : v) out.push_back(p.number);
    return out;
  };
  std::vector<Place> ascending = places;
  std::ranges::sort(ascending, {},
                    [](const Place& p) { return std::tuple(p.priority, p.block, p.number); });
  driver.clear();
  RDRDWI(1);
  EXPECT_EQ(replayed(), numbersOf(ascending));

  // Hit tests walk the visible and detectable ones from the highest priority down.
  std::vector<Place> detectable;
  for (const Place& p : places)
    if ((keyWordOf(p.number) & kKeyDetectable) != 0) detectable.push_back(p);
  std::ranges::sort(detectable, {},
                    [](const Place& p) { return std::tuple(-p.priority, p.block, p.number); });
  std::vector<int> walked;
  SegmentWalk walk(1, kWalkDetectable, 1);
  while (const auto s = walk.next()) walked.push_back(s->segment());
  EXPECT_EQ(walked, numbersOf(detectable));
  EXPECT_FALSE(walk.next().has_value());
}

TEST_F(PictureDriver, WalkCanStopAndGoOnFromWhereItStopped) {
  openScreen();
  for (int s = 1; s <= 120; ++s) {
    marked(s);
    PRIPIC(s, s % 3);
  }
  SegmentWalk all(1, kWalkVisible, -1);
  std::vector<int> straight;
  while (const auto s = all.next()) straight.push_back(s->segment());
  ASSERT_EQ(straight.size(), 120U);
  // Redraws and highlights in between walk and replay on their own.
  SegmentWalk stopping(1, kWalkVisible, -1);
  std::vector<int> inSteps;
  while (const auto s = stopping.next()) {
    inSteps.push_back(s->segment());
    if (inSteps.size() % 7 == 0) RDRDWI(1);
    if (inSteps.size() % 11 == 0) HGHPIC(s->segment(), 0);
  }
  EXPECT_EQ(inSteps, straight);
}

// ---- Faults ------------------------------------------------------------------------------

TEST_F(PictureDriver, MalformedCodeIsAFatalDriverError) {
  openScreen();
  marked(1);
  const StoredSegment r = locateKey(segmentKey(1, 1));
  // The second item becomes a device-window order, which the code never holds.
  setWordAt(r.block, r.position + kPicCode + 1, makeOrderWord(2, 2, 1) << 16);
  flushLog();
  EXPECT_EXIT(RDRDWI(1), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(logLines(), testing::errorReport(23, 3, 8, 405, 0, 1));
}

}  // namespace
}  // namespace trevan
