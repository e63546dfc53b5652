// The window-system layer: one display connection, our windows addressed by
// small integer handles, each window's picture in a cairo image surface, an
// event queue, fonts with their metrics, message boxes and the bell.
//
// Everything that decides what a window shows lives above this layer (the
// window shell, the screen driver); a backend only keeps handles, copies a
// window's surface to the screen and turns the window system's events into
// Events. Two backends stand behind the one interface: X11 (when a display
// can be opened) and an in-memory one, for runs without a display and for
// tests. Both draw with the same cairo code and the same fontconfig fonts,
// so a headless run holds exactly the pixels a screen would show.
//
// Coordinates are pixels with y growing downwards. A window's rectangle is
// its drawable (client) area in its parent's client coordinates (desktop
// coordinates for a top-level window); the window manager's frame, if any,
// lies outside it. Every window keeps its picture in its surface, at least
// as large as the client area: drawing goes there, present() shows it, and
// the window repaints itself from it without help from the program.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// cairo's surface type, named here so that this header needs no cairo header.
typedef struct _cairo_surface cairo_surface_t;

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
  // Member-wise equality.
  bool operator==(const Point&) const = default;
};

// The screen a display shows.
struct ScreenInfo {
  int width = 0;     // pixels across
  int height = 0;    // pixels down
  int widthMm = 0;   // millimetres across
  int heightMm = 0;  // millimetres down
  int depth = 0;     // bits per pixel
};

// What a window is for; decides how the window system treats it.
enum class WindowRole {
  Owner,     // owns the run; kept in the table but never put on the screen
  TopLevel,  // an ordinary decorated window (or, with a parent, a child window)
  Tooltip,   // a small undecorated window above the others
  Dialog,    // a message box
};

// What a new window is made with.
struct WindowSpec {
  WindowRole role = WindowRole::TopLevel;  // what it is for
  WindowId parent = 0;                     // 0: a top-level window; else a child of this window
  std::string title;                       // title (top-level windows)
  Rect client;                             // client area in the parent's client coordinates
  Color background = 0;                    // the new surface's colour
  bool border = false;                     // a one-pixel black border around a child window
};

// How a window is shown.
enum class ShowState { Hidden, Normal, Minimised };

