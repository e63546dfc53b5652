// The picture-menu event loop: the input line of each request, from typed
// keys or a picked word in the picture window.
#pragma once

#include "frame/text/padded_text.h"

namespace trevan {

// The next input line for `unit` from the picture window; `status` 1 the
// line holds input, -1 the picture window was closed, 0 not handled.
void MNULIN(int unit, PaddedText& line, int& status);
// Switches the input modes of the picture area off, blanks the terminator
// and list texts and forgets the picked-item table.
void resetMenuLoop();
// Frees and forgets the picked-item table; no item is highlighted.
void forgetPickedItems();

}  // namespace trevan
