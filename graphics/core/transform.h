// Transformation state of the graphics core: the current 4x4 matrix and its
// stack, the window and the viewport, clipping, and the point pipeline's
// current point.
//
// A point is the row vector (x, y, z, w) and is transformed as (x, y, z, w)
// x M, so the matrix's fourth row holds the translation. Points go to the
// devices in window coordinates after the transformation; each device maps
// window to viewport itself from the window and viewport orders, whose six
// data words are the size/centre arrays below (x size, x centre, y size, y
// centre, z size, z centre).
//
// LINE and LINE3 feed each point through PNTOUT, which transforms it,
// clips the segment from the last point against the window when clipping
// is on, and turns it into move, pen and draw orders. Moves are lazy: a run
// of moves sends nothing, and one move order goes before the next draw.
// The character code and the polygon fill send their points the same way.
//
// The files: transform.cpp (windows, viewports, the stack and the
// conversions), matrix.cpp (4x4 matrix arithmetic), pipeline.cpp (LINE,
// LINE3 and the point pipeline) and clip.cpp (clipping a segment).
#pragma once

#include <array>
#include <span>

namespace trevan {

// Error codes of the transformation routines (error number * 10 + severity).
inline constexpr int kErrUndefinedArithmetic = 152;  // window or viewport extent too small
inline constexpr int kErrTransformStack = 162;       // transformation stack full or empty
inline constexpr int kErrSingularTransform = 503;    // transformation cannot be inverted (fatal)

// Smallest window or viewport extent, and smallest w of a point that is sent.
inline constexpr float kMinExtent = 1e-6F;
inline constexpr float kMinW = 1e-6F;

// Most saved transformations.
inline constexpr int kTransformStackDepth = 10;

// A 4x4 matrix of reals stored by rows: element (row r, column c), both
// 0-based, is [4 * r + c].
using Matrix4 = std::array<float, 16>;
// A homogeneous point (x, y, z, w) and a point (x, y, z).
using Point4 = std::array<float, 4>;
using Point3 = std::array<float, 3>;
// The identity matrix.
inline constexpr Matrix4 kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One saved transformation.
struct SavedTransform {
  Matrix4 matrix = kIdentity;  // the saved matrix
  bool on = false;             // its on/off flag
};

// The window: the user's coordinate range that the device shows.
struct WindowBounds {
  int axes = 0;                                              // axes set: 0 at first, 2 after WINDW
  std::array<float, 6> bounds = {0, 1, 0, 1, 0, 1};          // xmin, xmax, ymin, ymax, zmin, zmax
  std::array<float, 6> sizeCentre = {1, 0.5F, 1, 0.5F, 1, 0.5F};  // data of the window order
};

// The viewport, in normalised device coordinates.
struct ViewportBounds {
  int axes = 0;                                              // axes set: 0 after the defaults
  std::array<float, 6> sizeCentre = {1, 0.5F, 1, 0.5F, 1, 0.5F};  // data of the viewport order
};

// The point pipeline's current point block.
struct CurrentPoint {
  float x = 0, y = 0, z = 0, w = 1;    // the point being sent
  int pen = 0;                          // pen code 0-255; 0 moves
  int mode = 0;                         // 0 absolute, 1 relative, 2 and 3 character placement
  int clipResult = 0;                   // clip result of the last segment
  std::array<float, 3> start{};         // divided start point S of the segment drawn
  std::array<float, 3> end{};           // divided end point E of the segment drawn
};

// The transformation state.
struct TransformState {
  Matrix4 matrix = kIdentity;           // current transformation M, by rows
  bool on = false;                      // transformation on; off passes points unchanged
  int modeBit = 0;                      // composition mode (pre- or post-multiplication)
  std::array<SavedTransform, kTransformStackDepth> stack{};  // saved transformations
  int stackDepth = 0;                   // number saved
  int stackModeBits = 0;                // mode bits of the saved ones, the newest in bit 0
  float tolerance = 1e-6F;              // window x size * 1e-6
  WindowBounds window;                  // the window
  ViewportBounds viewport;              // the viewport
  bool clipping = false;                // clipping against the window
  CurrentPoint point;                   // the pipeline's current point
  std::array<float, 3> userPoint{};     // last point given to LINE/LINE3, user coordinates
  std::array<float, 4> lastPoint = {0, 0, 0, 1};  // previous point after transformation
  bool pendingMove = false;             // a move must be sent before the next draw
  int currentPen = 1;                   // pen code last sent to the device
  Matrix4 inverse = kIdentity;          // inverse of M kept by WINUSR
};

// The transformation state of the run.
TransformState& transformState();
// Puts it back to its defaults. For tests.
void resetTransformStateForTests();

// ---- Public routines -------------------------------------------------------------

// Draws (pen 1-255) or moves (pen 0) to (x, y) with z of the user current point.
void LINE(float x, float y, int pen);
// Draws (pen 1-255) or moves (pen 0) to (x, y, z).
void LINE3(float x, float y, float z, int pen);
// Sets the window to xmin..xmax by ymin..ymax.
void WINDW(float xmin, float xmax, float ymin, float ymax);
// Sets the viewport to xmin..xmax by ymin..ymax in normalised device coordinates.
void VPORT(float xmin, float xmax, float ymin, float ymax);
// Returns the window bounds: xmin, xmax, ymin, ymax, zmin, zmax.
void DATWIN(float& xmin, float& xmax, float& ymin, float& ymax, float& zmin, float& zmax);
// Switches clipping against the window on (1) or off (0).
void CLICTL(int flag);
// Makes the transformation the identity and switches it off.
void IDEN();
// Saves the transformation on the stack (at most 10).
void BGNTRN();
// Restores the transformation saved last.
void ENDTRN();
// Returns the current matrix by rows.
void SAVTRN(std::span<float, 16> matrix);
// User to window coordinates.
void USRWIN(float x, float y, float z, float& xo, float& yo, float& zo);
// Window to normalised device coordinates.
void WINNDC(float x, float y, float z, float& xo, float& yo, float& zo);
// Normalised device to window coordinates.
void NDCWIN(float x, float y, float z, float& xo, float& yo, float& zo);
// Window to user coordinates with the inverse of the current matrix: `flag`
// 1 inverts it anew, 0 uses the inverse kept from the last call with 1.
void WINUSR(int flag, float x, float y, float z, float& xo, float& yo, float& zo);

// ---- Windows, viewports and conversions ----------------------------------------

// Sets `n` axes of the window from `bounds` (min, max per axis).
void WINSET(int n, std::span<const float> bounds);
// Sets `n` axes of the viewport from `bounds` (min, max per axis).
void VPTSET(int n, std::span<const float> bounds);
// Window to normalised device coordinates, axis by axis (body of WINNDC).
Point3 windowToNdc(const Point3& p);
// Normalised device to window coordinates, axis by axis (body of NDCWIN).
Point3 ndcToWindow(const Point3& p);

// ---- Matrices --------------------------------------------------------------------

// The row vector `v` times `m`.
Point4 VECMAT(const Point4& v, const Matrix4& m);
// B x A: a point transformed by the result is transformed by `b`, then by `a`.
Matrix4 TRNMUL(const Matrix4& a, const Matrix4& b);
// Inverts `m` in place; `status` 0, or -1 when it is singular (`m` then undefined).
void TRNINV(Matrix4& m, int& status);
// Makes `m` the identity.
void IDNMAT(Matrix4& m);
// The current point (x, y, z, w) times the current matrix, in place.
void TRNPNT();
// `p` times the current matrix when the transformation is on, else `p`.
Point4 transformPoint(const Point4& p);

// ---- The point pipeline ------------------------------------------------------------

// Body of LINE and LINE3 for public routine `routine`, with x, y, z and the
// pen already in the current point block; `penArgument` is the argument
// number of the pen in the caller.
void LINOUT(int routine, int penArgument);
// Sends the current point: transforms it, clips the segment from the last
// point and sends move, pen and point orders.
void PNTOUT();
// Makes `pen` current, sending the pen order when it differs from the current pen.
void selectPen(int pen);
// Sends a class-5 point order of `function` (1 move, 3 draw, 5 and 9
// character placement) with `p` in window coordinates.
void sendPoint(int function, const Point3& p);

// ---- Clipping ---------------------------------------------------------------------

// Clips the segment from `s` to `e` (divided, window coordinates) against
// the window; the homogeneous ends are the last point and the current
// point. Answers 0 unchanged, +1 `s` moved, +2 `e` moved, or 4 rejected.
int CLIP3D(Point3& s, Point3& e);
// Outcode of `p`: 1 x < xmin, 2 x > xmax, 4 y < ymin, 8 y > ymax, and unless
// the window is two-dimensional 16 z < zmin, 32 z > zmax.
int OUTCOD(const Point3& p);
// Moves `p` towards `q` onto the window boundary of the highest bit of `code`.
void CLPBND(Point3& p, const Point3& q, int code);
// Whether the window counts as two-dimensional (two axes set).
bool windowIsTwoDimensional();

}  // namespace trevan
