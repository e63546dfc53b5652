// The input side of the window-screen driver: the window procedure of every
// device window with its one pending event, the wait for input (control
// 70), reading and writing input tools (controls 72 and 73), the window
// states reported as events, cursor shapes, the rubber-band echoes, the
// clipboard paste and the Shift+Esc abort key.
//
// There is no central event loop: the events of the device windows are
// handled only while the driver waits for input, while it reads a tool in
// sample mode, inside message boxes and in CheckAbortKey. Each event goes
// to the window procedure, which turns it into the pending event (a button
// pressed or released, the pointer moved, a character, a function key,
// another key, a close asked, a window destroyed) or into a window state
// (resized, needs repaint, closing). The wait then acts on the pending
// event with the echo and options of the tool it waits on, and consumes it,
// so that no later event acts on the same press again.
//
// Tools, by number T = class * 100 + tool (the core sends tool + 256 *
// class): 3 pick, 201 and 211 locators that report keys, buttons and the
// pointer, 401-405 button states, 4 the bell, 801 the window of the
// geometry tools 811 and 812, 802 the input-window list, 901 cursor shapes,
// 902 blank flags, 911 window-state reporting, 912 scrolling. A wait
// reports an InputEvent: [value, kind, modifiers, down].
//
// The echoes of a rubber band are the display's overlay, inverted over the
// window and never drawn into its surface. Pasted text arrives as typed
// characters, one per wait, and never starts another paste.
//
// The window table (window_table.h) holds what the input side shares with
// the rest of the driver: each window's state, cursor shape and client
// size, the current and selected windows, and the input-window list.
#pragma once

#include <array>
#include <deque>

#include "graphics/core/protocol.h"
#include "graphics/drivers/screen/screen_tools.h"
#include "platform/winsys.h"

