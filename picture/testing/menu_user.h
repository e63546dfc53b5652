// Test support: a user of the picture menu's window, played by the
// in-memory display.
//
// MenuUser turns what a user does (typing, clicking a row of the word list
// or a button panel, moving the pointer, resizing or closing the window)
// into the window-system events of the device windows, scripted so that
// they happen while the program waits. Positions are taken from the windows
// as they are laid out when the action is scripted.
//
// MenuScript reads such actions from a text, one a line, and scripts each
// only when the program waits with nothing left to happen, so that a whole
// run can be played against a layout that changes on the way:
//   type TEXT          the characters of TEXT (the rest of the line)
//   enter              Enter
//   key N              the character with code N
//   ctrl C             the control character of letter C (ctrl c: code 3)
//   pick W ROW [B]     button B (1) pressed and released on row ROW of window W
//   below W [B]        the same in the empty part of window W, below its rows
//   at W FX FY [B]     the same at FX, FY (fractions from the top left) of window W;
//                      fractions below 0 or above 1 lie outside the window
//   move W FX FY       the pointer moved there
//   resize WIDTH HEIGHT  the user resized the main window
//   close              the user closed the main window
//   png FILE           the main window as it is now into the PNG file FILE
// Blank lines and lines starting with "#" are skipped. The program that
// plays a script file names it in the environment variable
// TREVAN_EVENT_SCRIPT (see scriptedRunFromEnvironment).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winsys_memory.h"

namespace trevan::testing {

// Rows of the word list and the button panels: the window's height is
// divided into this many.
inline constexpr int kMenuRows = 35;

// The window-system handle of device window `k` of the window screen; 0
// (no window) for a number outside 1 to 30.
winsys::WindowId deviceWindowHandle(int k);

// Scripts a user's actions into the in-memory display.
class MenuUser {
 public:
  explicit MenuUser(winsys::MemoryDisplay& display) : display_(display) {}

  // Types the characters of `text`.
  void type(std::string_view text);
  // Types the character `code` (with modifier bits).
  void key(int code, int modifiers = 0);
  // Presses Enter.
  void enter() { key(13); }
  // Presses and releases `button` at fractions (fx, fy) of device window
  // `window`'s client area, measured from its top left (outside it below 0
  // and above 1; 1 itself is the last pixel inside).
  void click(int window, double fx, double fy, int button = 1, int modifiers = 0);
  // Clicks the middle of row `row` (from 1 at the top) of window `window`.
  void pickRow(int window, int row, int button = 1);
  // Clicks the empty part of window `window` below its rows (six tenths down).
  void pickBelow(int window, int button = 1) { click(window, 0.5, 0.6, button); }
  // Moves the pointer to fractions (fx, fy) of window `window`.
  void move(int window, double fx, double fy);
  // Moves the pointer to pixel (x, y) of window `window`.
  void moveTo(int window, int x, int y);
  // Resizes the main window's client area to `width` x `height` pixels.
  void resize(int width, int height);
  // Asks for the main window to be closed.
  void close();
  // Performs one script line (see above); false when it is not understood.
  bool perform(std::string_view line);
  // How many scripted events have not happened yet.
  std::size_t pending() const { return display_.scriptedLeft(); }

 private:
  // An event of `kind` for device window `window` at pixel (x, y).
  winsys::Event event(winsys::EventKind kind, int window, int x, int y) const;
  // Pixel (x, y) of fractions (fx, fy) of window `window`.
  void pixel(int window, double fx, double fy, int& x, int& y) const;

  winsys::MemoryDisplay& display_;  // plays the events
};

// A script of user actions, played one line whenever the program waits
// with nothing left to happen.
class MenuScript {
 public:
  MenuScript(winsys::MemoryDisplay& display, std::vector<std::string> lines)
      : user_(display), lines_(std::move(lines)) {}
  // Scripts the next action; false when the script has ended.
  bool next();
  // Lines not understood so far.
  const std::vector<std::string>& rejected() const { return rejected_; }

 private:
  MenuUser user_;                    // plays the actions
  std::vector<std::string> lines_;   // the script
  std::size_t at_ = 0;               // next line
  std::vector<std::string> rejected_;  // lines not understood
};

// For a program played by a script: when TREVAN_EVENT_SCRIPT names a file,
// puts an in-memory display that acts as a screen in place of the run's
// display and plays the file's actions on it. False (nothing changed) when
// the variable is not set; a file that cannot be read is reported on
// standard error and ends the program with exit code 2.
bool scriptedRunFromEnvironment();

}  // namespace trevan::testing
