// The picture-code pseudo-driver: records the orders of segments stored for
// devices of class 4 (screen windows, printer) and replays them.
//
// It is called like a driver on the shared order and control blocks
// (protocol.h): 2 take the order, 4 the control (codes 66, 68, 69), 5 sample
// a hit, 6 background redraw, 7 next hit, 8 highlight, 9 hit polygon.
#pragma once

namespace trevan {

// Executes pseudo-driver function `function` on the order and control blocks.
void PICDRV(int function);

}  // namespace trevan
