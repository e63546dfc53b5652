// The segment store: opening, finishing and deleting segments in the
// segment buffers, growth by extension blocks, compaction, lookup, the
// positioning of the pseudo-driver, and the library-file twin G1LIB.
//
// A segment opened in the store takes the whole free area of the block with
// the most usable room (free words less the directory's reserve); the
// drivers write into it and, when it is finished, the store keeps the words
// they used and gives the rest back as the free area. Deleted records stay
// in place as dead words until the block is compacted: when a new segment
// is opened and the block's free area has become smaller than its dead
// words, or when the segment routines ask for it.
#include <algorithm>
#include <climits>

#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/lowlayer.h"
#include "graphics/core/piccode.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"

namespace trevan {

namespace {

// Most steps any walk along block links takes: each block at most once.
int linkWalkLimit() { return liveBlockCount() + 1; }

// The record's length and key word.
int recordLength(WordHandle block, int p) { return intAt(block, p); }
std::uint32_t keyWordAt(WordHandle block, int p) { return wordAt(block, p + kRecordKeyWord); }

// Whether the record at `p` of `block` is the open segment's.
bool isOpenRecord(WordHandle block, int p) {
  const SegmentState& seg = segmentState();
  return seg.openRecord != 0 && block == seg.currentBlock && p == seg.openRecord;
}

// Counts a record that dies as dead words of its block. The open segment's
// record still spans its whole area: its words are counted when it is finished.
void countDead(WordHandle block, int p) {
  if (!isOpenRecord(block, p))
    setIntAt(block, kBufDead, intAt(block, kBufDead) + recordLength(block, p));
}

// The control words of control 66 for the record at `p` of `block` with
// area length `length`, of which `used` words are in use.
void setAreaWords(WordHandle block, int p, int length, int used) {
  ControlBlock& cb = controlBlock();
  cb.word(1) = static_cast<std::int32_t>(block);  // the record is named by its block
  cb.word(2) = length;
  cb.word(3) = used;
  cb.word(4) = 2;
  cb.word(5) = static_cast<std::int32_t>(block);
  cb.word(6) = p;
}

// Makes the free area of `block` the record of `keyWord`: writes the key
// word, enters the key in the directory and shortens the area by the words
// the directory took. Answers the record position; its area length is
// then the word there.
int claimFreeArea(WordHandle block, std::uint32_t keyWord) {
  const int p = intAt(block, kBufFree);
  setWordAt(block, p + kRecordKeyWord, keyWord);
  SegmentDirectory dir = blockDirectory(block);
  const int taken = dir.insert(static_cast<std::int32_t>(keyWord & kKeyMask), p);
  setIntAt(block, p, dir.lowestWord() - p);
  if (taken > 0) setIntAt(block, kBufSmallestFree, intAt(block, kBufSmallestFree) - taken);
  return p;
}

// Allocates an extension block of `size` words after `last` in the chain of
// `primary` and sets up its header and directory. No memory: error 194.
WordHandle appendExtension(WordHandle primary, WordHandle last, int size) {
  const WordHandle block = allocateWords(size);
  if (block == kNoBlock) {
    ERRHND(kErrSystem, 0);
    return kNoBlock;
  }
  const int growth = intAt(last, kBufGrowth);
  const int number = last == primary ? 1 : intAt(last, kBufLimit) + 1;
  const int freeLength = size - kBufOverhead;
  setWordAt(block, kBufLink, primary);
  setIntAt(block, kBufFree, kBufFirstRecord);
  setIntAt(block, kBufSize, size);
  setIntAt(block, kBufSmallestFree, freeLength);
  setIntAt(block, kBufDead, 0);
  setIntAt(block, kBufLimit, number);
  setWordAt(block, kBufNext, kNoBlock);
  setIntAt(block, kBufGrowth, growth);
  setIntAt(block, kBufFirstRecord, freeLength);
  setUpBlockDirectory(block);
  setWordAt(last, kBufNext, block);
  return block;
}

// The last block of the chain of `primary`.
WordHandle lastInChain(WordHandle primary) {
  WordHandle last = primary;
  for (int n = linkWalkLimit(); n > 0 && isBlock(wordAt(last, kBufNext)); --n)
    last = wordAt(last, kBufNext);
  return last;
}

// Whether the chain of `primary` may take another extension after `last`.
bool mayGrow(WordHandle primary, WordHandle last) {
  const int number = last == primary ? 0 : intAt(last, kBufLimit);
  return number < -intAt(primary, kBufLimit);
}

// Deletes the stored record `r` of segment `segment`: the pseudo-driver and
// the device drop it (order class 9), its words become dead and its key
// leaves the directory.
void deleteRecord(const StoredSegment& r, int segment) {
  const std::uint32_t key = keyWordAt(r.block, r.position) & kKeyMask;
  positionPictureDriver(r.block, r.position, 0, 0);
  ORDVAL(9, static_cast<std::uint32_t>(segment));
  countDead(r.block, r.position);
  setWordAt(r.block, r.position + kRecordKeyWord, 0);
  positionPictureDriver(r.block, r.position, -1, 0);
  blockDirectory(r.block).erase(static_cast<std::int32_t>(key));
}

// Chooses the block for a new segment in the current buffer: each block of
// the chain is compacted first when its free area has become smaller than
// its dead words; the most usable room wins (the earlier block on a tie).
// Below kMinimumUsable words the buffer grows, or error 13 ends the run.
WordHandle chooseBlock(int segment) {
  SegmentState& seg = segmentState();
  const WordHandle primary = seg.currentBuffer;
  WordHandle best = kNoBlock;
  int bestUsable = INT_MIN;
  WordHandle last = primary;
  int n = linkWalkLimit();
  for (WordHandle b = primary; isBlock(b) && n > 0; b = wordAt(b, kBufNext), --n) {
    const SegmentDirectory dir = blockDirectory(b);
    if (freeAreaLength(b) < intAt(b, kBufDead)) compactBlock(b);
    const int usable = freeAreaLength(b) - dir.reserve();
    if (usable > bestUsable) {
      best = b;
      bestUsable = usable;
    }
    last = b;
  }
  if (best == kNoBlock) return kNoBlock;
  seg.currentBlock = best;
  if (bestUsable >= kMinimumUsable) return best;
  if (!mayGrow(primary, last)) {
    ERRHND(kErrBufferLimit, segment);
    return kNoBlock;
  }
  best = appendExtension(primary, last, intAt(last, kBufGrowth));
  if (best != kNoBlock) seg.currentBlock = best;
  return best;
}

// ---- The dispatcher's operations ---------------------------------------------------

void openSegment(int segment) {
  if (!hasCurrentDevice()) return;
  SegmentState& seg = segmentState();
  const std::uint32_t key = segmentKey(deviceTable().currentSlot, segment);
  if (const StoredSegment old = locateKey(key); old.position != 0) {
    ERRHND(kErrSegmentExists, segment);
    deleteRecord(old, segment);
  }
  if (seg.currentBlock == kNoBlock) return;
  const WordHandle block = chooseBlock(segment);
  if (block == kNoBlock) return;
  const int p = claimFreeArea(block, key | kKeyVisible);
  seg.openRecord = p;
  setAreaWords(block, p, recordLength(block, p), kRecordContents);
  setRecordingFlagsForCurrentDevice();
}

void finishSegment() {
  SegmentState& seg = segmentState();
  DeviceTable& dt = deviceTable();
  const int p = seg.openRecord;
  if (p == 0) return;
  const WordHandle block = seg.currentBlock;
  const int area = recordLength(block, p);
  // The used length: 0 counts as the record header; a driver's answer
  // outside the area is kept inside it.
  const int used = std::clamp(controlBlock().word(1), kRecordContents, std::max(area, 2));
  const int rest = area - used;
  setIntAt(block, p, used);
  setIntAt(block, kBufFree, p + used);
  // An area filled to its end leaves no free words, and so no length word:
  // the word after it is the directory's.
  if (rest > 0) setIntAt(block, p + used, rest);
  setIntAt(block, kBufSmallestFree, std::min(intAt(block, kBufSmallestFree), rest));
  // A segment deleted while it was open leaves a dead record of the words it used.
  if (keyWordAt(block, p) == 0) setIntAt(block, kBufDead, intAt(block, kBufDead) + used);
  dt.sendToDevice = true;
  dt.record = false;
  dt.interpret = false;
  seg.openRecord = 0;
}

void deleteSegment(int segment) {
  const StoredSegment r = findSegment(segment);
  if (r.position != 0) deleteRecord(r, segment);
}

void deleteSlotSegments(int slot) {
  if (slot < 1 || slot > kDeviceSlots) return;
  const auto low = static_cast<std::int32_t>(segmentKey(slot, 0));
  const std::int64_t high = static_cast<std::int64_t>(slot) << 28;
  int n = linkWalkLimit();
  for (WordHandle b = firstStoreBlock(); b != kNoBlock && n > 0; b = nextStoreBlock(b), --n) {
    SegmentDirectory dir = blockDirectory(b);
    for (auto e = dir.firstAtLeast(low); e && e->key < high; e = dir.firstAtLeast(low)) {
      countDead(b, e->value);
      setWordAt(b, e->value + kRecordKeyWord, 0);
      dir.erase(e->key);
    }
  }
}

// Moves the open segment into a new extension block at the end of the
// current buffer's chain; answers 0, or -1 when the chain may not grow.
// The extension has the growth size, or, when that cannot hold the open
// area, room for the area and one growth size more.
int growBuffer() {
  SegmentState& seg = segmentState();
  const WordHandle old = seg.currentBlock;
  const int oldP = seg.openRecord;
  if (oldP == 0 || !isBlock(old)) return -1;
  const WordHandle primary = primaryOf(old);
  const WordHandle last = lastInChain(primary);
  if (!mayGrow(primary, last)) return -1;
  const int oldArea = recordLength(old, oldP);
  const int growth = intAt(last, kBufGrowth);
  const std::int64_t wanted =
      growth - kBufOverhead > oldArea ? growth : static_cast<std::int64_t>(oldArea) + growth;
  const WordHandle block = appendExtension(
      primary, last, static_cast<int>(std::min<std::int64_t>(wanted, kMaxBlockWords + 1LL)));
  if (block == kNoBlock) return -1;

  // The old record dies; its area is the old block's free area again.
  const std::uint32_t oldKey = keyWordAt(old, oldP);
  setWordAt(old, oldP + kRecordKeyWord, 0);
  blockDirectory(old).erase(static_cast<std::int32_t>(oldKey & kKeyMask));
  if (freeAreaLength(block) <= oldArea) return -1;

  // A segment deleted while open stays dead; a live one keeps its visibility
  // and detectability.
  int p = 0;
  if (oldKey != 0) {
    p = claimFreeArea(block, oldKey);
  } else {
    p = intAt(block, kBufFree);
    setWordAt(block, p + kRecordKeyWord, 0);
  }
  const auto from = blockWords(old).subspan(oldP - 1 + kRecordContents, oldArea - kRecordContents);
  std::ranges::copy(from, blockWords(block).begin() + (p - 1 + kRecordContents));
  seg.currentBlock = block;
  seg.openRecord = p;
  setAreaWords(block, p, recordLength(block, p), oldArea);
  DRVCTL(6, 66);
  return 0;
}

}  // namespace

// ---- Public operations ------------------------------------------------------------

void BUFDSP(int function, int& argument) {
  switch (function) {
    case 2:
      return finishSegment();
    case 3:
      return deleteSegment(argument);
    case 4:
      return deleteSlotSegments(argument);
    case 5:
      return PICDRV(argument);
    case 6:
      argument = growBuffer();
      return;
    default:
      return openSegment(argument);
  }
}

void G1LIB(int function, int& /*argument*/) {
  // No library file is ever opened, so there is nothing to open, finish,
  // delete, flush or close.
  if (function == 6) ERRLIN("G1LIB: Illegal code", 0);
}

void setUpBlockDirectory(WordHandle block) { SegmentDirectory::setUp(blockWords(block)); }

SegmentDirectory blockDirectory(WordHandle block) {
  SegmentDirectory dir(blockWords(block));
  if (!dir.intact()) ERRHND(kErrSystem, dir.poolReference());
  return dir;
}

int freeAreaLength(WordHandle block) {
  return SegmentDirectory(blockWords(block)).lowestWord() - intAt(block, kBufFree);
}

void setRecordingFlagsForCurrentDevice() {
  if (!hasCurrentDevice()) return;
  DeviceTable& dt = deviceTable();
  const int cls = dt.current().deviceClass;
  if (cls == 4) {
    dt.record = true;
    dt.sendToDevice = false;
  } else if (cls == 2 && dt.backgroundCode != -1) {
    dt.interpret = true;
  }
}

// ---- Lookup and the walk over the blocks ------------------------------------------------

WordHandle primaryOf(WordHandle block) {
  return intAt(block, kBufLimit) > 0 ? wordAt(block, kBufLink) : block;
}

WordHandle firstStoreBlock() {
  const WordHandle head = segmentState().currentBuffer;
  return isBlock(head) ? head : kNoBlock;
}

WordHandle nextStoreBlock(WordHandle block) {
  if (const WordHandle next = wordAt(block, kBufNext); isBlock(next)) return next;
  const WordHandle previous = wordAt(primaryOf(block), kBufLink);
  return isBlock(previous) ? previous : kNoBlock;
}

StoredSegment locateKey(std::uint32_t key) {
  int n = linkWalkLimit();
  for (WordHandle b = firstStoreBlock(); b != kNoBlock && n > 0; b = nextStoreBlock(b), --n) {
    if (const auto p = blockDirectory(b).find(static_cast<std::int32_t>(key)))
      return {b, *p};
  }
  return {};
}

StoredSegment findSegment(int segment) {
  segment = ARGCHK(segment, 1, kMaxSegment);
  StoredSegment r;
  if (hasCurrentDevice()) r = locateKey(segmentKey(deviceTable().currentSlot, segment));
  if (r.position == 0) ERRHND(kErrSegmentMissing, segment);
  return r;
}

// ---- Positioning and compaction ----------------------------------------------------------

void positionPictureDriver(WordHandle block, int position, int mode, int flags) {
  SegmentState& seg = segmentState();
  DeviceTable& dt = deviceTable();
  if (mode == -1) {
    dt.sendToDevice = seg.savedFlags.sendToDevice;
    dt.record = seg.savedFlags.record;
    dt.interpret = seg.savedFlags.interpret;
    return;
  }
  if ((flags & 1) != 0) {
    seg.rememberedDevice = dt.currentCode;
    const int type = dt.slot(slotOfKey(keyWordAt(block, position))).driverType;
    if (type != 0) SELNUM(kDeviceCodeTable[type]);
  }
  seg.savedFlags = {dt.sendToDevice, dt.record, dt.interpret};
  setRecordingFlagsForCurrentDevice();
  ControlBlock& cb = controlBlock();
  cb.word(1) = static_cast<std::int32_t>(block);
  cb.word(2) = mode;
  cb.word(3) = static_cast<std::int32_t>(block);
  cb.word(4) = position;
  DRVCTL(4, 68);
  if ((flags & 2) != 0 && seg.rememberedDevice != -1) SELNUM(seg.rememberedDevice);
}

void compactBlock(WordHandle block) {
  if (intAt(block, kBufDead) == 0) return;
  const SegmentState& seg = segmentState();
  if (seg.openRecord != 0 && block == seg.currentBlock) return;
  DeviceTable& dt = deviceTable();
  const RecordingFlags saved{dt.sendToDevice, dt.record, dt.interpret};
  SegmentDirectory dir = blockDirectory(block);
  const int end = intAt(block, kBufFree);
  auto words = blockWords(block);
  int to = kBufFirstRecord;
  for (int p = kBufFirstRecord; p < end;) {
    const int length = recordLength(block, p);
    if (length < kRecordContents || length > end - p) return ERRHND(kErrSystem, block);
    const std::uint32_t key = keyWordAt(block, p);
    if (key != 0 && to != p) {
      positionPictureDriver(block, p, 1, 1);
      std::copy_n(words.begin() + (p - 1), length, words.begin() + (to - 1));
      dir.setValue(static_cast<std::int32_t>(key & kKeyMask), to);
      positionPictureDriver(block, to, 2, 2);
    }
    if (key != 0) to += length;
    p += length;
  }
  setIntAt(block, kBufFree, to);
  setIntAt(block, to, dir.lowestWord() - to);
  setIntAt(block, kBufDead, 0);
  dt.sendToDevice = saved.sendToDevice;
  dt.record = saved.record;
  dt.interpret = saved.interpret;
}

}  // namespace trevan
