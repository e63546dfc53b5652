// The polygon clipper: a re-entrant Sutherland-Hodgman clipper against the
// window in homogeneous coordinates.
//
// Each vertex goes through the planes x >= xmin*w, x <= xmax*w, y >= ymin*w,
// y <= ymax*w and, unless the window is two-dimensional, z >= zmin*w and
// z <= zmax*w, one after the other; each plane passes on what lies inside it
// (a point on the plane counts as inside) and the points where an edge
// crosses it. After the last vertex each plane, in plane order, closes its
// polygon with the edge back to its own first vertex.
#include "graphics/core/fill.h"

namespace trevan {

namespace {

// The state of one plane: the first and the previous vertex it was given.
struct PlaneStage {
  bool started = false;  // a first vertex has been given
  Point4 first{};        // the first vertex
  Point4 previous{};     // the vertex given last
};

// The clipper of one polygon.
struct Clipper {
  std::array<PlaneStage, 6> stages{};  // one per plane
  int planes = 4;                      // 4 in a two-dimensional window, else 6
  const ClipOutput* out = nullptr;     // takes the output, divided by w
  bool full = false;                   // a vertex found no room

  // Signed distance limit*w - coordinate of `p` from plane `k`.
  static float distance(const Point4& p, int k) {
    return transformState().window.bounds[k] * p[3] - p[k / 2];
  }
  // Whether `p` lies inside plane `k` (on the plane counts as inside).
  static bool inside(const Point4& p, int k) {
    const float d = distance(p, k);
    return k % 2 == 0 ? d <= 0 : d >= 0;
  }
  // Where the edge from `p` to `s` crosses plane `k`.
  static Point4 crossing(const Point4& p, const Point4& s, int k) {
    const float dp = distance(p, k);
    const float ds = distance(s, k);
    const float t = dp / (dp - ds);
    Point4 c{};
    for (int i = 0; i < 4; ++i) c[i] = p[i] + t * (s[i] - p[i]);
    c[k / 2] = transformState().window.bounds[k] * c[3];
    return c;
  }

  // Gives vertex `p` to plane `k` (past the last plane: the output).
  void give(const Point4& p, int k) {
    if (k == planes) return emit(p);
    PlaneStage& st = stages[k];
    if (!st.started) {
      st.started = true;
      st.first = p;
    } else if (inside(st.previous, k) != inside(p, k)) {
      give(crossing(p, st.previous, k), k + 1);
    }
    st.previous = p;
    if (inside(p, k)) give(p, k + 1);
  }

  // Closes the polygon of each plane in turn.
  void close() {
    for (int k = 0; k < planes; ++k) {
      const PlaneStage& st = stages[k];
      if (st.started && inside(st.previous, k) != inside(st.first, k))
        give(crossing(st.first, st.previous, k), k + 1);
    }
  }

  void emit(const Point4& p) {
    if (full) return;
    if (!(*out)({p[0] / p[3], p[1] / p[3], p[2] / p[3]})) full = true;
  }
};

}  // namespace

int clipPolygon(std::span<const Point4> in, const ClipOutput& out) {
  Clipper c;
  c.planes = windowIsTwoDimensional() ? 4 : 6;
  c.out = &out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    c.give(in[i], 0);
    if (i + 1 == in.size()) c.close();
    if (c.full) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace trevan
