// The window-system layer: one display connection, our windows addressed by
// small integer handles, drawing into each window's backing store, an event
// queue, fonts with their metrics, message boxes and the bell.
//
// Everything that decides what a window shows lives above this layer (the
// window shell, the screen driver); a backend only keeps handles and pixels,
// copies the backing store to the screen and turns the window system's
// events into Events. Two backends stand behind the one interface: X11 (Xlib
// with Xft, when a display can be opened) and an in-memory one with fixed
// font metrics, for runs without a display and for tests.
//
// Coordinates are pixels with y growing downwards. A window's rectangle is
// its drawable (client) area in desktop coordinates; the window manager's
// frame, if any, lies outside it. Every window has a backing store of its
// client size: drawing goes there, and present() shows it, so a window
// repaints itself without help from the program.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trevan::winsys {

// A window of ours: its position in the display's window table from 1; 0 is none.
using WindowId = int;
// A font opened on the display, from 1; 0 is none.
using FontId = int;
// A colour as 0xRRGGBB.
using Color = std::uint32_t;

// Builds a colour from its red, green and blue parts (0-255 each).
constexpr Color rgb(int r, int g, int b) {
  return (static_cast<Color>(r & 255) << 16) | (static_cast<Color>(g & 255) << 8) |
         static_cast<Color>(b & 255);
}

// A rectangle: left and top inside, right and bottom just outside.
struct Rect {
  int left = 0;    // x of the first column
  int top = 0;     // y of the first row
  int right = 0;   // x just past the last column
  int bottom = 0;  // y just past the last row
  // Width in pixels (never negative).
  int width() const { return right > left ? right - left : 0; }
  // Height in pixels (never negative).
  int height() const { return bottom > top ? bottom - top : 0; }
  // Whether the point lies inside.
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  // Member-wise equality.
  bool operator==(const Rect&) const = default;
};

// A point in pixels.
struct Point {
  int x = 0;  // column
  int y = 0;  // row, growing downwards
};

// What a window is for; decides how the window system treats it.
enum class WindowRole {
  Owner,     // owns the run; kept in the table but never put on the screen
  TopLevel,  // an ordinary decorated window
  Tooltip,   // a small undecorated window above the others
  Dialog,    // a message box
};

// How a window is shown.
enum class ShowState { Hidden, Normal, Minimised };

// The kinds of events a window receives.
enum class EventKind {
  ButtonPress,    // a pointer button went down (button 1 left, 2 right, 3 middle)
  ButtonRelease,  // a pointer button went up
  PointerMove,    // the pointer moved inside the window
  PointerLeave,   // the pointer left the window
  Wheel,          // the wheel turned: delta +1 away from the user, -1 towards
  Key,            // a key with a virtual-key code went down
  Char,           // a character was typed
  Resize,         // the client area got a new size (width, height)
  CloseRequest,   // the user asked to close the window
  Destroyed,      // the window system destroyed the window
};

// Modifier bits of an event (as the screen driver reports them).
inline constexpr int kShift = 1;
inline constexpr int kCapsLock = 2;
inline constexpr int kControl = 4;
inline constexpr int kAlt = 8;
inline constexpr int kLeftDown = 16;   // left button held
inline constexpr int kRightDown = 32;  // right button held

// Virtual-key codes of Key events (the numbering the screen driver uses).
inline constexpr int kKeyBack = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyInsert = 45;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyF1 = 112;  // F1 to F16 are 112 to 127

// One event from the window system.
struct Event {
  EventKind kind = EventKind::PointerMove;  // what happened
  WindowId window = 0;                      // the window it happened in
  int x = 0;                                // pointer column in the window
  int y = 0;                                // pointer row in the window
  int button = 0;                           // button number, or wheel delta
  int key = 0;                              // virtual-key code of a Key event
  int ch = 0;                               // character code (0-255) of a Char event
  int modifiers = 0;                        // kShift | kControl | ...
  int width = 0;                            // new client width of a Resize event
  int height = 0;                           // new client height of a Resize event
};

// A window's own handler of its events (its window procedure).
using WindowProcedure = std::function<void(const Event&)>;
// A test on an event, for looking into the queue.
using EventMatch = std::function<bool(const Event&)>;

// What a font is asked for.
struct FontSpec {
  std::string face;         // face name, e.g. "Courier New"
  int pixelHeight = 12;     // character height in pixels
  bool fixedPitch = false;  // fall back to a fixed-pitch face
  bool bold = false;        // bold weight
  bool italic = false;      // slanted
  int escapement = 0;       // text direction in tenths of a degree, anticlockwise
};

// Sizes of a font in pixels.
struct FontMetrics {
  int ascent = 0;           // above the baseline
  int descent = 0;          // below the baseline
  int height = 0;           // ascent + descent
  int externalLeading = 0;  // extra space the font suggests between lines
  int averageWidth = 0;     // width of a typical lower-case character
  int maxWidth = 0;         // width of the widest character
};

// The icon of a message box.
enum class BoxIcon { None, Information, Exclamation, Stop, Question };

// The dash pattern of a line.
enum class LineStyle { Solid, Dot, Dash, DashDot };

// One display connection with its windows, fonts and event queue.
class Display {
 public:
  virtual ~Display() = default;