// The kinds of events a window receives.
enum class EventKind {
  ButtonPress,    // a pointer button went down (button 1 left, 2 right, 3 middle)
  ButtonRelease,  // a pointer button went up
  PointerMove,    // the pointer moved inside the window
  PointerLeave,   // the pointer left the window
  Wheel,          // the wheel turned: button +1 away from the user, -1 towards
  Key,            // a key with a virtual-key code went down
  Char,           // a character was typed
  Resize,         // the user (not the program) gave the client area a new size
  Expose,         // part of the window became visible; already repainted from the surface
  CloseRequest,   // the user asked to close the window
  Destroyed,      // the window system destroyed the window
  NewWindow,      // sent to the owner window: `subject` is a new top-level window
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
inline constexpr int kKeySelect = 41;
inline constexpr int kKeyPrint = 42;
inline constexpr int kKeyExecute = 43;
inline constexpr int kKeyPrintScreen = 44;
inline constexpr int kKeyInsert = 45;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyHelp = 47;
inline constexpr int kKeyF1 = 112;  // F1 to F16 are 112 to 127

// One event from the window system.
struct Event {
  EventKind kind = EventKind::PointerMove;  // what happened
  WindowId window = 0;                      // the window it happened in
  int x = 0;                                // pointer column in the window; Expose: area left
  int y = 0;                                // pointer row in the window; Expose: area top
  int button = 0;                           // button number, or wheel delta
  int key = 0;                              // virtual-key code of a Key event
  int ch = 0;                               // character code (0-255) of a Char event
  int modifiers = 0;                        // kShift | kControl | ...
  int width = 0;                            // new client width (Resize), area width (Expose)
  int height = 0;                           // new client height (Resize), area height (Expose)
  WindowId subject = 0;                     // the new window of a NewWindow event
};

// A window's own handler of its events (its window procedure).
using WindowProcedure = std::function<void(const Event&)>;
// A test on an event, for looking into the queue.
using EventMatch = std::function<bool(const Event&)>;

// What a font is asked for. Faces are found through fontconfig.
struct FontSpec {
  std::string face;         // face name, e.g. "Courier New"
  int pixelHeight = 12;     // the font's size (em) in pixels, or its cell height (below)
  bool fixedPitch = false;  // fall back to a fixed-pitch face
  bool bold = false;        // bold weight
  bool italic = false;      // slanted
  int escapement = 0;       // text direction in tenths of a degree, anticlockwise
  bool cellHeight = false;  // pixelHeight is ascent + descent rather than the size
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

// An echo shown inverted over a window's picture, never drawn into its surface.
enum class OverlayKind { None, Line, Rectangle };

// The echo of a window: a line from `from` to `to`, or the rectangle they span.
struct Overlay {
  OverlayKind kind = OverlayKind::None;  // what is shown
  Point from;                            // first end or corner
  Point to;                              // other end or corner
  // Member-wise equality.
  bool operator==(const Overlay&) const = default;
};

// Pointer shapes of a window (the shapes of the window system's cursor font).
enum class CursorShape {
  Arrow, Cross, UpArrow, Wait, No, SizeNESW, IBeam, Help, AppStarting, SizeNWSE, SizeAll,
  SizeNS, SizeWE,
};

// Where the pointer is now.
struct PointerState {
  WindowId window = 0;  // our innermost window under it, 0 none
  int x = 0;            // column in that window (in the desktop when none)
  int y = 0;            // row in that window (in the desktop when none)
  int modifiers = 0;    // kShift ... kRightDown held now
};

// One error the window system reported for a request of ours.
struct WindowSystemError {
  int code = 0;        // the window system's error code
  int request = 0;     // the request that failed
  std::string text;    // the window system's description
};

// One display connection with its windows, surfaces, fonts and event queue.
class Display {
 public:
  Display();
  virtual ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // ---- The screen ----
  // Whether a person can see this display's windows (false: in memory only).
  virtual bool isScreen() const = 0;
  // Size, millimetres and depth of the screen.
  virtual ScreenInfo screen() = 0;
  // The desktop rectangle (the whole screen).
  Rect desktop();
  // Vertical dots per inch of the screen.
  int dotsPerInchY();

  // ---- Windows ----
  // Creates a window, not yet shown, with a surface of its client size filled
  // with its background; `procedure` gets its events at dispatch. Returns 0
  // when it cannot be made (also for a parent that does not exist).
  virtual WindowId createWindow(const WindowSpec& spec, WindowProcedure procedure) = 0;
  // Creates a top-level window (the short form of the above).
  WindowId createWindow(WindowRole role, std::string_view title, Rect client, Color background,
                        WindowProcedure procedure);
  // Destroys a window, its child windows and their surfaces; the handles become free.
  virtual void destroyWindow(WindowId window) = 0;
  // Whether the handle names a live window.
  virtual bool exists(WindowId window) const = 0;
  // The window's parent, 0 for a top-level window or none.
  virtual WindowId parent(WindowId window) const = 0;
  // Replaces a window's title.
  virtual void setTitle(WindowId window, std::string_view title) = 0;
  // A window's title.
  virtual std::string title(WindowId window) = 0;
  // A window's client area in its parent's coordinates, as the window system has it now.
  virtual Rect windowRect(WindowId window) = 0;
  // Moves and resizes a window's client area; the surface grows with it
  // (never shrinks). No Resize event follows: the program set this geometry.
  virtual void moveWindow(WindowId window, Rect client) = 0;
  // Shows, minimises or hides a window (a child window is hidden for minimised).
  virtual void show(WindowId window, ShowState state) = 0;
  // How a window is shown now.
  virtual ShowState showState(WindowId window) = 0;
  // Puts a window above its siblings.
  virtual void raise(WindowId window) = 0;
  // Tells the owner window that `window` is a new top-level window of the
  // run: the window system groups it with the owner, and the owner's
  // procedure gets a NewWindow event at once.
  void announce(WindowId owner, WindowId window);

