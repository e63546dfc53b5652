// The window procedure of the device windows and the wait for input
// (control 70): pending events, window states, rubber bands, cursors
// during a wait, and the clipboard paste.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "graphics/core/numeric.h"
#include "graphics/drivers/screen/input.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"

namespace trevan {

namespace {

// The character Ctrl+V gives: paste.
constexpr int kPasteCharacter = 22;
// The character of the Escape key.
constexpr int kEscapeCharacter = 27;
// Window states (a close request adds kClosing).
constexpr int kStateResized = 1;
constexpr int kStateRepaint = 2;
constexpr int kClosing = 10;

// ---- The window procedure --------------------------------------------------------

// Sets the pointer part of the pending event from a pointer event.
void notePointer(PendingEvent& p, const winsys::Event& e, int window) {
  p.x = e.x;
  p.y = e.y;
  p.window = window;
}

// Whether a key event is the abort key: Shift+Esc.
bool isAbortKey(const winsys::Event& e) {
  return (e.modifiers & winsys::kShift) != 0 &&
         ((e.kind == winsys::EventKind::Key && e.key == winsys::kKeyEscape) ||
          (e.kind == winsys::EventKind::Char && e.ch == kEscapeCharacter));
}

// Ctrl+V: every character of the clipboard's text waits to be delivered as typed.
void paste(winsys::WindowId window) {
  const std::optional<std::string> text = screenDisplay().clipboardText();
  if (!text) return;
  for (char c : *text)
    screenInput().pasted.push_back(PastedCharacter{window, static_cast<unsigned char>(c)});
}

// The user resized a window: it is marked resized (its surface has grown by
// itself to the larger of old and new on each axis).
void resized(ScreenWindow& w) { w.state = w.state >= kClosing ? kClosing + kStateResized : kStateResized; }

// Part of a window became visible again. The display repaints it from the
// surface; a window that keeps no picture shows its background there
// instead and is marked as needing a repaint.
void exposed(ScreenWindow& w, const winsys::Event& e) {
  if (w.backing) return;
  winsys::Display& d = screenDisplay();
  const winsys::Rect area{e.x, e.y, e.x + e.width, e.y + e.height};
  d.fillRect(w.handle, area, colourOf(screenDevice().drawing.colours, w.background));
  d.present(w.handle, area);
  if (w.state == 0) w.state = kStateRepaint;
  if (w.state == kClosing) w.state = kClosing + kStateRepaint;
}

// The window system destroyed a device window from outside: its handle is
// gone; the window stays in the table until the program deletes it, marked
// as closing, so that it is reported like a window the user closed even
// when the pointer is over no window that takes input.
void destroyed(int number) {
  ScreenWindowTable& wt = screenWindowTable();
  ScreenWindow& w = wt.at(number);
  if (wt.selected == number) {
    screenDevice().context.release();
    wt.selected = 0;
  }
  w.handle = 0;
  if (w.state < kClosing) w.state += kClosing;
}

// The procedure itself; `pasted` marks a character from the clipboard,
// which never starts another paste.
void handleEvent(const winsys::Event& e, bool pasted) {
  ScreenInputState& in = screenInput();
  PendingEvent& p = in.pending;
  ScreenWindowTable& wt = screenWindowTable();
  const int number = windowNumberOf(e.window);
  if (!pasted) p.modifiers = e.modifiers & 15;
  switch (e.kind) {
    case winsys::EventKind::ButtonPress:
    case winsys::EventKind::ButtonRelease: {
      if (e.button != 1 && e.button != 2) break;  // the middle button is not handled
      const bool down = e.kind == winsys::EventKind::ButtonPress;
      notePointer(p, e, number);
      (e.button == 1 ? p.left : p.right) = down ? 1 : 0;
      p.code = down ? kEventPressed : kEventReleased;
      p.data = e.button;
      break;
    }
    case winsys::EventKind::PointerMove:
      notePointer(p, e, number);
      p.left = (e.modifiers & winsys::kLeftDown) != 0 ? 1 : 0;
      p.right = (e.modifiers & winsys::kRightDown) != 0 ? 1 : 0;
      p.code = kEventMoved;
      break;
    case winsys::EventKind::Char:
      if (screenDevice().hotKey && !pasted && isAbortKey(e)) break;  // the abort key's own character
      if (!pasted && e.ch == kPasteCharacter) {
        paste(e.window);
        break;
      }
      // A keyboard user who never moved the pointer: the key's window counts as its window.
      if (p.window == 0) p.window = number;
      p.code = kEventCharacter;
      p.data = e.ch;
      break;
    case winsys::EventKind::Key:
      if (screenDevice().hotKey && isAbortKey(e)) {
        p.hotKey = kAbortKeyId;
        break;
      }
      if (p.window == 0) p.window = number;
      if (e.key >= winsys::kKeyF1 && e.key < winsys::kKeyF1 + 16) {
        p.code = kEventFunctionKey;
        p.data = e.key - winsys::kKeyF1 + 1;
      } else if (e.key >= winsys::kKeyPageUp && e.key <= winsys::kKeyHelp) {
        p.code = kEventOtherKey;
        p.data = e.key;
      }
      break;
    case winsys::EventKind::Resize:
      if (number != 0) resized(wt.at(number));
      break;
    case winsys::EventKind::Expose:
      if (number != 0) exposed(wt.at(number), e);
      break;
    case winsys::EventKind::CloseRequest:
      // The window is not destroyed; the request is kept in its state.
      if (number != 0 && wt.at(number).state < kClosing) {
        wt.at(number).state += kClosing;
        p.code = kEventCloseAsked;
        p.data = number;
      }
      break;
    case winsys::EventKind::Destroyed:
      if (number != 0) {
        destroyed(number);
        p.code = kEventDestroyed;
        p.data = number;
      }
      break;
    default:
      break;  // leaving the window, the wheel
  }
}

// ---- The wait ------------------------------------------------------------------

// Whether device window `window` takes part in input.
bool takesInput(int window) {
  const std::vector<int>& list = screenWindowTable().inputWindows;
  return window != 0 && std::find(list.begin(), list.end(), window) != list.end();
}

// Takes the next event without waiting (a pasted character first), or,
// with `block`, waits for one; false when there is none (or, waiting, when
// the display can give no more).
bool takeNext(winsys::Event& e, bool& pasted, bool block) {
  ScreenInputState& in = screenInput();
  winsys::Display& d = screenDisplay();
  while (!in.pasted.empty()) {
    const PastedCharacter c = in.pasted.front();
    in.pasted.pop_front();
    if (!d.exists(c.window)) continue;
    e = winsys::Event{};
    e.kind = winsys::EventKind::Char;
    e.window = c.window;
    e.ch = c.ch;
    pasted = true;
    return true;
  }
  pasted = false;
  return d.nextEvent(e, block);
}

// Hands an event to its window. A device window destroyed from outside has
// lost its procedure with its handle, so its last event is handled here.
void deliver(const winsys::Event& e, bool pasted) {
  if (pasted || (e.kind == winsys::EventKind::Destroyed && windowNumberOf(e.window) != 0)) {
    handleEvent(e, pasted);
    return;
  }
  screenDisplay().dispatch(e);
}

// What a wait found.
struct WaitResult {
  InputEvent event;            // the event reported
  int window = 0;              // its device window
  int x = 0;                   // pointer position in that window (pixels, y down)
  int y = 0;
  bool band = false;           // a rubber band ended: `start` is its other end
  winsys::Point start;         // the band's fixed end
};

// The echo and options a wait works with: the pick tool's or the locators'.
struct WaitTool {
  int echo = kEchoNone;        // echo kind of the tool
  bool reportMoves = false;    // report pointer moves
  bool reportPresses = false;  // report presses
  bool startFromGiven = false; // rubber bands start at `given`
  UnitPoint given;             // the given start point
};

// Keeps a point inside the client area of device window `window`.
winsys::Point clampToClient(int window, int x, int y) {
  const ScreenWindow& w = screenWindowTable().at(window);
  return winsys::Point{std::clamp(x, 0, std::max(w.width, 0)), std::clamp(y, 0, std::max(w.height, 0))};
}

// Shows the rubber band's echo over its window.
void showBand(int echo) {
  const RubberBand& b = screenInput().band;
  winsys::Overlay o;
  o.kind = echo == kEchoRubberLine ? winsys::OverlayKind::Line : winsys::OverlayKind::Rectangle;
  o.from = b.start;
  o.to = b.end;
  if (o.kind == winsys::OverlayKind::Rectangle) {
    o.from = winsys::Point{std::min(b.start.x, b.end.x), std::min(b.start.y, b.end.y)};
    o.to = winsys::Point{std::max(b.start.x, b.end.x), std::max(b.start.y, b.end.y)};
  }
  screenDisplay().setOverlay(screenWindowTable().at(b.window).handle, o);
}

// A press starts a rubber band at the pointer, or at the given start point
// in the pixels of the window pressed in.
void startBand(const PendingEvent& p, const WaitTool& tool) {
  RubberBand& b = screenInput().band;
  const ScreenWindow& w = screenWindowTable().at(p.window);
  b.dragging = true;
  b.window = p.window;
  b.start = winsys::Point{p.x, p.y};
  if (tool.startFromGiven) {
    const double m = std::min(w.width, w.height);
    b.start = winsys::Point{truncateToInt(tool.given.x * m), w.height - truncateToInt(tool.given.y * m)};
  }
  b.end = clampToClient(p.window, p.x, p.y);
  showBand(tool.echo);
}

// The band's echo goes; the band ends.
void endBand() {
  RubberBand& b = screenInput().band;
  const ScreenWindowTable& wt = screenWindowTable();
  if (wt.exists(b.window)) screenDisplay().setOverlay(wt.at(b.window).handle, winsys::Overlay{});
  b.dragging = false;
}

// Acts on the pending event with the tool's echo and options; true when it
// gives an input event.
bool actOn(const PendingEvent& p, const WaitTool& tool, WaitResult& r) {
  ScreenInputState& in = screenInput();
  RubberBand& b = in.band;
  const bool rubber = tool.echo == kEchoRubberLine || tool.echo == kEchoRubberRectangle;
  const auto input = [&](int value, int kind, int down) {
    r.event = InputEvent{value, kind, p.modifiers, down};
    r.window = p.window;
    r.x = p.x;
    r.y = p.y;
    return true;
  };
  switch (p.code) {
    case kEventPressed:
      if (tool.echo == kEchoNone && tool.reportPresses) return input(p.data, kInputButton, 1);
      if (rubber && !b.dragging && screenWindowTable().exists(p.window)) startBand(p, tool);
      return false;
    case kEventReleased:
      if (tool.echo <= kEchoNone) return input(p.data, kInputButton, 0);
      if (rubber && b.dragging) {
        endBand();
        r.event = InputEvent{p.data, kInputButton, p.modifiers, 0};
        r.window = b.window;
        r.x = b.end.x;
        r.y = b.end.y;
        r.band = true;
        r.start = b.start;
        return true;
      }
      return false;
    case kEventMoved:
      if (b.dragging) {
        b.end = clampToClient(b.window, p.x, p.y);
        showBand(tool.echo);
        return false;
      }
      return tool.reportMoves && input(0, kInputMoved, 0);
    case kEventCharacter:
      return !b.dragging && input(p.data, kInputCharacter, 0);
    case kEventFunctionKey:
      return !b.dragging && input(p.data, kInputFunctionKey, 0);
    case kEventOtherKey:
      return !b.dragging && input(p.left + 2 * p.right, kInputOtherKey, p.data);
    case kEventCloseAsked:
    case kEventDestroyed:
      if (!in.reportWindowStates) return false;
      input(p.data, kInputClosed, 0);
      r.window = p.data;
      return true;
    default:
      return false;
  }
}

// With window-state reporting on: the first window whose state is set gives
// a window event (a resize or repaint is reported once, a close request
// every time until the window is deleted).
bool windowStateEvent(WaitResult& r) {
  ScreenWindowTable& wt = screenWindowTable();
  for (int k = 1; k <= kScreenWindows; ++k) {
    if (!wt.exists(k) || wt.at(k).state <= 0) continue;
    ScreenWindow& w = wt.at(k);
    const int kind = w.state >= kClosing ? kInputClosed : w.state + kClosing;
    if (w.state < kClosing) w.state = 0;
    r = WaitResult{};
    r.event = InputEvent{k, kind, screenInput().pending.modifiers, 0};
    r.window = k;
    r.x = screenInput().pending.x;
    r.y = screenInput().pending.y;
    return true;
  }
  return false;
}

// The echo cursor of a wait: cross with a rubber band, sizing arrows with a
// pick echo, the up arrow without.
winsys::CursorShape echoCursor(int echo) {
  if (echo > 0) return winsys::CursorShape::Cross;
  if (echo < 0) return winsys::CursorShape::SizeAll;
  return winsys::CursorShape::UpArrow;
}

// Gives the listed windows without a cursor of their own the echo cursor;
// returns them, for the arrow afterwards.
std::vector<int> setEchoCursors(int echo) {
  ScreenWindowTable& wt = screenWindowTable();
  std::vector<int> changed;
  for (int k : wt.inputWindows) {
    if (!wt.exists(k) || wt.at(k).cursor != -1) continue;
    screenDisplay().setCursor(wt.at(k).handle, echoCursor(echo));
    changed.push_back(k);
  }
  return changed;
}

// Waits until the pending events give an input event, or a window state
// does; false when the display can give no more events.
bool waitForEvent(const WaitTool& tool, WaitResult& r) {
  ScreenInputState& in = screenInput();
  in.pending.code = kEventNone;
  bool block = false;
  for (;;) {
    winsys::Event e;
    bool pasted = false;
    const bool got = takeNext(e, pasted, block);
    if (block && !got) return false;
    block = false;
    bool taken = false;
    int code = kEventNone;
    if (got) {
      deliver(e, pasted);
      code = in.pending.code;
      if (in.band.dragging || takesInput(in.pending.window)) taken = actOn(in.pending, tool, r);
      // Acted on or ignored, the event is used up: no later event acts on it again.
      in.pending.code = kEventNone;
    }
    if ((taken || !got) && code < kEventCloseAsked && in.reportWindowStates)
      taken = windowStateEvent(r) || taken;
    if (taken) return true;
    if (!got) block = true;
  }
}

// Re-reads the size of every listed window that is blank.
void readBlankSizes() {
  ScreenWindowTable& wt = screenWindowTable();
  if (wt.inputFollowsCurrent) wt.inputWindows = {wt.current};
  for (int k : wt.inputWindows)
    if (wt.exists(k) && wt.at(k).blank) refreshClientSize(k);
}

}  // namespace

ScreenInputState& screenInput() {
  static ScreenInputState s;
  return s;
}

void resetScreenInputForTests() { screenInput() = ScreenInputState{}; }

void screenWindowProcedure(const winsys::Event& event) { handleEvent(event, false); }

int toolNumberOf(int toolWord) { return (toolWord >> 8) * 100 + (toolWord & 255); }

UnitPoint toUnits(int window, int x, int y) {
  const ScreenWindowTable& wt = screenWindowTable();
  if (!wt.exists(window)) return UnitPoint{0, 0};
  const ScreenWindow& w = wt.at(window);
  const double scale = std::max(w.scale, 1.0);
  return UnitPoint{static_cast<float>(x / scale), static_cast<float>((w.height - y) / scale)};
}

void drainScreenEvents() {
  winsys::Display& d = screenDisplay();
  winsys::Event e;
  while (d.nextEvent(e, false)) deliver(e, false);
}

void screenInputWait(OrderBlock& order, ControlBlock& control) {
  ScreenInputState& in = screenInput();
  ScreenDevice& dev = screenDevice();
  ScreenWindowTable& wt = screenWindowTable();
  flushPolyline(dev.drawing, selectedTarget());
  presentWindows();
  readBlankSizes();
  control.word(3) = 0;
  const int tool = wt.inputWindows.empty() || control.word(2) < 1 ? 0 : toolNumberOf(order.at(1));
  const bool pick = tool == 3;
  if (!pick && tool != 201 && tool != 211) return;

  WaitTool t;
  if (pick) {
    t.echo = in.pick.echo;
  } else {
    t.echo = in.locator.echo;
    t.reportMoves = in.locator.reportMoves;
    t.reportPresses = in.locator.reportPresses;
    t.startFromGiven = in.locator.startFromGiven;
    t.given = in.locator.start;
  }
  const std::vector<int> cursors = setEchoCursors(t.echo);
  WaitResult r;
  const bool found = waitForEvent(t, r);
  for (int k : cursors)
    if (wt.exists(k)) screenDisplay().setCursor(wt.at(k).handle, winsys::CursorShape::Arrow);
  if (!found) return;

  in.lastWindow = r.window;
  const UnitPoint at = toUnits(r.window, r.x, r.y);
  if (pick) {
    in.pick.event = r.event;
    in.pick.point = at;
    in.pick.fresh = true;
    dev.drawing.pointState = 2;
  } else {
    in.locator.event = r.event;
    in.locator.point = at;
    if (in.locator.echo == kEchoRubberLine || in.locator.echo == kEchoRubberRectangle)
      in.locator.start = r.band ? toUnits(r.window, r.start.x, r.start.y) : at;
  }
  control.word(3) = 1;
}

void resetScreenInputAtOpen() {
  ScreenInputState& in = screenInput();
  const bool reporting = in.reportWindowStates;
  in = ScreenInputState{};
  in.reportWindowStates = reporting;
}

}  // namespace trevan
