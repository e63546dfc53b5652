// Reading and writing the input tools of the window-screen driver
// (controls 72 and 73): the pick tool, the locators, the button states,
// sample mode, window geometry, the input-window list, cursor shapes, blank
// flags, window-state reporting, scrolling and the bell.
#include <cairo.h>

#include <algorithm>
#include <vector>

#include "graphics/drivers/screen/input.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"

namespace trevan {

namespace {

// Most integers and reals a tool read or write carries.
constexpr int kMaxIntegers = 80;
constexpr int kMaxReals = 40;
// The aperture's first real for hit modes 1, 2 and 3.
constexpr std::array<float, 3> kHitApertures = {-10.5F, -20.5F, -30.5F};
// The aperture of a pick: 3 millimetres.
constexpr double kApertureMm = 3.0;
// The largest scaled size of the geometry tool, in normalised units.
constexpr float kUnitRange = 10000.0F;

// The integers and reals of one tool read or write, and where they go.
struct ToolData {
  OrderBlock& order;  // integers from position 1, reals from position 81
  int integers = 0;   // integers given or wanted
  int reals = 0;      // reals given or wanted

  // Integer i (from 1) as given; 0 past those given.
  int integer(int i) const { return i <= integers ? order.integer(i) : 0; }
  // Real j (from 1) as given.
  float real(int j) const { return order.real(kFirstRealPosition + j - 1); }
  // Answers integer i when it is wanted.
  void answer(int i, int v) const {
    if (i >= 1 && i <= integers) order.setInteger(i, v);
  }
  // Answers real j when it is wanted.
  void answerReal(int j, float v) const {
    if (j >= 1 && j <= reals) order.setReal(kFirstRealPosition + j - 1, v);
  }
  // Answers the device window of the input after the integers.
  void answerWindow(int window) const { order.setInteger(integers + 1, window); }
};

ToolData toolData(OrderBlock& order, const ControlBlock& control) {
  return ToolData{order, std::clamp(control.word(2), 0, kMaxIntegers),
                  std::clamp(control.word(4), 0, kMaxReals)};
}

// The tools that can be read in sample mode.
bool samplable(int tool) { return tool == 3 || tool == 201 || tool == 211 || (tool >= 401 && tool <= 405); }

// 0 when `window` names an existing device window, else its error.
int windowError(int window) {
  if (window < 0 || window > kScreenWindows) return kErrWindowNumber;
  return screenWindowTable().exists(window) ? 0 : kErrNoWindow;
}

// What a sampled read finds: the pointer now and its device window (0
// when it is over none that takes input).
struct Sample {
  int window = 0;     // device window under the pointer, 0 none
  UnitPoint point;    // the pointer in its normalised units ((0, 0) without a window)
};

Sample samplePointer() {
  drainScreenEvents();
  const winsys::PointerState p = screenDisplay().pointer();
  Sample s;
  const int k = windowNumberOf(p.window);
  const std::vector<int>& list = screenWindowTable().inputWindows;
  if (k != 0 && std::find(list.begin(), list.end(), k) != list.end()) s.window = k;
  s.point = s.window != 0 ? toUnits(s.window, p.x, p.y) : UnitPoint{0, 0};
  return s;
}

// ---- Reads ---------------------------------------------------------------------

void readPick(const ToolData& d, bool sampled) {
  ScreenInputState& in = screenInput();
  PickToolState& pick = in.pick;
  int window = in.lastWindow;
  if (sampled && pick.fixedSample) {
    pick.point = pick.samplePoint;
  } else if (sampled) {
    const Sample s = samplePointer();
    window = s.window;
    pick.point = s.point;
  }
  in.lastWindow = window;
  const std::array<int, 4> stored = {pick.event.value, pick.event.kind, pick.event.modifiers,
                                     pick.event.down};
  for (int i = 1; i <= d.integers; ++i) {
    if (sampled || pick.fresh) d.answer(i, window > 0 ? -1 : 0);
    else d.answer(i, i <= 4 ? stored[static_cast<std::size_t>(i - 1)] : 0);
  }
  d.answerWindow(window);
  d.answerReal(1, pick.point.x);
  d.answerReal(2, pick.point.y);
  float a3 = 0, a4 = 0;
  if (window > 0) {
    if (pick.hitMode >= 1 && pick.hitMode <= 3) {
      a3 = a4 = kHitApertures[static_cast<std::size_t>(pick.hitMode - 1)];
    } else if (pick.startGiven) {
      a3 = pick.start.x;
      a4 = pick.start.y;
    } else {
      const ScreenWindow& w = screenWindowTable().at(window);
      const double mm = millimetresPerUnit(screenDevice(), std::max(w.scale, 1.0));
      a3 = a4 = static_cast<float>(kApertureMm / std::max(mm, 1e-9));
    }
  }
  d.answerReal(3, a3);
  d.answerReal(4, a4);
  pick.fresh = false;
}

void readLocator(const ToolData& d, int tool, bool sampled) {
  ScreenInputState& in = screenInput();
  LocatorState& loc = in.locator;
  int window = in.lastWindow;
  if (sampled) {
    const Sample s = samplePointer();
    window = s.window;
    loc.point = s.point;
    in.lastWindow = window;
  }
  // A one-character text for 201: the character with three blanks after it.
  const int value = tool == 201 ? (loc.event.value & 255) | 0x20202000 : loc.event.value;
  const std::array<int, 4> words = {value, loc.event.kind, loc.event.modifiers, loc.event.down};
  for (int i = 1; i <= std::min(d.integers, 4); ++i) d.answer(i, words[static_cast<std::size_t>(i - 1)]);
  d.answerWindow(window);
  d.answerReal(1, loc.point.x);
  d.answerReal(2, loc.point.y);
  d.answerReal(3, loc.start.x);
  d.answerReal(4, loc.start.y);
}

void readButton(const ToolData& d, int tool, bool sampled) {
  ScreenInputState& in = screenInput();
  int window = in.lastWindow;
  int down = 0;
  if (sampled) {
    window = samplePointer().window;
    in.lastWindow = window;
    if (tool == 401) down = in.pending.left;
    if (tool == 402) down = in.pending.right;
  }
  d.answer(1, down);
  d.answerWindow(window);
}

// Tool 811: the window's handle and whether its size changed since recorded.
int readGeometryChange(const ToolData& d) {
  const int k = screenInput().geometryWindow;
  if (const int error = windowError(k); error != 0) return error;
  const ScreenWindow& w = screenWindowTable().at(k);
  int width = 0, height = 0;
  currentClientSize(k, width, height);
  d.answer(1, w.handle);
  d.answer(2, !w.blank && (width != w.width || height != w.height) ? 1 : 0);
  return 0;
}

// Tool 812: the window's rectangle in its parent and its size in normalised units.
int readGeometry(const ToolData& d) {
  const int k = screenInput().geometryWindow;
  if (const int error = windowError(k); error != 0) return error;
  int width = 0, height = 0, parentWidth = 0, parentHeight = 0;
  currentClientSize(k, width, height);
  parentSizeOfWindow(k, parentWidth, parentHeight);
  d.answer(1, 0);
  d.answer(2, width);
  d.answer(3, parentHeight - height);
  d.answer(4, parentHeight);
  const double scale = std::max(std::min(width, height), 1);
  d.answerReal(1, static_cast<float>(width / scale));
  d.answerReal(2, static_cast<float>(height / scale));
  d.answerReal(3, kUnitRange);
  d.answerReal(4, static_cast<float>(millimetresPerUnit(screenDevice(), scale) / 1000.0));
  return 0;
}

// ---- Writes --------------------------------------------------------------------

// Whether the write is the sample request: the one integer -2.
bool sampleRequest(const ToolData& d) { return d.integers == 1 && d.integer(1) == -2; }
// Whether the second integer was given and is 1.
bool secondIsOne(const ToolData& d) { return d.integers >= 2 && d.integer(2) == 1; }

void writePick(const ToolData& d) {
  ScreenInputState& in = screenInput();
  PickToolState& pick = in.pick;
  const int i1 = d.integer(1);
  if (sampleRequest(d)) {
    in.sampleMode = true;
    return;
  }
  if (d.integers == 1 && i1 == -3) {
    // A hit polygon: its last chunk (a positive count of vertices) defines it.
    if (d.order.integer(4) > 0) pick.polygonDefined = true;
    return;
  }
  if (d.integers >= 1 && i1 == 5) {
    if (d.reals >= 1) {
      pick.start = UnitPoint{d.real(1), d.reals >= 2 ? d.real(2) : d.real(1)};
      pick.startGiven = true;
    }
    pick.hitMode = 0;
    pick.echo = secondIsOne(d) ? kPickEchoStart : kPickEchoNone;
    return;
  }
  if (d.integers >= 1 && i1 == 31) {
    pick.fixedSample = secondIsOne(d);
    if (pick.fixedSample) {
      pick.samplePoint = UnitPoint{d.reals >= 1 ? d.real(1) : 0.0F, d.reals >= 2 ? d.real(2) : 0.0F};
      const std::vector<int>& list = screenWindowTable().inputWindows;
      const int index = std::min(d.integer(3), kScreenWindows);
      if (d.integers >= 3 && index >= 1 && index <= static_cast<int>(list.size()))
        in.lastWindow = list[static_cast<std::size_t>(index - 1)];
    }
    return;
  }
  if (d.integers >= 1 && i1 == 32) return;
  if (d.reals >= 1) pick.point.x = d.real(1);
  if (d.reals >= 2) pick.point.y = d.real(2);
  if (d.integers < 1) return;
  pick.hitMode = 0;
  if (i1 == 4) pick.echo = kPickEchoNone;
  if (i1 >= 8 && i1 <= 10) {
    if (pick.polygonDefined) pick.hitMode = i1 - 7;
    pick.echo = !secondIsOne(d) ? kPickEchoNone : pick.polygonDefined ? kPickEchoPolygon : kPickEchoStart;
  }
}

void writeLocator(const ToolData& d) {
  ScreenInputState& in = screenInput();
  LocatorState& loc = in.locator;
  const int i1 = d.integer(1);
  if (sampleRequest(d)) {
    in.sampleMode = true;
    return;
  }
  if (d.integers < 1 || (i1 != 6 && i1 != 31)) {
    if (d.reals >= 1) loc.point.x = d.real(1);
    if (d.reals >= 2) loc.point.y = d.real(2);
  }
  if (d.integers < 1) return;
  switch (i1) {
    case 7:
    case 8:
      loc.echo = i1;
      loc.startFromGiven = false;
      break;
    case 17:
    case 18:
      // The band starts at the point given with this write.
      loc.echo = i1 - 10;
      loc.startFromGiven = true;
      if (d.reals >= 1) loc.start = loc.point;
      break;
    case 31: loc.reportMoves = secondIsOne(d); break;
    case 11: loc.reportPresses = secondIsOne(d); break;
    case 32: break;
    default: loc.echo = kEchoNone; break;
  }
}

// Tool 802: the input-window list.
int writeInputList(const ToolData& d) {
  ScreenWindowTable& wt = screenWindowTable();
  const int k = d.integer(1);
  const int flag = d.integer(2);
  if (k == -1) {
    wt.inputFollowsCurrent = true;
    wt.inputWindows = {wt.current};
    return 0;
  }
  if (k == 0) {
    wt.inputFollowsCurrent = false;
    wt.inputWindows.clear();
    if (flag != 0)
      for (int j = 1; j <= kScreenWindows; ++j)
        if (wt.exists(j)) wt.inputWindows.push_back(j);
    return 0;
  }
  if (const int error = windowError(k); error != 0) return error;
  // A list that followed the current window keeps it as its entry.
  if (wt.inputFollowsCurrent) wt.inputWindows = {wt.current};
  wt.inputFollowsCurrent = false;
  std::vector<int>& list = wt.inputWindows;
  const auto at = std::find(list.begin(), list.end(), k);
  if (flag == 1 && at == list.end()) list.push_back(k);
  if (flag != 1 && at != list.end()) list.erase(at);
  return 0;
}

// Tool 901: the cursor shape of a window.
int writeCursor(const ToolData& d) {
  if (d.integers < 2) return 0;
  const int k = d.integer(1);
  const int shape = d.integer(2);
  if (const int error = windowError(k); error != 0) return error;
  ScreenWindow& w = screenWindowTable().at(k);
  winsys::Display& display = screenDisplay();
  if (shape >= 0 && shape < static_cast<int>(kCursorShapeTable.size())) {
    if (shape == w.cursor) return 0;
    w.cursor = shape;
    display.setCursor(w.handle, kCursorShapeTable[static_cast<std::size_t>(shape)]);
  } else if (shape == -1) {
    // From the arrow back to the wait's echo cursors; from any other shape to the arrow.
    if (w.cursor == 0) {
      w.cursor = -1;
    } else {
      w.cursor = 0;
      display.setCursor(w.handle, winsys::CursorShape::Arrow);
    }
  }
  return 0;
}

// Tool 912: scrolls window k's picture vertically by `dy` pixels (down when
// positive); the strip it leaves keeps what it showed.
void scrollWindow(int k, int dy) {
  ScreenWindowTable& wt = screenWindowTable();
  if (!wt.exists(k)) return;
  ScreenWindow& w = wt.at(k);
  winsys::Display& d = screenDisplay();
  cairo_surface_t* surface = d.surface(w.handle);
  if (surface && dy != 0) {
    cairo_surface_flush(surface);
    cairo_surface_t* copy = cairo_surface_create_similar_image(
        surface, CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cr = cairo_create(surface);
    cairo_set_source_surface(cr, copy, 0, dy);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(copy);
    cairo_surface_mark_dirty(surface);
    d.present(w.handle);
    w.damage = {};
  }
  w.state = 0;
}

// Control 73 for tool `tool`; returns 0 or an error code.
int writeTool(int tool, const ToolData& d) {
  ScreenInputState& in = screenInput();
  switch (tool) {
    case 3: writePick(d); return 0;
    case 201:
    case 211: writeLocator(d); return 0;
    case 4: screenDisplay().beep(0, 0); return 0;
    case 401: case 402: case 403: case 404: case 405:
      if (sampleRequest(d)) in.sampleMode = true;
      return 0;
    case 801: in.geometryWindow = d.integer(1); return 0;
    case 802: return writeInputList(d);
    case 901: return writeCursor(d);
    case 902: {
      if (d.integers < 1) return 0;
      const int k = d.integer(1);
      if (k < 1 || k > kScreenWindows) return kErrWindowNumber;
      screenWindowTable().at(k).blank = !secondIsOne(d);
      return 0;
    }
    case 911: in.reportWindowStates = d.integer(1) != 0; return 0;
    case 912: scrollWindow(d.integer(1), d.integer(2)); return 0;
    default: return kErrUnknownTool;
  }
}

}  // namespace

void screenReadTool(OrderBlock& order, ControlBlock& control) {
  ScreenDevice& dev = screenDevice();
  ScreenInputState& in = screenInput();
  dev.pendingError = 0;
  const int tool = toolNumberOf(control.word(1));
  const ToolData d = toolData(order, control);
  const bool sampled = in.sampleMode;
  in.sampleMode = false;  // sample mode ends after every read
  if (sampled && !samplable(tool)) {
    dev.pendingError = kErrUnknownTool;
    return;
  }
  int error = 0;
  if (tool == 3) readPick(d, sampled);
  else if (tool == 201 || tool == 211) readLocator(d, tool, sampled);
  else if (tool >= 401 && tool <= 405) readButton(d, tool, sampled);
  else if (tool == 811) error = readGeometryChange(d);
  else if (tool == 812) error = readGeometry(d);
  else error = kErrUnknownTool;
  dev.pendingError = error;
}

void screenWriteTool(OrderBlock& order, ControlBlock& control) {
  ScreenDevice& dev = screenDevice();
  dev.pendingError = writeTool(toolNumberOf(control.word(1)), toolData(order, control));
  // A polyline left by the drawing before the write is drawn.
  flushPolyline(dev.drawing, selectedTarget());
  presentWindows();
}

}  // namespace trevan