namespace trevan {

// The pending event's codes.
inline constexpr int kEventNone = 0;
inline constexpr int kEventPressed = 3;
inline constexpr int kEventReleased = 4;
inline constexpr int kEventMoved = 5;
inline constexpr int kEventCharacter = 7;
inline constexpr int kEventFunctionKey = 9;
inline constexpr int kEventOtherKey = 10;
inline constexpr int kEventCloseAsked = 98;
inline constexpr int kEventDestroyed = 99;

// The abort key's id: Shift+Esc.
inline constexpr int kAbortKeyId = 27;
// The unknown-tool error (error 41, severity 1).
inline constexpr int kErrUnknownTool = 411;

// CursorShapeTable: the pointer shape of cursor shapes 0 to 16.
inline constexpr std::array<winsys::CursorShape, 17> kCursorShapeTable = {
    winsys::CursorShape::Arrow,    winsys::CursorShape::Cross,       winsys::CursorShape::Cross,
    winsys::CursorShape::UpArrow,  winsys::CursorShape::Cross,       winsys::CursorShape::Wait,
    winsys::CursorShape::No,       winsys::CursorShape::SizeNESW,    winsys::CursorShape::IBeam,
    winsys::CursorShape::Cross,    winsys::CursorShape::Help,        winsys::CursorShape::AppStarting,
    winsys::CursorShape::SizeNESW, winsys::CursorShape::SizeNWSE,    winsys::CursorShape::SizeAll,
    winsys::CursorShape::SizeNS,   winsys::CursorShape::SizeWE,
};

// InputEvent: what a wait reports.
struct InputEvent {
  int value = 0;      // character, button, function key, buttons held (kind 4) or window (11-13)
  int kind = 0;       // 1 button, 2 character, 3 function key, 4 other key, 5 moved, 11-13 window
  int modifiers = 0;  // 1 Shift + 2 Caps Lock + 4 Ctrl + 8 Alt, as at the event
  int down = 0;       // 1 pressed, 0 released; kind 4: the virtual-key code
  // Member-wise equality.
  bool operator==(const InputEvent&) const = default;
};

// A point in normalised units of a window.
struct UnitPoint {
  float x = 0.5F;  // across
  float y = 0.5F;  // up
  // Member-wise equality.
  bool operator==(const UnitPoint&) const = default;
};

// The pending event, kept by the window procedure.
struct PendingEvent {
  int code = kEventNone;  // 0 none, 3, 4, 5, 7, 9, 10, 98, 99 (above)
  int data = 0;           // button, character, function key, virtual key, or window (98, 99)
  int x = 0;              // pointer column in the window of the pointer
  int y = 0;              // pointer row in that window, growing downwards
  int window = 0;         // device window of the last pointer event, 0 none
  int left = 0;           // left button: 1 down, 0 up
  int right = 0;          // right button: 1 down, 0 up
  int modifiers = 0;      // Shift, Caps Lock, Ctrl, Alt of the last event
  int hotKey = 0;         // id of the last abort-key press not yet asked about, 0 none
};

// The pick tool (3).
struct PickToolState {
  InputEvent event;                 // the last event of a pick wait
  UnitPoint point;                  // the pick point
  UnitPoint start;                  // the start point
  bool startGiven = false;          // a start point was given
  int echo = kPickEchoNone;         // -1 none, -2 start point given, -3 hit polygon given
  int hitMode = 0;                  // 0 none, 1, 2, 3
  bool fresh = false;               // set by a wait, cleared by the next read
  bool fixedSample = false;         // a sampled read answers `samplePoint`
  UnitPoint samplePoint{0, 0};      // the fixed sample position
  bool polygonDefined = false;      // a hit polygon was given
};

// The locator tools (201, 211).
struct LocatorState {
  InputEvent event;                 // the last event of a locator wait
  UnitPoint point;                  // the locator point
  UnitPoint start;                  // the start point
  int echo = kEchoNone;             // 0 none, 7 rubber line, 8 rubber rectangle
  bool startFromGiven = false;      // a rubber band starts at the start point, not the pointer
  bool reportMoves = false;         // a wait reports pointer moves
  bool reportPresses = false;       // a wait reports button presses
};

// A rubber band being dragged.
struct RubberBand {
  bool dragging = false;            // a band is shown and follows the pointer
  int window = 0;                   // the device window it is dragged in
  winsys::Point start;              // its fixed end, in the window's pixels
  winsys::Point end;                // the pointer end, kept inside the client area
};

// A character pasted from the clipboard and not yet delivered.
struct PastedCharacter {
  winsys::WindowId window = 0;      // the window that was pasted into
  int ch = 0;                       // the character (Latin-1)
};

// The input state of the driver.
struct ScreenInputState {
  PendingEvent pending;                    // the window procedure's event
  PickToolState pick;                        // tool 3
  LocatorState locator;                    // tools 201 and 211
  bool sampleMode = false;                 // the next read answers the pointer now
  int lastWindow = 1;                      // device window of the last input
  int geometryWindow = 0;                  // the window of tools 811 and 812 (tool 801)
  bool reportWindowStates = false;         // waits report window states (tool 911)
  RubberBand band;                         // the rubber band being dragged
  std::deque<PastedCharacter> pasted;      // pasted characters, one per wait
};

// The input state of the run.
ScreenInputState& screenInput();
// Puts the input state back to its state after load (window-state
// reporting off included). For tests.
void resetScreenInputForTests();

// Handles one event of a device window (its window procedure); the window
// is found in the window table by its handle.
void screenWindowProcedure(const winsys::Event& event);
// Control 70: waits for input on the first tool of the order block;
// control word 3 = 1 when an event was taken, 0 otherwise (a tool other
// than 3, 201 and 211, no window taking input, or a display that can give
// no more events: the in-memory display once its script has run out).
void screenInputWait(OrderBlock& order, ControlBlock& control);
// Control 72: reads an input tool into the order block.
void screenReadTool(OrderBlock& order, ControlBlock& control);
// Control 73: writes an input tool from the order block.
void screenWriteTool(OrderBlock& order, ControlBlock& control);
// Puts the input state back to its state at open (window-state reporting stays).
void resetScreenInputAtOpen();

// The tool number T of a tool word (tool + 256 * class): class * 100 + tool.
int toolNumberOf(int toolWord);
// A point of device window `window` in pixels (y down) in its normalised units.
UnitPoint toUnits(int window, int x, int y);
// Hands every queued event of the display to its window, without waiting.
void drainScreenEvents();

// The keyboard-abort check: 27 when the user pressed Shift+Esc on a device
// window and then answered Yes in the box "Abort command", else 0.
void CheckAbortKey(int& result);

}  // namespace trevan
