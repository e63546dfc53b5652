// Tests of the buffer driver: its controls, point compression, the orders
// it drops, the stage, and a full area continued in a new one, alone and
// through the core's growth of the segment buffer.
#include "graphics/drivers/buffer_driver.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/testing/buffer_records.h"
#include "graphics/testing/core_fixture.h"

namespace trevan {
namespace {

using Words = std::vector<std::uint32_t>;
using Lines = std::vector<std::string>;

std::uint32_t bits(float r) { return std::bit_cast<std::uint32_t>(r); }

// The driver alone, on blocks of its own and order and control blocks of
// its own.
class BufferDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    resetWordArenaForTests();
    resetBufferDriverForTests();
    control(64, {});
  }
  void TearDown() override { resetWordArenaForTests(); }

  // Executes control `code` with the given words from word 1.
  void control(int code, std::initializer_list<std::int32_t> words) {
    cb = ControlBlock{};
    cb.controlWord = static_cast<std::int32_t>(words.size()) * 256 + code;
    int k = 1;
    for (std::int32_t w : words) cb.word(k++) = w;
    BUFDRV(4, ob, cb);
  }
  // Gives the driver the area of `length` words at position 9 of `block`,
  // `used` of them in use.
  void area(WordHandle block, int length, int used = 2) {
    control(66, {static_cast<std::int32_t>(block), length, used, 2,
                 static_cast<std::int32_t>(block), 9});
  }
  // Sends the order with order word `word` and `data`; answers its status.
  int order(std::uint32_t word, const Words& data = {}) {
    ob.status = 0;
    ob.orderWord() = word;
    for (std::size_t k = 0; k < data.size(); ++k) ob.data(static_cast<int>(k) + 1) = data[k];
    ob.count = static_cast<int>(data.size()) + 1;
    BUFDRV(2, ob, cb);
    return ob.status;
  }
  int point(int function, float x, float y, float z) {
    return order(makeOrderWord(5, function, 0), {bits(x), bits(y), bits(z)});
  }
  // The used length the driver answers.
  int used() {
    control(69, {0});
    return cb.word(1);
  }
  // Words 11 .. 11 + n - 1 of `block`: the first n words the driver wrote.
  static Words written(WordHandle block, int n) {
    const auto w = blockWords(block);
    return Words(w.begin() + 10, w.begin() + 10 + n);
  }

  OrderBlock ob;    // the order block
  ControlBlock cb;  // the control block
};

TEST_F(BufferDriver, OpenAndCharacteristicsAnswers) {
  control(64, {});
  EXPECT_EQ(cb.word(4), 1);  // device class 1
  EXPECT_EQ(cb.word(5), 0);
  EXPECT_EQ(cb.word(6), 1);
  for (int j = 0; j < 6; ++j) ob.setReal(kFirstRealPosition + j, -1.0F);
  control(65, {16, 1, 4, 81});
  EXPECT_EQ(ob.integer(8), 1);
  EXPECT_EQ(ob.integer(16), 5);
  EXPECT_EQ(ob.real(81), 1.0F);
  EXPECT_EQ(ob.real(82), 1.0F);
  EXPECT_EQ(ob.real(83), 10000.0F);
  EXPECT_EQ(ob.real(84), 1.0F);
  EXPECT_EQ(ob.real(85), -1.0F);  // only as many reals as asked
  control(65, {0, 1, 9, 81});
  EXPECT_EQ(ob.real(85), 0.00001F);
  EXPECT_EQ(ob.real(86), 1.0F);
  EXPECT_EQ(ob.real(87), 0.0F);  // six at most
}

TEST_F(BufferDriver, UsedLengthRightAfterTheAreaIsTheRecordHeader) {
  const WordHandle b = allocateWords(100);
  area(b, 50);
  EXPECT_EQ(used(), 2);
}

