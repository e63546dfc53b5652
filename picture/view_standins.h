// Stand-in for the menus' character-size routine, which is not built yet,
// as far as the axis triad's labels need it.
//
// Whoever builds the real routine declares it in its own header, deletes
// this file and view_standins.cpp, and points the triad's include at that
// header.
#pragma once

namespace trevan {

// Sets the software character size to `width` millimetres.
void MNUCSZ(float width);

}  // namespace trevan
