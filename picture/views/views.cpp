// The view table and its state: their owner, the flags and values other
// routines read and set, points through view matrices, which view holds a
// point, and the picture extent box.
#include "picture/views/views.h"

#include <algorithm>
#include <cstddef>

#include "frame/messages/notixa.h"
#include "picture/devices/devices.h"
#include "picture/items/items.h"

namespace trevan {
namespace {

// Whether the viewport box `b` (xmin, ymin, zmin, xmax, ymax, zmax) holds
// the point p in x and y; `u` gets the point's relative position inside.
bool boxHolds(const std::array<float, 6>& b, std::span<const float, 2> p, std::array<float, 2>& u) {
  // Only x and y are tested (box entries 0, 3 for x and 1, 4 for y); a point exactly on an edge
  // counts as held.
  if (p[0] < b[0] || p[0] > b[3] || p[1] < b[1] || p[1] > b[4]) return false;
  const float w = b[3] - b[0];
  const float h = b[4] - b[1];
  // A side of zero length still holds points on its line and gives relative position 0 instead of
  // dividing by zero. For example, with x from 0.2 to 0.6 and p[0] = 0.5, u[0] = 0.3 / 0.4 = 0.75.
  u = {w > 0.0F ? (p[0] - b[0]) / w : 0.0F, h > 0.0F ? (p[1] - b[1]) / h : 0.0F};
  return true;
}

// The first shown view whose viewport holds p, 0 when none; u as boxHolds.
int viewHolding(std::span<const float, 2> p, std::span<float, 2> u) {
  // Views are tried from 1 upward, so where shown viewports overlap the lowest number wins.
  for (int v = 1; v <= viewCount(); ++v) {
    const View& view = *viewAt(v);
    std::array<float, 2> rel{};
    // `u` is written only on a hit, so a miss leaves the caller's values untouched.
    if (view.display[0] == 1 && boxHolds(view.box, p, rel)) {
      u[0] = rel[0];
      u[1] = rel[1];
      return v;
    }
  }
  return 0;
}

}  // namespace

ViewState& viewState() {
  static ViewState s;
  return s;
}

// Assigning a fresh ViewState restores count 1, identity matrices and the base tolerances in
// place. References already taken from viewState() or viewAt stay valid.
void resetViewState() { viewState() = ViewState{}; }

View* viewAt(int v) {
  // View v lives at index v - 1, so 0 and 11 both give null.
  if (v < 1 || v > kMaxViews) return nullptr;
  return &viewState().table.views[static_cast<std::size_t>(v - 1)];
}

// table.count is a plain field any routine may set; unlike NUMVEW, this result is clamped to 0-10
// and so is safe for loops over viewAt.
int viewCount() { return std::clamp(viewState().table.count, 0, kMaxViews); }

float GRATIO(int k) {
  // The check comes before the index, so a k outside 1-2 never reaches the array.
  if (k != 1 && k != 2) SYSERR("GRATIO");
  return viewState().ratios[static_cast<std::size_t>(k - 1)];
}

void SCRSIZ(int k, float value) {
  if (k == 1)
    viewState().characterWidth = value;
  else if (k == 2)
    viewState().characterHeight = value;
  else
    SYSERR("SCRSIZ");
}

int PARINT(int k) {
  // An out-of-range parameter quietly answers 0, where GRATIO stops the program.
  if (k < 1 || k > kPictureParameters) return 0;
  return viewState().parameters.integers[static_cast<std::size_t>(k - 1)];
}

float PARREA(int k) {
  if (k < 1 || k > kPictureParameters) return 0.0F;
  return viewState().parameters.reals[static_cast<std::size_t>(k - 1)];
}

int NUMVEW() { return viewState().table.count; }

int VEWSHW(int v, int k) {
  const View* view = viewAt(v);
  if (view == nullptr || k < 1 || k > kDisplayKinds) return 0;
  return view->display[static_cast<std::size_t>(k - 1)];
}

void SETSHW(int v, int k, int value) {
  View* view = viewAt(v);
  if (view == nullptr || k < 1 || k > kDisplayKinds) return;
  view->display[static_cast<std::size_t>(k - 1)] = value;
}

void SETFOL(int v, int value) {
  if (View* view = viewAt(v)) view->scaleFollow = value;
}

int GETFOL(int v) {
  const View* view = viewAt(v);
  return view == nullptr ? 0 : view->scaleFollow;
}

void SETZOM(int value) { viewState().zoomed = value; }

int GETZOM() { return viewState().zoomed; }

void SETFIT(int value) { viewState().fitPending = value; }

int LAYMOD() { return viewState().layoutMode; }

void VPTBOX(int v, std::span<float, 4> box) {
  const View* view = viewAt(v);
  if (view == nullptr) return;
  const std::array<float, 6>& b = view->box;
  box[0] = b[0];
  // The stored order xmin, ymin, zmin, xmax, ymax, zmax is re-read as xmin, xmax, ymin, ymax from
  // entries 0, 3, 1, 4.
  box[1] = b[3];
  box[2] = b[1];
  box[3] = b[4];
}

int ISSCRN() {
  // A screen slot counts only while it is current; an open screen behind another current device
  // gives 0.
  for (const PictureDeviceSlot& s : pictureDeviceSlots().slots)
    if (s.state == kSlotCurrent && s.kind == kSlotScreen) return 1;
  return 0;
}

void MATPNT(std::span<const float, 16> m, std::span<const float, 3> p, std::span<float, 3> q) {
  // The results are summed into a local array first, so `q` may be the same storage as `p`.
  std::array<float, 3> r{};
  // Column by column: m[4 * j + i] is row i of column j, m[12 + i] is the translation, and w is
  // taken as 1.
  for (std::size_t i = 0; i < 3; ++i)
    r[i] = m[i] * p[0] + m[4 + i] * p[1] + m[8 + i] * p[2] + m[12 + i];
  std::copy(r.begin(), r.end(), q.begin());
}

void VEWROW(int v, std::span<float, 3> r) {
  const View* view = viewAt(v);
  if (view == nullptr) return;
  // The entry m[4 * j + 2] is row 3 of column j.
  for (std::size_t j = 0; j < 3; ++j) r[j] = view->matrix[4 * j + 2];
}

void SCLMAT(float s, std::span<const float> m, int n, std::span<float> r) {
  if (n < 1) return;
  const std::size_t size = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
  if (m.size() < size || r.size() < size) return;
  const auto un = static_cast<std::size_t>(n);
  for (std::size_t j = 0; j < un; ++j)
    for (std::size_t i = 0; i < un; ++i) {
      const std::size_t k = j * un + i;
      // With n = 4 and s = 2, the translation entries m[12..14] double and m[15] becomes 1. Each
      // entry is read once before it is written, so r may be m.
      r[k] = i + 1 < un ? s * m[k] : (j + 1 == un ? 1.0F : 0.0F);
    }
}

void VEWHIT(std::span<const float, 2> p1, std::span<const float, 2> p2, int& v1,
            std::span<float, 2> u1, int& v2, std::span<float, 2> u2) {
  v1 = viewHolding(p1, u1);
  v2 = viewHolding(p2, u2);
}

void EXTADD(float x, float y, float z) {
  ITMPNT(x, y, z);
  PictureExtent& e = viewState().extent;
  if (e.empty) {
    // The first point sets both min and max, so a single point leaves a box of size 0 that PICFIT
    // then skips.
    e = PictureExtent{false, x, x, y, y, z, z};
    return;
  }
  e.xmax = std::max(e.xmax, x);
  e.xmin = std::min(e.xmin, x);
  e.ymax = std::max(e.ymax, y);
  e.ymin = std::min(e.ymin, y);
  e.zmax = std::max(e.zmax, z);
  e.zmin = std::min(e.zmin, z);
}

void EXTBOX(float& xmin, float& ymin, float& zmin, float& xmax, float& ymax, float& zmax) {
  const PictureExtent& e = viewState().extent;
  if (e.empty) {
    // An empty box reads the same as a box holding only the origin.
    xmin = ymin = zmin = xmax = ymax = zmax = 0.0F;
    return;
  }
  xmin = e.xmin;
  ymin = e.ymin;
  zmin = e.zmin;
  xmax = e.xmax;
  ymax = e.ymax;
  zmax = e.zmax;
}

}  // namespace trevan