TEST_F(BufferDriver, PointsLeaveOutTheCoordinatesOfThePreviousPoint) {
  const WordHandle b = allocateWords(100);
  area(b, 80);
  constexpr std::uint32_t kMove = makeOrderWord(5, 1, 0);
  constexpr std::uint32_t kDraw = makeOrderWord(5, 3, 0);
  const float nan = std::nanf("");
  order(makeValueWord(10, 4));
  point(1, 0.0F, 0.0F, 0.0F);  // the first point is compared with the origin
  point(1, 0.5F, 0.5F, 0.0F);
  point(3, 0.5F, 0.7F, 0.0F);
  point(3, nan, 0.7F, 1.0F);
  point(3, nan, 0.7F, 1.0F);  // not a number never equals
  order(makeOrderWord(1, 2, 0));
  point(3, 0.0F, 0.7F, 1.0F);  // after class 1, compared with the origin again
  order(makeValueWord(10, 0));
  const Words want = {kMove + 1792,
                      kMove + 1024, bits(0.5F), bits(0.5F),
                      kDraw + 1280, bits(0.7F),
                      kDraw + 512, bits(nan), bits(1.0F),
                      kDraw + 1536, bits(nan),
                      makeOrderWord(1, 2, 0),
                      kDraw + 256, bits(0.7F), bits(1.0F)};
  EXPECT_EQ(used(), 2 + static_cast<int>(want.size()));
  EXPECT_EQ(written(b, static_cast<int>(want.size())), want);
}

TEST_F(BufferDriver, KeepsDrawingOrdersAndDropsTheRest) {
  const WordHandle b = allocateWords(100);
  area(b, 80);
  struct Sent {
    std::uint32_t word;  // order word
    Words data;          // data words
    bool kept;           // stored
  };
  const std::vector<Sent> orders = {
      {makeValueWord(3, 44), {}, true},            {makeOrderWord(4, 4, 2), {1, 2}, true},
      {makeOrderWord(7, 1, 1), {0x4142}, true},    {makeOrderWord(12, 1, 5), {}, true},
      {makeOrderWord(2, 3, 1), {}, true},          {makeOrderWord(8, 1, 3), {}, true},
      {makeOrderWord(8, 10, 2), {}, false},        {makeOrderWord(11, 0, 1), {6}, true},
      {makeOrderWord(11, 1, 4), {1, 2, 3, 4}, false}, {makeOrderWord(11, 2, 1), {7}, true},
      {makeOrderWord(11, 3, 1), {8}, true},        {makeOrderWord(11, 6, 1), {9}, false},
      {makeOrderWord(5, 12, 0), {1, 2, 3}, true},  {makeOrderWord(0, 1, 0), {}, false},
      {makeOrderWord(6, 0, 0), {5}, false},        {makeValueWord(9, 3), {}, false},
      {makeOrderWord(13, 2, 1), {}, false},        {makeValueWord(14, 3), {257}, false},
      {makeValueWord(15, 3), {4}, false},
  };
  Words want;
  for (const Sent& o : orders) {
    EXPECT_EQ(order(o.word, o.data), 0);
    if (!o.kept) continue;
    want.push_back(o.word);
    want.insert(want.end(), o.data.begin(), o.data.end());
  }
  EXPECT_EQ(used(), 2 + static_cast<int>(want.size()));
  EXPECT_EQ(written(b, static_cast<int>(want.size())), want);
}

TEST_F(BufferDriver, WordsWaitInTheStageUntilFiftyOrTheSegmentEnds) {
  const WordHandle b = allocateWords(200);
  area(b, 150);
  const std::uint32_t colour = makeOrderWord(11, 0, 1);
  for (int i = 0; i < 24; ++i) order(colour, {static_cast<std::uint32_t>(i)});
  EXPECT_EQ(written(b, 48), Words(48, 0));  // 48 words staged, none written
  order(colour, {24});
  order(colour, {25});  // the 51st word writes the first 50 out
  EXPECT_EQ(written(b, 2), (Words{colour, 0}));
  EXPECT_EQ(wordAt(b, 61), 0U);
  order(makeValueWord(10, 0));
  EXPECT_EQ(wordAt(b, 61), colour);
  EXPECT_EQ(wordAt(b, 62), 25U);
}