  // ---- Surfaces and drawing ----
  // The window's cairo image surface (RGB24), made on first use; at least
  // the client size. A caller may draw on it with a cairo context of its own
  // and then present(). The pointer stays valid until the surface changes
  // size (moveWindow, a user resize, setSurfaceSize) or the window goes:
  // ask again after those. Null for a window that does not exist.
  cairo_surface_t* surface(WindowId window);
  // Gives the surface a new size, keeping its top-left picture and filling
  // new parts with the background.
  void setSurfaceSize(WindowId window, int width, int height);
  // The surface's size (the client size before the first drawing).
  Rect surfaceRect(WindowId window) const;
  // Fills a rectangle of the surface.
  void fillRect(WindowId window, Rect area, Color color);
  // Draws a polyline through `points` into the surface, without antialiasing.
  void drawLines(WindowId window, std::span<const Point> points, Color color, int width,
                 LineStyle style);
  // Fills a polygon (even-odd rule) in the surface, without antialiasing.
  void fillPolygon(WindowId window, std::span<const Point> points, Color color);
  // Draws Latin-1 text with its baseline at `baseline`, starting at column x.
  void drawText(WindowId window, FontId font, int x, int baseline, std::string_view text,
                Color color);
  // Limits this layer's drawing in a window to `area` until clearClip.
  void setClip(WindowId window, Rect area);
  // Lets drawing reach the whole window again.
  void clearClip(WindowId window);
  // Shows a rectangle of the surface in the window (the whole client area
  // without one); the window keeps it when covered and uncovered.
  void present(WindowId window, Rect area);
  void present(WindowId window);
  // The colour of one pixel of a window's surface (0 outside the surface).
  Color pixel(WindowId window, int x, int y) const;
  // How many pixels of a rectangle of the surface differ from `color`.
  int countOtherThan(WindowId window, Rect area, Color color) const;
  // Writes the client area of the surface as a PNG file; false when that fails.
  bool writePng(WindowId window, const std::string& path) const;

  // ---- Echo, cursor, pointer ----
  // Shows `overlay` inverted over the window in place of its earlier one
  // (OverlayKind::None removes it); the surface is not touched.
  virtual void setOverlay(WindowId window, const Overlay& overlay) = 0;
  // The window's overlay now.
  virtual Overlay overlay(WindowId window) const = 0;
  // Sets the pointer shape shown over a window.
  virtual void setCursor(WindowId window, CursorShape shape) = 0;
  // The pointer shape of a window.
  virtual CursorShape cursor(WindowId window) const = 0;
  // Where the pointer is, over which of our windows, with the modifiers held.
  virtual PointerState pointer() = 0;

  // ---- Fonts ----
  // Opens a font (fontconfig finds the face when it is first used); 0 when none can be had.
  FontId openFont(const FontSpec& spec);
  // Releases a font.
  void closeFont(FontId font);
  // The sizes of a font.
  FontMetrics metrics(FontId font);
  // The advance width of a Latin-1 text in a font.
  int textWidth(FontId font, std::string_view text);

  // ---- Other services ----
  // Asks a window to close, as the user does with the window manager; the
  // window then receives a CloseRequest event through the queue.
  virtual void requestClose(WindowId window) = 0;
  // Shows a modal message box with an OK button and waits until it is
  // closed, handling other windows' events meanwhile.
  virtual void messageBox(std::string_view caption, std::string_view text, BoxIcon icon) = 0;
  // Sounds the bell at `hertz` for `milliseconds` (0 and 0: the bell as it is set).
  virtual void beep(int hertz, int milliseconds) = 0;
  // The text on the clipboard (Latin-1; other characters become '?'), none when empty.
  virtual std::optional<std::string> clipboardText() = 0;
  // The errors the window system reported since the last call, oldest first.
  virtual std::vector<WindowSystemError> takeErrors() = 0;
  // Waits until the window system has carried out every request so far.
  virtual void sync() = 0;
  // The window system's own handle of a window (the X window), 0 in memory; for tests.
  virtual std::uint64_t nativeHandle(WindowId window) const = 0;

