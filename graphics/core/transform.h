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
// The routines of the pipeline (LINE, LINE3, WINDW, VPORT, CLICTL, the
// transformation stack and the coordinate conversions) work on this block;
// DATWIN is here already because every early test of the defaults reads it.
#pragma once

#include <array>

namespace trevan {

// Most saved transformations.
inline constexpr int kTransformStackDepth = 10;

// A 4x4 matrix of reals stored by rows.
using Matrix4 = std::array<float, 16>;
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

// Returns the window bounds: xmin, xmax, ymin, ymax, zmin, zmax.
void DATWIN(float& xmin, float& xmax, float& ymin, float& ymax, float& zmin, float& zmax);

}  // namespace trevan
