// Device windows: the device-window routines, their shared body and the
// deletion of the segments stored for cleared windows.
#include "graphics/core/devwindows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/core/arena.h"
#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/input.h"
#include "graphics/core/piccode.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"

namespace trevan {

namespace {

// One range check of a device-window routine: its data word `index`
// (0-based) is argument `argument` and must lie in low..high.
struct WindowArgumentCheck {
  int routine;   // routine number
  int index;     // the data word checked
  int argument;  // its argument number
  int low;       // lowest allowed value
  int high;      // highest allowed value
};

constexpr auto kWindowArgumentChecks = std::to_array<WindowArgumentCheck>({
    {publicRoutine("NITDWI").number, 0, 2, 1, 4},  // kind
    {publicRoutine("VISDWI").number, 0, 2, 0, 1},  // flag
    {publicRoutine("MOVDWI").number, 2, 4, 0, 1},  // flag
    {publicRoutine("MOVDWI").number, 3, 5, 1, 4},  // corner
    {publicRoutine("RSZDWI").number, 2, 4, 0, 1},  // flag
});

// The input tool that takes windows into input or out of it.
constexpr int kInputWindowsTool = 802;

// Whether the current device's stored segments carry the device window in
// which they were begun: picture code kept for a device of class 4, or for
// the background device beside a device of class 2. The records of a
// buffer device hold its own orders and no window.
bool segmentsCarryWindows() {
  if (!hasCurrentDevice() || segmentState().currentBuffer == kNoBlock) return false;
  DeviceTable& dt = deviceTable();
  const int cls = dt.current().deviceClass;
  return cls > 2 || (cls == 2 && dt.backgroundCode != -1);
}

// Deletes from `block` the segments of `slot` begun in one of `windows`:
// their words become the block's dead words, their key words 0, and their
// keys leave the block's directory.
void clearWindowsInBlock(WordHandle block, int slot, std::span<const int> windows) {
  SegmentDirectory dir = blockDirectory(block);
  std::vector<DirectoryEntry> cleared;
  const auto low = static_cast<std::int32_t>(segmentKey(slot, 0));
  const auto high = static_cast<std::int32_t>(static_cast<std::uint32_t>(slot) << 28);
  dir.forEachInRange(low, high, [&](const DirectoryEntry& e) {
    // A record of the header alone holds no window.
    const int p = e.value;
    if (intAt(block, p) > kPicWindow &&
        std::ranges::find(windows, intAt(block, p + kPicWindow)) != windows.end())
      cleared.push_back(e);
    return true;
  });
  for (const DirectoryEntry& e : cleared) {
    setIntAt(block, kBufDead, intAt(block, kBufDead) + intAt(block, e.value));
    setWordAt(block, e.value + kRecordKeyWord, 0);
    dir.erase(e.key);
  }
}

}  // namespace

bool DWIORD(int routine, int window, int operation, std::span<const int> data) {
  if (!ENTCHK(routine, kNeedsDeviceClosing)) return false;
  // The order block is filled only now: closing a segment above uses it.
  for (const WindowArgumentCheck& c : kWindowArgumentChecks)
    if (c.routine == routine && static_cast<std::size_t>(c.index) < data.size())
      checkArgument(c.argument, data[c.index], c.low, c.high);
  OrderBlock& ob = orderBlock();
  ob.orderWord() = makeOrderWord(2, operation, static_cast<std::uint32_t>(window));
  const int n = static_cast<int>(std::min<std::size_t>(data.size(), kOrderBlockWords - 1));
  for (int k = 1; k <= n; ++k) ob.setInteger(k + 1, data[k - 1]);
  ob.count = 1 + n;
  DRVORD();

  ControlBlock& cb = controlBlock();
  cb.word(1) = 0;
  DRVCTL(1, 67);
  const int answer = cb.word(1);
  if (answer == 0) return true;
  const auto dataWord = [&data](std::size_t k) { return k <= data.size() ? data[k - 1] : 0; };
  int argument = 1;
  int value = window;
  if (answer / 10 == kErrorParentWindowMissing) {
    argument = 2;
    value = dataWord(1);
  } else if (answer / 10 == kErrorReferencedWindowMissing) {
    argument = 3;
    value = dataWord(2);
  }
  errorBlock().argument = argument;
  ERRHND(answer, value);
  return false;
}

void DWICLR(std::span<const int> windows) {
  if (!segmentsCarryWindows()) return;
  const int slot = deviceTable().currentSlot;
  // Each block at most once, whatever its links say.
  int n = liveBlockCount() + 1;
  for (WordHandle b = firstStoreBlock(); b != kNoBlock && n > 0; b = nextStoreBlock(b), --n)
    clearWindowsInBlock(b, slot, windows);
}

void NITDWI(int window, int kind, int placement) {
  constexpr PublicRoutine kThis = publicRoutine("NITDWI");
  const std::array<int, 2> data = {kind, placement};
  if (!DWIORD(kThis.number, window, kWindowCreate, data)) return;
  if (hasCurrentDevice()) deviceTable().current().currentWindow = window;
  clearDeviceOptions();
}

void CLRDWI(int window) {
  constexpr PublicRoutine kThis = publicRoutine("CLRDWI");
  if (!DWIORD(kThis.number, window, kWindowClear, {})) return;
  const std::array<int, 1> cleared = {window};
  DWICLR(cleared);
}

void SELDWI(int window) {
  constexpr PublicRoutine kThis = publicRoutine("SELDWI");
  if (!DWIORD(kThis.number, window, kWindowSelect, {})) return;
  if (hasCurrentDevice()) deviceTable().current().currentWindow = window;
}

void VISDWI(int window, int flag) {
  constexpr PublicRoutine kThis = publicRoutine("VISDWI");
  const std::array<int, 1> data = {flag};
  DWIORD(kThis.number, window, kWindowVisible, data);
}

void MOVDWI(int window, int x, int y, int flag, int corner) {
  constexpr PublicRoutine kThis = publicRoutine("MOVDWI");
  const std::array<int, 4> data = {x, y, flag, corner};
  DWIORD(kThis.number, window, kWindowMove, data);
}

void RSZDWI(int window, int width, int height, int flag) {
  constexpr PublicRoutine kThis = publicRoutine("RSZDWI");
  const std::array<int, 3> data = {width, height, flag};
  DWIORD(kThis.number, window, kWindowResize, data);
}

void INPDWI(int window, int flag) {
  constexpr PublicRoutine kThis = publicRoutine("INPDWI");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  std::array<int, 2> data = {window, flag};
  TOLXFR(73, 0, kInputWindowsTool, data, 2, {}, 0);
}

}  // namespace trevan
