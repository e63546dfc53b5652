// The entry of the window-screen driver (device code 72), as the driver
// table of the graphics core calls it; the driver itself is described in
// screen_driver.h.
#pragma once

#include "graphics/core/protocol.h"

namespace trevan {

// The window-screen driver's entry: 2 executes the order, 4 the control.
void WINDRV(int function, OrderBlock& order, ControlBlock& control);

}  // namespace trevan
