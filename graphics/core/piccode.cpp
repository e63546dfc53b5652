// The picture-code pseudo-driver's entry: recording of orders into the
// record area, the orders about stored segments, the update order and the
// controls of the segment store.
#include "graphics/core/piccode.h"

#include <algorithm>
#include <cmath>

#include "graphics/core/numeric.h"
#include "graphics/core/transform.h"

namespace trevan {

namespace {

// Control codes the pseudo-driver takes.
constexpr int kControlArea = 66;
constexpr int kControlPosition = 68;
constexpr int kControlUsedLength = 69;

// The current slot's update mode; null without a current device.
int* slotUpdateMode() {
  const int slot = deviceTable().currentSlot;
  if (slot < 1 || slot > kDeviceSlots) return nullptr;
  return &pictureDriverState().updateModes[static_cast<std::size_t>(slot - 1)];
}

// Whether orders are being recorded into a live record area.
bool recording() {
  const PictureDriverState& pd = pictureDriverState();
  return pd.areaMode != 0 && isBlock(pd.areaBlock);
}

// Recomputes the scale from the core's current window and viewport.
void computeScale() {
  PictureDriverState& pd = pictureDriverState();
  const TransformState& tr = transformState();
  pd.scale = pictureScaleOf(tr.window.sizeCentre, tr.viewport.sizeCentre);
  pd.scaleValid = true;
}

// Writes `values` into the area; what does not fit is kept for the area
// given next, and the order's status says full.
void writeValues(std::span<const std::uint16_t> values) {
  PictureDriverState& pd = pictureDriverState();
  const int written = pd.writer.put(values);
  if (written == static_cast<int>(values.size())) return;
  pd.pending.assign(values.begin() + written, values.end());
  orderBlock().status = 1;
}

// Writes the values kept from a full area; true when all of them fit.
bool writePending() {
  PictureDriverState& pd = pictureDriverState();
  const int written = pd.writer.put(pd.pending);
  pd.pending.erase(pd.pending.begin(), pd.pending.begin() + written);
  return pd.pending.empty();
}

// Stores the order in the order block as an item of picture code.
void storeOrder() {
  if (!recording()) return;
  std::array<std::uint16_t, kMaxItemValues> values{};
  const int n = encodeItem(orderBlock(), pictureDriverState().scale, values);
  if (n > 0) writeValues(std::span(values).first(static_cast<std::size_t>(n)));
}

// Class 10 with a value above 0: a recorded segment begins.
void beginSegment(std::uint32_t segment) {
  PictureDriverState& pd = pictureDriverState();
  computeScale();
  // The core's own update mode is immediate.
  if (int* mode = slotUpdateMode(); mode != nullptr && *mode == kUpdateUnset) *mode = 0;
  if (!recording()) return;
  pd.drawState = -pd.areaMode;
  pd.recordingSegment = static_cast<int>(segment);
  pd.writer.startWord();
  const int window = hasCurrentDevice() ? deviceTable().current().currentWindow : 1;
  for (const int word : {window, 0, 0, 0}) pd.writer.putWord(static_cast<std::uint32_t>(word));
}

// Class 10 with value 0: the recorded segment ends; unless it was drawn or
// hidden while open, the record just finished is drawn whole.
void endSegment() {
  PictureDriverState& pd = pictureDriverState();
  if (pd.areaMode == 0) return;
  pd.usedLength = pd.writer.position() - pd.recordPosition + 1;
  if (pd.drawState == kDrawAtEnd && !deviceTable().interpret && recording())
    drawOrEraseSegment(pd.areaBlock, pd.recordPosition, 1);
  pd.recordingSegment = 0;
  pd.areaMode = 0;
}

// Class 2 function 5: clears device window `window` and redraws its segments.
void redrawWindow(int window) {
  const int current = deviceTable().current().currentWindow;
  sendDeviceOrder(makeOrderWord(2, 2, static_cast<std::uint32_t>(window)), 1);
  if (window != current) selectDeviceWindow(window);
  redrawVisibleSegments(window);
  if (window != current) selectDeviceWindow(current);
}

// Class 8 function 10: the slot's update mode becomes `mode`; an immediate
// update after deferred drawing clears the device and redraws every window.
void updateOrder(int mode) {
  int* slotMode = slotUpdateMode();
  if (slotMode == nullptr) return;
  if (mode == 0 && !deviceTable().interpret && *slotMode > 1) {
    sendDeviceOrder(makeOrderWord(13, 0, 0), 1);
    redrawVisibleSegments(-1);
  }
  *slotMode = mode;
}

// The record named by control 68, when it is a live record of a live block.
std::optional<StoredSegment> positionedRecord() {
  const StoredSegment& s = pictureDriverState().position;
  if (s.position <= 0 || !isBlock(s.block) || s.position + kPicCode - 1 > blockSize(s.block))
    return std::nullopt;
  return s;
}

// Class 6: translates the positioned segment by data words 2 and 3 (reals,
// normalised units); a visible segment is erased and drawn again.
void translateSegment() {
  const auto r = positionedRecord();
  if (!r) return;
  const OrderBlock& ob = orderBlock();
  const int dx = truncateToInt(static_cast<double>(ob.real(3)) * kPictureUnits + 0.5);
  const int dy = truncateToInt(static_cast<double>(ob.real(4)) * kPictureUnits + 0.5);
  const std::uint32_t key = wordAt(r->block, r->position + kRecordKeyWord);
  const bool redraw = (key & kKeyVisible) != 0 && !deviceTable().interpret;
  if (redraw) {
    // A device that erases by drawing over needs the segment visible; others
    // redraw the window without it.
    if ((deviceTable().current().capability & 32) == 0)
      setWordAt(r->block, r->position + kRecordKeyWord, key & ~(kKeyVisible | kKeyDetectable));
    drawOrEraseSegment(r->block, r->position, 0);
  }
  setIntAt(r->block, r->position + kPicOffsetX, dx);
  setIntAt(r->block, r->position + kPicOffsetY, dy);
  if (redraw) {
    setWordAt(r->block, r->position + kRecordKeyWord, key);
    drawOrEraseSegment(r->block, r->position, 1);
  }
}

// Class 9: the positioned segment is deleted; a visible one is hidden and erased.
void deleteSegment() {
  const auto r = positionedRecord();
  if (!r) return;
  const std::uint32_t key = wordAt(r->block, r->position + kRecordKeyWord);
  if ((key & kKeyVisible) == 0) return;
  setWordAt(r->block, r->position + kRecordKeyWord, key & ~(kKeyVisible | kKeyDetectable));
  if (!deviceTable().interpret) drawOrEraseSegment(r->block, r->position, 0);
}

// Class 14: a visibility change of the positioned segment is drawn or erased.
void attributeOrder() {
  const auto r = positionedRecord();
  if (!r) return;
  const std::uint32_t data = orderBlock().data(1);
  if ((data & 1U) != 0 && !deviceTable().interpret)
    drawOrEraseSegment(r->block, r->position, static_cast<int>((data >> 8) & 1U));
}

// Class 15: the positioned segment's priority becomes data word 1.
void priorityOrder() {
  if (const auto r = positionedRecord())
    setWordAt(r->block, r->position + kPicPriority, orderBlock().data(1));
}

// Keeps the order and control blocks of a caller across a redraw, which
// sends orders and controls of its own through them.
class DriverBlocksKept {
 public:
  DriverBlocksKept() : order_(orderBlock()), control_(controlBlock()) {}
  ~DriverBlocksKept() {
    orderBlock() = order_;
    controlBlock() = control_;
  }
  DriverBlocksKept(const DriverBlocksKept&) = delete;
  DriverBlocksKept& operator=(const DriverBlocksKept&) = delete;

