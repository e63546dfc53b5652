// The null device (device code 1): accepts every order and control and
// draws nothing. Its answers at open stay as the core set them (device class
// 0, capability 0; the core forces the flags to 1) and it never reports a
// pending error.
#pragma once

#include "graphics/core/protocol.h"

namespace trevan {

// The null device's driver entry: does nothing.
void nullDeviceDriver(int function, OrderBlock& order, ControlBlock& control);

}  // namespace trevan
