// Picture windows: their definitions, the layout of each window inside its
// container, the creation and placing of their device windows, the extents
// of the current device window, and the viewports of the views.
#include "picture/devices/windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "frame/messages/notixa.h"
#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/numeric.h"
#include "graphics/core/transform.h"
#include "picture/colours/colours.h"
#include "picture/devices/devices.h"
#include "picture/views/views.h"

namespace trevan {

namespace {

// The window options of every picture window: created hidden (PWDSIZ shows
// it), in its background colour (word 2), placed by default in percent
// until PWDSIZ moves it.
constexpr std::array<int, 12> kWindowOptions{1, 0, 10, 23, 6, 36, 10, 0, 0, 0, 0, 0};
// Characters of a picture window's text option.
constexpr int kWindowTextLength = 10;
// Real characteristics DWIEXT reads: the seventh is a pixel's height.
constexpr int kExtentReals = 7;
// A viewport side above this counts as 1.
constexpr float kLargestViewportSide = 3.0F;

// Whether k names a picture window.
bool validWindow(int k) { return k >= 1 && k <= kPictureWindows; }

// `value` (in `unit`) in pixels, truncated toward zero; a unit other than
// 1-3 gives `otherUnit`.
int toPixels(int value, int unit, const ContainerMetrics& m, int otherUnit) {
  switch (unit) {
    case kUnitPixels: return value;
    case kUnitPhysical: return truncateToInt(value * m.physical);
    case kUnitPercent: return truncateToInt(value * m.percent);
    default: return otherUnit;
  }
}

// A fixed side in pixels; a unit other than 1-3 is a system error.
int fixedSide(int value, int unit, const ContainerMetrics& m) {
  if (unit < kUnitPixels || unit > kUnitPercent) SYSERR("PWDSIZ");
  return toPixels(value, unit, m, 0);
}

// `value` percent of `room` pixels, truncated toward zero.
int shareOf(long long room, int value) {
  return static_cast<int>(std::clamp(room * value / 100, -1'000'000'000LL, 1'000'000'000LL));
}

// What a container gives the windows inside it: the current device window's
// size in pixels and its pixels per physical unit and per percent of its width.
ContainerMetrics measureCurrentWindow() {
  float dw = 0, dh = 0, ds = 0, px = 0, py = 0;
  DWIEXT(dw, dh, ds, px, py);
  ContainerMetrics m;
  m.width = px > 0 ? static_cast<double>(dw) / px : 0.0;
  m.height = py > 0 ? truncateToInt(static_cast<double>(dh) / py) : 0;
  // Physical units: the width over the millimetres of one normalised unit
  // per normalised height, as the menus have always measured it.
  const double millimetres = dh > 0 ? static_cast<double>(ds) * 1000.0 / dh : 0.0;
  m.physical = millimetres > 0 ? m.width / millimetres : 0.0;
  m.percent = m.width / 100.0;
  return m;
}

}  // namespace

PictureWindowTable& pictureWindowTable() {
  static PictureWindowTable t;
  return t;
}

WindowGeometry& windowGeometry() {
  static WindowGeometry g;
  return g;
}

void resetPictureWindowsForTests() {
  pictureWindowTable() = PictureWindowTable{};
  windowGeometry() = WindowGeometry{};
}

void PWDDEF(int window, int container, int reference, int attachCorner, int referenceCorner,
            int colour, int unit, int widthRule, int heightRule, int width, int height,
            int xOffset, int yOffset) {
  PictureWindowTable& t = pictureWindowTable();
  if (!validWindow(window)) SYSERR("PWDDEF");
  if (reference != 0 && (!validWindow(reference) || t.at(reference).container != container))
    SYSERR("PWDDEF");
  PictureWindow& w = t.at(window);
  w.defined = 1;
  w.container = container;
  w.reference = reference;
  w.attachCorner = attachCorner;
  w.referenceCorner = referenceCorner;
  w.colour = colour;
  w.unit = unit;
  w.widthRule = widthRule;
  w.heightRule = heightRule;
  w.width = width;
  w.height = height;
  w.xOffset = xOffset;
  w.yOffset = yOffset;
  t.count = std::max(t.count, window);
}

WindowExtent windowExtent(const PictureWindow& w, const ContainerMetrics& m,
                          const WindowExtent& ref) {
  const int xOffset = toPixels(w.xOffset, w.unit, m, 0);
  const int yOffset = toPixels(w.yOffset, w.unit, m, 0);
  const bool hasReference = w.reference != 0;
  const bool lowX = w.attachCorner == kCornerLowLow || w.attachCorner == kCornerLowHigh;
  const bool lowY = w.attachCorner == kCornerLowLow || w.attachCorner == kCornerHighLow;
  const long long containerWidth = truncateToInt(m.width);

  // The point the window's attach corner goes to: the reference's corner,
  // else the container's corner of the same number.
  long long px = 0, py = 0;
  if (hasReference) {
    const int rc = w.referenceCorner;
    px = (rc == kCornerHighLow || rc == kCornerHighHigh) ? ref.xHigh : ref.xLow;
    py = (rc == kCornerHighHigh || rc == kCornerLowHigh) ? ref.yHigh : ref.yLow;
  } else {
    px = lowX ? 0 : containerWidth;
    py = lowY ? 0 : m.height;
  }

  // The room a share takes from: from the point to the container's far
  // edge (the offset taken off; a height without a reference keeps the
  // whole room), or on the far side from the point back to the edge.
  const long long widthRoom = lowX ? containerWidth - px - xOffset : px - xOffset;
  const long long heightRoom =
      lowY ? m.height - py - (hasReference ? yOffset : 0) : py - yOffset;

  int width = 0, height = 0;
  bool haveWidth = false, haveHeight = false;
  for (int pass = 0; pass < 2 && !(haveWidth && haveHeight); ++pass) {
    if (!haveWidth) {
      if (w.widthRule == kRuleShare) width = shareOf(widthRoom, w.width), haveWidth = true;
      if (w.widthRule == kRuleFixed) width = fixedSide(w.width, w.unit, m), haveWidth = true;
      if (w.widthRule == kRuleEqual && haveHeight) width = height, haveWidth = true;
    }
    if (!haveHeight) {
      if (w.heightRule == kRuleShare) height = shareOf(heightRoom, w.height), haveHeight = true;
      if (w.heightRule == kRuleFixed) height = fixedSide(w.height, w.unit, m), haveHeight = true;
      if (w.heightRule == kRuleEqual && haveWidth) height = width, haveHeight = true;
    }
  }
  // Two sides waiting for each other, or a rule outside 1-3, never resolve.
  if (!haveWidth || !haveHeight) SYSERR("PWDSIZ");
  // A container too small for the rules still leaves every window the
  // least side the device can draw in: the window then lies, mostly or
  // wholly, outside its container and shows little or nothing, but
  // drawing in it goes on as in any other window.
  width = std::max(width, kLeastWindowSide);
  height = std::max(height, kLeastWindowSide);

  WindowExtent e;
  e.xLow = static_cast<int>(lowX ? px + xOffset : px - xOffset - width);
  e.yLow = static_cast<int>(lowY ? py + yOffset : py - yOffset - height);
  e.xHigh = e.xLow + width;
  e.yHigh = e.yLow + height;
  return e;
}

void PWDSIZ() {
  PictureWindowTable& t = pictureWindowTable();
  for (int i = 2; i <= t.count; ++i) {
    PictureWindow& w = t.at(i);
    if (w.defined != 1) continue;
    SELDWI(w.container);
    const ContainerMetrics m = measureCurrentWindow();
    const WindowExtent ref = validWindow(w.reference) ? t.at(w.reference).extent : WindowExtent{};
    w.extent = windowExtent(w, m, ref);
    const WindowExtent& e = w.extent;
    RSZDWI(i, e.xHigh - e.xLow, e.yHigh - e.yLow, 1);
    MOVDWI(i, e.xLow, e.yLow, 1, kCornerLowLow);
    INPDWI(i, 1);
    VISDWI(i, 1);
    SELDWI(i);
    windowAndViewportOfCurrentWindow();
    SELDWI(1);
  }
  INPDWI(1, 1);
}

void PWDNIT() {
  const PictureWindowTable& t = pictureWindowTable();
  const std::array<std::string_view, 1> text{std::string_view("          ", kWindowTextLength)};
  for (int i = 2; i <= t.count; ++i) {
    const PictureWindow& w = t.at(i);
    if (w.defined != 1) continue;
    std::array<int, 12> options = kWindowOptions;
    COLGET(w.colour, options[1]);
    DEVOPT(options, static_cast<int>(options.size()), {}, 0, text, 1);
    NITDWI(i, 2, w.container);
  }
}

void DWIEXT(float& dw, float& dh, float& ds, float& px, float& py) {
  std::array<float, kExtentReals> r{};
  DATDEV({}, 0, r, kExtentReals);
  dw = r[0];
  dh = r[1];
  ds = r[3];
  px = r[4];
  py = r[6];
}

DeviceWindowExtent currentWindowExtent() {
  DeviceWindowExtent e;
  DWIEXT(e.dw, e.dh, e.ds, e.px, e.py);
  return e;
}

DeviceWindowExtent windowAndViewportOfCurrentWindow() {
  const DeviceWindowExtent e = currentWindowExtent();
  WINDW(0.0F, e.dw, 0.0F, e.dh);
  VPORT(0.0F, e.dw, 0.0F, e.dh);
  return e;
}

void VPTLAY() {
  std::array<float, 2> size{};
  DATDEV({}, 0, size, 2);
  const float W = size[0] > kLargestViewportSide ? 1.0F : size[0];
  const float H = size[1] > kLargestViewportSide ? 1.0F : size[1];
  const float m = viewState().scaledTolerances[0];
  // x from, x to, y from, y to of viewports 1 to 7.
  const std::array<std::array<float, 4>, 7> boxes{{
      {m + W - H, W - m, m, H - m},
      {m, W / 2, m, W / 2},
      {W / 2, W - m, m, W / 2},
      {W - H, W - H / 2, H / 2, H - m},
      {W - H / 2, W - m, H / 2, H - m},
      {W - H, W - H / 2, m, H / 2},
      {W - H / 2, W - m, m, H / 2},
  }};
  for (int v = 1; v <= kMaxViews; ++v) {
    const std::array<float, 4>& b = boxes[static_cast<std::size_t>(v <= 7 ? v - 1 : v - 8)];
    View& view = *viewAt(v);
    view.box[0] = b[0];
    view.box[3] = b[1];
    view.box[1] = b[2];
    view.box[4] = b[3];
    // The box's edges, left, top, right and bottom, each from one corner to the next.
    const float z = view.box[2];
    const std::array<float, 4> xs{b[0], b[0], b[1], b[1]};
    const std::array<float, 4> ys{b[2], b[3], b[3], b[2]};
    auto& edges = pictureState().viewportEdges[static_cast<std::size_t>(v - 1)];
    for (std::size_t e = 0; e < 4; ++e) {
      const std::size_t next = (e + 1) % 4;
      const std::array<float, 6> edge{xs[e], ys[e], z, xs[next], ys[next], z};
      std::copy(edge.begin(), edge.end(), edges.begin() + static_cast<std::ptrdiff_t>(6 * e));
    }
  }
}

}  // namespace trevan
