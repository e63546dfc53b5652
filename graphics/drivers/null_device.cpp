// The null device.
#include "graphics/drivers/null_device.h"

namespace trevan {

void nullDeviceDriver(int, OrderBlock&, ControlBlock&) {}

}  // namespace trevan
