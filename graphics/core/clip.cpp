// Clipping of one segment against the window (the clip box): outcodes,
// moving an end onto a boundary, and the cut of a segment that reaches
// behind the eye in a three-dimensional window.
#include "graphics/core/transform.h"

namespace trevan {

namespace {

// Cuts the homogeneous segment from `p0` (the last point) to `p1` (the
// current point) with the plane z = zmax * w, where one end has w below
// kMinW; that end of `s` / `e` is replaced by the cut point. Answers the
// clip bits of the end replaced, or 4 when the segment lies behind.
int cutBehindEye(const Point4& p0, const Point4& p1, Point3& s, Point3& e) {
  const float zmax = transformState().window.bounds[5];
  const bool startBehind = p0[3] < kMinW;
  const bool endBehind = p1[3] < kMinW;
  if (startBehind && endBehind) return 4;
  if ((startBehind ? e : s)[2] > zmax) return 4;
  const float f1 = p1[3] * zmax - p1[2];
  const float f0 = p0[3] * zmax - p0[2];
  const float t = f1 / (f1 - f0);
  const float h = p1[3] + (p0[3] - p1[3]) * t;
  const Point3 cut{(p1[0] + t * (p0[0] - p1[0])) / h, (p1[1] + t * (p0[1] - p1[1])) / h, zmax};
  if (startBehind) {
    s = cut;
    return 1;
  }
  e = cut;
  return 2;
}

}  // namespace

bool windowIsTwoDimensional() { return transformState().window.axes == 2; }

int OUTCOD(const Point3& p) {
  const auto& b = transformState().window.bounds;
  int code = 0;
  if (p[0] < b[0]) code |= 1;
  if (p[0] > b[1]) code |= 2;
  if (p[1] < b[2]) code |= 4;
  if (p[1] > b[3]) code |= 8;
  if (!windowIsTwoDimensional()) {
    if (p[2] < b[4]) code |= 16;
    if (p[2] > b[5]) code |= 32;
  }
  return code;
}

void CLPBND(Point3& p, const Point3& q, int code) {
  const auto& b = transformState().window.bounds;
  // The boundary of the highest bit: its axis a, the other axes b and c.
  int bit = 5;
  while (bit > 0 && (code & (1 << bit)) == 0) --bit;
  const int a = bit / 2;
  const float bound = b[bit];  // bits 1, 2, 4 ... name xmin, xmax, ymin ... in order
  const int ib = (a + 1) % 3;
  const int ic = (a + 2) % 3;
  const float t = (p[a] - bound) / (p[a] - q[a]);
  p[a] = bound;
  p[ib] = p[ib] + (q[ib] - p[ib]) * t;
  p[ic] = p[ic] + (q[ic] - p[ic]) * t;
}

int CLIP3D(Point3& s, Point3& e) {
  const TransformState& tr = transformState();
  const CurrentPoint& cp = tr.point;
  const Point4 current{cp.x, cp.y, cp.z, cp.w};
  int moved = 0;
  if (!windowIsTwoDimensional() && (tr.lastPoint[3] < kMinW || current[3] < kMinW)) {
    moved = cutBehindEye(tr.lastPoint, current, s, e);
    if (moved == 4) return 4;
  }
  int codeS = OUTCOD(s);
  int codeE = OUTCOD(e);
  if (codeS == 0 && codeE == 0) return moved;
  for (int round = 0; round < 3 && codeS != 0; ++round) {
    if ((codeS & codeE) != 0) return 4;
    CLPBND(s, e, codeS);
    codeS = OUTCOD(s);
    moved |= 1;
  }
  for (int round = 0; round < 3 && codeE != 0; ++round) {
    CLPBND(e, s, codeE);
    codeE = OUTCOD(e);
    moved |= 2;
  }
  return moved;
}

}  // namespace trevan
