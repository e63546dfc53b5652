// The buffer driver: storing orders into the segment record, point
// compression, the stage, and the controls.
#include "graphics/drivers/buffer_driver.h"

#include <algorithm>
#include <bit>

#include "graphics/core/lowlayer.h"

namespace trevan {

namespace {

// Reals of the characteristics reply: x and y resolution, the largest
// coordinate, the aspect, the smallest step, the pixel ratio.
constexpr std::array<float, 6> kCharacteristics = {1.0F, 1.0F, 10000.0F, 1.0F, 0.00001F, 1.0F};

// What becomes of an order.
enum class Storage : std::uint8_t {
  Drop,   // not stored
  Whole,  // the order word and all its data words
  Point,  // a compressed point
};

// How the order with order word `word` and `count` words is stored.
Storage storageOf(std::uint32_t word, int count) {
  const int cls = orderClass(word);
  const int function = orderFunction(word);
  switch (cls) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 12:
      return Storage::Whole;
    case 8:
      return function == 10 ? Storage::Drop : Storage::Whole;
    case 11:
      return function == 0 || function == 2 || function == 3 ? Storage::Whole : Storage::Drop;
    case 5:
      // A point carries x, y and z; anything else is kept as it came.
      return orderN(word) == 0 && function <= 11 && count == 4 ? Storage::Point : Storage::Whole;
    default:
      return Storage::Drop;
  }
}

// Writes the stage to the block, at the positions just below the write counter.
void writeStage(BufferDriverState& s) {
  if (s.staged == 0) return;
  WRDCPY(s.block, s.writeCounter - s.staged, s.stage, s.staged, 1);
  s.staged = 0;
}

// Makes the item of a compressed point: the order word with the bits of the
// coordinates equal to the previous point's, then the others; they become
// the previous point's.
void makePointItem(BufferDriverState& s, const OrderBlock& order) {
  std::uint32_t word = order.orderWord();
  int n = 1;
  constexpr std::array<std::uint32_t, 3> kSame = {kSameX, kSameY, kSameZ};
  for (int axis = 0; axis < 3; ++axis) {
    const float v = order.real(2 + axis);
    if (v == s.lastPoint[axis]) {
      word |= kSame[axis];
      continue;
    }
    s.lastPoint[axis] = v;
    s.item[n++] = std::bit_cast<std::uint32_t>(v);
  }
  s.item[0] = word;
  s.itemLast = 1 + (n - 1) * s.wordsPerCoordinate;
}

// Copies the item word by word through the stage; answers false when the
// area is full before its end (the item's next index is kept).
bool copyItem(BufferDriverState& s) {
  while (s.itemNext <= s.itemLast) {
    if (s.staged == kBufferStageWords || s.writeCounter >= s.end) writeStage(s);
    if (s.writeCounter >= s.end) return false;
    s.stage[s.staged++] = s.item[s.itemNext - 1];
    ++s.writeCounter;
    ++s.itemNext;
  }
  s.itemNext = 0;
  if (s.itemEndsRun) writeStage(s);
  return true;
}

// Stores the order of the order block.
void storeOrder(BufferDriverState& s, OrderBlock& order) {
  if (s.areaMode == 0) return;
  // An item left over from a full area goes on; the order is the same one sent again.
  if (s.itemNext == 0) {
    const std::uint32_t word = order.orderWord();
    const int count = std::clamp(order.count, 1, kOrderBlockWords);
    const int cls = orderClass(word);
    if (cls == 10 || cls == 1) s.lastPoint = {};
    if (cls == 10) writeStage(s);
    const Storage how = storageOf(word, count);
    if (how == Storage::Drop) return;
    if (how == Storage::Point) {
      makePointItem(s, order);
    } else {
      std::copy_n(order.words.begin(), count, s.item.begin());
      s.itemLast = count;
    }
    s.itemNext = 1;
    s.itemEndsRun = cls == 1;
  }
  if (!copyItem(s)) order.status = 1;
}

// Executes the control of the control block.
void executeControl(BufferDriverState& s, OrderBlock& order, ControlBlock& control) {
  switch (control.code() & 127) {
    case 64:
      s = BufferDriverState{};
      control.word(4) = 1;
      control.word(5) = 0;
      control.word(6) = 1;
      break;
    case 65: {
      order.setInteger(8, 1);
      order.setInteger(16, 5);
      const int wanted = std::clamp(control.word(3), 0, static_cast<int>(kCharacteristics.size()));
      for (int j = 0; j < wanted; ++j) order.setReal(kFirstRealPosition + j, kCharacteristics[j]);
      break;
    }
    case 66:
      // The words of the old area are written before the new one is taken.
      writeStage(s);
      s.areaMode = control.word(4) & 7;
      s.block = static_cast<WordHandle>(control.word(5));
      s.record = control.word(6);
      s.end = s.record + control.word(2);
      s.writeCounter = s.record + control.word(3);
      break;
    case 69:
      writeStage(s);
      control.word(1) = s.writeCounter - s.record;
      break;
    default:
      break;
  }
}

}  // namespace

BufferDriverState& bufferDriverState() {
  static BufferDriverState s;
  return s;
}

void resetBufferDriverForTests() { bufferDriverState() = BufferDriverState{}; }

void BUFDRV(int function, OrderBlock& order, ControlBlock& control) {
  BufferDriverState& s = bufferDriverState();
  if (function == 2) storeOrder(s, order);
  if (function == 4) executeControl(s, order, control);
}

}  // namespace trevan
