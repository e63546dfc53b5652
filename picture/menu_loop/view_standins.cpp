// Stand-ins for the zoom by the pointer and the interactive rotation and
// panning (see view_standins.h): each does nothing.
#include "picture/menu_loop/view_standins.h"

namespace trevan {

void PICZOM(int, int& status) { status = 0; }

DragEnding VEWROT() { return DragEnding{}; }

DragEnding VEWPAN() { return DragEnding{}; }

}  // namespace trevan