  // Whether a person can see this display's windows (false: in memory only).
  virtual bool isScreen() const = 0;
  // The desktop rectangle (the whole screen).
  virtual Rect desktop() = 0;
  // Vertical dots per inch of the screen.
  virtual int dotsPerInchY() = 0;

  // Creates a window with `client` as its drawable area, not yet shown;
  // `procedure` gets its events at dispatch. Returns 0 when it cannot be made.
  virtual WindowId createWindow(WindowRole role, std::string_view title, Rect client,
                                Color background, WindowProcedure procedure) = 0;
  // Destroys a window and its backing store; its handle becomes free.
  virtual void destroyWindow(WindowId window) = 0;
  // Whether the handle names a live window.
  virtual bool exists(WindowId window) const = 0;
  // Replaces a window's title.
  virtual void setTitle(WindowId window, std::string_view title) = 0;
  // A window's title.
  virtual std::string title(WindowId window) = 0;
  // A window's client area in desktop coordinates, as the window system has it now.
  virtual Rect windowRect(WindowId window) = 0;
  // Moves and resizes a window's client area; the backing store follows.
  virtual void moveWindow(WindowId window, Rect client) = 0;
  // Shows, minimises or hides a window.
  virtual void show(WindowId window, ShowState state) = 0;
  // How a window is shown now.
  virtual ShowState showState(WindowId window) = 0;

  // Fills a rectangle of the backing store.
  virtual void fillRect(WindowId window, Rect area, Color color) = 0;
  // Draws a polyline through `points` into the backing store.
  virtual void drawLines(WindowId window, std::span<const Point> points, Color color, int width,
                         LineStyle style) = 0;
  // Fills a polygon (even-odd rule) in the backing store.
  virtual void fillPolygon(WindowId window, std::span<const Point> points, Color color) = 0;
  // Draws Latin-1 text with its baseline at `baseline`, starting at column x.
  virtual void drawText(WindowId window, FontId font, int x, int baseline, std::string_view text,
                        Color color) = 0;
  // Limits the drawing in a window to `area` until clearClip.
  virtual void setClip(WindowId window, Rect area) = 0;
  // Lets drawing reach the whole window again.
  virtual void clearClip(WindowId window) = 0;
  // Copies what was drawn into the backing store onto the screen.
  virtual void present(WindowId window) = 0;

  // Opens a font; 0 when no font at all can be had.
  virtual FontId openFont(const FontSpec& spec) = 0;
  // Releases a font.
  virtual void closeFont(FontId font) = 0;
  // The sizes of a font.
  virtual FontMetrics metrics(FontId font) = 0;
  // The advance width of a Latin-1 text in a font.
  virtual int textWidth(FontId font, std::string_view text) = 0;

  // Asks a window to close, as the user does with the window manager; the
  // window then receives a CloseRequest event through the queue.
  virtual void requestClose(WindowId window) = 0;
  // Shows a modal message box with an OK button and waits until it is
  // closed, handling other windows' events meanwhile.
  virtual void messageBox(std::string_view caption, std::string_view text, BoxIcon icon) = 0;
  // Sounds the bell at `hertz` for `milliseconds`.
  virtual void beep(int hertz, int milliseconds) = 0;

  // Takes the next event; with `wait` blocks until there is one. False when
  // there is none (only without waiting, or when the display broke).
  bool nextEvent(Event& event, bool wait);
  // Looks for the first queued event that `match` accepts, leaving it queued.
  bool peekEvent(const EventMatch& match, Event& found);
  // Takes the first queued event that `match` accepts, without waiting.
  bool takeEvent(const EventMatch& match, Event& found);
  // Hands an event to the procedure of its window (nothing for a dead window).
  void dispatch(const Event& event);
  // Puts an event at the end of the queue.
  void postEvent(const Event& event);

 protected:
  // Moves the window system's pending events into the queue; with `wait`
  // blocks until at least one arrived. False when the display broke.
  virtual bool fetchEvents(bool wait) = 0;
  // Keeps a window's procedure (the backend calls this when it creates one).
  void setProcedure(WindowId window, WindowProcedure procedure);
  // Forgets a window's procedure and drops its queued events.
  void forgetWindow(WindowId window);

 private:
  std::deque<Event> queue_;                   // events not yet taken
  std::vector<WindowProcedure> procedures_;   // by window handle
};

// Opens the X display named by $DISPLAY; null when there is none or this
// build has no X support.
std::unique_ptr<Display> openX11Display();

// Runs a message box on any display: a dialog window drawn with the
// display's own primitives, closed by its OK button, Enter, Escape or the
// window manager; returns when it is closed.
void runModalBox(Display& display, std::string_view caption, std::string_view text,
                 BoxIcon icon);

// The display of this run, opened at the first call: the X display when
// `screenWanted` and one can be opened, else the in-memory display.
Display& openDisplay(bool screenWanted);
// The display opened so far, or null.
Display* currentDisplay();
// Makes `display` the display of this run (tests).
void useDisplayForTests(std::unique_ptr<Display> display);
// Closes the display of this run so the next openDisplay starts afresh.
void resetWindowSystemForTests();

}  // namespace trevan::winsys
