// The line routines and the point pipeline: each point is transformed, the
// segment from the last point is clipped when clipping is on, and the
// segment goes to the device as a move (only when one is pending or the
// start was clipped), a pen order (only when the pen changes) and a draw.
//
// The pen code is the line type: the core draws no pattern of its own, so
// every pen code 1-255 reaches the device unchanged and the device decides
// what the line looks like.
#include <cmath>
#include <cstdint>

#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/core/transform.h"

namespace trevan {

namespace {

// `p` divided by its w (unchanged when w is exactly 1).
Point3 divided(const Point4& p) {
  if (p[3] == 1.0F) return {p[0], p[1], p[2]};
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}

// Order function of a point order in point mode `mode`: draw in modes 0
// and 1, character placement points in modes 2 and 3.
int pointFunction(int mode) {
  if (mode == 2) return 5;
  if (mode == 3) return 9;
  return 3;
}

}  // namespace

void LINE(float x, float y, int pen) {
  TransformState& tr = transformState();
  CurrentPoint& p = tr.point;
  p.x = x;
  p.y = y;
  p.z = tr.userPoint[2];
  p.pen = pen;
  LINOUT(publicRoutine("LINE").number, 3);
}

void LINE3(float x, float y, float z, int pen) {
  CurrentPoint& p = transformState().point;
  p.x = x;
  p.y = y;
  p.z = z;
  p.pen = pen;
  LINOUT(publicRoutine("LINE3").number, 4);
}

void LINOUT(int routine, int penArgument) {
  TransformState& tr = transformState();
  CurrentPoint& p = tr.point;
  // The user current point moves even when the call is refused.
  tr.userPoint = {p.x, p.y, p.z};
  p.w = 1;
  p.mode = 0;
  if (!ENTCHK(routine, kNeedsSegment)) return;
  checkArgument(penArgument, p.pen, 0, 255);
  PNTOUT();
}

void selectPen(int pen) {
  TransformState& tr = transformState();
  if (pen == tr.currentPen) return;
  tr.currentPen = pen;
  ORDFUN(8, 1, static_cast<std::uint32_t>(pen));
}

void sendPoint(int function, const Point3& p) {
  const std::array<std::uint32_t, 3> words{std::bit_cast<std::uint32_t>(p[0]),
                                           std::bit_cast<std::uint32_t>(p[1]),
                                           std::bit_cast<std::uint32_t>(p[2])};
  ORDDAT(5, function, words, 3);
}

void PNTOUT() {
  TransformState& tr = transformState();
  CurrentPoint& p = tr.point;
  if (tr.on) TRNPNT();
  p.clipResult = 0;
  if (p.mode == 1) {
    p.x += tr.lastPoint[0];
    p.y += tr.lastPoint[1];
    p.z += tr.lastPoint[2];
    p.w += tr.lastPoint[3];
  }
  const Point4 current{p.x, p.y, p.z, p.w};
  if (p.pen > 0) {
    const bool startNeeded = tr.pendingMove || tr.clipping;
    // The clipper cuts segments that reach behind the eye only in a
    // three-dimensional window; elsewhere a point with w near 0 cannot be
    // divided and the segment is rejected.
    const bool clipperCuts = tr.clipping && !windowIsTwoDimensional();
    if (!clipperCuts && (std::abs(p.w) < kMinW ||
                         (startNeeded && std::abs(tr.lastPoint[3]) < kMinW))) {
      p.clipResult = 4;
    } else {
      Point3 e = divided(current);
      Point3 s{};
      if (startNeeded) s = divided(tr.lastPoint);
      if (tr.clipping) p.clipResult = CLIP3D(s, e);
      p.start = s;
      p.end = e;
    }
    if (p.clipResult != 4) {
      if (tr.pendingMove || p.clipResult == 1 || p.clipResult == 3) sendPoint(1, p.start);
      selectPen(p.pen);
      sendPoint(pointFunction(p.mode), p.end);
      tr.pendingMove = false;
      if (p.mode == 3) return;
    }
  }
  tr.lastPoint = current;
  if (p.pen == 0 || p.clipResult > 1) tr.pendingMove = true;
}

}  // namespace trevan
