// Device routines: open, select, clear, release and query devices, the
// device options, and the opening and closing of picture segments and the
// allocation of segment buffers.
#include "graphics/core/devices.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "frame/text/padded_text.h"
#include "graphics/core/characters.h"
#include "graphics/core/colour.h"
#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/piccode.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"
#include "graphics/core/transform.h"

namespace trevan {

namespace {

// Standard-colour codes of colour indices 0-7 at open: black, white, red,
// green, blue, orange, magenta, yellow.
constexpr std::array<int, 8> kStandardColours = {100, 0, 60, 30, 20, 50, 10, 40};

// A fill limit from a 4-bit field of the device flags: the field + 2, or
// 127 when the field is 0 or 15.
int fillLimit(int field) { return (field == 0 || field == 15) ? 127 : field + 2; }

// The six size/centre reals of a window or viewport as order data words.
std::array<std::uint32_t, 6> asWords(const std::array<float, 6>& reals) {
  std::array<std::uint32_t, 6> words{};
  // bit_cast carries each float's bit pattern into its word unchanged, with no conversion to an
  // integer value.
  std::ranges::transform(reals, words.begin(),
                         [](float r) { return std::bit_cast<std::uint32_t>(r); });
  return words;
}

// Opens the open segment in the current segment buffer.
void openInBuffer() {
  int segment = segmentState().openSegment;
  BUFDSP(1, segment);
}

}  // namespace

// ---- Device options ----------------------------------------------------------

DeviceOptions& deviceOptions() {
  static DeviceOptions o;
  return o;
}

void clearDeviceOptions() { deviceOptions() = DeviceOptions{}; }

void resetDeviceOptionsForTests() { clearDeviceOptions(); }

void NITOPT(std::span<const int> options, int count) {
  constexpr PublicRoutine kThis = publicRoutine("NITOPT");
  ENTCHK(kThis.number, kThis.requirement);
  count = checkArgument(2, count, 0, kDeviceOptions);
  auto& integers = deviceOptions().integers;
  for (int i = 0; i < kDeviceOptions; ++i)
    integers[i] = (i < count && static_cast<std::size_t>(i) < options.size()) ? options[i] : 0;
}

void DEVOPT(std::span<const int> integers, int ni, std::span<const float> reals, int nr,
            std::span<const std::string_view> texts, int nt) {
  constexpr PublicRoutine kThis = publicRoutine("DEVOPT");
  ENTCHK(kThis.number, kThis.requirement);
  DeviceOptions& o = deviceOptions();
  // A negative count sets only parameter -count from the first element.
  auto store = [](auto& into, auto from, int n) {
    // A negative count sets the single parameter -n - 1 from element 0 (n = -3 sets index 2); a
    // positive one copies at most the elements given.
    if (n < 0) {
      if (!from.empty()) into[-n - 1] = from[0];
      return;
    }
    std::copy_n(from.begin(), std::min<std::size_t>(n, from.size()), into.begin());
  };
  ni = checkArgument(2, ni, -kDeviceIntegers, kDeviceIntegers);
  store(o.integers, integers, ni);
  nr = checkArgument(4, nr, -kDeviceReals, kDeviceReals);
  store(o.reals, reals, nr);
  nt = checkArgument(6, nt, -kDeviceTexts, kDeviceTexts);
  auto storeText = [&o](int slot, std::string_view text) {
    // The text is fitted to kDeviceTextLength, and the length in use is kept beside it.
    const PaddedText field(text, kDeviceTextLength);
    o.texts[slot] = field.str();
    o.textLengths[slot] = static_cast<int>(field.used());
  };
  if (nt < 0) {
    if (!texts.empty()) storeText(-nt - 1, texts[0]);
  } else {
    for (int i = 0; i < nt && static_cast<std::size_t>(i) < texts.size(); ++i)
      storeText(i, texts[i]);
  }
}

// ---- Devices -----------------------------------------------------------------

void NITDEV(int number) {
  constexpr PublicRoutine kThis = publicRoutine("NITDEV");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  DeviceTable& dt = deviceTable();
  const int previousCode = dt.currentCode;
  number = checkArgument(1, number, 0, 9999);
  // The last two digits are the device code and the rest go to the driver: 1203 means code 3, with
  // 12 passed on in control word 1.
  const int code = number % 100;
  const int type = driverTypeOfCode(code);
  if (type == 0) return ERRHND(kErrIllegalDevice, number);
  int slot = 0;
  // The scan runs down to slot 1, so the lowest free slot wins; a slot already holding this driver
  // type, or no free slot, makes the open illegal.
  for (int k = kDeviceSlots; k >= 1; --k) {
    if (dt.slot(k).driverType == type) return ERRHND(kErrIllegalDevice, number);
    if (dt.slot(k).driverType == 0) slot = k;
  }
  if (slot == 0) return ERRHND(kErrIllegalDevice, number);

  // The slot is cleared and typed before selection, so SELNUM finds it and DRVCAL(1) reaches this
  // driver.
  dt.slot(slot) = DeviceSlot{};
  dt.slot(slot).driverType = type;
  SELNUM(number);
  DRVCAL(1);
  ControlBlock& cb = controlBlock();
  // Packs the slot and the high digits: slot 2 with number 1203 gives 4096 + 12 = 4108.
  cb.word(1) = (slot - 1) * 4096 + number / 100;
  // The driver may read the current segment buffer through its handle.
  cb.word(2) = static_cast<std::int32_t>(segmentState().currentBuffer);
  cb.word(3) = code * 256 + 2;
  cb.word(4) = 0;
  cb.word(5) = 0;
  cb.word(6) = 0;
  for (int i = 0; i < kDeviceOptions; ++i) cb.word(7 + i) = deviceOptions().integers[i];
  DRVCTL(16, 64);

  // Word 1 is zeroed so that a nonzero value after the 67 control can only be the driver's status.
  cb.word(1) = 0;
  DRVCTL(1, 67);
  if (const int pending = cb.word(1); pending != 0) {
    // A status whose last digit is above 2 aborts the open: the slot is freed and the earlier
    // device reselected before the report; a lower digit is reported while the open goes on.
    if (pending % 10 > 2) {
      dt.slot(slot) = DeviceSlot{};
      SELNUM(previousCode);
      return ERRHND(pending, number);
    }
    ERRHND(pending, number);
  }

  DeviceSlot& s = dt.slot(slot);
  s.deviceClass = cb.word(4);
  s.capability = cb.word(5);
  // Device code 1 always gets flags 1, a colour table and nothing else, whatever the driver
  // answered.
  s.flags = code == 1 ? 1 : cb.word(6);
  // Fill limits come from bits 7-10 and 11-14 of the flags: field 3 gives 5, and 0 or 15 gives
  // 127.
  s.countA = fillLimit((s.flags >> 7) & 15);
  s.countB = fillLimit((s.flags >> 11) & 15);
  s.currentWindow = 1;
  s.standardColours = kStandardColours;
  s.hatchSent = {};
  s.patternSent = {};
  // Options set by NITOPT and DEVOPT apply to one open only.
  clearDeviceOptions();
}

void SELDEV(int number) {
  constexpr PublicRoutine kThis = publicRoutine("SELDEV");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  SELNUM(checkArgument(1, number, 0, 9999));
}

void clearCurrentDevice(int option) {
  // The clear order goes out even with no current device; only the buffer step needs one.
  ORDFUN(8, 4, static_cast<std::uint32_t>(option));
  if (!hasCurrentDevice()) return;
  DeviceTable& dt = deviceTable();
  const int cls = dt.current().deviceClass;
  const bool buffer = segmentState().currentBuffer != kNoBlock;
  // The device's picture is also cleared from the segment buffer for class 1 always, for higher
  // classes when a buffer exists, and for class 2 only when a background device also takes the
  // buffer.
  if ((buffer && cls > 2) || cls == 1 || (buffer && cls == 2 && dt.backgroundCode != -1)) {
    int slot = dt.currentSlot;
    BUFDSP(4, slot);
  }
}

void CLRDEV(int number, int option) {
  constexpr PublicRoutine kThis = publicRoutine("CLRDEV");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  number = checkArgument(1, number, 0, 9999);
  const int previousCode = deviceTable().currentCode;
  // The device is selected only for the clear and the earlier one is reselected afterwards; the
  // option is checked after selection.
  SELNUM(number % 100);
  option = checkArgument(2, option, 0, 255);
  clearCurrentDevice(option);
  SELNUM(previousCode);
}

void RLSDEV(int number) {
  constexpr PublicRoutine kThis = publicRoutine("RLSDEV");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  DeviceTable& dt = deviceTable();
  const int previousCode = dt.currentCode;
  number = checkArgument(1, number, 0, 9999);
  SELNUM(number);
  clearCurrentDevice(255);
  // A driver answers a release it could not complete (a file's last record
  // not written) through the order status, as it answers an order.
  OrderBlock& ob = orderBlock();
  // The status is zeroed before the release so an earlier order's status is not taken for the
  // driver's answer.
  ob.status = 0;
  DRVCAL(3);
  const int status = hasCurrentDevice() ? ob.status : 0;
  if (hasCurrentDevice()) dt.current() = DeviceSlot{};
  const int code = number % 100;
  // Releasing the current device leaves none selected (-1) instead of reselecting it.
  SELNUM(previousCode == code ? -1 : previousCode);
  if (dt.backgroundCode == code) {
    dt.backgroundCode = -1;
    dt.backgroundDriverType = 0;
  }
  // Reported once the device is gone, so that the shutdown of a fatal
  // report does not clear and release it a second time.
  if (status != 0) ERRHND(kErrDriver, status);
}

void DATDEV(std::span<int> integers, int ni, std::span<float> reals, int nr) {
  constexpr PublicRoutine kThis = publicRoutine("DATDEV");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  ni = checkArgument(2, ni, 0, 80);
  nr = checkArgument(4, nr, 0, 40);
  OrderBlock& ob = orderBlock();
  for (int i = 1; i <= ni; ++i) ob.setInteger(i, 0);
  // The block is filled first with 0 and 1.0, so any item the driver does not set comes back as
  // those values.
  for (int j = 0; j < nr; ++j) ob.setReal(kFirstRealPosition + j, 1.0F);
  ControlBlock& cb = controlBlock();
  // The control words give the number of integers and their first position (1), then the number of
  // reals and their first position.
  cb.word(1) = ni;
  cb.word(2) = 1;
  cb.word(3) = nr;
  cb.word(4) = kFirstRealPosition;
  DRVCTL(4, 65);
  // A seventh real near 1 means the device has square pixels: use the fifth.
  if (nr > 6 && ob.real(kFirstRealPosition + 6) > 0.99F)
    ob.setReal(kFirstRealPosition + 6, ob.real(kFirstRealPosition + 4));
  // Copies stop at the size of each span given, whatever the counts.
  for (int i = 0; i < ni && static_cast<std::size_t>(i) < integers.size(); ++i)
    integers[i] = ob.integer(i + 1);
  for (int j = 0; j < nr && static_cast<std::size_t>(j) < reals.size(); ++j)
    reals[j] = ob.real(kFirstRealPosition + j);
}

void UPDORD(int mode) {
  OrderBlock& ob = orderBlock();
  ob.orderWord() = makeOrderWord(8, 10, static_cast<std::uint32_t>(mode));
  ob.count = 1;
  // A class-4 device takes the update order through PICDRV with its status cleared; every other
  // device takes it through DRVORD.
  if (hasCurrentDevice() && deviceTable().current().deviceClass == 4) {
    ob.status = 0;
    PICDRV(2);
  } else {
    DRVORD();
  }
  if (mode == 0) DRVCTL(0, 71);
}

void REDRAW() {
  constexpr PublicRoutine kThis = publicRoutine("REDRAW");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  // Mode 2 and then mode 0; the mode-0 update already ends with the 71 control.
  UPDORD(2);
  UPDORD(0);
  DRVCTL(0, 71);
}

void BACDRW() {
  constexpr PublicRoutine kThis = publicRoutine("BACDRW");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  DeviceTable& dt = deviceTable();
  if (dt.backgroundCode == -1) return ERRHND(kErrNoBackground, 0);
  // The current driver type is swapped for the background device's and flagged for the redraw only
  // around PICDRV(6), then put back.
  const int savedType = dt.currentDriverType;
  dt.currentDriverType = dt.backgroundDriverType;
  dt.backgroundRedraw = true;
  PICDRV(6);
  dt.backgroundRedraw = false;
  dt.currentDriverType = savedType;
}

// ---- Picture segments and segment buffers -------------------------------------

void BGNPIC(int segment) {
  constexpr PublicRoutine kThis = publicRoutine("BGNPIC");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  SegmentState& seg = segmentState();
  TransformState& tr = transformState();
  DeviceTable& dt = deviceTable();
  seg.openSegment = checkArgument(1, segment, 1, kMaxSegment);

  // The viewport and window go out as orders 4.9 and 4.11 only once they are set, so the segment
  // starts with the current mapping.
  if (tr.viewport.axes > 0) ORDDAT(4, 9, asWords(tr.viewport.sizeCentre), 6);
  if (tr.window.axes > 0) ORDDAT(4, 11, asWords(tr.window.sizeCentre), 6);

  ControlBlock& cb = controlBlock();
  // Control words 1-6 start at zero; word 4 becomes 2 when the device itself keeps the segment.
  for (int k = 1; k <= 6; ++k) cb.word(k) = 0;
  const int cls = hasCurrentDevice() ? dt.current().deviceClass : 0;
  const bool retained = seg.retention != 0;
  // A class-1 device is always buffered, a higher class only when segments are retained; a storage
  // mode still 0 after opening in the buffer is reported as a missing facility.
  if ((retained && cls > 2) || cls == 1) {
    openInBuffer();
    if (seg.storageMode == 0) ERRHND(kErrDeviceFacility, seg.openSegment);
  } else if (retained && cls == 2) {
    // The device keeps the segment itself; the buffer keeps a copy for the
    // background device.
    if (dt.backgroundCode != -1) openInBuffer();
    cb.word(4) = 2;
  }
  DRVCTL(6, 66);
  ORDVAL(10, static_cast<std::uint32_t>(seg.openSegment));
  // A device that keeps segments itself answers through word 1 after the 67 control, as at NITDEV,
  // and a nonzero answer is reported.
  if (retained && cls == 2) {
    cb.word(1) = 0;
    DRVCTL(1, 67);
    if (cb.word(1) != 0) ERRHND(cb.word(1), seg.openSegment);
  }

  // Every segment starts with pen 1, a pending move, fresh character setups and colour index 1.
  tr.currentPen = 1;
  seg.segmentOutput = 0;
  tr.pendingMove = true;
  CharacterState& ch = characterState();
  ch.fontSetup = 1;
  ch.proportionSetup = 1;
  ch.justificationSetup = 1;
  colourState().currentIndex = 1;
  if (hasCurrentDevice()) {
    const DeviceSlot& s = dt.current();
    // A device without a colour table is sent index 1's standard-colour code, unless that code is
    // 0.
    if ((s.flags & 1) == 0 && s.standardColours[1] != 0)
      ORDFUN(8, 3, static_cast<std::uint32_t>(s.standardColours[1]));
  }
  tr.userPoint = {0, 0, 0};
  // The user point goes back to the origin, and the last point takes matrix entries 12-15.
  tr.lastPoint = {tr.matrix[12], tr.matrix[13], tr.matrix[14], tr.matrix[15]};
}

void PICCLS() {
  SegmentState& seg = segmentState();
  // Names left open are reported with their count, and then one 3.0 order per name closes them
  // before the segment ends.
  if (seg.nameDepth > 0) {
    const int open = seg.nameDepth;
    ERRHND(kErrUnmatchedNames, open);
    for (int i = 0; i < open; ++i) ORDVAL(3, 0);
    seg.nameDepth = 0;
  }
  ORDVAL(10, 0);
  ControlBlock& cb = controlBlock();
  // A stored segment is finished in the driver (control 69) and then closed in the buffer.
  if (segmentIsStored()) {
    cb.word(1) = 0;
    DRVCTL(1, 69);
    int unused = 0;
    BUFDSP(2, unused);
  }
  seg.openSegment = 0;
  seg.pendingName = 0;
  seg.detectability = 1;
  // segmentOutput reads -1 outside a segment, against the 0 BGNPIC sets.
  seg.segmentOutput = -1;
  for (int k = 1; k <= 6; ++k) cb.word(k) = 0;
  DRVCTL(6, 66);
}

void ENDPIC() {
  constexpr PublicRoutine kThis = publicRoutine("ENDPIC");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  PICCLS();
}

void ALOBUF(int size, int growth, int option, WordHandle& handle) {
  constexpr PublicRoutine kThis = publicRoutine("ALOBUF");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  SegmentState& seg = segmentState();
  // Buffers of kind 2 may only follow kind 2 or none.
  if (seg.bufferKind != 0 && seg.bufferKind != 2) return ERRHND(kErrBufferKindsMixed, 0);
  seg.bufferKind = 2;
  size = checkArgument(1, size, 500, INT_MAX);
  option = checkArgument(3, option, 0, INT_MAX);
  // The growth is checked only when an option is given.
  if (option > 0) growth = checkArgument(2, growth, 500, INT_MAX);
  const WordHandle block = allocateWords(size);
  if (block == kNoBlock) return ERRHND(kErrSystem, 0);

  // The free area starts at word 9 and ends below the directory's 68 words.
  const int freeLength = size - 76;
  setWordAt(block, kBufLink, seg.currentBuffer);
  setIntAt(block, kBufFree, kBufFirstRecord);
  setIntAt(block, kBufSize, size);
  setIntAt(block, kBufSmallestFree, freeLength);
  setIntAt(block, kBufDead, 0);
  // The limit is kept as the negated option.
  setIntAt(block, kBufLimit, -option);
  setWordAt(block, kBufNext, kNoBlock);
  setIntAt(block, kBufGrowth, growth);
  setIntAt(block, kBufFirstRecord, freeLength);
  setUpBlockDirectory(block);
  // The new block, linked to the previous buffer through kBufLink, becomes both the current buffer
  // and its current block, in storage mode 1, and is handed back to the caller.
  seg.currentBuffer = block;
  seg.currentBlock = block;
  seg.storageMode = 1;
  handle = block;
}

}  // namespace trevan