  // ---- Events ----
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
  // Copies `area` (inside the client area) of the surface to the screen.
  virtual void showSurface(WindowId window, cairo_surface_t* surface, Rect area) = 0;
  // Groups a new top-level window with its owner in the window system.
  virtual void groupWith(WindowId owner, WindowId window) = 0;
  // The client area as last known, without asking the window system (for
  // drawing, which needs only its size); windowRect by default.
  virtual Rect knownRect(WindowId window) { return windowRect(window); }
  // Keeps a window's procedure (the backend calls this when it creates one).
  void setProcedure(WindowId window, WindowProcedure procedure);
  // Forgets a window's procedure and drops its queued events.
  void forgetWindow(WindowId window);
  // Starts the surface record of a new window (the surface itself is made on first use).
  void openStore(WindowId window, int width, int height, Color background);
  // Grows a window's surface to cover `width` x `height` (the larger of old
  // and new on each axis).
  void growStore(WindowId window, int width, int height);
  // Drops a window's surface.
  void closeStore(WindowId window);

 private:
  struct Store;
  struct FontSlot;
  // The surface record of a window, or null.
  Store* store(WindowId window);
  const Store* store(WindowId window) const;
  // The font of a handle, made on first use; null when none.
  FontSlot* font(FontId font);

  std::deque<Event> queue_;                   // events not yet taken
  std::vector<WindowProcedure> procedures_;   // by window handle
  std::vector<std::unique_ptr<Store>> stores_;    // surfaces by window handle
  std::vector<std::unique_ptr<FontSlot>> fonts_;  // fonts by font handle
};

// Opens the X display named by $DISPLAY; null when there is none or this
// build has no X support.
std::unique_ptr<Display> openX11Display();

// Runs a message box on any display: a dialog window drawn with the
// display's own primitives, closed by its OK button, Enter, Escape or the
// window manager; returns when it is closed.
void runModalBox(Display& display, std::string_view caption, std::string_view text,
                 BoxIcon icon);
// Runs a box with a row of buttons (e.g. "Yes", "No") the same way; returns
// the index of the button chosen (a click, or the key of its first letter;
// Enter and Space choose the first), or -1 when the box was closed without
// a choice (Escape, the window manager, no more events).
int runChoiceBox(Display& display, std::string_view caption, std::string_view text,
                 BoxIcon icon, std::span<const std::string_view> buttons);

// The display of this run, opened at the first call: the X display when
// `screenWanted` and one can be opened, else the in-memory display.
Display& openDisplay(bool screenWanted);
// The display opened so far, or null.
Display* currentDisplay();
// Whether the display of this run is the in-memory one only because a
// screen was wanted and no X display could be opened, so that nobody would
// see a window; false for a display chosen (the X display, the in-memory
// one asked for or put in place by a test) and while none is open.
bool screenMissing();
// Makes `display` the display of this run (tests).
void useDisplayForTests(std::unique_ptr<Display> display);
// Closes the display of this run so the next openDisplay starts afresh.
void resetWindowSystemForTests();

// What ends the run when the display is lost: called with the report (e.g.
// "Lost the connection to the X display :0"); expected not to return. The
// upper layer writes its fatal report and stops with exit code 1.
using FatalErrorHook = std::function<void(std::string_view report)>;
// Sets the hook (an empty hook restores the default: the report on standard
// error and exit code 1).
void setFatalErrorHook(FatalErrorHook hook);
// Ends the run after a fatal window-system failure: the hook, then, should
// it return, the report on standard error and exit code 1.
[[noreturn]] void fatalWindowSystemError(std::string_view report);

}  // namespace trevan::winsys
