// Stand-ins for the input side of the window-screen driver, which is not
// built yet.
//
// Each does the least that lets the drawing side run: a device window's
// events change nothing (its surface repaints it without help), a wait
// answers that no tool fired, and tools are neither read nor written.
// Whoever builds the input side deletes this file; the declarations already
// sit in input.h.
#include "graphics/drivers/screen/input.h"

namespace trevan {

void screenWindowProcedure(const winsys::Event&) {}

void screenInputWait(OrderBlock&, ControlBlock& control) { control.word(3) = 0; }

void screenReadTool(OrderBlock&, ControlBlock&) {}

void screenWriteTool(OrderBlock&, ControlBlock&) {}

void resetScreenInputAtOpen() {}

}  // namespace trevan
