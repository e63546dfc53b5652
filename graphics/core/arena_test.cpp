// Tests of the word memory.
#include "graphics/core/arena.h"

#include <gtest/gtest.h>

namespace trevan {
namespace {

class WordArena : public ::testing::Test {
 protected:
  // The arena is one static table shared by every test. Resetting it around each test restarts the
  // handles at 1 and the live count at 0, so counts such as liveBlockCount are exact.
  void SetUp() override { resetWordArenaForTests(); }
  void TearDown() override { resetWordArenaForTests(); }
};

TEST_F(WordArena, BlocksStartZeroedAndAreReachedByPosition) {
  WordHandle a = allocateWords(3);
  ASSERT_NE(a, kNoBlock);
  EXPECT_EQ(blockSize(a), 3);
  EXPECT_EQ(wordAt(a, 1), 0U);
  setIntAt(a, 3, -12345);
  EXPECT_EQ(intAt(a, 3), -12345);
  // The signed value is stored as its 32-bit pattern; position 3 is element 2 of the span.
  EXPECT_EQ(blockWords(a)[2], static_cast<std::uint32_t>(-12345));
  // Outside the block reads give 0 and writes are ignored.
  setWordAt(a, 4, 7);
  // Position 0 is outside as well, since positions are 1-based.
  setWordAt(a, 0, 7);
  EXPECT_EQ(wordAt(a, 4), 0U);
  EXPECT_EQ(wordAt(a, 0), 0U);
  EXPECT_EQ(liveBlockCount(), 1);
}

TEST_F(WordArena, ReleasedHandlesNameNothingAndAreNotReused) {
  WordHandle a = allocateWords(10);
  const WordHandle kept = a;
  // Only the caller's variable is cleared. `kept` still holds the old number, which now names
  // nothing and is not handed out again to `b`.
  releaseWords(a);
  EXPECT_EQ(a, kNoBlock);
  EXPECT_FALSE(isBlock(kept));
  EXPECT_EQ(blockSize(kept), 0);
  EXPECT_TRUE(blockWords(kept).empty());
  const WordHandle b = allocateWords(10);
  EXPECT_NE(b, kept);
  WordHandle again = kept;
  // Releasing `kept` again finds no live block, so the count stays at 1, for `b`.
  releaseWords(again);  // releasing twice does nothing
  EXPECT_EQ(liveBlockCount(), 1);
}

TEST_F(WordArena, RequestsOutsideTheLimitsGetNoBlock) {
  EXPECT_EQ(allocateWords(0), kNoBlock);
  EXPECT_EQ(allocateWords(-5), kNoBlock);
  // One word over the limit is refused without asking for memory.
  EXPECT_EQ(allocateWords(kMaxBlockWords + 1), kNoBlock);
  EXPECT_FALSE(isBlock(kNoBlock));
  EXPECT_EQ(liveBlockCount(), 0);
}

}  // namespace
}  // namespace trevan