 private:
  OrderBlock order_;
  ControlBlock control_;
};

// Function 2: takes the order in the order block.
void takeOrder() {
  PictureDriverState& pd = pictureDriverState();
  endHitSearch();
  if (pd.skipNextOrder) {
    // The order was stored before the area was full; what did not fit may
    // still not fit the new area.
    pd.skipNextOrder = false;
    if (!pd.pending.empty() && !writePending()) {
      orderBlock().status = 1;
      pd.skipNextOrder = true;
    }
    return;
  }
  const std::uint32_t word = orderBlock().orderWord();
  const int cls = orderClass(word);
  const int function = orderFunction(word);
  switch (cls) {
    case 2:
      if (function == 5 && hasCurrentDevice()) {
        const DriverBlocksKept kept;
        redrawWindow(static_cast<int>(orderN(word)));
      }
      return;
    case 4:
      if (function == 8 || function == 9) pd.scaleValid = false;
      if ((function == 10 || function == 11) && recording()) computeScale();
      return storeOrder();
    case 3:
    case 5:
    case 7:
    case 11:
    case 12:
      return storeOrder();
    case 8:
      if (function != 10) return storeOrder();
      if (hasCurrentDevice()) {
        const DriverBlocksKept kept;
        updateOrder(static_cast<int>(orderN(word)));
      }
      return;
    case 10:
      if (orderValue(word) > 0) return beginSegment(orderValue(word));
      if (hasCurrentDevice()) {
        const DriverBlocksKept kept;
        endSegment();
      }
      return;
    case 6:
    case 9:
    case 14:
    case 15: {
      if (!hasCurrentDevice()) return;
      const DriverBlocksKept kept;
      if (cls == 6 && function <= 1) translateSegment();
      if (cls == 9) deleteSegment();
      if (cls == 14) attributeOrder();
      if (cls == 15) priorityOrder();
      return;
    }
    default:
      return;  // 0, 1 and 13
  }
}

// Function 4: the controls of the segment store.
void takeControl() {
  PictureDriverState& pd = pictureDriverState();
  ControlBlock& cb = controlBlock();
  switch (cb.code() & 127) {
    case kControlArea: {
      pd.areaBlock = static_cast<WordHandle>(cb.word(5));
      pd.recordPosition = cb.word(6);
      pd.writer = PictureCodeWriter(pd.areaBlock, pd.recordPosition + cb.word(3) - 1,
                                    pd.recordPosition + cb.word(2) - 1);
      pd.areaMode = cb.word(4) & 7;
      if (pd.areaMode == 0) {
        pd.pending.clear();
        pd.skipNextOrder = false;
        return;
      }
      endHitSearch();
      if (!pd.pending.empty()) {
        writePending();
        pd.skipNextOrder = true;
      }
      return;
    }
    case kControlPosition:
      endHitSearch();
      pd.position = {static_cast<WordHandle>(cb.word(3)), cb.word(4)};
      return;
    case kControlUsedLength:
      cb.word(1) = pd.usedLength;
      return;
    default:
      return;
  }
}

// Function 8: highlights the segment whose block and position are data words 2 and 3.
void highlight() {
  const DriverBlocksKept kept;
  OrderBlock& ob = orderBlock();
  const auto block = static_cast<WordHandle>(ob.data(2));
  const int position = static_cast<int>(ob.data(3));
  const auto lock = [](std::uint32_t on) { sendDeviceOrder(makeOrderWord(13, 4, on), 1); };
  lock(1);
  if (isBlock(block) && position > 0 && position + kPicCode - 1 <= blockSize(block))
    drawOrEraseSegment(block, position, 1);
  lock(0);
}

}  // namespace

PictureDriverState& pictureDriverState() {
  static PictureDriverState s;
  return s;
}

void resetPictureDriverForTests() { pictureDriverState() = PictureDriverState{}; }

void endHitSearch() { pictureDriverState().hit.continuing = false; }

void PICDRV(int function) {
  switch (function) {
    case 2:
      return takeOrder();
    case 4:
      return takeControl();
    case 5:
      return sampleHit();
    case 6:
      endHitSearch();
      if (hasCurrentDevice()) {
        const DriverBlocksKept kept;
        redrawVisibleSegments(deviceTable().current().currentWindow);
      }
      return;
    case 7:
      return nextHit();
    case 8:
      if (hasCurrentDevice()) highlight();
      return;
    case 9:
      return takeHitPolygon();
    default:
      return;
  }
}

}  // namespace trevan
