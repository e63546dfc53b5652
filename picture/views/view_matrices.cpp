// View matrices, scales, fit and zoom: the axonometric matrix of an eye
// direction, the view matrix built from it, the scales that make a picture
// size fit a viewport, fitting all views to the picture extent, and zooming
// a view (with its linked views) by a rectangle.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "frame/messages/notixa.h"
#include "picture/messages/picmsg.h"
#include "picture/vecmat/vecmat.h"
#include "picture/views/views.h"

namespace trevan {
namespace {

// Fixed up vectors for an eye along axis 1, 2 or 3.
constexpr std::array<std::array<float, 3>, 3> kAxisUp{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
// Picture size over the extent box's space diagonal when fitting.
constexpr float kFitMargin = 1.1F;

// The length of a 3-vector.
float length3(std::span<const float, 3> v) {
  float s = 0.0F;
  VECDOT(v, v, 3, s);
  return std::sqrt(s);
}

// Reports a division by zero and stops the program as a system error of `routine`.
[[noreturn]] void divisionByZero(std::string_view routine) {
  PICMSG(-1001);
  SYSERR(routine);
}

// Width and height of a viewport box.
float boxWidth(const std::array<float, 6>& b) { return b[3] - b[0]; }
float boxHeight(const std::array<float, 6>& b) { return b[4] - b[1]; }

// The smaller side of view v's viewport.
float smallerSide(const View& v) { return std::min(boxWidth(v.box), boxHeight(v.box)); }

// The axonometric matrix of AXONY; false (after the warning) when the eye
// is not longer than the tolerance.
bool buildAxonometric(std::span<const float, 3> eye, float tol, int iax, std::span<float, 16> a) {
  const float d = length3(eye);
  if (!(d > tol)) {
    PICMSG(-2001);
    MSGUSE(1);
    return false;
  }
  if (iax == 0 || iax < -3 || iax > 3) {
    PICMSG(-2013);
    SYSERR("AXONY");
  }
  const float sign = iax > 0 ? 1.0F : -1.0F;
  const auto axis = static_cast<std::size_t>(std::abs(iax) - 1);
  const std::array<float, 3> e{eye[0] / d, eye[1] / d, eye[2] / d};
  std::array<float, 3> u{};
  u[axis] = sign;
  std::array<float, 3> right{};
  std::array<float, 3> up{};
  VECCRS(u, e, right);
  const float r = length3(right);
  if (r <= tol) {
    // The eye looks along the chosen axis: the fixed up vector of that axis.
    for (std::size_t i = 0; i < 3; ++i) up[i] = sign * kAxisUp[axis][i];
    VECCRS(up, e, right);
  } else {
    for (float& c : right) c /= r;
    VECCRS(e, right, up);
  }
  for (std::size_t j = 0; j < 3; ++j) {
    a[4 * j] = right[j];
    a[4 * j + 1] = up[j];
    a[4 * j + 2] = e[j];
  }
  a[15] = 1.0F;
  return true;
}

// Multiplies the scale of `view` by f and magnifies its matrix by f about
// the point at the relative position `centre` of its viewport, which moves
// to the viewport centre.
void zoomView(int view, float f, std::span<const float, 2> centre) {
  View* v = viewAt(view);
  if (v == nullptr) return;
  const std::array<float, 6>& b = v->box;
  Matrix4& m = v->matrix;
  v->scale *= f;
  m[12] -= b[0] + centre[0] * boxWidth(b);
  m[13] -= b[1] + centre[1] * boxHeight(b);
  SCLMAT(f, m, 4, m);
  m[12] += 0.5F * (b[0] + b[3]);
  m[13] += 0.5F * (b[1] + b[4]);
}

// Zooms `view` and the views linked with it by the factor f.
void zoomGroup(int view, float f, std::span<const float, 2> centre) {
  if (viewAt(view) == nullptr || !std::isfinite(f) || !(f > 0.0F)) return;
  constexpr std::array<int, 3> kModeZeroGroup{1, 3, 7};
  constexpr std::array<int, 2> kOtherGroup{8, 10};
  const std::span<const int> group =
      LAYMOD() == 0 ? std::span<const int>(kModeZeroGroup) : std::span<const int>(kOtherGroup);
  if (std::find(group.begin(), group.end(), view) == group.end()) {
    zoomView(view, f, centre);
    return;
  }
  for (int v : group) zoomView(v, f, centre);
}

}  // namespace

void AXONY(std::span<const float, 3> eye, float tol, int iax, std::span<float, 16> a) {
  (void)buildAxonometric(eye, tol, iax, a);
}

void VEWSET(int view, std::span<const float, 3> eye, int iax) {
  View* v = viewAt(view);
  if (v == nullptr) return;
  // The eye is taken only with its matrix, so that a refused one leaves the view as it was.
  const std::array<float, 3> e{eye[0], eye[1], eye[2]};
  if (buildAxonometric(e, viewState().scaledTolerances[0], iax, v->axonometric)) v->eye = e;
  VEWMAT(view);
}

void VEWALL(std::span<const int> iax, int n) {
  n = std::min({n, kMaxViews, static_cast<int>(iax.size())});
  for (int v = 1; v <= n; ++v) {
    const std::array<float, 3> eye = viewAt(v)->eye;
    VEWSET(v, eye, iax[static_cast<std::size_t>(v - 1)]);
  }
}

void VEWDEF(std::span<float, 3> eye) {
  std::copy(viewState().defaultEye.begin(), viewState().defaultEye.end(), eye.begin());
}

void VEWMAT(int view) {
  View* v = viewAt(view);
  if (v == nullptr) return;
  Matrix4 t1 = identityMatrix4();  // centre to the origin
  for (std::size_t i = 0; i < 3; ++i) t1[12 + i] = -v->centre[i];
  Matrix4 t2 = identityMatrix4();  // origin to the viewport centre
  for (std::size_t i = 0; i < 3; ++i) t2[12 + i] = 0.5F * (v->box[i] + v->box[i + 3]);
  Matrix4 m{};
  MATMUL(v->axonometric, t1, m, 4, 4, 4);
  SCLMAT(v->scale, m, 4, m);
  MATMUL(t2, m, v->matrix, 4, 4, 4);
}

void SCLTRN(float size, std::span<const float, 3> centre, int view) {
  View* v = viewAt(view);
  if (v == nullptr) return;
  ViewState& st = viewState();
  View& first = *viewAt(1);
  if (view == 1) {
    if (st.zoomed != 0) {
      for (int linked : {1, 3, 7}) viewAt(linked)->scaleFollow = 1;
      st.zoomed = 0;
    }
    std::copy(centre.begin(), centre.end(), first.centre.begin());
    first.size = size;
    if (first.scaleFollow == 1) CMPSCL(smallerSide(first), 1);
  } else {
    if (!(first.size > 0.0F)) divisionByZero("SCLTRN");
    if (v->scaleFollow == 1) v->scale = smallerSide(*v) / first.size;
    v->centre = first.centre;
    v->size = first.size;
  }
  VEWMAT(view);
}

void CMPSCL(float size, int view) {
  View* v = viewAt(view);
  if (v == nullptr) return;
  if (!(v->size > 0.0F)) divisionByZero("CMPSCL");
  v->scale = size / v->size;
}

void SCLPIC() {
  ViewState& st = viewState();
  const View& first = *viewAt(1);
  const float size = std::max(boxWidth(first.box), boxHeight(first.box));
  if (!(size > 0.0F)) divisionByZero("SCLPIC");
  for (std::size_t i = 0; i < 2; ++i) st.scaledTolerances[i] = st.tolerances[i] * size;
}

void PICFIT() {
  ViewState& st = viewState();
  const PictureExtent& e = st.extent;
  if (e.empty) return;
  const std::array<float, 3> centre{0.5F * (e.xmin + e.xmax), 0.5F * (e.ymin + e.ymax),
                                    0.5F * (e.zmin + e.zmax)};
  const std::array<float, 3> low{e.xmin, e.ymin, e.zmin};
  const std::array<float, 3> high{e.xmax, e.ymax, e.zmax};
  const float size = kFitMargin * VECDST(3, low, high);
  if (!(size > 0.0F)) return;
  for (int v = 1; v <= viewCount(); ++v) {
    viewAt(v)->scaleFollow = 1;
    SCLTRN(size, centre, v);
    viewAt(v)->scaleFollow = 0;
  }
  st.fitPending = 0;
}

void ZOOMIN(float dx, float dy, int view, std::span<const float, 2> centre) {
  const View* v = viewAt(view);
  if (v == nullptr || !(dx > 0.0F) || !(dy > 0.0F)) return;
  zoomGroup(view, std::min(boxWidth(v->box) / dx, boxHeight(v->box) / dy), centre);
}

void ZOOMOT(float dx, float dy, int view, std::span<const float, 2> centre) {
  const View* v = viewAt(view);
  if (v == nullptr || !(boxWidth(v->box) > 0.0F) || !(boxHeight(v->box) > 0.0F)) return;
  zoomGroup(view, std::max(dx / boxWidth(v->box), dy / boxHeight(v->box)), centre);
}

}  // namespace trevan
