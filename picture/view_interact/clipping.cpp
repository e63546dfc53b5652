// The extent-tracking 3-D line of the views and the clipping of a segment
// to a view's rectangle.
//
// A segment is clipped by intersecting it with each edge of the rectangle
// in turn. Points on an edge count as inside, and a crossing counts at the
// ends of the segment and of the edge too, so a segment that ends on an
// edge, or leaves through a corner, keeps its part inside.
#include <algorithm>
#include <array>
#include <cstddef>

#include "graphics/core/transform.h"
#include "picture/devices/devices.h"
#include "picture/vecmat/vecmat.h"
#include "picture/view_interact/view_interact.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

// Edges of a clip rectangle and the words of one edge.
constexpr int kEdges = 4;
constexpr int kEdgeWords = 6;

// Edge k (0 left, 1 top, 2 right, 3 bottom): its first and second point.
std::array<float, 2> edgePoint(std::span<const float, 24> edges, int k, int which) {
  const auto at = static_cast<std::size_t>(k * kEdgeWords + which * 3);
  return {edges[at], edges[at + 1]};
}

// Whether the display flag of view v shows it in a viewport.
bool shown(int v) { return VEWSHW(v, 1) == 1; }

// Sends a move (pen 0) or a draw to a point after a view matrix.
void send(std::span<const float> q, int pen) { LINE3(q[0], q[1], q[2], pen); }

}  // namespace

void RECCOD(std::span<const float, 24> edges, std::span<const float, 3> p, std::span<int, 5> code) {
  const float left = edgePoint(edges, 0, 0)[0];
  const float top = edgePoint(edges, 1, 0)[1];
  const float right = edgePoint(edges, 2, 0)[0];
  const float bottom = edgePoint(edges, 3, 0)[1];
  code[0] = p[0] < left ? 1 : 0;
  code[1] = p[1] < bottom ? 1 : 0;
  code[2] = code[0] == 0 && p[0] > right ? 1 : 0;
  code[3] = code[1] == 0 && p[1] > top ? 1 : 0;
  code[4] = code[0] + code[1] + code[2] + code[3] == 0 ? 1 : 0;
}

void CLPLIN(std::span<const float, 3> p1, std::span<const float, 3> p2,
            std::span<const float, 24> edges, float angtol, std::span<float, 6> out, int& status) {
  std::array<int, 5> c1{};
  std::array<int, 5> c2{};
  RECCOD(edges, p1, c1);
  RECCOD(edges, p2, c2);
  status = -1;
  for (std::size_t k = 0; k < 4; ++k)
    if (c1[k] == 1 && c2[k] == 1) return;  // both beyond the same edge
  const bool in1 = c1[4] == 1;
  const bool in2 = c2[4] == 1;
  if (in1 && in2) {
    std::copy(p1.begin(), p1.end(), out.begin());
    std::copy(p2.begin(), p2.end(), out.begin() + 3);
    status = 0;
    return;
  }
  // The crossings with the edges, as parameters along p1-p2.
  const std::array<float, 2> a{p1[0], p1[1]};
  const std::array<float, 2> b{p2[0], p2[1]};
  float first = 2.0F;
  float last = -1.0F;
  for (int k = 0; k < kEdges; ++k) {
    const std::array<float, 2> e1 = edgePoint(edges, k, 0);
    const std::array<float, 2> e2 = edgePoint(edges, k, 1);
    float s = 0;
    float t = 0;
    int crossing = 0;
    LNSEC0(a, b, e1, e2, 2, angtol, s, t, crossing);
    if (crossing != 0 || s < 0.0F || s > 1.0F || t < 0.0F || t > 1.0F) continue;
    first = std::min(first, s);
    last = std::max(last, s);
  }
  if (last < 0.0F) return;
  // An inside end stays; an outside end becomes the crossing on its side:
  // from p1 the segment enters at the first crossing and leaves at the last.
  const float from = in1 ? 0.0F : first;
  const float to = in2 ? 1.0F : last;
  for (std::size_t i = 0; i < 3; ++i) {
    out[i] = p1[i] + from * (p2[i] - p1[i]);
    out[i + 3] = p1[i] + to * (p2[i] - p1[i]);
  }
  if (in2) std::copy(p2.begin(), p2.end(), out.begin() + 3);
  if (in1) std::copy(p1.begin(), p1.end(), out.begin());
  status = 0;
}

void LINEXT(std::span<const float, 3> p, int ipen) {
  EXTADD(p[0], p[1], p[2]);
  ViewState& st = viewState();
  View* view = viewAt(st.currentView);
  if (view == nullptr || !shown(st.currentView)) return;
  std::array<float, 3> q{};
  MATPNT(view->matrix, p, q);
  const std::span<const float> last(view->lastPoint.data(), 3);
  const bool mainView = shown(1) || shown(8);
  if (ipen == 0) {
    if (mainView) send(q, 0);
  } else if (view->scaleFollow == 1) {
    if (!mainView) send(last, 0);
    send(q, ipen);
  } else {
    std::array<float, 3> from{last[0], last[1], last[2]};
    std::array<float, 6> out{};
    int status = 0;
    const auto& edges = pictureState().viewportEdges[static_cast<std::size_t>(st.currentView - 1)];
    CLPLIN(from, q, edges, st.scaledTolerances[1], out, status);
    if (status == 0) {
      send(std::span<const float>(out).first(3), 0);
      send(std::span<const float>(out).last(3), ipen);
    }
  }
  std::copy(q.begin(), q.end(), view->lastPoint.begin());
}

}  // namespace trevan
