// Device windows: the table, creation, the device-window orders, clearing,
// selection for drawing and showing what was drawn.
#include "graphics/drivers/screen/window_table.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "frame/text/padded_text.h"
#include "graphics/core/lowlayer.h"
#include "graphics/drivers/screen/input.h"
#include "graphics/drivers/screen/screen_driver.h"

namespace trevan {

namespace {

// Window parameters fetched at creation (integers, and texts of 40 characters).
constexpr int kWindowIntegers = 13;
constexpr int kAdoptedIntegers = 7;
constexpr int kWindowTexts = 2;
constexpr int kTitleLength = 40;

// The placement of a new window when its edges make no rectangle, in percent:
// left, right, bottom, top.
constexpr std::array<int, 4> kTopLevelDefault = {40, 120, 0, 60};
constexpr std::array<int, 4> kChildDefault = {20, 80, 25, 75};

// The window parameters of one creation.
struct WindowParameters {
  bool hidden = false;         // made invisible
  int colour = 0;              // window colour, also the background index
  std::array<int, 4> edges{};  // left, right, bottom, top
  bool percent = true;         // edges in percent of the smaller parent dimension
  bool backing = true;         // keep its picture
  bool border = false;         // a child window gets a border
  std::string title;           // title; empty: none given
};

WindowParameters fetchParameters(int kind) {
  std::array<int, kWindowIntegers> p{};
  std::array<int, kWindowTexts> lengths{};
  std::array<PaddedText, kWindowTexts> texts{PaddedText(kTitleLength), PaddedText(kTitleLength)};
  const bool adopted = kind == kAdopted;
  DEVPAR(p, adopted ? kAdoptedIntegers : kWindowIntegers, {}, 0, lengths, texts,
         adopted ? 0 : kWindowTexts);
  WindowParameters w;
  w.hidden = p[0] != 0;
  w.colour = p[1];
  w.edges = {p[2], p[3], p[4], p[5]};
  w.percent = p[6] % 10 == 0;
  w.backing = p[7] % 10 >= 0;
  w.border = p[10] != 0;
  if (!adopted && lengths[0] > 0) w.title = std::string(texts[0].trimmed());
  return w;
}

// The title of window `number` when none is given: "VOPX-F 05".
std::string defaultTitle(int number) {
  char title[16];
  std::snprintf(title, sizeof title, "VOPX-F %02d", number % 100);
  return title;
}

// Width and height (pixels less one) of a window's client area now.
void clientSize(winsys::WindowId handle, int& width, int& height) {
  const winsys::Rect r = screenDisplay().windowRect(handle);
  width = std::max(r.width() - 1, 0);
  height = std::max(r.height() - 1, 0);
}

// Reads a window's client size into the table and sets its scale.
void readClientSize(ScreenWindow& w) {
  clientSize(w.handle, w.width, w.height);
  w.scale = std::min(w.width, w.height);
}

// Width and height (pixels less one) of what a window of `kind` with
// parent word `parent` lies in: the screen, a device window or another window.
void parentSize(int kind, int parent, int& width, int& height) {
  const ScreenDevice& dev = screenDevice();
  width = dev.screenWidth;
  height = dev.screenHeight;
  const ScreenWindowTable& wt = screenWindowTable();
  if (kind == kChildOfDevice && wt.exists(parent)) clientSize(wt.at(parent).handle, width, height);
  if (kind == kChildOfForeign) clientSize(parent < 0 ? -parent : parent, width, height);
}

// The parent size of an existing window.
void parentSizeOf(const ScreenWindow& w, int& width, int& height) {
  parentSize(w.kind, w.parent, width, height);
}

// Farthest a window edge or length is taken, in pixels.
constexpr int kFarthestEdge = 1'000'000;

// A length in percent of the smaller parent dimension, or as given; within
// +-kFarthestEdge so that sums of lengths cannot overflow.
int inPixels(int value, bool percent, int pw, int ph) {
  const long long v = percent ? static_cast<long long>(value) * std::min(pw, ph) / 100 : value;
  return static_cast<int>(std::clamp<long long>(v, -kFarthestEdge, kFarthestEdge));
}

// Window state after the program showed, moved or resized a window: 0, or
// 10 while the user's close request stands.
int settledState(int state) { return state >= 10 ? 10 : 0; }

// Clears table entry k; destroys its window when asked and it still exists.
void clearEntry(int k, bool destroy) {
  ScreenWindowTable& wt = screenWindowTable();
  ScreenWindow& w = wt.at(k);
  winsys::Display& d = screenDisplay();
  if (destroy && w.kind != kAdopted && w.handle != 0 && d.exists(w.handle)) d.destroyWindow(w.handle);
  if (wt.selected == k) {
    screenDevice().context.release();
    wt.selected = 0;
  }
  w = ScreenWindow{};
}

// Class 2 function 1: deletes window n with its children and theirs.
int deleteWindow(int n) {
  if (n == 1) return kErrDeleteWindowOne;
  ScreenWindowTable& wt = screenWindowTable();
  std::vector<int> gone{n};
  clearEntry(n, true);
  // Children went with their parent's window; one that was only given
  // another parent in the table still exists and is destroyed now.
  for (std::size_t i = 0; i < gone.size(); ++i) {
    for (int k = 1; k <= kScreenWindows; ++k) {
      const ScreenWindow& w = wt.at(k);
      if (w.kind == kChildOfDevice && w.parent == gone[i]) {
        clearEntry(k, true);
        gone.push_back(k);
      }
    }
  }
  if (!wt.exists(wt.current)) wt.current = 1;
  if (wt.inputFollowsCurrent) {
    wt.inputWindows = {wt.current};
  } else {
    std::erase_if(wt.inputWindows,
                  [&gone](int k) { return std::find(gone.begin(), gone.end(), k) != gone.end(); });
  }
  return 0;
}

// Class 2 function 7: moves a window, keeping its size.
int moveWindow(ScreenWindow& w, int x, int y, bool percent, int corner) {
  if (w.kind == kAdopted) return kErrAdoptedWindow;
  winsys::Display& d = screenDisplay();
  int pw = 0, ph = 0;
  parentSizeOf(w, pw, ph);
  const winsys::Rect r = d.windowRect(w.handle);
  x = inPixels(x, percent, pw, ph);
  y = inPixels(y, percent, pw, ph);
  if (corner == 1 || corner == 2) y = ph - y - r.height();
  if (corner == 2 || corner == 3) x = pw - x - r.width();
  d.moveWindow(w.handle, winsys::Rect{x, y, x + r.width(), y + r.height()});
  w.state = settledState(w.state);
  return 0;
}

// Class 2 function 8: gives a window a new client size, keeping its top-left corner.
int resizeWindow(ScreenWindow& w, int width, int height, bool percent) {
  if (w.kind == kAdopted) return kErrAdoptedWindow;
  winsys::Display& d = screenDisplay();
  int pw = 0, ph = 0;
  parentSizeOf(w, pw, ph);
  width = std::max(inPixels(width, percent, pw, ph), 1);
  height = std::max(inPixels(height, percent, pw, ph), 1);
  const winsys::Rect r = d.windowRect(w.handle);
  d.moveWindow(w.handle, winsys::Rect{r.left, r.top, r.left + width, r.top + height});
  w.state = settledState(w.state);
  return 0;
}

// Class 2 function 9: another parent, in the table only.
int reparentWindow(ScreenWindow& w, int parent, bool foreign) {
  if (w.kind == kTopLevel) return kErrReparentTopLevel;
  if (foreign) {
    w.kind = kChildOfForeign;
    w.parent = -parent;
    return 0;
  }
  if (!screenWindowTable().exists(parent)) return kErrIllegalParent;
  w.kind = kChildOfDevice;
  w.parent = parent;
  return 0;
}

// Class 2 function 4: shows a window, or minimises (top-level) or hides it.
void showWindow(ScreenWindow& w, bool visible) {
  winsys::Display& d = screenDisplay();
  if (visible) {
    d.show(w.handle, winsys::ShowState::Normal);
    d.present(w.handle);
    w.damage = {};
  } else {
    d.show(w.handle, w.kind == kTopLevel ? winsys::ShowState::Minimised : winsys::ShowState::Hidden);
  }
  w.state = settledState(w.state);
}

// The rectangle of a new window of `kind` in its parent, from its parameters.
winsys::Rect placement(int kind, int parent, const WindowParameters& p) {
  int pw = 0, ph = 0;
  parentSize(kind, parent, pw, ph);
  std::array<int, 4> e = p.edges;
  for (int& v : e) v = inPixels(v, p.percent, pw, ph);
  if (e[0] >= e[1] || e[2] >= e[3]) {
    e = kind == kTopLevel ? kTopLevelDefault : kChildDefault;
    for (int& v : e) v = inPixels(v, true, pw, ph);
  }
  const int x = e[0];
  const int y = ph - e[3];
  return winsys::Rect{x, y, x + (e[1] - e[0]), y + (e[3] - e[2])};
}

}  // namespace

ScreenWindowTable& screenWindowTable() {
  static ScreenWindowTable t;
  return t;
}

void resetScreenWindowTableForTests() { screenWindowTable() = ScreenWindowTable{}; }

winsys::Display& screenDisplay() { return winsys::openDisplay(true); }

int windowNumberOf(winsys::WindowId handle) {
  if (handle == 0) return 0;
  const ScreenWindowTable& wt = screenWindowTable();
  for (int k = 1; k <= kScreenWindows; ++k)
    if (wt.at(k).kind != kNoWindow && wt.at(k).handle == handle) return k;
  return 0;
}

void refreshClientSize(int number) {
  ScreenWindowTable& wt = screenWindowTable();
  if (wt.exists(number)) readClientSize(wt.at(number));
}

void currentClientSize(int number, int& width, int& height) {
  clientSize(screenWindowTable().at(number).handle, width, height);
}

void parentSizeOfWindow(int number, int& width, int& height) {
  parentSizeOf(screenWindowTable().at(number), width, height);
}

int createDeviceWindow(int number, int kind, int parentWord) {
  ScreenWindowTable& wt = screenWindowTable();
  ScreenDevice& dev = screenDevice();
  winsys::Display& d = screenDisplay();
  if (number < 1 || number > kScreenWindows) return kErrWindowNumber;
  if (wt.at(number).kind != kNoWindow) return kErrWindowExists;
  if (kind == kChildOfDevice && !wt.exists(parentWord)) return kErrParentOfChild;
  if (kind < kTopLevel || kind > kAdopted) return kErrIllegalParent;
  if ((kind == kChildOfForeign || kind == kAdopted) && !d.exists(parentWord)) return kErrIllegalParent;

  const WindowParameters p = fetchParameters(kind);
  const DriverColourTable& colours = dev.drawing.colours;
  ScreenWindow w;
  w.kind = kind;
  w.colour = std::clamp(p.colour > colours.maxIndex ? 0 : p.colour, -3, colours.maxIndex);
  w.background = std::clamp(w.colour, -3, kColourTableSize - 1);
  w.backing = p.backing;
  if (kind == kAdopted) {
    w.handle = parentWord;
  } else {
    winsys::WindowSpec spec;
    spec.parent = kind == kTopLevel ? 0 : kind == kChildOfDevice ? wt.at(parentWord).handle : parentWord;
    spec.title = p.title.empty() ? defaultTitle(number) : p.title;
    spec.client = placement(kind, parentWord, p);
    spec.background = colourOf(colours, w.background);
    spec.border = kind != kTopLevel && p.border;
    w.handle = d.createWindow(spec, screenWindowProcedure);
    if (w.handle == 0) return kErrIllegalParent;
    w.parent = kind == kChildOfDevice ? parentWord : kind == kChildOfForeign ? -parentWord : 0;
    if (kind == kTopLevel) {
      presentWindow(wt.selected);
      dev.context.release();
      wt.selected = number;
      dev.hotKey = true;
      d.announce(dev.mainWindow, w.handle);
    }
    if (!p.hidden) {
      d.show(w.handle, winsys::ShowState::Normal);
      d.present(w.handle);
    }
  }
  w.blank = true;
  readClientSize(w);
  wt.at(number) = w;
  wt.current = number;
  return 0;
}

int deviceWindowOrder(const OrderBlock& order) {
  const std::uint32_t n = orderN(order.orderWord());
  const int function = orderFunction(order.orderWord());
  const auto data = [&order](int k) {
    return order.count > k ? static_cast<std::int32_t>(order.data(k)) : 0;
  };
  if (n < 1 || n > kScreenWindows) return kErrWindowNumber;
  const int number = static_cast<int>(n);
  if (function == 0) return createDeviceWindow(number, data(1), data(2));
  ScreenWindowTable& wt = screenWindowTable();
  if (!wt.exists(number)) return kErrNoWindow;
  ScreenWindow& w = wt.at(number);
  switch (function) {
    case 1: return deleteWindow(number);
    case 2: clearDeviceWindow(number); return 0;
    case 3: wt.current = number; return 0;
    case 4: showWindow(w, data(1) != 0); return 0;
    case 6:
      if (data(1) != 0) screenDisplay().raise(w.handle);
      return 0;
    case 7: return moveWindow(w, data(1), data(2), data(3) == 0, data(4));
    case 8: return resizeWindow(w, data(1), data(2), data(3) == 0);
    case 9: return reparentWindow(w, data(1), data(2) != 0);
    default: return 0;  // 5 (redraw: the core replays) and 10-15
  }
}

void destroyDeviceWindows() {
  ScreenWindowTable& wt = screenWindowTable();
  for (int k = kScreenWindows; k >= 1; --k)
    if (wt.at(k).kind != kNoWindow) clearEntry(k, true);
  screenDevice().context.release();
  wt = ScreenWindowTable{};
}

void clearDeviceWindow(int number) {
  ScreenWindow& w = screenWindowTable().at(number);
  if (!w.blank) {
    winsys::Display& d = screenDisplay();
    d.fillRect(w.handle, d.surfaceRect(w.handle), colourOf(screenDevice().drawing.colours, w.background));
    d.present(w.handle);
    w.damage = {};
    if (w.state == 2) w.state = 0;
    if (w.state == 12) w.state = 10;
  }
  w.blank = true;
}

void clearDeviceWindows() {
  const ScreenWindowTable& wt = screenWindowTable();
  for (int k = 1; k <= kScreenWindows; ++k)
    if (wt.exists(k) && !wt.at(k).blank) clearDeviceWindow(k);
}

void selectCurrentWindow() {
  ScreenWindowTable& wt = screenWindowTable();
  ScreenDevice& dev = screenDevice();
  DrawingState& s = dev.drawing;
  const int current = wt.current;
  if (!wt.exists(current)) return;
  const bool selectedBlank = wt.exists(wt.selected) && wt.at(wt.selected).blank;
  if (current == wt.selected && !selectedBlank) {
    if (!s.transformValid) recomputeTransform(s);
    return;
  }
  ScreenWindow& w = wt.at(current);
  if (w.blank) readClientSize(w);
  if (wt.selected != current) presentWindow(wt.selected);
  wt.selected = current;
  setDrawingUnits(s, w.scale, millimetresPerUnit(dev, w.scale));
  s.windowColour = w.colour;
  screenDisplay().raise(w.handle);
  if (wt.inputFollowsCurrent) wt.inputWindows = {current};
  w.blank = false;
}

DrawingTarget selectedTarget() {
  ScreenWindowTable& wt = screenWindowTable();
  DrawingTarget t;
  if (!wt.exists(wt.selected)) return t;
  ScreenWindow& w = wt.at(wt.selected);
  t.cr = screenDevice().context.on(screenDisplay().surface(w.handle));
  t.topRow = w.height;
  t.damage = &w.damage;
  return t;
}

void presentWindow(int number) {
  ScreenWindowTable& wt = screenWindowTable();
  if (!wt.exists(number)) return;
  ScreenWindow& w = wt.at(number);
  if (w.damage.width() == 0 || w.damage.height() == 0) return;
  screenDisplay().present(w.handle, w.damage);
  w.damage = {};
}

void presentWindows() {
  for (int k = 1; k <= kScreenWindows; ++k) presentWindow(k);
}

}  // namespace trevan
