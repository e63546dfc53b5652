// Stand-in for the picture-code pseudo-driver, which is not built yet.
//
// It does the least that lets the device and segment routines run: it
// records and replays nothing. Whoever builds the pseudo-driver deletes
// this file; its declaration already sits in its own header.
#include "graphics/core/piccode.h"

namespace trevan {

void PICDRV(int) {}

}  // namespace trevan
