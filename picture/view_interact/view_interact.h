// Interactive views of the picture library: the extent-tracking 3-D line,
// clipping to a view's rectangle, the extent box and the axis triad, the
// rotation and panning of a view by dragging the pointer, and picked
// positions turned into picture coordinates as input lines.
//
// Picture points go through the current view's matrix into normalised
// device coordinates; each view remembers the last point drawn in it. A
// view whose scale no longer follows its size (it was zoomed) clips its
// lines to its viewport's rectangle. The box and the triad are drawn in
// picture segment 1, the segment of transient drawing: the triad starts at
// the last point of each shown view (after the box, a corner of the box),
// one line per axis of the view's axonometric matrix, 10 mm long on the
// screen for a real picture parameter 6 of 10.
//
// VEWROT and VEWPAN wait for pointer input in the picture area (device
// window 3): a press there starts a drag, each move rotates the current
// view (or moves the picture of the view under the pointer) and redraws
// segment 1, the release ends. An event in another window ends them too;
// a window event (resize, repaint, close) is handed back to the caller,
// which must act on it as on any other (the menu's event loop lays the
// windows out again after a resize).
//
// The files: clipping.cpp (LINEXT, CLPLIN, RECCOD), triad.cpp (DRWBOX,
// AXTRIA, AXLAB), drag.cpp (ROTMAT, ROTVEW, VEWROT, VEWPAN) and
// point_input.cpp (PCKPNT, PCKPLY, PCKLEN).
#pragma once

#include <array>
#include <span>

#include "frame/text/padded_text.h"

namespace trevan {

// Library colours of the box edges leaving the low corner along x, y, z.
inline constexpr std::array<int, 3> kBoxAxisColours = {8, 14, 17};
// Library colour of the other box edges while a view is dragged.
inline constexpr int kDragBoxColour = 19;
// Library colour of the picture area's background.
inline constexpr int kBackgroundColour = 21;
// Degrees a view turns per normalised unit the pointer moves.
inline constexpr float kDegreesPerUnit = 440.0F;
// Most points PCKPLY takes.
inline constexpr int kMaxPickedPoints = 20;

// What ended a drag of VEWROT or VEWPAN.
struct DragEnding {
  bool windowEvent = false;    // `event` is a window event (kinds 11-13) to act on
  std::array<int, 4> event{};  // the input event that ended it: value, kind, modifiers, down
  int window = 0;              // the device window of that event; 0 when none
};

// ---- Lines, clipping and extent --------------------------------------------

// Draws (ipen not 0) or moves (0) to picture point p in the current view,
// widening the picture extent by p.
void LINEXT(std::span<const float, 3> p, int ipen);
// Clips the segment p1-p2 to the rectangle of `edges` (left, top, right,
// bottom, two 3-D points each; only x and y count): `out` gets the part
// inside, start then end. STATUS 0 drawn, -1 nothing inside. Points on an
// edge are inside.
void CLPLIN(std::span<const float, 3> p1, std::span<const float, 3> p2,
            std::span<const float, 24> edges, float angtol, std::span<float, 6> out, int& status);
// Outcode of p against the rectangle of `edges`: code[0] left of it,
// code[1] below, code[2] right (only when not left), code[3] above (only
// when not below), code[4] 1 when none is set. A point on an edge is inside.
void RECCOD(std::span<const float, 24> edges, std::span<const float, 3> p, std::span<int, 5> code);

// ---- Box and triad ---------------------------------------------------------

// Draws the box in the current view in picture segment 1: the edges from
// the low corner along x, y, z in library colours 8, 14, 17, the others in
// `colour`; the three edges at the corner farthest from the eye of view 1
// stay invisible (moves).
void DRWBOX(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax, int colour);
// Draws the axis triad in every shown view in picture segment 1.
void AXTRIA();
// Writes the label of axis 1, 2 or 3 ("X", "Y", "Z") at the current point;
// another axis reports -1003 and stops the program as a system error.
void AXLAB(int axis);

// Internal: opens picture segment 1 unless a segment is open already;
// true when it opened it (and the caller closes it).
bool beginSegmentOne();
// Internal: the picture extent box (DRWBOX in colour 19) and the triad.
void drawExtentBoxAndTriad();

// ---- Rotation and dragging -------------------------------------------------

// R (3 x 3, column by column) := the rotation by `angle` degrees about axis
// 1, 2 or 3 (any other: 1); `angle` is returned in radians.
void ROTMAT(int axis, float& angle, std::span<float, 9> r);
// A(view) := A(view) * R4 (pre not 0) or R4 * A(view), R4 being R with a
// zero fourth row and column; then the view's matrix anew.
void ROTVEW(int view, std::span<const float, 9> r, int pre);
// Rotates the current view by dragging the pointer in the picture area.
DragEnding VEWROT();
// Moves the picture of a view by dragging the pointer in its viewport.
DragEnding VEWPAN();

// ---- Point input -------------------------------------------------------------

// The picture coordinates of the two positions of `pos` (x1, y1, x2, y2 in
// normalised device coordinates) as input lines, three values a line at
// columns 1, 21 and 41: the first position, the first position moved
// towards the eye by its own length, the second less the first, and, with
// `distance`, PCKLEN / 1000. Returns the lines written (3 or 4; 0 when the
// first position lies in no shown view or `lines` has too few).
int PCKPNT(std::span<const float, 4> pos, bool distance, std::span<PaddedText> lines);
// The view number and the picture coordinates of the n (1-20) points x, y,
// last first, as input lines (first the view number, then one point a
// line). STATUS 0 written; 1 when a point lies outside the viewport of the
// view that holds the last point, none does, n is outside 1-20 or `lines`
// has too few (nothing written then). Returns the lines written.
int PCKPLY(std::span<const float> x, std::span<const float> y, int n, std::span<PaddedText> lines,
           int& status);
// The picture length of one hundredth of the window width at the window
// centre, in the view that holds the centre; 0 when none does.
float PCKLEN();

}  // namespace trevan
