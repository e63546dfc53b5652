// Stand-ins for routines of the picture devices, the PICK switch and the
// menu drawing, which are not built yet, as far as the interactive views
// and the zoom need them.
//
// Whoever builds the real routine moves its declaration to its own header,
// deletes it here and from view_standins.cpp, and points the includes of
// the view routines at that header.
#pragma once

namespace trevan {

// The current device's window extents: dw and dh the device window's width
// and height in normalised units, ds the size of one normalised unit in
// metres, px and py the width and height of one pixel in normalised units
// (real characteristics 1, 2, 4, 5 and 7).
void DWIEXT(float& dw, float& dh, float& ds, float& px, float& py);
// Sets the software character size to `width` millimetres.
void MNUCSZ(float width);
// Sets `flag` to 1 while the PICK interface is on, else 0.
void MNUINQ(int& flag);
// Stand-in only: switches the PICK flag that MNUINQ answers. For tests.
void setPickFlagForTests(int flag);
// The pointer-save flag of the picture library's option record (1: the
// zoom keeps the pointer data and writes them back).
int pointerSaveFlag();
// The number of picture windows in use (the highest window defined).
int pictureWindowCount();

}  // namespace trevan
