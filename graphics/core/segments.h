// Segment state of the graphics core and the segment store.
//
// Retained picture segments live in segment buffers: word blocks of the
// word memory (arena.h) made by ALOBUF, each a primary block with a chain of
// extension blocks, linked into a list whose head is the current buffer.
// Buffer header words (1-based): 1 link (primary: the primary allocated
// before it; extension: its primary), 2 free pointer, 3 size, 4 smallest
// free length, 5 dead words, 6 minus the extension limit (extension: its
// number in the chain), 7 next extension block, 8 growth size. Link words
// hold block handles.
//
// Records follow one another from word 9; a record at position p holds its
// length at p (header included; while its segment is open, the whole area
// handed to the drivers), its key word at p + 1 and the driver's contents
// from p + 2. The key word is 0 for a dead record; otherwise bit 30 is the
// visibility, bit 31 the detectability, bits 28-29 the device slot - 1 and
// bits 0-27 the segment number. The free area follows the last record and
// ends below the segment directory (segdirectory.h) in the block's top
// words; its first word holds its length.
//
// The core reaches the store through BUFDSP: open a segment, finish it,
// delete one or all of a device slot, call the picture-code pseudo-driver,
// grow the buffer. The pseudo-driver and the segment routines use the
// lookup, the positioning of the pseudo-driver (control 68), the compaction
// and the walk over the blocks declared here as well.
#pragma once

#include <cstdint>

#include "graphics/core/arena.h"
#include "graphics/core/segdirectory.h"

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
// Header and directory words of a new block: its free area is its size less these.
inline constexpr int kBufOverhead = kBufFirstRecord - 1 + kNewDirectoryWords;

// Record word offsets from the record position.
inline constexpr int kRecordKeyWord = 1;   // the key word
inline constexpr int kRecordContents = 2;  // the first word the drivers write
// Key word bits: visibility, detectability; the rest is the segment key.
inline constexpr std::uint32_t kKeyVisible = 1U << 30;
inline constexpr std::uint32_t kKeyDetectable = 1U << 31;
inline constexpr std::uint32_t kKeyMask = kKeyVisible - 1;
// Fewest usable free words in which a segment is opened.
inline constexpr int kMinimumUsable = 10;

// Error codes the store reports (error number * 10 + severity).
inline constexpr int kErrSegmentMissing = 92;  // picture segment does not exist
inline constexpr int kErrSegmentExists = 102;  // picture segment already exists (replaced)

// The segment key of `segment` on device slot `slot` (1-4): the key word
// without its visibility and detectability bits.
constexpr std::uint32_t segmentKey(int slot, int segment) {
  return (static_cast<std::uint32_t>(slot - 1) << 28) + static_cast<std::uint32_t>(segment);
}
// The device slot (1-4) of a key word.
constexpr int slotOfKey(std::uint32_t keyWord) { return static_cast<int>((keyWord >> 28) & 3U) + 1; }
// The segment number of a key word.
constexpr int segmentOfKey(std::uint32_t keyWord) {
  return static_cast<int>(keyWord & ((1U << 28) - 1));
}
// `word` with bit `bit` set; a bit of 32 or more leaves it unchanged.
constexpr std::uint32_t setBit(std::uint32_t word, int bit) {
  return (bit >= 0 && bit < 32) ? word | (1U << bit) : word;
}
// `word` with bit `bit` cleared; a bit of 32 or more leaves it unchanged.
constexpr std::uint32_t clearBit(std::uint32_t word, int bit) {
  return (bit >= 0 && bit < 32) ? word & ~(1U << bit) : word;
}

// The three recording flags of the device table, as positioning saves them.
struct RecordingFlags {
  bool sendToDevice = true;  // orders go to the device
  bool record = false;       // orders go to the picture-code pseudo-driver
  bool interpret = false;    // orders go to both
};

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
  RecordingFlags savedFlags;            // recording flags saved by the last positioning
  int rememberedDevice = -1;            // device code positioning selects again; -1 none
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

// The segment-buffer dispatcher: 1 (and any function outside 1-6) open a
// segment on the current device (argument: its number), 2 finish the open
// segment with the used length in control word 1, 3 delete a segment (its
// number), 4 delete the segments of a device slot (the slot), 5 call the
// pseudo-driver (its function), 6 move the open segment into a new
// extension block (answers 0 grown, -1 not possible).
void BUFDSP(int function, int& argument);
// The library-file twin of BUFDSP. Library files are never opened here:
// 5 (close them all) does nothing, 6 writes " G1LIB: Illegal code" with
// value 0; the other functions do nothing.
void G1LIB(int function, int& argument);

// Sets up the segment directory in the top words of the new block `block`.
void setUpBlockDirectory(WordHandle block);

// A stored record: its block and its position there (0: none).
struct StoredSegment {
  WordHandle block = kNoBlock;  // the block that holds the record
  int position = 0;             // the record position; 0 when not found
};

// Looks segment `segment` (1-268435455, checked as an argument) of the
// current device slot up in every buffer; reports error 92 with the number
// when it is not stored.
StoredSegment findSegment(int segment);
// The record of `key` (segmentKey) in any buffer, without a report.
StoredSegment locateKey(std::uint32_t key);
// Points the pseudo-driver at the record at `position` of `block` (control
// 68: the block, `mode`, the block, the position) after saving the
// recording flags and setting them for the current slot as opening does.
// Mode -1 only restores the flags saved last. Flags bit 0: first select the
// device owning the record, remembering the current one; bit 1: afterwards
// select the remembered device again. Modes: 0 an order about the stored
// segment follows, 1 the record is about to move, 2 it has moved here.
void positionPictureDriver(WordHandle block, int position, int mode, int flags);
// Moves the live records of `block` down over its dead ones (each move
// announced to the pseudo-driver), so that the dead words join the free
// area. Does nothing without dead words or while the block holds the open
// segment.
void compactBlock(WordHandle block);
// The directory of `block`; a broken one is reported as error 194 (fatal).
SegmentDirectory blockDirectory(WordHandle block);
// Length of the free area of `block`: from its free pointer to below its directory.
int freeAreaLength(WordHandle block);
// Sets the recording flags for the current device as opening a segment
// does: class 4 records (and does not send), class 2 with a background
// device interprets.
void setRecordingFlagsForCurrentDevice();

// The blocks of every buffer in list order: the current buffer's primary,
// its extension blocks, then the primary allocated before it, and so on.
// First block (kNoBlock when there is no buffer), and the one after `block`.
WordHandle firstStoreBlock();
WordHandle nextStoreBlock(WordHandle block);
// The primary block of the buffer that `block` belongs to.
WordHandle primaryOf(WordHandle block);

}  // namespace trevan
