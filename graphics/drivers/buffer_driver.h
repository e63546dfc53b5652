// The buffer driver (device code 0, device class 1): draws nothing and
// stores the orders it receives into the record of the segment being
// stored, in the area the segment store hands it with control 66.
//
// Orders are stored almost as they come: the order word and its data words.
// Points (class 5, N = 0, functions 0-11) are compressed: a coordinate equal
// to the same coordinate of the previous point is left out and marked in the
// order word (bit 8 x, bit 9 y, bit 10 z); the first point of a segment is
// compared with the origin. Update orders (class 8 function 10), colour
// orders other than functions 0, 2 and 3 and the classes 0, 6, 9, 10, 13,
// 14 and 15 are not stored. Words pass through a stage of 50 before they go
// to the block. When the area is full the order's status is 1; the rest of
// the order is stored when the store has grown the buffer and the core
// sends the same order again.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/core/arena.h"
#include "graphics/core/protocol.h"

namespace trevan {

// Words the stage holds before it is written to the block.
inline constexpr int kBufferStageWords = 50;
// Order-word bits that mark a point coordinate equal to the previous one.
inline constexpr std::uint32_t kSameX = 256;
inline constexpr std::uint32_t kSameY = 512;
inline constexpr std::uint32_t kSameZ = 1024;

// The buffer driver's state.
struct BufferDriverState {
  int areaMode = 0;             // 0 no area (orders are ignored), else from control 66 word 4
  WordHandle block = kNoBlock;  // block of the record
  int record = 0;               // record position p
  int end = 0;                  // first position that may not be written
  int writeCounter = 0;         // position of the next word, counting the staged ones
  std::array<std::uint32_t, kBufferStageWords> stage{};  // words waiting to be written
  int staged = 0;                                        // words in the stage
  std::array<std::uint32_t, kOrderBlockWords> item{};   // the item being stored
  int itemNext = 0;             // index (1-based) of the item's next word; 0 none
  int itemLast = 0;             // index of the item's last word
  bool itemEndsRun = false;     // the stage is written out after the item (class 1)
  std::array<float, 3> lastPoint{};  // the previous point's x, y, z
  int wordsPerCoordinate = 1;   // words of one stored coordinate
};

// The buffer driver's state of the run.
BufferDriverState& bufferDriverState();
// Puts it back to its state after load. For tests.
void resetBufferDriverForTests();

// The buffer driver's entry: 2 store the order, 4 execute the control
// (64 open, 65 characteristics, 66 set the area, 69 used length); other
// functions and controls do nothing.
void BUFDRV(int function, OrderBlock& order, ControlBlock& control);

}  // namespace trevan
