// The transformation state and the routines that set and read it: the
// window and the viewport, clipping on or off, the identity and the
// transformation stack, and the conversions between user, window and
// normalised device coordinates.
#include "graphics/core/transform.h"

#include <cmath>
#include <cstdint>

#include "graphics/core/characters.h"
#include "graphics/core/entry.h"
#include "graphics/core/errors.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segments.h"

namespace trevan {

namespace {

// Whether `min`..`max` is wide enough to be a window or viewport axis; NaN
// and infinite bounds never are.
bool usableExtent(float min, float max) {
  // A reversed range (max below min) gives a negative extent and fails, as does a range narrower
  // than kMinExtent, e.g. 0..5e-7.
  const float extent = max - min;
  return std::isfinite(extent) && extent >= kMinExtent;
}

// The point `p` (w = 1) times `m`, divided by its w.
void mapDivided(const Matrix4& m, float x, float y, float z, float& xo, float& yo, float& zo) {
  // The point is taken as the row vector (x, y, z, 1), so the matrix's fourth row adds the
  // translation; the three results are then divided by the transformed w.
  const Point4 q = VECMAT({x, y, z, 1}, m);
  xo = q[0] / q[3];
  yo = q[1] / q[3];
  zo = q[2] / q[3];
}

}  // namespace

// One state for the whole run, built on the first call and shared by every routine that reads or
// sets the transformation.
TransformState& transformState() {
  static TransformState s;
  return s;
}

void resetTransformStateForTests() { transformState() = TransformState{}; }

// ---- Window and viewport -------------------------------------------------------

void WINSET(int n, std::span<const float> bounds) {
  TransformState& tr = transformState();
  WindowBounds& w = tr.window;
  errorBlock().argument = 1;
  // The axis count is stored before any bounds are checked, so a failing axis leaves the new count
  // and the axes already written in place.
  w.axes = n;
  for (int i = 0; i < n; ++i) {
    const float min = bounds[2 * i];
    const float max = bounds[2 * i + 1];
    // The reported value is the 1-based index of the failing axis's min in `bounds`: WINDW(0, 10,
    // 5, 5) fails on y and reports 3.
    if (!usableExtent(min, max)) return ERRHND(kErrUndefinedArithmetic, 2 * i + 1);
    const float extent = max - min;
    w.bounds[2 * i] = min;
    w.bounds[2 * i + 1] = max;
    // Stored as size then centre, the layout of the window order: x from 0 to 10 gives size 10,
    // centre 5.
    w.sizeCentre[2 * i] = extent;
    w.sizeCentre[2 * i + 1] = min + extent / 2;
  }
  // The tolerance follows the x size, so a window 10 wide gives 1e-5.
  tr.tolerance = w.sizeCentre[0] * 1e-6F;
  CharacterState& ch = characterState();
  // Until a character size is set, it follows the window: a window 0..100 by 0..50 gives width 100
  // * 0.0125 = 1.25 and height 50 * 0.025 = 1.25.
  if (!ch.sizeSet) {
    ch.width = std::abs(w.bounds[1] - w.bounds[0]) * 0.0125F;
    ch.height = std::abs(w.bounds[3] - w.bounds[2]) * 0.025F;
  }
  // The six size/centre floats go into the open segment bit for bit as the window order; with no
  // segment open nothing is sent.
  if (segmentState().openSegment > 0) {
    std::array<std::uint32_t, 6> words{};
    for (int k = 0; k < 6; ++k) words[k] = std::bit_cast<std::uint32_t>(w.sizeCentre[k]);
    ORDDAT(4, 11, words, 6);
  }
}

void VPTSET(int n, std::span<const float> bounds) {
  ViewportBounds& v = transformState().viewport;
  errorBlock().argument = 1;
  for (int i = 0; i < n; ++i) {
    const float min = bounds[2 * i];
    const float max = bounds[2 * i + 1];
    if (!usableExtent(min, max)) return ERRHND(kErrUndefinedArithmetic, 2 * i + 1);
    const float extent = max - min;
    v.sizeCentre[2 * i] = extent;
    v.sizeCentre[2 * i + 1] = min + extent / 2;
  }
  // Unlike the window, the axis count changes only after every axis has passed the check.
  v.axes = n;
}

void WINDW(float xmin, float xmax, float ymin, float ymax) {
  constexpr PublicRoutine kThis = publicRoutine("WINDW");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  const std::array<float, 4> bounds{xmin, xmax, ymin, ymax};
  WINSET(2, bounds);
}

void VPORT(float xmin, float xmax, float ymin, float ymax) {
  constexpr PublicRoutine kThis = publicRoutine("VPORT");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  const std::array<float, 4> bounds{xmin, xmax, ymin, ymax};
  VPTSET(2, bounds);
}

void DATWIN(float& xmin, float& xmax, float& ymin, float& ymax, float& zmin, float& zmax) {
  constexpr PublicRoutine kThis = publicRoutine("DATWIN");
  // The result of the entry check is not tested, so the bounds are returned in any case.
  ENTCHK(kThis.number, kThis.requirement);
  const auto& b = transformState().window.bounds;
  xmin = b[0];
  xmax = b[1];
  ymin = b[2];
  ymax = b[3];
  zmin = b[4];
  zmax = b[5];
}

void CLICTL(int flag) {
  constexpr PublicRoutine kThis = publicRoutine("CLICTL");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  // Only a checked value of 1 turns clipping on; any other result leaves it off.
  transformState().clipping = checkArgument(1, flag, 0, 1) == 1;
}

// ---- The transformation and its stack -------------------------------------------

void IDEN() {
  constexpr PublicRoutine kThis = publicRoutine("IDEN");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  TransformState& tr = transformState();
  IDNMAT(tr.matrix);
  tr.on = false;
}

void BGNTRN() {
  constexpr PublicRoutine kThis = publicRoutine("BGNTRN");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  TransformState& tr = transformState();
  // A full stack is reported with its depth and nothing is saved.
  if (tr.stackDepth >= kTransformStackDepth) return ERRHND(kErrTransformStack, tr.stackDepth);
  // Starting from an empty stack clears the mode bits so none are left over from earlier saves.
  if (tr.stackDepth == 0) tr.stackModeBits = 0;
  tr.stack[tr.stackDepth] = SavedTransform{tr.matrix, tr.on};
  // The current mode bit is shifted in as bit 0: bits 1 with mode 0 become 2. ENDTRN undoes this
  // by taking bit 0 back and halving.
  tr.stackModeBits = 2 * tr.stackModeBits + tr.modeBit;
  ++tr.stackDepth;
}

void ENDTRN() {
  constexpr PublicRoutine kThis = publicRoutine("ENDTRN");
  if (!ENTCHK(kThis.number, kThis.requirement)) return;
  TransformState& tr = transformState();
  if (tr.stackDepth <= 0) return ERRHND(kErrTransformStack, 0);
  --tr.stackDepth;
  tr.matrix = tr.stack[tr.stackDepth].matrix;
  tr.on = tr.stack[tr.stackDepth].on;
  tr.modeBit = tr.stackModeBits & 1;
  tr.stackModeBits /= 2;
}

void SAVTRN(std::span<float, 16> matrix) {
  constexpr PublicRoutine kThis = publicRoutine("SAVTRN");
  ENTCHK(kThis.number, kThis.requirement);
  const Matrix4& m = transformState().matrix;
  std::copy(m.begin(), m.end(), matrix.begin());
}

// ---- Conversions -------------------------------------------------------------------

Point3 windowToNdc(const Point3& p) {
  const TransformState& tr = transformState();
  const auto& w = tr.window;
  const auto& v = tr.viewport.sizeCentre;
  Point3 out{};
  for (int a = 0; a < 3; ++a) {
    const float vSize = v[2 * a];
    // The viewport's low edge (centre - size/2) plus the point's fraction of the window: window
    // 0..10, viewport size 0.5 centre 0.25, x = 5 gives 0 + 0.5 * 5 / 10 = 0.25.
    out[a] = v[2 * a + 1] - vSize / 2 + vSize * (p[a] - w.bounds[2 * a]) / w.sizeCentre[2 * a];
  }
  return out;
}

Point3 ndcToWindow(const Point3& p) {
  const TransformState& tr = transformState();
  const auto& w = tr.window;
  const auto& v = tr.viewport.sizeCentre;
  Point3 out{};
  for (int a = 0; a < 3; ++a) {
    const float vSize = v[2 * a];
    // Undoes windowToNdc axis by axis: the offset from the viewport's low edge is scaled by window
    // size over viewport size and added to the window min.
    out[a] = (p[a] - (v[2 * a + 1] - vSize / 2)) * w.sizeCentre[2 * a] / vSize +
             w.bounds[2 * a];
  }
  return out;
}

void USRWIN(float x, float y, float z, float& xo, float& yo, float& zo) {
  constexpr PublicRoutine kThis = publicRoutine("USRWIN");
  ENTCHK(kThis.number, kThis.requirement);
  const TransformState& tr = transformState();
  // With the transformation off the point is returned unchanged.
  if (tr.on) return mapDivided(tr.matrix, x, y, z, xo, yo, zo);
  xo = x;
  yo = y;
  zo = z;
}

void WINNDC(float x, float y, float z, float& xo, float& yo, float& zo) {
  constexpr PublicRoutine kThis = publicRoutine("WINNDC");
  ENTCHK(kThis.number, kThis.requirement);
  const Point3 out = windowToNdc({x, y, z});
  xo = out[0];
  yo = out[1];
  zo = out[2];
}

void NDCWIN(float x, float y, float z, float& xo, float& yo, float& zo) {
  constexpr PublicRoutine kThis = publicRoutine("NDCWIN");
  ENTCHK(kThis.number, kThis.requirement);
  const Point3 out = ndcToWindow({x, y, z});
  xo = out[0];
  yo = out[1];
  zo = out[2];
}

void WINUSR(int flag, float x, float y, float z, float& xo, float& yo, float& zo) {
  constexpr PublicRoutine kThis = publicRoutine("WINUSR");
  ENTCHK(kThis.number, kThis.requirement);
  TransformState& tr = transformState();
  flag = checkArgument(1, flag, 0, 1);
  if (flag == 1) {
    // The copy goes through SAVTRN, so a report from here on names it; the
    // call is not counted twice.
    Matrix4 copy{};
    SAVTRN(copy);
    --errorBlock().callNumber;
    int status = 0;
    TRNINV(copy, status);
    // When the inversion fails, the inverse kept from before stays and the outputs are left
    // unwritten.
    if (status != 0) return ERRHND(kErrSingularTransform, status);
    tr.inverse = copy;
  }
  // With `flag` 0 this uses the inverse from the last successful call with 1, the identity if
  // there has been none.
  mapDivided(tr.inverse, x, y, z, xo, yo, zo);
}

}  // namespace trevan
