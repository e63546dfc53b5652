// Stand-ins for the zoom by the pointer and the interactive rotation and
// panning of the views, which are not built yet, as far as the event loop
// of the picture menus needs them.
//
// Whoever builds the real routines deletes this header and
// view_standins.cpp and points the event loop's include at their headers
// (PICZOM beside the views, VEWROT and VEWPAN with DragEnding beside the
// interactive view routines); the declarations here are theirs.
#pragma once

#include <array>

namespace trevan {

// What ended a drag of VEWROT or VEWPAN.
struct DragEnding {
  bool windowEvent = false;    // `event` is a window event (kinds 11-13) to act on
  std::array<int, 4> event{};  // the input event that ended it: value, kind, modifiers, down
  int window = 0;              // the device window of that event; 0 when none
};

// Zooms by two positions (modes 1 to 4); STATUS 0 zoomed. Stand-in: does
// nothing, STATUS 0.
void PICZOM(int mode, int& status);
// Rotates the current view by dragging the pointer in the picture area.
// Stand-in: no drag, nothing ended it.
DragEnding VEWROT();
// Moves the picture of a view by dragging the pointer in its viewport.
// Stand-in: no drag, nothing ended it.
DragEnding VEWPAN();

}  // namespace trevan