TEST_F(BufferDriver, FullAreaStopsTheOrderAndGoesOnInTheNextArea) {
  const WordHandle first = allocateWords(100);
  const WordHandle second = allocateWords(100);
  Words data(11);
  for (std::uint32_t k = 0; k < 11; ++k) data[k] = 100 + k;
  const std::uint32_t word = makeOrderWord(11, 2, 11);
  order(word, data);  // no area yet: ignored
  area(first, 10);    // 8 words after the header
  EXPECT_EQ(order(word, data), 1);
  Words want = {word};
  want.insert(want.end(), data.begin(), data.end());
  EXPECT_EQ(written(first, 8), Words(want.begin(), want.begin() + 8));
  EXPECT_EQ(used(), 10);
  area(second, 40, 10);
  // The order sent again is not looked at: the rest of the first one goes on.
  EXPECT_EQ(order(makeOrderWord(8, 1, 1)), 0);
  order(makeValueWord(10, 0));
  EXPECT_EQ(used(), 14);
  const auto w = blockWords(second);
  EXPECT_EQ(Words(w.begin() + 18, w.begin() + 22), Words(want.begin() + 8, want.end()));
  EXPECT_EQ(wordAt(second, 23), 0U);
}

// ---- Through the core ------------------------------------------------------------------

class BufferDevice : public testing::GraphicsCoreTest {};

TEST_F(BufferDevice, OpensAsAClass1DeviceAndAlwaysStoresItsSegments) {
  NITDEV(0);
  const DeviceSlot& s = deviceTable().current();
  EXPECT_EQ(s.deviceClass, 1);
  EXPECT_EQ(s.capability, 0);
  EXPECT_EQ(s.flags, 1);
  WordHandle b = kNoBlock;
  ALOBUF(500, 0, 0, b);
  BGNPIC(3);
  ORDFUN(8, 1, 2);
  ENDPIC();
  EXPECT_EQ(intAt(b, 9), 3);
  EXPECT_EQ(testing::bufferRecordTexts(b, 9), (Lines{"8.1/2"}));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(BufferDevice, OrderThatFillsTheAreaGoesOnAfterTheBufferGrew) {
  NITDEV(0);
  WordHandle b = kNoBlock;
  ALOBUF(500, 500, 1, b);
  BGNPIC(1);
  ASSERT_EQ(intAt(b, 9), 424);
  // 69 orders of 6 words leave 8 free words for an order of 12.
  Lines sent;
  std::vector<std::uint32_t> data(11);
  for (int i = 0; i < 69; ++i) {
    data[0] = static_cast<std::uint32_t>(i);
    ORDDAT(11, 2, data, 5);
    testing::RecordedCall c;
    c.function = 2;
    c.orderWord = makeOrderWord(11, 2, 5);
    c.data.assign(data.begin(), data.begin() + 5);
    sent.push_back(c.text());
  }
  for (std::uint32_t k = 0; k < 11; ++k) data[k] = 500 + k;
  ORDDAT(11, 2, data, 11);
  sent.push_back("11.2 [500,501,502,503,504,505,506,507,508,509,510]");
  ENDPIC();
  // The extension holds the area and one growth size more, as the open area
  // fills a block of the growth size.
  const WordHandle ext = wordAt(b, kBufNext);
  ASSERT_TRUE(isBlock(ext));
  EXPECT_EQ(blockSize(ext), 924);
  EXPECT_EQ(intAt(ext, 9), 2 + 69 * 6 + 12);
  EXPECT_EQ(testing::bufferRecordTexts(ext, 9), sent);
  EXPECT_EQ(wordAt(b, 10), 0U);
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace trevan
