// The in-memory display: windows with cairo surfaces and nothing on any
// screen.
//
// A run without a display uses it so the window logic works unchanged, and
// tests use it to look at what the logic drew and to act as the user. It
// draws with the same cairo code and fonts as the X display. A message box
// returns at once (no one can close it) and is recorded, as is every beep,
// so tests can see both and their order. What the X display shows without
// drawing it (the inverted echo, the pointer shape) is kept as state.
//
// Events reach the program in two ways: postEvent puts one into the queue
// at once; script() keeps it until the program waits for an event, as a
// user acts only while the program waits, and then applies it (a Resize
// resizes the window, a Destroyed destroys it) and queues it.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/winsys.h"

namespace trevan::winsys {

// A display whose windows exist only in memory.
class MemoryDisplay final : public Display {
 public:
  // A screen of 1024 by 768 pixels, 271 by 203 mm (96 dots per inch), 24
  // bits deep; `actsAsScreen` makes it claim that a person sees it (tests of
  // windowed runs).
  explicit MemoryDisplay(bool actsAsScreen = false);
  ~MemoryDisplay() override;

  bool isScreen() const override;
  ScreenInfo screen() override;
  WindowId createWindow(const WindowSpec& spec, WindowProcedure procedure) override;
  using Display::createWindow;
  void destroyWindow(WindowId window) override;
  bool exists(WindowId window) const override;
  WindowId parent(WindowId window) const override;
  void setTitle(WindowId window, std::string_view title) override;
  std::string title(WindowId window) override;
  Rect windowRect(WindowId window) override;
  void moveWindow(WindowId window, Rect client) override;
  void show(WindowId window, ShowState state) override;
  ShowState showState(WindowId window) override;
  void raise(WindowId window) override;
  void setOverlay(WindowId window, const Overlay& overlay) override;
  Overlay overlay(WindowId window) const override;
  void setCursor(WindowId window, CursorShape shape) override;
  CursorShape cursor(WindowId window) const override;
  PointerState pointer() override;
  void requestClose(WindowId window) override;
  void messageBox(std::string_view caption, std::string_view text, BoxIcon icon) override;
  void beep(int hertz, int milliseconds) override;
  std::optional<std::string> clipboardText() override;
  std::vector<WindowSystemError> takeErrors() override;
  void sync() override;
  std::uint64_t nativeHandle(WindowId window) const override;

  // ---- For tests ----
  // Keeps an event until the program next waits for one (see above).
  void script(const Event& event);
  // How many scripted events have not happened yet.
  std::size_t scriptedLeft() const;
  // Asks `source` for more events whenever the program waits and nothing
  // is scripted: it scripts them and answers whether it did (none: the wait
  // gives up as before).
  void setScriptSource(std::function<bool()> source);
  // Puts a Latin-1 text on the clipboard (none: empties it).
  void setClipboardText(std::optional<std::string> text);
  // Places the pointer over a window (0: over none) with modifiers held.
  void setPointer(const PointerState& pointer);
  // Records an error as the window system would report it.
  void addError(const WindowSystemError& error);
  // The role a window was created with.
  WindowRole role(WindowId window) const;
  // Whether a window has a border.
  bool hasBorder(WindowId window) const;
  // The owner a window was grouped with by announce(), 0 none.
  WindowId groupOf(WindowId window) const;
  // Every beep and message box so far, in order: "beep 440 100",
  // "box Caption|text|icon-number".
  const std::vector<std::string>& journal() const;
  // The windows that exist now, lowest handle first.
  std::vector<WindowId> windows() const;
  // The windows in stacking order of their parent, lowest first (raise moves one to the end).
  std::vector<WindowId> stacking(WindowId parent) const;

 protected:
  bool fetchEvents(bool wait) override;
  void showSurface(WindowId window, cairo_surface_t* surface, Rect area) override;
  void groupWith(WindowId owner, WindowId window) override;

 private:
  // One window of the table.
  struct Window {
    bool live = false;                       // slot in use
    WindowRole role = WindowRole::TopLevel;  // what it is for
    WindowId parent = 0;                     // parent window, 0 top-level
    WindowId group = 0;                      // owner it was announced to
    bool border = false;                     // child window with a border
    std::string title;                       // title text
    Rect rect;                               // client area in the parent's coordinates
    ShowState state = ShowState::Hidden;     // shown, minimised or hidden
    Overlay overlay;                         // the inverted echo
    CursorShape cursor = CursorShape::Arrow; // pointer shape
    long order = 0;                          // stacking: higher is above
  };

  // The window behind a handle, or null.
  Window* find(WindowId window);
  const Window* find(WindowId window) const;
  // Applies one scripted event and queues it.
  void happen(const Event& event);

  bool screen_;                               // claims to be seen by a person
  std::vector<Window> windows_;               // the window table, handle - 1
  std::vector<std::string> journal_;          // beeps and boxes in order
  std::deque<Event> script_;                  // events waiting for a wait
  std::function<bool()> source_;              // scripts more events when the script runs out
  std::optional<std::string> clipboard_;      // the clipboard text
  PointerState pointer_;                      // where the pointer is
  std::vector<WindowSystemError> errors_;     // errors not yet taken
  long nextOrder_ = 0;                        // stacking counter
};

}  // namespace trevan::winsys
