// The entry of the printer driver (device code 6), as the driver table of
// the graphics core calls it; the driver itself is described in
// printer_driver.h.
#pragma once

#include "graphics/core/protocol.h"

namespace trevan {

// The printer driver's entry: 2 executes the order, 3 ends the print job,
// 4 executes the control; 1 and any other function return at once.
void PRTDRV(int function, OrderBlock& order, ControlBlock& control);

}  // namespace trevan
