// Tests of picture code: how orders are encoded, how the writer packs the
// values and how the reader gives the items back.
#include "graphics/core/picformat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "graphics/core/entry.h"

namespace trevan {
namespace {

using Values = std::vector<std::uint32_t>;

// Picture units equal to window units: X = floor(x).
constexpr PictureScale kUnitScale{1, 0, 1, 0};

std::uint32_t real(float v) { return std::bit_cast<std::uint32_t>(v); }

// An order block holding `word` and `data`.
OrderBlock orderOf(std::uint32_t word, std::initializer_list<std::uint32_t> data = {}) {
  OrderBlock ob;
  ob.orderWord() = word;
  int k = 1;
  for (std::uint32_t d : data) ob.data(k++) = d;
  ob.count = k;
  return ob;
}

// The values an order is stored as.
Values encoded(const OrderBlock& ob, const PictureScale& scale = kUnitScale) {
  std::array<std::uint16_t, kMaxItemValues> out{};
  const int n = encodeItem(ob, scale, out);
  return Values(out.begin(), out.begin() + n);
}

// A point order of function `function` at (x, y).
OrderBlock pointAt(float x, float y, int function = 3) {
  return orderOf(makeOrderWord(5, function, 0), {real(x), real(y), real(0)});
}

class PictureCodeTest : public ::testing::Test {
 protected:
  void SetUp() override { resetWordArenaForTests(); }
  void TearDown() override { resetWordArenaForTests(); }

