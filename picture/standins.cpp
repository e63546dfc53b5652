// Stand-ins for the picture devices, which are not built yet.
//
// The colour and view routines read the picture device slots; until the
// routines that open and select picture devices exist, the slots are a
// plain block that only tests fill. Whoever builds the picture devices
// moves these definitions beside those routines and deletes this file; the
// declarations already sit in picture/devices/devices.h.
#include "picture/devices/devices.h"

namespace trevan {

PictureDeviceSlots& pictureDeviceSlots() {
  static PictureDeviceSlots s;
  return s;
}

void resetPictureDeviceSlotsForTests() { pictureDeviceSlots() = PictureDeviceSlots{}; }

}  // namespace trevan
