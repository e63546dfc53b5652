// Views of the picture library: the view table, scales, fit and zoom.
//
// A three-dimensional picture is shown in up to ten views, each drawn into
// its own viewport of the picture area. A view looks at the picture along
// its eye-point direction (a parallel projection), centred on a picture
// point, at a scale that makes a picture length fit the viewport. Each view
// keeps the axonometric matrix A (rows: screen right, screen up, towards
// the eye) and the view matrix M = T2 * Sc * A * T1 that takes picture
// coordinates to normalised device coordinates: T1 moves the view's centre
// to the origin, Sc scales, T2 moves the origin to the viewport centre.
// Matrices are 4 x 4 reals column by column: element (i, j), counted from
// 1, is [(j - 1) * 4 + i - 1].
//
// Fitting gives every view the centre and size of the picture extent box,
// the box around everything drawn through the extent-tracking routines.
// Zooming multiplies a view's scale and moves a rectangle's centre to the
// viewport centre; views 1, 3 and 7 (layout mode 0) or 8 and 10 (other
// modes) are linked and zoom together. PICZOM takes the rectangle from the
// pointer (a rubber band dragged in the picture area, window 3) or, in a
// command file, as four typed coordinates.
//
// Each view also keeps the last point drawn in it (after its matrix), which
// the extent-tracking line routine draws from; its clip rectangle is the
// one the window layout gives its viewport.
//
// The same block keeps the library's tolerances (the first, scaled with
// the picture size, is its length tolerance), two fixed graphics ratios,
// the character size and the application's picture parameters. Views and
// parameters counted from 1; a view or kind outside the table is ignored by
// the routines that set and read as 0 by those that answer.
#pragma once

#include <array>
#include <span>