  // Writes the items' values into a fresh block of `words` words (code from word 1).
  WordHandle blockWith(const std::vector<Values>& items, int words = 200) {
    const WordHandle b = allocateWords(words);
    PictureCodeWriter w(b, 0, words);
    for (const Values& item : items) {
      std::vector<std::uint16_t> v(item.begin(), item.end());
      EXPECT_EQ(w.put(v), static_cast<int>(v.size()));
    }
    last_ = w.position();
    return b;
  }
  // The items the reader finds in words 1..last of `b`, as order word then
  // data, and how the reading ended.
  std::pair<std::vector<Values>, ItemRead> itemsIn(WordHandle b, int last) {
    PictureCodeReader r(b, 1, last);
    std::vector<Values> items;
    PictureItem item;
    ItemRead got;
    while ((got = r.next(item)) == ItemRead::Item) {
      Values v{item.orderWord};
      for (int k = 0; k < item.count; ++k) v.push_back(static_cast<std::uint32_t>(item.data[k]));
      items.push_back(v);
    }
    return {items, got};
  }
  int last_ = 0;  // last word written by blockWith
};

// ---- Encoding -----------------------------------------------------------------------

TEST_F(PictureCodeTest, PointsTakeTheShortFormInsideAndTheLongFormOutside) {
  const std::uint32_t draw = makeOrderWord(5, 3, 0);
  struct Case {
    float x, y;     // window coordinates (picture units here)
    Values stored;  // the values stored
  };
  const std::vector<Case> cases = {
      {4096, 4096, {draw, 4096, 4096}},
      {0, 32767, {draw, 0, 32767}},
      {40000, 10, {draw + 1024, 2, 7232, 0, 10}},
      {32768, 0, {draw + 1024, 2, 0, 0, 0}},
      // Left of or below the viewport: the high half is floor(X / 16384), kept as 16 bits.
      {-10, 5, {draw + 1024, 0xFFFF, 16374, 0, 5}},
      {-40000, 3, {draw + 1024, 0xFFFD, 9152, 0, 3}},
      {-16384, -1, {draw + 1024, 0xFFFF, 0, 0xFFFF, 16383}},
      // Beyond 2^29 the coordinate stays at the bound.
      {3e9F, -3e9F, {draw + 1024, 32767, 16383, 0x8000, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(encoded(pointAt(c.x, c.y)), c.stored) << c.x << "," << c.y;
}

TEST_F(PictureCodeTest, PointsComeBackAsTheyWereStoredWithTheirSign) {
  std::mt19937 random(31);
  std::uniform_int_distribution<int> any(-kPictureLimit, kPictureLimit - 1);
  std::uniform_int_distribution<int> near(-70000, 70000);
  std::vector<Values> items;
  std::vector<std::pair<int, int>> points = {
      {4096, 4096}, {40000, 10}, {-10, 5}, {-40000, 3}, {kPictureLimit - 1, -kPictureLimit}};
  for (int i = 0; i < 300; ++i)
    points.emplace_back(i % 2 ? any(random) : near(random), near(random));
  // Reals are exact only up to 2^24: the scale's offset carries the integer instead.
  std::array<std::uint16_t, kMaxItemValues> out{};
  for (const auto& [x, y] : points) {
    OrderBlock ob = pointAt(0, 0);
    const PictureScale exact{0, static_cast<double>(x), 0, static_cast<double>(y)};
    const int n = encodeItem(ob, exact, out);
    items.emplace_back(out.begin(), out.begin() + n);
  }
  const WordHandle b = blockWith(items, 1000);
  const auto [read, end] = itemsIn(b, last_);
  EXPECT_EQ(end, ItemRead::End);
  ASSERT_EQ(read.size(), points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(read[i][0], makeOrderWord(5, 3, 0));
    EXPECT_EQ(static_cast<std::int32_t>(read[i][1]), points[i].first) << i;
    EXPECT_EQ(static_cast<std::int32_t>(read[i][2]), points[i].second) << i;
  }
}

TEST_F(PictureCodeTest, OtherOrdersKeepTheirLow16BitsAndClass4ValuesWrapAt8Units) {
  struct Case {
    OrderBlock order;
    Values stored;
  };
  const std::uint32_t text = makeOrderWord(7, 1, 5);
  const std::vector<Case> cases = {
      {orderOf(makeValueWord(3, 4095)), {makeValueWord(3, 4095)}},
      {orderOf(makeValueWord(3, 0)), {3}},
      {orderOf(makeOrderWord(4, 4, 2), {real(0.5F), real(0.25F)}),
       {makeOrderWord(4, 4, 2), 4096, 2048}},
      // 9.0 is 73728 units, of which 16 bits keep 8192: it comes back as 1.0.
      {orderOf(makeOrderWord(4, 7, 2), {real(9.0F), real(1.0F)}),
       {makeOrderWord(4, 7, 2), 8192, 8192}},
      {orderOf(makeOrderWord(4, 6, 1), {real(0.01F)}), {makeOrderWord(4, 6, 1), 81}},
      {orderOf(text, {0x4142, 0x4344, 0x4500}), {text, 0x4142, 0x4344, 0x4500}},
      {orderOf(makeOrderWord(8, 1, 2)), {makeOrderWord(8, 1, 2)}},
      {orderOf(makeOrderWord(8, 7, 0)), {makeOrderWord(8, 7, 0)}},
      {orderOf(makeOrderWord(11, 0, 1), {7}), {makeOrderWord(11, 0, 1), 7}},
      {orderOf(makeOrderWord(11, 6, 4), {0xFFFFFFFB, 12, 3, 4}),
       {makeOrderWord(11, 6, 4), 0xFFFB, 12, 3, 4}},
      {orderOf(makeOrderWord(12, 1, 6)), {makeOrderWord(12, 1, 6)}},
      {orderOf(makeOrderWord(12, 0, 1)), {makeOrderWord(12, 0, 1)}},
  };
  for (const Case& c : cases) EXPECT_EQ(encoded(c.order), c.stored) << c.order.orderWord();

  // The 9.0 comes back as 1.0, the pixel column -5 as -5.
  const WordHandle b = blockWith({encoded(cases[3].order), encoded(cases[9].order)});
  const auto [read, end] = itemsIn(b, last_);
  ASSERT_EQ(read.size(), 2U);
  EXPECT_EQ(read[0], (Values{makeOrderWord(4, 7, 2), 8192, 8192}));
  EXPECT_EQ(static_cast<std::int32_t>(read[1][1]), -5);
}

TEST_F(PictureCodeTest, NeverStoredOrdersLeaveNoTrace) {
  const std::vector<OrderBlock> orders = {
      orderOf(makeOrderWord(0, 0, 0)),      orderOf(makeOrderWord(1, 2, 0)),
      orderOf(makeOrderWord(2, 5, 1)),      orderOf(makeOrderWord(4, 9, 6)),
      orderOf(makeOrderWord(4, 11, 6)),     orderOf(makeOrderWord(4, 12, 16)),
      orderOf(makeOrderWord(5, 10, 0)),     orderOf(makeOrderWord(6, 0, 3)),
      orderOf(makeOrderWord(7, 2, 2), {1}), orderOf(makeOrderWord(8, 10, 0)),
      orderOf(makeValueWord(9, 4)),         orderOf(makeValueWord(10, 4)),
      orderOf(makeValueWord(10, 0)),        orderOf(makeOrderWord(11, 1, 4), {1, 2, 3, 4}),
      orderOf(makeOrderWord(12, 4, 0)),     orderOf(makeOrderWord(13, 1, 0)),
      orderOf(makeValueWord(14, 4), {1}),   orderOf(makeValueWord(15, 4), {3}),
  };
  for (const OrderBlock& ob : orders) EXPECT_TRUE(encoded(ob).empty()) << ob.orderWord();
}

TEST_F(PictureCodeTest, ScaleMapsTheViewportCentreAndSize) {
  // Window 0..10 x 0..20 onto the viewport 0.25..0.75 x 0..0.5.
  const std::array<float, 6> window = {10, 5, 20, 10, 1, 0.5F};
  const std::array<float, 6> viewport = {0.5F, 0.5F, 0.5F, 0.25F, 1, 0.5F};
  const PictureScale s = pictureScaleOf(window, viewport);
  EXPECT_EQ(toPictureUnits(s.sx, s.ox, 5.0), 4096);  // the centre lands on 8192 x 0.5
  EXPECT_EQ(toPictureUnits(s.sy, s.oy, 10.0), 2048);
  EXPECT_EQ(toPictureUnits(s.sx, s.ox, 0.0), 2048);  // the viewport spans 8192 x its size
  EXPECT_EQ(toPictureUnits(s.sx, s.ox, 10.0), 6144);
  EXPECT_EQ(toPictureUnits(s.sx, s.ox, -30.0), -10240);  // rounded to the nearest unit
}

// ---- Writing and reading ----------------------------------------------------------------

TEST_F(PictureCodeTest, ValuesGoTwoToAWordLowHalfFirst) {
  const WordHandle b = allocateWords(10);
  PictureCodeWriter w(b, 2, 4);
  const std::vector<std::uint16_t> values = {1, 2, 3, 4, 5, 6, 7};
  // Words 3 and 4 take four values; the area is full for the fifth.
  EXPECT_EQ(w.put(values), 4);
  EXPECT_EQ(w.position(), 4);
  EXPECT_EQ(wordAt(b, 3), 0x00020001U);
  EXPECT_EQ(wordAt(b, 4), 0x00040003U);
  EXPECT_EQ(wordAt(b, 5), 0U);
  // A larger area goes on where the first ended.
  PictureCodeWriter more(b, 4, 10);
  EXPECT_EQ(more.put(std::span(values).subspan(4)), 3);
  EXPECT_EQ(wordAt(b, 5), 0x00060005U);
  EXPECT_EQ(wordAt(b, 6), 0x00000007U);
  // An odd value leaves the high half for the next one.
  EXPECT_EQ(more.put(values), 7);
  EXPECT_EQ(wordAt(b, 6), 0x00010007U);
  // A header word starts afresh.
  EXPECT_TRUE(more.putWord(99));
  EXPECT_EQ(wordAt(b, 10), 99U);
  EXPECT_FALSE(more.putWord(100));
}

TEST_F(PictureCodeTest, ReadsEndAtTheLastValueOrInsideTheRead) {
  const WordHandle b = blockWith({{1, 2, 3}});  // two words: (1,2) (3,0)
  PictureCodeReader r(b, 1, 2);
  std::array<std::uint16_t, 3> v{};
  EXPECT_EQ(r.read(v), PictureCodeReader::Read::All);
  EXPECT_EQ(v, (std::array<std::uint16_t, 3>{1, 2, 3}));
  std::array<std::uint16_t, 2> two{};
  EXPECT_EQ(r.read(std::span(two).first(1)), PictureCodeReader::Read::All);  // the padding 0
  EXPECT_EQ(r.read(std::span(two).first(1)), PictureCodeReader::Read::EndAtLast);
  PictureCodeReader again(b, 1, 1);
  std::array<std::uint16_t, 4> four{};
  EXPECT_EQ(again.read(four), PictureCodeReader::Read::EndInside);
}

TEST_F(PictureCodeTest, OneItemEndsNormallyWhenTheLookAheadFindsTheEnd) {
  // One point: the order word and two values fill 1.5 words; the empty
  // half word after it is passed over, then the code ends.
  const Values point = {makeOrderWord(5, 1, 0), 10, 20};
  WordHandle b = blockWith({point});
  auto [items, end] = itemsIn(b, last_);
  EXPECT_EQ(end, ItemRead::End);
  EXPECT_EQ(items, (std::vector<Values>{point}));
  // Exactly two words: the look-ahead finds the end at once.
  const Values pen = {makeOrderWord(8, 1, 2)};
  b = blockWith({point, pen});
  std::tie(items, end) = itemsIn(b, last_);
  EXPECT_EQ(end, ItemRead::End);
  EXPECT_EQ(items, (std::vector<Values>{point, pen}));
  // Nothing at all.
  std::tie(items, end) = itemsIn(b, 0);
  EXPECT_EQ(end, ItemRead::End);
  EXPECT_TRUE(items.empty());
}

TEST_F(PictureCodeTest, CodeThatNoOrderCanHaveIsMalformed) {
  const Values point = {makeOrderWord(5, 1, 0), 10, 20};
  const std::vector<std::vector<Values>> bad = {
      {point, {makeOrderWord(2, 2, 1)}},        // a class never stored
      {point, {makeOrderWord(4, 9, 6), 1, 2}},  // a function never stored
      {point, {makeOrderWord(5, 3, 0)}},        // ends inside the point
  };
  for (const auto& items : bad) {
    const WordHandle b = blockWith(items);
    const auto [read, end] = itemsIn(b, last_);
    EXPECT_EQ(end, ItemRead::Malformed);
    EXPECT_EQ(read, (std::vector<Values>{point}));
  }
}

TEST_F(PictureCodeTest, ItemsAreNumberedInTheirSegment) {
  const WordHandle b =
      blockWith({{makeValueWord(3, 5)}, {makeOrderWord(8, 1, 1)}, {makeValueWord(3, 0)}});
  PictureCodeReader r(b, 1, last_);
  PictureItem item;
  std::vector<int> indexes;
  while (r.next(item) == ItemRead::Item) indexes.push_back(item.index);
  EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace trevan
