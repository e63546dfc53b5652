// The driver protocol: the order and control blocks, the device table, the
// driver table, and the kernel routines that send orders and controls.
#include "graphics/core/protocol.h"

#include <algorithm>

#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/piccode.h"
#include "graphics/core/segments.h"
#include "graphics/drivers/buffer_driver.h"
#include "graphics/drivers/command_file.h"
#include "graphics/drivers/null_device.h"
#include "graphics/drivers/printer/prtdrv.h"
#include "graphics/drivers/screen/windrv.h"
#include "graphics/drivers/stubs.h"

namespace trevan {

namespace {

// The blocks shared with the drivers.
struct DriverBlocks {
  OrderBlock order;      // the order block
  ControlBlock control;  // the control block, which follows it
};

DriverBlocks& blocks() {
  static DriverBlocks b;
  return b;
}

// Drivers tests have put in place of the built-in ones, by driver type.
struct DriverOverrides {
  std::array<DriverEntry, kDriverTypes + 1> entries{};  // null: the built-in driver
};

DriverOverrides& overrides() {
  static DriverOverrides o;
  return o;
}

// What a driver type whose driver is not part of the program answers: every
// control gets the illegal-device code in word 1 (so an open fails with
// error code 133) and every order that code as its status.
void absentDriver(int function, OrderBlock& order, ControlBlock& control) {
  if (function == 4) control.word(1) = kErrIllegalDevice;
  if (function == 2) order.status = kErrIllegalDevice;
}

// The driver type DRVCAL calls for `type`: types outside 1-64 go to the buffer driver.
int servedType(int type) { return (type < 1 || type > kDriverTypes) ? 1 : type; }

}  // namespace

OrderBlock& orderBlock() { return blocks().order; }
ControlBlock& controlBlock() { return blocks().control; }

DeviceTable& deviceTable() {
  static DeviceTable t;
  return t;
}

bool hasCurrentDevice() {
  const int slot = deviceTable().currentSlot;
  return slot >= 1 && slot <= kDeviceSlots;
}

DriverEntry builtInDriver(int driverType) {
  const int type = servedType(driverType);
  switch (kDriverTypeTable[type]) {
    case DriverKind::Null:
      return nullDeviceDriver;
    case DriverKind::Stub:
      return stubDriverEntry(type);
    case DriverKind::CommandFile: return CMFDRV;
    case DriverKind::Screen: return WINDRV;
    case DriverKind::Buffer:
      return BUFDRV;
    case DriverKind::Printer: return PRTDRV;
  }
  return nullptr;
}

DriverEntry installedDriver(int driverType) {
  const int type = servedType(driverType);
  if (DriverEntry e = overrides().entries[type]) return e;
  return builtInDriver(type);
}

void installDriverForTests(int driverType, DriverEntry entry) {
  if (driverType >= 1 && driverType <= kDriverTypes) overrides().entries[driverType] = entry;
}

void resetDriversForTests() { overrides() = DriverOverrides{}; }

void ORDVAL(int cls, std::uint32_t value) {
  OrderBlock& ob = orderBlock();
  ob.orderWord() = makeValueWord(cls, value);
  ob.count = 1;
  DRVORD();
}

void ORDFUN(int cls, int function, std::uint32_t n) {
  OrderBlock& ob = orderBlock();
  ob.orderWord() = makeOrderWord(cls, function, n);
  ob.count = 1;
  DRVORD();
}

void ORDDAT(int cls, int function, std::span<const std::uint32_t> data, int n) {
  OrderBlock& ob = orderBlock();
  n = std::clamp(n, 0, std::min(kOrderBlockWords - 1, static_cast<int>(data.size())));
  std::copy_n(data.begin(), n, ob.words.begin() + 1);
  ob.orderWord() = makeOrderWord(cls, function, cls == 5 ? 0U : static_cast<std::uint32_t>(n));
  ob.count = n + 1;
  DRVORD();
}

void DRVORD() {
  DeviceTable& dt = deviceTable();
  OrderBlock& ob = orderBlock();
  SegmentState& seg = segmentState();
  while (hasCurrentDevice()) {
    ob.status = 0;
    if (dt.record || dt.interpret) {
      PICDRV(2);
      if (ob.status == 0) {
        if (dt.sendToDevice || dt.interpret) DRVCAL(2);
        return;
      }
    } else {
      DRVCAL(2);
      if (ob.status == 0) return;
    }
    // The shutdown takes whatever the drivers answer and never retries.
    if (errorBlock().shuttingDown) return;
    if (ob.status != 1 || seg.storageMode != 1) {
      ERRHND(kErrDriver, ob.status);
      return;
    }
    // Medium full while a segment is stored: let the heap buffer grow and
    // send the order again.
    if (seg.bufferKind == 2) {
      int grown = 0;
      BUFDSP(6, grown);
      if (grown == 0) continue;
    }
    ERRHND(kErrBufferLimit, seg.openSegment);
    ControlBlock& cb = controlBlock();
    cb.word(1) = 0;
    cb.word(2) = 0;
    cb.word(3) = 2;
    cb.word(4) = 0;
    DRVCTL(6, 66);
    seg.segmentOutput = 1;
  }
  if (dt.currentSlot == 0) ERRHND(kErrNoCurrentDevice, dt.currentSlot);
  dt.currentSlot = -1;
}

void DRVCTL(int value, int code) {
  DeviceTable& dt = deviceTable();
  controlBlock().controlWord = value * 256 + code;
  if (!hasCurrentDevice()) {
    if (dt.currentSlot == 0) ERRHND(kErrNoCurrentDevice, dt.currentSlot);
    dt.currentSlot = -1;
    return;
  }
  if (code >= 66 && code <= 69 && !dt.backgroundRedraw) PICDRV(4);
  DRVCAL(4);
}

void DRVCAL(int function) {
  DriverEntry entry = installedDriver(deviceTable().currentDriverType);
  if (entry == nullptr) entry = absentDriver;
  entry(function, orderBlock(), controlBlock());
}

void SELNUM(int number) {
  DeviceTable& dt = deviceTable();
  if (number == -1) {
    dt.currentCode = -1;
    dt.currentSlot = 0;
    dt.currentDriverType = 0;
    return;
  }
  if (number == dt.currentCode) return;
  number = ARGCHK(number, 0, 9999);
  const int code = number % 100;
  for (int k = 1; k <= kDeviceSlots; ++k) {
    const int type = dt.slot(k).driverType;
    if (type == 0 || kDeviceCodeTable[type] != code) continue;
    // The device that stops being current shows what it has so far.
    if (segmentState().openSegment > 0 && k != dt.currentSlot) DRVCTL(0, 71);
    dt.currentSlot = k;
    dt.currentDriverType = type;
    dt.currentCode = code;
    return;
  }
  ERRHND(kErrIllegalDevice, number);
}

void DEVINI() { deviceTable() = DeviceTable{}; }

void resetProtocolForTests() {
  blocks() = DriverBlocks{};
  deviceTable() = DeviceTable{};
  resetDriversForTests();
}

}  // namespace trevan
