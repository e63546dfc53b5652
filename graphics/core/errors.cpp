// Error reports and the fatal shutdown of the graphics system.
#include "graphics/core/errors.h"

#include <set>
#include <string>

#include "frame/start/utilor.h"
#include "graphics/core/arena.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// Frees every block of the buffer list that starts at `head`: each primary
// block with its chain of extension blocks. A handle met twice ends the walk,
// so broken links cannot make it loop.
void freeBufferList(WordHandle head) {
  std::set<WordHandle> seen;
  for (WordHandle primary = head; isBlock(primary) && seen.insert(primary).second;) {
    const WordHandle previous = wordAt(primary, kBufLink);
    for (WordHandle ext = wordAt(primary, kBufNext); isBlock(ext) && seen.insert(ext).second;) {
      WordHandle next = wordAt(ext, kBufNext);
      releaseWords(ext);
      ext = next;
    }
    releaseWords(primary);
    primary = previous;
  }
}

}  // namespace

ErrorBlock& errorBlock() {
  static ErrorBlock b;
  return b;
}

void resetErrorBlockForTests() { errorBlock() = ErrorBlock{}; }

void ERRHND(int code, int value) {
  ErrorBlock& eb = errorBlock();
  // A driver's error during the shutdown would only start it again.
  if (eb.shuttingDown) return;
  eb.value = value;
  eb.errorNumber = code / 10;
  eb.severity = code - 10 * eb.errorNumber;
  // Let the device show the open segment as far as it got.
  if (segmentState().openSegment > 0 && hasCurrentDevice()) {
    controlBlock().controlWord = 71;
    DRVCAL(4);
  }
  ERRSHO(eb);
  if (eb.severity == 3 || eb.severity == 4) {
    FATSHD();
    PRGSTP(1);
  }
}

void ERRSHO(const ErrorBlock& block) {
  ERRLIN("**VOPX ERROR   ", block.errorNumber);
  ERRLIN("* SEVERITY     ", block.severity);
  ERRLIN("* CALL NO.     ", block.callNumber);
  ERRLIN("* ROUTINE NO.  ", block.routine);
  ERRLIN("* ARGUMENT NO. ", block.argument);
  ERRLIN("* VALUE        ", block.value);
  ERRLIN("**VOPX VERSION ", block.version);
}

void ERRLIN(std::string_view label, int value) {
  int input = 0;
  int output = 0;
  STDUNT(2, input, output);
  std::string line = " ";
  line += label;
  line += ' ';
  line += formatIntegerField(value, 10);
  (void)recio::write(output, line);
}

void FATSHD() {
  if (!defaultsDone()) return;
  ErrorBlock& eb = errorBlock();
  if (eb.shuttingDown) return;
  eb.shuttingDown = true;
  DeviceTable& dt = deviceTable();
  SegmentState& seg = segmentState();

  if (seg.openSegment > 0) {
    ORDVAL(10, 0);
    seg.openSegment = 0;
    // Orders from here on go to the devices themselves, not into a record.
    dt.sendToDevice = true;
    dt.record = false;
    dt.interpret = false;
  }
  for (int k = 1; k <= kDeviceSlots; ++k) {
    const int type = dt.slot(k).driverType;
    if (type == 0) continue;
    dt.currentDriverType = type;
    dt.currentSlot = k;
    dt.currentCode = kDeviceCodeTable[type];
    ORDFUN(8, 4, 255);
    DRVCAL(3);
    dt.slot(k) = DeviceSlot{};
  }
  dt.currentCode = -1;
  dt.currentSlot = 0;
  dt.currentDriverType = 0;
  if (seg.libraryOpen) {
    int unused = 0;
    G1LIB(5, unused);
  }
  if (seg.bufferKind == 2) freeBufferList(seg.currentBuffer);
  forgetDefaults();
  seg.currentBuffer = kNoBlock;
  seg.currentBlock = kNoBlock;
  eb.shuttingDown = false;
}

}  // namespace trevan
