// Test support: reading back the buffer driver's records.
#include "graphics/testing/buffer_records.h"

#include <array>
#include <bit>

#include "graphics/core/protocol.h"
#include "graphics/drivers/buffer_driver.h"

namespace trevan::testing {

namespace {

// Data words that follow an order word stored whole.
int dataWords(std::uint32_t word) {
  const int cls = orderClass(word);
  if (cls == 3 || cls == 8 || cls == 12) return 0;
  return static_cast<int>(orderN(word));
}

}  // namespace

// Walks the items from word position + 2 up to position + length and turns each into an order call
// (function 2). A compressed point (class 5, function at most 11, N below 8) reads a word only for
// each axis whose same-bit is clear and takes the other axes from the previous point. For example,
// with kSameY set it reads x and z and repeats the last y.
std::vector<RecordedCall> decodeBufferRecord(WordHandle block, int position, int length) {
  std::vector<RecordedCall> calls;
  // Zero words read as 0.0, so the previous point starts at the origin.
  std::array<std::uint32_t, 3> last{};  // the previous point's coordinates, as words
  const int end = position + length;
  for (int p = position + 2; p < end;) {
    RecordedCall c;
    c.function = 2;
    std::uint32_t word = wordAt(block, p++);
    if (orderClass(word) == 5 && orderFunction(word) <= 11 && orderN(word) < 8) {
      constexpr std::array<std::uint32_t, 3> kSame = {kSameX, kSameY, kSameZ};
      for (int axis = 0; axis < 3; ++axis) {
        if ((word & kSame[axis]) == 0) last[axis] = wordAt(block, p++);
        c.data.push_back(last[axis]);
      }
      // The same-bits are cleared so that the order word matches what the driver received.
      word &= ~(kSameX | kSameY | kSameZ);
    } else {
      for (int k = dataWords(word); k > 0; --k) c.data.push_back(wordAt(block, p++));
    }
    // The reset comes after the order's own data has been taken, so only the items after a class-1
    // order start from the origin.
    if (orderClass(word) == 1) last = {};
    c.orderWord = word;
    calls.push_back(std::move(c));
  }
  return calls;
}

std::vector<std::string> bufferRecordTexts(WordHandle block, int position) {
  std::vector<std::string> texts;
  // Word `position` holds the record's length.
  for (const RecordedCall& c : decodeBufferRecord(block, position, intAt(block, position)))
    texts.push_back(c.text());
  return texts;
}

}  // namespace trevan::testing
