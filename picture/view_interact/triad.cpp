// The extent box and the axis triad, drawn in picture segment 1.
#include <array>
#include <cstddef>
#include <string_view>

#include "frame/messages/notixa.h"
#include "graphics/core/characters.h"
#include "graphics/core/devices.h"
#include "graphics/core/segments.h"
#include "graphics/core/transform.h"
#include "picture/colours/colours.h"
#include "picture/devices/windows.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/messages/picmsg.h"
#include "picture/view_interact/view_interact.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

// The segment of transient drawing: the box, the triad, the cross-hair.
constexpr int kTransientSegment = 1;
// Axes of views above this number are drawn at kSmallTriad of the length.
constexpr int kFullTriadViews = 3;
constexpr float kSmallTriad = 0.6F;
// The label of an axis sits this far along it, in lengths of the axis.
constexpr float kLabelDistance = 1.05F;
// Real picture parameters: the label's character width and the axis
// length, in millimetres; integer picture parameter: the triad's colour.
constexpr int kLabelWidthParameter = 5;
constexpr int kTriadLengthParameter = 6;
constexpr int kTriadColourParameter = 6;

// One corner of a box given as ranges per axis: index 0 the low end, 1 the high.
using BoxRanges = std::array<std::array<float, 2>, 3>;
using CornerIndex = std::array<int, 3>;

std::array<float, 3> corner(const BoxRanges& r, const CornerIndex& c) {
  std::array<float, 3> p{};
  for (std::size_t a = 0; a < 3; ++a) p[a] = r[a][static_cast<std::size_t>(c[a])];
  return p;
}

// Sends one edge of the box: a move to its start, then a draw to its end,
// or a move when it meets the far corner.
void boxEdge(const BoxRanges& r, const CornerIndex& from, const CornerIndex& to,
             const CornerIndex& far, int colour) {
  COLUSE(colour);
  LINEXT(corner(r, from), 0);
  LINEXT(corner(r, to), from == far || to == far ? 0 : 1);
}

}  // namespace

bool beginSegmentOne() {
  if (segmentState().openSegment != 0) return false;
  BGNPIC(kTransientSegment);
  return true;
}

void drawExtentBoxAndTriad() {
  float xmin = 0, ymin = 0, zmin = 0, xmax = 0, ymax = 0, zmax = 0;
  EXTBOX(xmin, ymin, zmin, xmax, ymax, zmax);
  DRWBOX(xmin, xmax, ymin, ymax, zmin, zmax, kDragBoxColour);
  AXTRIA();
}

void DRWBOX(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax, int colour) {
  const BoxRanges r{{{xmin, xmax}, {ymin, ymax}, {zmin, zmax}}};
  // The corner farthest from the eye of view 1: low on each axis along
  // which the eye looks from the high side.
  std::array<float, 3> toEye{};
  VEWROW(1, toEye);
  CornerIndex far{};
  for (std::size_t a = 0; a < 3; ++a) far[a] = toEye[a] > 0.0F ? 0 : 1;
  const bool opened = beginSegmentOne();
  // The three edges from the low corner, in the colours of their axes.
  for (std::size_t a = 0; a < 3; ++a) {
    CornerIndex to{};
    to[a] = 1;
    boxEdge(r, CornerIndex{}, to, far, kBoxAxisColours[a]);
  }
  // The other nine: along each axis, at the three other pairs of ends of
  // the two other axes.
  for (std::size_t a = 0; a < 3; ++a) {
    const std::size_t u = (a + 1) % 3;
    const std::size_t w = (a + 2) % 3;
    for (int pair = 1; pair < 4; ++pair) {
      CornerIndex from{};
      from[u] = pair & 1;
      from[w] = (pair >> 1) & 1;
      CornerIndex to = from;
      to[a] = 1;
      boxEdge(r, from, to, far, colour);
    }
  }
  if (opened) ENDPIC();
}

void AXTRIA() {
  const bool opened = beginSegmentOne();
  COLUSE(PARINT(kTriadColourParameter));
  float dw = 0, dh = 0, ds = 0, px = 0, py = 0;
  DWIEXT(dw, dh, ds, px, py);
  // The axis length in normalised units: millimetres over the metres of one unit.
  const float length = ds > 0.0F ? PARREA(kTriadLengthParameter) * 0.001F / ds : 0.0F;
  for (int v = 1; v <= viewCount(); ++v) {
    if (VEWSHW(v, 1) != 1) continue;
    const View& view = *viewAt(v);
    const float l = v > kFullTriadViews ? kSmallTriad * length : length;
    const std::array<float, 4>& o = view.lastPoint;
    for (int axis = 1; axis <= 3; ++axis) {
      // The axis on the screen: the x and y components of its column of A.
      const auto column = static_cast<std::size_t>((axis - 1) * 4);
      const float dx = view.axonometric[column];
      const float dy = view.axonometric[column + 1];
      LINE3(o[0], o[1], o[2], 0);
      LINE3(o[0] + l * dx, o[1] + l * dy, o[2], 1);
      LINE3(o[0] + kLabelDistance * l * dx, o[1] + kLabelDistance * l * dy, o[2], 0);
      MNUCSZ(PARREA(kLabelWidthParameter));
      AXLAB(axis);
    }
  }
  if (opened) ENDPIC();
}

void AXLAB(int axis) {
  static constexpr std::array<std::string_view, 3> kLabels = {"X", "Y", "Z"};
  if (axis < 1 || axis > 3) {
    PICMSG(-1003);
    SYSERR("AXLAB");
  }
  CHARC(kLabels[static_cast<std::size_t>(axis - 1)]);
}

}  // namespace trevan
