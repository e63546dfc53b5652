// The input vocabulary of the window-screen driver that its callers use:
// the numbers of its input tools (T = class * 100 + tool), the kinds of
// event a wait reports, and the echo kinds of the pick tool and the
// locators. The driver's input side (input.h) and the picture menus, which
// drive the window screen through the graphics core, share these.
#pragma once

namespace trevan {

// Tool numbers.
inline constexpr int kToolPick = 3;            // the pick
inline constexpr int kToolLocator = 201;       // locator: pointer and buttons
inline constexpr int kToolKeyboard = 211;      // locator that also reports keys
inline constexpr int kToolLeftButton = 401;    // state of button 1
inline constexpr int kToolCursor = 901;        // cursor shapes of the windows
inline constexpr int kToolWindowStates = 911;  // window-state reporting

// InputEvent kinds.
inline constexpr int kInputButton = 1;
inline constexpr int kInputCharacter = 2;
inline constexpr int kInputFunctionKey = 3;
inline constexpr int kInputOtherKey = 4;
inline constexpr int kInputMoved = 5;
inline constexpr int kInputResized = 11;
inline constexpr int kInputRepaint = 12;
inline constexpr int kInputClosed = 13;

// Echo kinds: of the pick tool (none, start point given, hit polygon given)
// and of the locators (none, rubber line, rubber rectangle).
inline constexpr int kPickEchoNone = -1;
inline constexpr int kPickEchoStart = -2;
inline constexpr int kPickEchoPolygon = -3;
inline constexpr int kEchoNone = 0;
inline constexpr int kEchoRubberLine = 7;
inline constexpr int kEchoRubberRectangle = 8;

}  // namespace trevan
