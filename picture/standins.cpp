// Stand-ins for the picture-menu event loop, which is not built yet.
//
// The menu set-up and the picture devices call into it by its final names;
// until it exists, these do the least: the event loop answers every request
// "not handled", so the command input library reads its input units.
// Whoever builds the real routines deletes them here (and this file with
// the last one); the declarations already sit in their final header.
#include "frame/text/padded_text.h"
#include "picture/menu_loop/menu_loop.h"

namespace trevan {

void MNULIN(int, PaddedText&, int& status) { status = 0; }

void resetMenuLoop() {}

void forgetPickedItems() {}

}  // namespace trevan
