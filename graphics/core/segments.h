// Segment state of the graphics core and the segment-buffer dispatcher.
//
// Retained picture segments live in segment buffers: word blocks of the
// word memory (arena.h) made by ALOBUF, each a primary block with a chain of
// extension blocks, linked into a list whose head is the current buffer.
// Buffer header words (1-based): 1 link (primary: the primary allocated
// before it; extension: its primary), 2 free pointer, 3 size, 4 smallest
// free length, 5 dead words, 6 minus the extension limit (extension: its
// number in the chain), 7 next extension block, 8 growth size; the records
// start at word 9. The core reaches the store through BUFDSP.
#pragma once

#include "graphics/core/arena.h"

namespace trevan {

// Highest segment number.
inline constexpr int kMaxSegment = 268435455;
// Most names open at once inside a segment.
inline constexpr int kMaxNameDepth = 10;

// Buffer header word positions.
inline constexpr int kBufLink = 1;         // previous primary (primary) / its primary (extension)
inline constexpr int kBufFree = 2;         // free pointer
inline constexpr int kBufSize = 3;         // size in words
inline constexpr int kBufSmallestFree = 4; // smallest free-area length since the last inquiry
inline constexpr int kBufDead = 5;         // words in dead records
inline constexpr int kBufLimit = 6;        // minus the extension limit / number in the chain
inline constexpr int kBufNext = 7;         // next extension block
inline constexpr int kBufGrowth = 8;       // growth size in words
inline constexpr int kBufFirstRecord = 9;  // first record position

// The segment state.
struct SegmentState {
  int openSegment = 0;                  // number of the open picture segment; 0 none
  int pendingName = 0;                  // primitive name pending for the next primitive; 0 none
  int nameDepth = 0;                    // names open in the open segment (0-10)
  WordHandle currentBuffer = kNoBlock;  // head of the buffer list: current buffer's primary
  WordHandle currentBlock = kNoBlock;   // block that holds the open segment, or chosen last
  int openRecord = 0;                   // position of the open segment's record; 0 none
  int storageMode = 0;                  // 0 none, 1 segment buffer, 2 library file
  int bufferKind = 0;                   // 0 no buffer yet, 2 heap buffers (ALOBUF)
  int retention = 0;                    // 1: segments on class-4 and class-2 devices are kept
  bool libraryOpen = false;             // library files open
  int segmentOutput = -1;               // -1 closed, 0 open, 1 missing segment already reported
  int detectability = 1;                // detectability control of the primitives that follow
  int inscolValue = 0;                  // the INSCOL option word
};

// The segment state of the run.
SegmentState& segmentState();
// Puts it back to its defaults. For tests.
void resetSegmentStateForTests();

// Whether the open segment on the current device is stored in the segment
// buffer: with retention on a device of class above 2, always on a device
// of class 1, and with retention on a device of class 2 while a background
// device is set.
bool segmentIsStored();

// The segment-buffer dispatcher: 1 open a segment (argument: its number), 2
// finish it, 3 delete a segment (its number), 4 delete the segments of a
// device slot (the slot), 5 call the pseudo-driver (its function), 6 let the
// current buffer grow (answers 0 grown, -1 not possible).
void BUFDSP(int function, int& argument);
// Sets up the segment directory in the top words of the new block `block`.
void setUpBlockDirectory(WordHandle block);

}  // namespace trevan