namespace trevan {

// Views a picture may have.
inline constexpr int kMaxViews = 10;
// Kinds of display flag per view: 1 shown in a viewport, 2 set up.
inline constexpr int kDisplayKinds = 2;
// Integer and real picture parameters each.
inline constexpr int kPictureParameters = 25;

// A 4 x 4 matrix, column by column.
using Matrix4 = std::array<float, 16>;

// The 4 x 4 identity.
constexpr Matrix4 identityMatrix4() {
  Matrix4 m{};
  for (int i = 0; i < 4; ++i) m[static_cast<std::size_t>(5 * i)] = 1.0F;
  return m;
}

// One view of the picture.
struct View {
  std::array<float, 3> eye{};               // E: direction from the picture towards the eye
  Matrix4 axonometric = identityMatrix4();  // A: rows screen right, screen up, eye direction
  std::array<float, 3> centre{};            // P: picture point shown at the viewport centre
  float size = 0.0F;                        // S: picture length that fits the viewport
  float scale = 1.0F;                       // s: scale of the view
  int scaleFollow = 0;                      // F: 1 when SCLTRN computes s from the size
  std::array<float, 6> box{};               // B: viewport xmin, ymin, zmin, xmax, ymax, zmax
  Matrix4 matrix = identityMatrix4();       // M: picture to normalised device coordinates
  std::array<int, kDisplayKinds> display{};  // D(k): display flag of kind k at [k - 1]
  std::array<float, 4> lastPoint{};          // last point drawn or moved to, after M (x, y, z, spare)
};

// The views of the picture.
struct ViewTable {
  int count = 1;                        // N: views in use (1-10)
  std::array<View, kMaxViews> views{};  // view v at [v - 1]
};

// The application's picture parameters.
struct PictureParameters {
  std::array<int, kPictureParameters> integers{};  // integer parameter k at [k - 1]
  std::array<float, kPictureParameters> reals{};   // real parameter k at [k - 1]
};

// The box around everything drawn through the extent-tracking routines.
struct PictureExtent {
  bool empty = true;  // no point since the box was last emptied
  float xmax = 0.0F;  // largest x
  float xmin = 0.0F;  // smallest x
  float ymax = 0.0F;  // largest y
  float ymin = 0.0F;  // smallest y
  float zmax = 0.0F;  // largest z
  float zmin = 0.0F;  // smallest z
};

// The view table with the rest of the library state of views and scales.
struct ViewState {
  ViewTable table;                                         // the views
  int currentView = 1;                                     // view rotated or measured interactively
  int layoutMode = 0;                                      // 0 links views 1, 3, 7; other 8, 10
  int zoomed = 0;                                          // 1 after a zoom, until view 1 is scaled
  int fitPending = 1;                                      // 1 until PICFIT has fitted the views
  PictureExtent extent;                                    // the picture extent box
  std::array<float, 2> tolerances{0.001F, 1.0e-8F};        // base length and angle tolerances
  std::array<float, 2> scaledTolerances{0.001F, 1.0e-8F};  // the base ones times the picture size
  std::array<float, 2> ratios{0.5F, 0.7F};                 // the graphics ratios of GRATIO
  float characterWidth = 0.0F;                             // character width stored by SCRSIZ
  float characterHeight = 0.0F;                            // character height stored by SCRSIZ
  PictureParameters parameters;                            // the application's picture parameters
  std::array<float, 3> defaultEye{};                       // the default eye point of VEWDEF
};

// The views and their state.
ViewState& viewState();
// Puts the views and their state back to their start: one view, identity
// matrices, scales 1, the base tolerances, an empty extent box.
void resetViewState();
// View v of the table (1-10); null outside.
View* viewAt(int v);
// The number of views, kept within 0-10.
int viewCount();

// View matrices.
// E(view) = eye, A(view) from it (AXONY with the first scaled tolerance),
// then M(view); an eye not longer than the tolerance leaves the view as it was.
void VEWSET(int view, std::span<const float, 3> eye, int iax);
// VEWSET of views 1 to n with their stored eye vectors and vertical axes iax.
void VEWALL(std::span<const int> iax, int n);
// The default eye point.
void VEWDEF(std::span<float, 3> eye);
// Builds the axonometric matrix A of an eye direction with axis iax (+-1 to
// +-3) shown vertical, pointing up for a positive iax. An eye not longer
// than tol warns (-2001) and leaves A as it is; another iax reports -2013
// and stops the program as a system error of AXONY.
void AXONY(std::span<const float, 3> eye, float tol, int iax, std::span<float, 16> a);
// Builds M(view) from A, centre, scale and viewport box.
void VEWMAT(int view);

// Scales, fit and zoom.
// Sets the centre, size and scale of a view and builds its matrix. View 1
// takes size and centre; any other view takes those of view 1. A size of 0
// or less stops the program (-1001).
void SCLTRN(float size, std::span<const float, 3> centre, int view);
// s(view) = size / S(view); S(view) 0 or less stops the program (-1001).
void CMPSCL(float size, int view);
// Scaled tolerances := base tolerances times the picture size of viewport 1;
// an empty viewport 1 stops the program (-1001).
void SCLPIC();
// Fits every view to the picture extent box: centre its middle, size 1.1
// times its space diagonal. Nothing happens while the box is empty.
void PICFIT();
// Zooms in by a rectangle of dx x dy (normalised device units) whose
// centre lies at the relative position centre (0..1) of the viewport of
// `view`: the rectangle fills the viewport, its centre at the viewport's
// centre; the views linked with `view` zoom alike.
void ZOOMIN(float dx, float dy, int view, std::span<const float, 2> centre);
// Zooms out: the viewport shrinks to a dx x dy rectangle about `centre`.
void ZOOMOT(float dx, float dy, int view, std::span<const float, 2> centre);
// Zooms by two positions: mode 1 in and 2 out by two positions picked with
// the pointer (at the terminal) or typed (from a command file), 3 in and 4
// out by a rectangle dragged with the pointer. STATUS 0 zoomed (or the
// input gave up), -1 a position in no viewport, -2 the positions in two
// views, -3 the rectangle too small, -4 no window screen. Another mode
// does nothing.
void PICZOM(int mode, int& status);
// Two positions from the pointer: a rectangle dragged in the picture area,
// or, after a click without drag, a second click (a cross-hair marks the
// first). STATUS 0 taken, -1 the input gave no position.
void RUBREC(float& x1, float& y1, float& x2, float& y2, int& status);

// Library values.
// Graphics ratio k: 0.5 (k = 1) or 0.7 (k = 2); another k stops the program.
float GRATIO(int k);
// Stores the character width (k = 1) or height (k = 2); another k stops the program.
void SCRSIZ(int k, float value);
// Integer picture parameter k (1-25); 0 outside.
int PARINT(int k);
// Real picture parameter k (1-25); 0 outside.
float PARREA(int k);
// The number of views.
int NUMVEW();
// Display flag D(k, v).
int VEWSHW(int v, int k);
// Sets display flag D(k, v).
void SETSHW(int v, int k, int value);
// Sets the scale-follow flag F(v).
void SETFOL(int v, int value);
// The scale-follow flag F(v).
int GETFOL(int v);
// Sets the zoomed flag.
void SETZOM(int value);
// The zoomed flag.
int GETZOM();
// Sets the fit-pending flag.
void SETFIT(int value);
// The layout mode.
int LAYMOD();
// BOX = xmin, xmax, ymin, ymax of the viewport of view v.
void VPTBOX(int v, std::span<float, 4> box);
// 1 when the window screen is the open and current picture device, else 0.
int ISSCRN();

// Points and matrices.
// Q = the upper three rows of the 4 x 4 matrix M applied to the point (P, 1).
void MATPNT(std::span<const float, 16> m, std::span<const float, 3> p, std::span<float, 3> q);
// R = row 3 of M(v) in its first three columns: the scaled viewing direction.
void VEWROW(int v, std::span<float, 3> r);
// R = s times the first n - 1 rows of the n x n matrix M, last row
// (0, ..., 0, 1); R may be M.
void SCLMAT(float s, std::span<const float> m, int n, std::span<float> r);
// For each of two points (normalised device coordinates) the first shown
// view (D(1, v) = 1) whose viewport holds it, 0 when none, and the point's
// position inside that viewport scaled to 0..1 (left as it is for none).
void VEWHIT(std::span<const float, 2> p1, std::span<const float, 2> p2, int& v1,
            std::span<float, 2> u1, int& v2, std::span<float, 2> u2);

// Picture extent.
// Widens the picture extent box by the point (the first point after
// emptying sets it) and, while an item is recorded, the item's box.
void EXTADD(float x, float y, float z);
// The picture extent box; all 0 when it is empty.
void EXTBOX(float& xmin, float& ymin, float& zmin, float& xmax, float& ymax, float& zmax);

}  // namespace trevan
