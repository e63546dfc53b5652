// The read-only text view of a text window: the text, its scrolling, its
// selection, and how it is drawn and worked with the pointer and the keys.
//
// The view keeps its whole picture in memory and draws itself with the
// window-system layer, so it behaves the same on the screen and in memory.
// Lines end with carriage return and line feed; the view shows one row per
// line feed, with a last (possibly empty) row after the last one. The user
// can scroll with the scroll bars, the wheel and the keys and select text by
// dragging; nothing the user does changes the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winsys.h"

namespace trevan {

// The read-only multi-line text control.
class TextView {
 public:
  // Width of a scroll bar in pixels.
  static constexpr int kScrollBarSize = 16;

  // The whole text.
  const std::string& text() const { return text_; }
  // Its length in characters.
  int length() const { return static_cast<int>(text_.size()); }
  // Replaces the whole text (the limit does not apply); selection and
  // scrolling start afresh.
  void setText(std::string_view text);
  // Appends at the end, cut to what the limit leaves room for.
  void append(std::string_view text);
  // Deletes the characters from `from` up to, not including, `to`.
  void erase(std::size_t from, std::size_t to);
  // Sets the most characters appends may bring the text to (0: no limit).
  void setLimit(int limit) { limit_ = limit; }
  // The limit of appends.
  int limit() const { return limit_; }

  // Number of rows: line feeds plus one.
  int lineCount() const;
  // The text of row `line` (from 0) without its line end.
  std::string_view line(int line) const;
  // The first row shown.
  int firstLine() const { return firstLine_; }
  // How many whole rows fit into the text area.
  int visibleLines() const;
  // Scrolls so the last row is the last one shown (when there are more rows
  // than fit).
  void scrollToEnd();
  // Scrolls by `rows` (negative: towards the start), kept within the text.
  void scrollLines(int rows);

  // Selects the characters from `from` up to `to` (either order).
  void select(std::size_t from, std::size_t to);
  // The selected text (empty when nothing is selected).
  std::string selectedText() const;

  // Places the view at `area` of window `window`, drawing with `font`.
  void place(winsys::Display* display, winsys::WindowId window, winsys::FontId font,
             winsys::Rect area);
  // The display the view draws on, null before it is placed.
  winsys::Display* display() const { return display_; }
  // The window the view lies in, 0 before it is placed.
  winsys::WindowId window() const { return window_; }
  // The area of the window the view takes.
  winsys::Rect area() const { return area_; }
  // The part of the area that shows text (inside border and scroll bars).
  winsys::Rect textArea() const;
  // Draws the view into its window's backing store.
  void paint();
  // Works a pointer or key event of the window; true when the view changed
  // and should be drawn again.
  bool handle(const winsys::Event& event);

 private:
  // Rebuilds the row starts after a change of the text.
  void indexLines();
  // Height of one row: the font's height plus its external leading.
  int lineHeight() const;
  // Width of the widest row in pixels.
  int widestLine();
  // The character offset under a point of the window.
  std::size_t offsetAt(int x, int y) const;
  // The vertical and horizontal scroll-bar tracks.
  winsys::Rect verticalBar() const;
  winsys::Rect horizontalBar() const;
  // The thumbs inside the tracks.
  winsys::Rect verticalThumb() const;
  winsys::Rect horizontalThumb();
  // Keeps the scrolling within the text.
  void clampScroll();

  std::string text_;                  // the whole text
  std::vector<std::size_t> starts_;   // offset of each row's first character
  int limit_ = 0;                     // most characters appends may reach, 0 none
  int firstLine_ = 0;                 // first row shown
  int leftPixel_ = 0;                 // horizontal scroll in pixels
  std::size_t selFrom_ = 0;           // selection start (inclusive)
  std::size_t selTo_ = 0;             // selection end (exclusive)
  std::size_t anchor_ = 0;            // where a drag selection began
  bool selecting_ = false;            // a drag selection is under way
  int thumbDrag_ = 0;                 // 1 vertical, 2 horizontal thumb dragged, 0 none
  int dragStartPointer_ = 0;          // pointer position when the thumb drag began
  int dragStartScroll_ = 0;           // scroll position when the thumb drag began
  int widest_ = -1;                   // cached width of the widest row, -1 unknown
  winsys::Display* display_ = nullptr;  // where the view draws
  winsys::WindowId window_ = 0;         // the window it lies in
  winsys::FontId font_ = 0;             // its font
  winsys::Rect area_;                   // its place in the window
};

}  // namespace trevan
