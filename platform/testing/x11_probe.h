// Test support for the X11 tests: a second connection to the X server that
// sees and acts as a person and a window manager would: screenshots of a
// window (XGetImage), pointer and key input through the XTEST extension,
// closing and resizing a window from outside, covering it with another
// client's window, and a clipboard owner with a text to paste.
//
// Windows are named by their X handle (Display::nativeHandle). Linked only
// into test binaries; its header uses no X types.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/winsys.h"
#include "platform/testing/xvfb.h"

namespace trevan::testing {

// A person and a window manager at an X display, for one test.
class XProbe {
 public:
  // Connects to `display` (e.g. ":3").
  explicit XProbe(const std::string& display);
  ~XProbe();
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;

  // Whether the connection and the XTEST extension are there.
  bool ok() const;
  // The window's picture as the screen shows it now (its client area).
  std::optional<Screenshot> capture(std::uint64_t window);
  // Moves the pointer to (x, y) of the window.
  void moveTo(std::uint64_t window, int x, int y);
  // Presses (down) or releases an X pointer button (1 left, 3 right).
  void button(int number, bool down);
  // Moves to (x, y) of the window and clicks a button there.
  void click(std::uint64_t window, int x, int y, int number = 1);
  // Gives the window the keyboard focus.
  void focus(std::uint64_t window);
  // Presses and releases the key of a key symbol name ("a", "F5", "Escape"),
  // holding the modifier keys named (e.g. "Shift_L", "Control_L") meanwhile.
  void type(std::string_view keysym, const std::vector<std::string>& modifiers = {});
  // Sends WM_DELETE_WINDOW as a window manager does when the user closes the window.
  void closeWindow(std::uint64_t window);
  // Resizes the window from outside, as the user does through the window manager.
  void resizeWindow(std::uint64_t window, int width, int height);
  // Destroys the window from outside, as another client may.
  void destroyWindow(std::uint64_t window);
  // Puts a window of this client over the desktop rectangle `area`.
  void cover(winsys::Rect area);
  // Takes the covering window away again.
  void uncover();
  // Owns the clipboard with a UTF-8 text and answers paste requests until
  // the probe goes or the clipboard is offered again.
  void offerClipboard(const std::string& utf8);
  // Waits until the server carried out this connection's requests.
  void sync();
  // The window's client area on the desktop.
  winsys::Rect placeOf(std::uint64_t window);
  // The top-level window named `name` that is mapped (shown), as another
  // client finds it; 0 when there is none.
  std::uint64_t mappedWindowNamed(std::string_view name);
  // mappedWindowNamed once the window is shown (`shown`) or gone: another
  // client's requests reach the server in their own time, so this asks
  // again for up to two seconds.
  std::uint64_t settledWindowNamed(std::string_view name, bool shown);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether a test of X windows cannot run (no Xvfb installed, or it did not
// start); then the test is ended through skipForMissing (skipped, or failed
// when CI is set) and the caller returns.
bool xvfbMissing(const Xvfb* server);

// The pixels where a screenshot and a window's surface differ (at most 10,
// as "x,y: screen RRGGBB, surface RRGGBB").
std::vector<std::string> differences(const Screenshot& shot, const winsys::Display& display,
                                     winsys::WindowId window);

}  // namespace trevan::testing
