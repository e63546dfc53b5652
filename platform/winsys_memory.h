// The in-memory display: windows with pixel backing stores and fonts of
// fixed metrics, and nothing on any screen.
//
// A run without a display uses it so the window logic works unchanged, and
// tests use it to look at what the logic drew and to feed it user input.
// A message box returns at once (no one can close it) and is recorded, as is
// every beep, so tests can see both and their order.
#pragma once

#include <string>
#include <vector>

#include "platform/winsys.h"

namespace trevan::winsys {

// A display whose windows exist only in memory.
class MemoryDisplay final : public Display {
 public:
  // A display of 1024 by 768 pixels; `actsAsScreen` makes it claim that a
  // person sees it (tests of windowed runs).
  explicit MemoryDisplay(bool actsAsScreen = false);

  bool isScreen() const override;
  Rect desktop() override;
  int dotsPerInchY() override;
  WindowId createWindow(WindowRole role, std::string_view title, Rect client, Color background,
                        WindowProcedure procedure) override;
  void destroyWindow(WindowId window) override;
  bool exists(WindowId window) const override;
  void setTitle(WindowId window, std::string_view title) override;
  std::string title(WindowId window) override;
  Rect windowRect(WindowId window) override;
  void moveWindow(WindowId window, Rect client) override;
  void show(WindowId window, ShowState state) override;
  ShowState showState(WindowId window) override;
  void fillRect(WindowId window, Rect area, Color color) override;
  void drawLines(WindowId window, std::span<const Point> points, Color color, int width,
                 LineStyle style) override;
  void fillPolygon(WindowId window, std::span<const Point> points, Color color) override;
  void drawText(WindowId window, FontId font, int x, int baseline, std::string_view text,
                Color color) override;
  void setClip(WindowId window, Rect area) override;
  void clearClip(WindowId window) override;
  void present(WindowId window) override;
  FontId openFont(const FontSpec& spec) override;
  void closeFont(FontId font) override;
  FontMetrics metrics(FontId font) override;
  int textWidth(FontId font, std::string_view text) override;
  void requestClose(WindowId window) override;
  void messageBox(std::string_view caption, std::string_view text, BoxIcon icon) override;
  void beep(int hertz, int milliseconds) override;

  // The colour of one pixel of a window's backing store (0 outside it).
  Color pixel(WindowId window, int x, int y) const;
  // How many pixels of a rectangle of the backing store differ from `color`.
  int countOtherThan(WindowId window, Rect area, Color color) const;
  // The role a window was created with.
  WindowRole role(WindowId window) const;
  // Every beep and message box so far, in order: "beep 440 100",
  // "box Caption|text|icon-number".
  const std::vector<std::string>& journal() const;
  // The windows that exist now, lowest handle first.
  std::vector<WindowId> windows() const;

 protected:
  bool fetchEvents(bool wait) override;

 private:
  // One window of the table.
  struct Window {
    bool live = false;                      // slot in use
    WindowRole role = WindowRole::TopLevel;  // what it is for
    std::string title;                      // title text
    Rect rect;                              // client area on the desktop
    ShowState state = ShowState::Hidden;    // shown, minimised or hidden
    Color background = 0;                   // fill of new backing-store parts
    std::vector<Color> pixels;              // backing store, row by row
    bool clipped = false;                   // drawing limited to `clip`
    Rect clip;                              // the drawing limit while clipped
  };
  // One font of the table.
  struct Font {
    bool live = false;  // slot in use
    FontSpec spec;      // what was asked for
  };

  // The window behind a handle, or null.
  Window* find(WindowId window);
  const Window* find(WindowId window) const;
  // Sets one pixel when it lies inside the backing store.
  void plot(Window& w, int x, int y, Color color);
  // Gives a window's backing store a new size, keeping the top-left content.
  void resizeStore(Window& w, int width, int height);

  bool screen_;                       // claims to be seen by a person
  std::vector<Window> windows_;       // the window table, handle - 1
  std::vector<Font> fonts_;           // the font table, handle - 1
  std::vector<std::string> journal_;  // beeps and boxes in order
};

}  // namespace trevan::winsys
