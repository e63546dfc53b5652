// The input side of the window-screen driver, which the driver's entry and
// its device windows call: the window procedure of every device window, the
// input controls (70 wait for input, 72 read a tool, 73 write a tool) and
// the reset of the input state when the device opens.
//
// The window table (window_table.h) holds what the input side shares with
// the rest of the driver: each window's state, cursor shape and client
// size, the current and selected windows, and the list of windows that take
// part in input. What was drawn reaches the screen at the end of a segment
// and at an update; a wait inside a segment draws the pending polyline and
// shows the windows (presentWindows) before it waits.
#pragma once

#include "graphics/core/protocol.h"
#include "platform/winsys.h"

namespace trevan {

// Handles one event of a device window (its window procedure); the window
// is found in the window table by its handle.
void screenWindowProcedure(const winsys::Event& event);
// Control 70: waits for input on the first tool of the order block.
void screenInputWait(OrderBlock& order, ControlBlock& control);
// Control 72: reads an input tool into the order block.
void screenReadTool(OrderBlock& order, ControlBlock& control);
// Control 73: writes an input tool from the order block.
void screenWriteTool(OrderBlock& order, ControlBlock& control);
// Puts the input state back to its state at open.
void resetScreenInputAtOpen();

}  // namespace trevan
