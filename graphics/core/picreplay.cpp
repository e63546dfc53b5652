// Replay of picture code to the device: one segment, the draw or erase of a
// segment whose visibility changed, and the redraw of every visible segment
// of a device window.
//
// A replay sends each item of the code as the order it was recorded from:
// points go back from picture units to the window coordinates of the window
// and viewport current at the replay, shifted by the segment's offsets;
// pixel runs are shifted by the offsets in device units. Everything goes
// straight to the driver (DRVCAL): a replay is never recorded again.
#include <algorithm>
#include <cmath>

#include "graphics/core/devices.h"
#include "graphics/core/errors.h"
#include "graphics/core/numeric.h"
#include "graphics/core/piccode.h"
#include "graphics/core/transform.h"

namespace trevan {

namespace {

// Reals of the characteristics the replay asks for, and the first real's position.
constexpr int kUnitReals = 7;
// Capability bit of devices that erase by drawing in the window colour.
constexpr int kErasesByDrawing = 32;

// Sends order class 13 (the drawing-state control) with function `function` and value `n`.
void stateControl(int function, std::uint32_t n) {
  sendDeviceOrder(makeOrderWord(13, function, n), 1);
}

// Sends control 71: the device brings its display up to date.
void updateDevice() {
  controlBlock().controlWord = 71;
  DRVCAL(4);
}

// Sends a class-4 window or viewport order with its six size/centre reals.
void sendFrame(int function, const std::array<float, 6>& sizeCentre) {
  OrderBlock& ob = orderBlock();
  for (int k = 0; k < 6; ++k) ob.setReal(k + 2, sizeCentre[static_cast<std::size_t>(k)]);
  sendDeviceOrder(makeOrderWord(4, function, 6), 7);
}

// Window coordinates of picture units, for the window and viewport current at a replay.
struct InverseScale {
  double ax = 1, bx = 0;  // x = ax * X + bx
  double ay = 1, by = 0;  // y = ay * Y + by
};

InverseScale inverseScale(int offsetX, int offsetY) {
  const TransformState& tr = transformState();
  const auto& w = tr.window.sizeCentre;
  const auto& v = tr.viewport.sizeCentre;
  InverseScale s;
  s.ax = static_cast<double>(w[0]) / (static_cast<double>(v[0]) * kPictureUnits);
  s.bx = w[1] + (offsetX - kPictureUnits * static_cast<double>(v[1])) * s.ax;
  s.ay = static_cast<double>(w[2]) / (static_cast<double>(v[2]) * kPictureUnits);
  s.by = w[3] + (offsetY - kPictureUnits * static_cast<double>(v[3])) * s.ay;
  return s;
}

// The state of one replay.
struct Replay {
  WordHandle block = kNoBlock;   // the record's block
  int position = 0;              // the record's position
  int offsetX = 0, offsetY = 0;  // the segment's offsets in picture units
  InverseScale inverse;          // picture units to window coordinates
  bool unitsAsked = false;       // the device's units were asked for
  DeviceUnitScales units;        // the device's units
};

// Sends one item of picture code to the device.
void sendItem(Replay& r, const PictureItem& item) {
  OrderBlock& ob = orderBlock();
  switch (item.orderClass()) {
    case 0:
    case 3:
      return;
    case 4:
      for (int k = 0; k < item.count; ++k)
        ob.setReal(k + 2, static_cast<float>(item.data[static_cast<std::size_t>(k)] /
                                             static_cast<double>(kPictureUnits)));
      return sendDeviceOrder(item.orderWord, item.count + 1);
    case 5:
      ob.setReal(2, static_cast<float>(r.inverse.ax * item.data[0] + r.inverse.bx));
      ob.setReal(3, static_cast<float>(r.inverse.ay * item.data[1] + r.inverse.by));
      ob.setReal(4, 0.0F);
      return sendDeviceOrder(item.orderWord, 4);
    case 11: {
      std::array<std::int32_t, kMaxItemData> data = item.data;
      const int function = item.orderFunction();
      if (function >= 4 && function <= 8 && (r.offsetX != 0 || r.offsetY != 0)) {
        // Asking the device uses the order block: before the data go in.
        if (!r.unitsAsked) r.units = askDeviceUnitScales();
        r.unitsAsked = true;
        const int dx = truncateToInt(r.offsetX / static_cast<double>(kPictureUnits) / r.units.x);
        const int dy = truncateToInt(r.offsetY / static_cast<double>(kPictureUnits) / r.units.y);
        if (function == 8) {
          // A pattern span is (left x, right x, row): both ends move along x.
          data[0] += dx;
          data[1] += dx;
          data[2] += dy;
        } else {
          data[0] += dx;
          data[1] += dy;
        }
      }
      for (int k = 0; k < item.count; ++k) ob.setInteger(k + 2, data[static_cast<std::size_t>(k)]);
      return sendDeviceOrder(item.orderWord, item.count + 1);
    }
    default:  // 7, 8 and 12: the data as stored
      for (int k = 0; k < item.count; ++k)
        ob.setInteger(k + 2, item.data[static_cast<std::size_t>(k)]);
      return sendDeviceOrder(item.orderWord, item.count + 1);
  }
}

// The slot of the background device, 0 when none is open.
int backgroundSlot() {
  DeviceTable& dt = deviceTable();
  for (int k = 1; k <= kDeviceSlots; ++k)
    if (dt.slot(k).driverType != 0 && dt.slot(k).driverType == dt.backgroundDriverType) return k;
  return 0;
}

}  // namespace

bool isRecordingSegment(WordHandle block, int position) {
  const PictureDriverState& pd = pictureDriverState();
  return pd.areaMode != 0 && pd.recordingSegment != 0 && block == pd.areaBlock &&
         position == pd.recordPosition;
}

PictureCodeReader segmentCode(WordHandle block, int position) {
  const int last = isRecordingSegment(block, position) ? pictureDriverState().writer.position()
                                                       : position + intAt(block, position) - 1;
  return PictureCodeReader(block, position + kPicCode, last);
}

DeviceUnitScales askDeviceUnitScales() {
  OrderBlock& ob = orderBlock();
  for (int j = 0; j < kUnitReals; ++j) ob.setReal(kFirstRealPosition + j, 1.0F);
  ControlBlock& cb = controlBlock();
  cb.word(1) = 0;
  cb.word(2) = 1;
  cb.word(3) = kUnitReals;
  cb.word(4) = kFirstRealPosition;
  cb.controlWord = 4 * 256 + 65;
  DRVCAL(4);
  // A device that does not answer leaves the presets of 1; a scale that is
  // not positive would move the runs to no place at all.
  const auto usable = [](float v) { return v > 0 && std::isfinite(v) ? v : 1.0F; };
  DeviceUnitScales s;
  const float x = ob.real(kFirstRealPosition + 4);
  const float y = ob.real(kFirstRealPosition + 6);
  s.x = usable(x);
  s.y = y > 0.99F ? s.x : usable(y);
  return s;
}

void sendDeviceOrder(std::uint32_t word, int count) {
  OrderBlock& ob = orderBlock();
  ob.orderWord() = word;
  ob.count = count;
  ob.status = 0;
  DRVCAL(2);
}

void selectDeviceWindow(int window) {
  sendDeviceOrder(makeOrderWord(2, 3, static_cast<std::uint32_t>(window)), 1);
}

void replaySegment(WordHandle block, int position) {
  DeviceTable& dt = deviceTable();
  const SegmentState& seg = segmentState();
  const TransformState& tr = transformState();
  const int segment = segmentOfKey(wordAt(block, position + kRecordKeyWord));
  PictureCodeReader code = segmentCode(block, position);

  if (seg.openSegment <= 0) {
    if (tr.viewport.axes > 0) sendFrame(9, tr.viewport.sizeCentre);
    if (tr.window.axes > 0) sendFrame(11, tr.window.sizeCentre);
  }
  if (dt.backgroundRedraw) {
    if (dt.backgroundCode != 0)
      sendDeviceOrder(makeValueWord(10, 1), 1);
    else
      BGNPIC(segment);
  } else {
    stateControl(1, 0);
  }

  Replay r;
  r.block = block;
  r.position = position;
  r.offsetX = intAt(block, position + kPicOffsetX);
  r.offsetY = intAt(block, position + kPicOffsetY);
  r.inverse = inverseScale(r.offsetX, r.offsetY);
  PictureItem item;
  for (;;) {
    const ItemRead got = code.next(item);
    if (got == ItemRead::End) break;
    if (got == ItemRead::Malformed) {
      ERRHND(kErrDriver, segment);
      break;
    }
    sendItem(r, item);
  }

  if (dt.backgroundRedraw) {
    if (dt.backgroundCode != 0)
      sendDeviceOrder(makeValueWord(10, 0), 1);
    else
      ENDPIC();
  }
}

void drawOrEraseSegment(WordHandle block, int position, int mode) {
  PictureDriverState& pd = pictureDriverState();
  DeviceTable& dt = deviceTable();
  const int slot = dt.currentSlot;
  if (slot < 1 || slot > kDeviceSlots) return;
  int& update = pd.updateModes[static_cast<std::size_t>(slot - 1)];
  if (update - mode > 0) {
    update = kUpdatePending;
    return;
  }
  const bool recorded = isRecordingSegment(block, position);
  if (recorded) pd.drawState = mode;
  const bool suspend = segmentState().openSegment > 0 && !recorded;
  if (suspend) stateControl(2, 1);

  const int current = dt.slot(slot).currentWindow;
  const int window = intAt(block, position + kPicWindow);
  if (window != current) selectDeviceWindow(window);
  if (mode == 1) {
    replaySegment(block, position);
  } else if ((dt.slot(slot).capability & kErasesByDrawing) != 0) {
    stateControl(3, 1);
    replaySegment(block, position);
    stateControl(3, 0);
  } else {
    stateControl(0, static_cast<std::uint32_t>(window));
    redrawVisibleSegments(window);
  }
  if (window != current) selectDeviceWindow(current);
  if (suspend) stateControl(2, 0);
  updateDevice();
}

void redrawVisibleSegments(int window) {
  DeviceTable& dt = deviceTable();
  const int slot = dt.currentSlot;
  if (slot < 1 || slot > kDeviceSlots) return;
  const bool recordingOpen =
      pictureDriverState().recordingSegment != 0 && pictureDriverState().areaMode != 0;
  if (recordingOpen) stateControl(2, 1);

  // A background redraw onto the buffer device stores the segments there:
  // its slot is current while they are begun and ended.
  const int saved[3] = {dt.currentSlot, dt.currentCode, dt.currentDriverType};
  const int buffer = dt.backgroundRedraw && dt.backgroundCode == 0 ? backgroundSlot() : 0;
  if (buffer != 0) {
    dt.currentSlot = buffer;
    dt.currentCode = dt.backgroundCode;
    dt.currentDriverType = dt.backgroundDriverType;
  }

  const int current = dt.slot(slot).currentWindow;
  int selected = current;
  SegmentWalk walk(slot, kWalkVisible, window);
  while (const auto s = walk.next()) {
    if (window == -1 && s->window != selected) {
      selectDeviceWindow(s->window);
      selected = s->window;
    }
    replaySegment(s->block, s->position);
  }
  if (selected != current) selectDeviceWindow(current);

  if (buffer != 0) {
    dt.currentSlot = saved[0];
    dt.currentCode = saved[1];
    dt.currentDriverType = saved[2];
  }
  if (recordingOpen) stateControl(2, 0);
}

}  // namespace trevan
