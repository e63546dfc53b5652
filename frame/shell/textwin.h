// Text windows: a top-level window holding a read-only text view and a row
// of push buttons with tooltips, and the routines that make, fill and lay
// them out.
//
// A text window that the user closes keeps its last rectangle and is made
// again there when the next line is appended to it. Appending trims the
// oldest lines when the window's limit would be passed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/shell/textview.h"
#include "platform/winsys.h"

namespace trevan {

struct TextWindow;

// What a button does when it is pressed.
using ButtonCallback = void (*)(TextWindow& window);

// One push button of a text window.
struct TextButton {
  std::string label;                  // the text on the button, as given
  std::string tooltip;                // the tip shown while the pointer is on it
  int id = 0;                         // 1000 + its index
  ButtonCallback callback = nullptr;  // called when it is pressed
  winsys::Rect rect;                  // its place in the window; empty when not placed
  bool pressed = false;               // the left button went down on it
};

// One text window, present or closed.
struct TextWindow {
  std::string name;                      // "Message" or "Print"; hardcopy document name
  std::string title;                     // window title
  std::string iconName;                  // "MSGWIN" or "PRINTWIN"
  winsys::Rect rect{10, 10, 10, 10};     // last position and size, kept when closed
  winsys::WindowId window = 0;           // the window, 0 while it is not there
  std::optional<TextView> edit;          // the text view, empty while the window is not there
  winsys::WindowId tooltip = 0;          // the tooltip window, 0 while not there
  std::vector<TextButton> buttons;       // up to 10 buttons
  int limit = 10000;                     // text limit in characters
  int rows = 24;                         // rows of the text font at stacking
  int columns = 80;                      // columns of the text font at stacking
  bool trimming = false;                 // drop old text when the limit would be passed
  bool shown = false;                    // shown since it was last made
  int tipButton = -1;                    // button whose tip is showing, -1 none
};

// Most buttons a window takes.
inline constexpr int kMaxTextButtons = 10;

// Makes the window of a TextWindow at its saved rectangle, with its text view,
// tooltip and the buttons waiting for the next window; not yet shown.
void witextw(TextWindow& window);

// Appends `text` to a text view: line feeds get carriage returns, and with
// `limit` above 0 old lines are dropped from the start until the text fits
// (a text alone as long as the limit replaces everything); then the view's
// window is shown and the last row scrolled into view.
void EditAppend(TextView& edit, std::string_view text, int limit);

// Appends one text to a text window, making and showing the window first
// when it is not there.
void TextWinAppend(TextWindow& window, std::string_view text);

// Lays out the view and the buttons for the window's present size and draws it.
void TextWinLayout(TextWindow& window);

// The client size a window needs for its rows and columns of the text font.
winsys::Rect TextWinStackSize(const TextWindow& window);

// Minimises a text window.
void TextWinMinimise(TextWindow& window);
// Moves a rectangle so its top left corner is at (x, y), keeping its size.
winsys::Rect MoveRectTo(winsys::Rect rect, int x, int y);
// Moves a rectangle left and up just enough to end inside `desktop`, but not
// past the desktop's left and top edges.
winsys::Rect KeepRectOnDesktop(winsys::Rect rect, winsys::Rect desktop);
// Centres a rectangle on another.
winsys::Rect CentreRect(winsys::Rect rect, winsys::Rect on);
// The pixel width of a text in a text window's font.
int TextWinTextWidth(const TextWindow& window, std::string_view text);
// Removes a text window's tooltip.
void TextWinRemoveTooltip(TextWindow& window);

}  // namespace trevan
