// Picture devices of the picture library.
//
// The picture library keeps four device slots, of which at most one is
// current: a slot holds a graphics device number, where the device stands
// (free, open, waiting to be opened, open and current), what kind of device
// it is and how many colours it shows. The colour and view routines ask the
// slots which device is current and whether the window screen is open.
#pragma once

#include <array>

namespace trevan {

// Picture device slots.
inline constexpr int kPictureDeviceSlots = 4;

// Slot states.
inline constexpr int kSlotFree = 0;       // no device
inline constexpr int kSlotOpen = 1;       // open but not current
inline constexpr int kSlotAssigned = 2;   // assigned, waiting to be opened
inline constexpr int kSlotCurrent = 3;    // open and current

// Slot kinds.
inline constexpr int kSlotOther = 1;         // any other device
inline constexpr int kSlotScreen = 3;        // the window screen (device 72)
inline constexpr int kSlotHardCopy = 4;      // a hard-copy device
inline constexpr int kSlotNullDevice = 6;    // the null device (1 or 101)

// One picture device slot.
struct PictureDeviceSlot {
  int device = -1;      // graphics device number; -1 none
  int state = kSlotFree;  // kSlotFree, kSlotOpen, kSlotAssigned or kSlotCurrent
  int kind = 0;         // kSlotOther, kSlotScreen, kSlotHardCopy or kSlotNullDevice
  int colourCount = 0;  // colours the device shows
  int colourMode = 0;   // 1 when the device takes colour-table entries, else 0
};

// The four picture device slots.
struct PictureDeviceSlots {
  std::array<PictureDeviceSlot, kPictureDeviceSlots> slots{};  // slot k at [k - 1]
  int current = 0;  // current slot (1-4); 0 before the first open
};

// The picture device slots.
PictureDeviceSlots& pictureDeviceSlots();
// Frees every slot. For tests.
void resetPictureDeviceSlotsForTests();

}  // namespace trevan
