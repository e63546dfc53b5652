// The segment routines.
#include "graphics/core/segroutines.h"

#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/piccode.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"

namespace trevan {

namespace {

// Attributes of the shared body of VISPIC, LPSPIC and PRIPIC.
constexpr int kVisibility = 1;
// As key-word bit 29 + a, visibility (1) lands on bit 30 and detectability (2) on bit 31, as
// kKeyVisible and kKeyDetectable; priority has no key bit.
constexpr int kDetectability = 2;
constexpr int kPriority = 8;
// Capability bit of devices that highlight.
constexpr int kHighlights = 128;

// Whether the current device keeps segments itself and no background device keeps a copy.
bool deviceKeepsSegmentsAlone() {
  DeviceTable& dt = deviceTable();
  // In this case no record is looked up: setAttribute only sends the order and asks the device for
  // an error.
  return hasCurrentDevice() && dt.current().deviceClass == 2 && dt.backgroundCode == -1;
}

// Asks a device that keeps segments itself for an error about `segment`.
void askDeviceError(int segment) {
  ControlBlock& cb = controlBlock();
  // Word 1 is cleared first, so a nonzero answer from control 67 is an error code, reported with
  // the segment as its argument.
  cb.word(1) = 0;
  DRVCTL(1, 67);
  if (cb.word(1) != 0) ERRHND(cb.word(1), segment);
}

// The record of `segment`: the open one when it is being stored, else
// looked up (error 92 when it is not stored).
StoredSegment recordOf(int segment) {
  const SegmentState& seg = segmentState();
  // The open segment is answered from the state only while openRecord is set; otherwise every
  // buffer is searched.
  if (seg.openSegment == segment && seg.openRecord != 0) return {seg.currentBlock, seg.openRecord};
  return findSegment(segment);
}

// Body of VISPIC, LPSPIC and PRIPIC: attribute `a` of `segment` becomes `value`.
void setAttribute(int segment, int value, int a) {
  const bool alone = deviceKeepsSegmentsAlone();
  StoredSegment r;
  if (!alone) {
    r = recordOf(segment);
    if (r.position == 0) return;
    DeviceTable& dt = deviceTable();
    const int keyPosition = r.position + kRecordKeyWord;
    if (a != kPriority) {
      // For example VISPIC(s, 0) clears bit 30 of the record's key word and LPSPIC(s, 1) sets bit
      // 31.
      const int bit = 29 + a;
      const std::uint32_t key = wordAt(r.block, keyPosition);
      setWordAt(r.block, keyPosition, value == 1 ? setBit(key, bit) : clearBit(key, bit));
      const SegmentState& seg = segmentState();
      const bool open =
          seg.openSegment == segment && seg.openRecord == r.position && seg.currentBlock == r.block;
      // The rest of an open segment made visible goes to the device as it comes.
      if (open && dt.current().deviceClass == 4 && a == kVisibility) dt.sendToDevice = value == 1;
    }
    // Mode 0 saves the recording flags and points the pseudo-driver at the record before the order
    // goes out; mode -1 below restores them, so both calls must bracket DRVORD.
    positionPictureDriver(r.block, r.position, 0, 0);
  }
  OrderBlock& ob = orderBlock();
  if (a == kPriority) {
    // Priority is order 15 with the plain value; the other attributes are order 14.
    ob.orderWord() = makeValueWord(15, static_cast<std::uint32_t>(segment));
    ob.data(1) = static_cast<std::uint32_t>(value);
  } else {
    ob.orderWord() = makeValueWord(14, static_cast<std::uint32_t>(segment));
    // The data word packs value and attribute: visibility on is 1*1*256+1 = 257, detectability on
    // 1*2*256+2 = 514, either off just a.
    ob.data(1) = static_cast<std::uint32_t>(value * a * 256 + a);
  }
  ob.count = 2;
  DRVORD();
  if (!alone) positionPictureDriver(r.block, r.position, -1, 0);
  // Every class-2 device is asked, whether or not the store also holds the segment.
  if (hasCurrentDevice() && deviceTable().current().deviceClass == 2) askDeviceError(segment);
}

// VISPIC, LPSPIC and PRIPIC: entry check, arguments, body.
void attributeRoutine(const PublicRoutine& routine, int segment, int value, int a, int high) {
  if (!ENTCHK(routine.number, routine.requirement)) return;
  // `high` is 1 for visibility and detectability and kMaxPriority for priority.
  segment = checkArgument(1, segment, 1, kMaxSegment);
  value = checkArgument(2, value, 0, high);
  setAttribute(segment, value, a);
}

}  // namespace

void RETAIN(int flag) {
  constexpr PublicRoutine kThis = publicRoutine("RETAIN");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  segmentState().retention = checkArgument(1, flag, 0, 1);
}

void SELBUF(WordHandle handle) {
  constexpr PublicRoutine kThis = publicRoutine("SELBUF");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  SegmentState& seg = segmentState();
  WordHandle before = kNoBlock;
  // The walk follows link words from the current buffer and takes at most liveBlockCount steps, so
  // a looping chain still ends; `before` ends as the predecessor of the found buffer.
  WordHandle b = seg.bufferKind != 0 && isBlock(seg.currentBuffer) ? seg.currentBuffer : kNoBlock;
  for (int n = liveBlockCount(); b != kNoBlock && b != handle && n > 0; --n) {
    before = b;
    const WordHandle link = wordAt(b, kBufLink);
    b = isBlock(link) ? link : kNoBlock;
  }
  if (b == kNoBlock || b != handle) return ERRHND(kErrNoBuffer, 0);
  // A buffer found below the head is unlinked from its predecessor and relinked as the new head;
  // the head itself needs no change.
  if (before != kNoBlock) {
    setWordAt(before, kBufLink, wordAt(b, kBufLink));
    setWordAt(b, kBufLink, seg.currentBuffer);
    seg.currentBuffer = b;
  }
  seg.currentBlock = b;
  // Storage mode 1 sends later segments to the segment buffer.
  seg.storageMode = 1;
}

void DATBUF(std::span<int> values, int n) {
  constexpr PublicRoutine kThis = publicRoutine("DATBUF");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  if (n <= 0) {
    errorBlock().argument = 2;
    return ERRHND(kErrBadCount, n);
  }
  const SegmentState& seg = segmentState();
  if (seg.currentBlock == kNoBlock || !isBlock(seg.currentBuffer))
    return ERRHND(kErrNoCurrentBuffer, 0);
  // Writes only positions 1..n that also fit in `values`; positions are 1-based.
  const auto put = [&values, n](int k, int v) {
    if (k <= n && static_cast<std::size_t>(k) <= values.size())
      values[static_cast<std::size_t>(k - 1)] = v;
  };
  const WordHandle primary = seg.currentBuffer;
  // Compacting first turns dead words into free area, so the reported free length counts them.
  compactBlock(primary);
  const int freeLength = freeAreaLength(primary);
  put(1, freeLength);
  int extensions = 0;
  WordHandle b = wordAt(primary, kBufNext);
  // Each extension block is compacted and counted; the count is capped by the live block count.
  for (int limit = liveBlockCount(); isBlock(b) && limit > 0; b = wordAt(b, kBufNext), --limit) {
    compactBlock(b);
    ++extensions;
  }
  // With n of 1 the smallest-free word is neither reported nor reset.
  if (n == 1) return;
  put(2, intAt(primary, kBufSmallestFree));
  // Reporting and then resetting starts a new period, so the next inquiry reports the smallest
  // free length since this one.
  setIntAt(primary, kBufSmallestFree, freeLength);
  put(3, intAt(primary, kBufSize));
  put(4, extensions);
}

void VISPIC(int segment, int visibility) {
  constexpr PublicRoutine kThis = publicRoutine("VISPIC");
  attributeRoutine(kThis, segment, visibility, kVisibility, 1);
}

void LPSPIC(int segment, int detectability) {
  constexpr PublicRoutine kThis = publicRoutine("LPSPIC");
  attributeRoutine(kThis, segment, detectability, kDetectability, 1);
}

void PRIPIC(int segment, int priority) {
  constexpr PublicRoutine kThis = publicRoutine("PRIPIC");
  attributeRoutine(kThis, segment, priority, kPriority, kMaxPriority);
}

void HGHPIC(int segment, int value) {
  constexpr PublicRoutine kThis = publicRoutine("HGHPIC");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  segment = checkArgument(1, segment, 1, kMaxSegment);
  value = checkArgument(2, value, 0, kMaxPriority);
  const DeviceSlot& device = deviceTable().current();
  // Highlighting is done only on a class-4 device with capability bit 128 whose segments are in
  // the segment buffer; otherwise nothing happens and no error is reported.
  if ((device.capability & kHighlights) == 0 || segmentState().storageMode != 1 ||
      device.deviceClass != 4)
    return;
  const StoredSegment r = findSegment(segment);
  if (r.position == 0) return;
  OrderBlock& ob = orderBlock();
  // The pseudo-driver gets the plain segment number, the value, and the record's block and
  // position, through function 8.
  ob.orderWord() = static_cast<std::uint32_t>(segment);
  ob.data(1) = static_cast<std::uint32_t>(value);
  ob.data(2) = r.block;
  ob.data(3) = static_cast<std::uint32_t>(r.position);
  ob.count = 4;
  PICDRV(8);
}

void DELPIC(int segment) {
  constexpr PublicRoutine kThis = publicRoutine("DELPIC");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  segment = checkArgument(1, segment, 1, kMaxSegment);
  DeviceTable& dt = deviceTable();
  // A class-2 device deletes its own copy with order 9; without a background device the store
  // holds nothing more, so the routine stops there.
  if (dt.current().deviceClass == 2) {
    ORDVAL(9, static_cast<std::uint32_t>(segment));
    askDeviceError(segment);
    if (dt.backgroundCode == -1) return;
  }
  const SegmentState& seg = segmentState();
  if (seg.storageMode == 1) return BUFDSP(3, segment);
  if (seg.storageMode == 2) return G1LIB(3, segment);
  // With no storage mode set the segment cannot exist: error 92.
  ERRHND(kErrSegmentMissing, segment);
}

void BGNNAM(int name) {
  constexpr PublicRoutine kThis = publicRoutine("BGNNAM");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  name = checkArgument(1, name, 1, kMaxName);
  SegmentState& seg = segmentState();
  // At most ten names are open at once; the error carries the current depth.
  if (seg.nameDepth >= kMaxNameDepth) return ERRHND(kErrTooManyNames, seg.nameDepth);
  ++seg.nameDepth;
  // Order 3 with a name opens it; ENDNAM sends order 3 with 0 to close the innermost.
  ORDVAL(3, static_cast<std::uint32_t>(name));
}

void ENDNAM() {
  constexpr PublicRoutine kThis = publicRoutine("ENDNAM");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  SegmentState& seg = segmentState();
  if (seg.nameDepth <= 0) return ERRHND(kErrNoOpenName, seg.nameDepth);
  --seg.nameDepth;
  ORDVAL(3, 0);
}

void LPSCTL(int value) {
  constexpr PublicRoutine kThis = publicRoutine("LPSCTL");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  value = checkArgument(1, value, 0, 1);
  // The value is kept for the primitives that follow and sent to the device as well.
  segmentState().detectability = value;
  ORDFUN(8, 7, static_cast<std::uint32_t>(value));
}

void INSCOL(int value) {
  constexpr PublicRoutine kThis = publicRoutine("INSCOL");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  segmentState().inscolValue = checkArgument(1, value, 0, 1);
}

void RDRDWI(int window) {
  constexpr PublicRoutine kThis = publicRoutine("RDRDWI");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  OrderBlock& ob = orderBlock();
  ob.orderWord() = makeOrderWord(2, 5, static_cast<std::uint32_t>(window));
  ob.count = 1;
  // A class-4 device takes the order through the picture-code driver (function 2) with status
  // cleared; other devices through DRVORD; both are then sent control 71.
  if (deviceTable().current().deviceClass == 4) {
    ob.status = 0;
    PICDRV(2);
  } else {
    DRVORD();
  }
  DRVCTL(0, 71);
}

}  // namespace trevan
