// Stand-ins for the segment store and the picture-code pseudo-driver, which
// are not built yet.
//
// Each does the least that lets the device and segment routines run: the
// dispatcher stores nothing and a buffer never grows, a new block gets no
// directory, and the pseudo-driver records and replays nothing. Whoever
// builds one of these routines deletes its stand-in here; its declaration
// already sits in its own header.
#include "graphics/core/piccode.h"
#include "graphics/core/segments.h"

namespace trevan {

void BUFDSP(int function, int& argument) {
  if (function == 6) argument = -1;
}

void setUpBlockDirectory(WordHandle) {}

void PICDRV(int) {}

}  // namespace trevan
