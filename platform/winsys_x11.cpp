// The X11 display: the X adapter. It makes windows, copies their cairo
// surfaces to them, shows the inverted echo over them and turns X events
// into Events; every picture is drawn by the shared cairo code.
//
// Each window's picture reaches the server as a pixmap that is also the
// window's background, so the X server repaints uncovered parts by itself,
// from the last presented picture, even while the program is busy and reads
// no events: present() copies a rectangle of the surface into the pixmap and
// clears that part of the window. The echo is drawn straight on the window
// with an inverting graphics context and drawn again in every exposed part,
// so it never reaches the pixmap or the surface.
//
// Errors the server reports for our requests are recorded for the program
// to fetch; a lost connection ends the run through the fatal hook.
// This is the only file that includes the X headers.
#include "platform/winsys.h"

namespace trevan::winsys {
// Our event kinds whose names Xlib's macros take over.
inline constexpr EventKind kPress = EventKind::ButtonPress;
inline constexpr EventKind kRelease = EventKind::ButtonRelease;
inline constexpr EventKind kExpose = EventKind::Expose;
}  // namespace trevan::winsys

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <cairo.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/fonts.h"

// Xlib's macros would shadow our names.
#undef None
#undef CursorShape

namespace trevan::winsys {

namespace {

constexpr unsigned long kXNone = 0;
// The 3270 keyboard's Print Screen key, which keysym.h leaves out.
constexpr KeySym kXK3270PrintScreen = 0xFD1D;

// What the X error handlers of the process know: they are plain functions,
// so the errors and the lost connection are kept here for the display.
struct XConnectionState {
  std::vector<WindowSystemError> errors;  // reported errors not yet taken
  bool lost = false;                      // the connection broke: no more X calls
  std::string name;                       // the display's name, for the report
};

XConnectionState& xState() {
  static XConnectionState s;
  return s;
}

// Records an error the server reported for one of our requests.
int recordXError(::Display* dpy, XErrorEvent* e) {
  char text[256] = {};
  XGetErrorText(dpy, e->error_code, text, sizeof text);
  XConnectionState& s = xState();
  if (s.errors.size() < 1000)
    s.errors.push_back(WindowSystemError{e->error_code, e->request_code, text});
  return 0;
}

// The connection to the server broke: the run ends with a fatal report.
int lostDisplay(::Display*) {
  XConnectionState& s = xState();
  s.lost = true;
  fatalWindowSystemError("Lost the connection to the X display " + s.name);
}

// Our modifier bits from an X event state.
int modifiersOf(unsigned int state) {
  int m = 0;
  if (state & ShiftMask) m |= kShift;
  if (state & LockMask) m |= kCapsLock;
  if (state & ControlMask) m |= kControl;
  if (state & Mod1Mask) m |= kAlt;
  if (state & Button1Mask) m |= kLeftDown;
  if (state & Button3Mask) m |= kRightDown;
  return m;
}

// The virtual-key code of a key symbol, or 0 for keys that have none here.
int virtualKey(KeySym ks) {
  if (ks >= XK_F1 && ks <= XK_F16) return kKeyF1 + static_cast<int>(ks - XK_F1);
  switch (ks) {
    case XK_BackSpace: return kKeyBack;
    case XK_Tab: return kKeyTab;
    case XK_Return:
    case XK_KP_Enter: return kKeyEnter;
    case XK_Escape: return kKeyEscape;
    case XK_Prior: return kKeyPageUp;
    case XK_Next: return kKeyPageDown;
    case XK_End: return kKeyEnd;
    case XK_Home: return kKeyHome;
    case XK_Left: return kKeyLeft;
    case XK_Up: return kKeyUp;
    case XK_Right: return kKeyRight;
    case XK_Down: return kKeyDown;
    case XK_Select: return kKeySelect;
    case XK_Print: return kKeyPrint;
    case XK_Execute: return kKeyExecute;
    case kXK3270PrintScreen: return kKeyPrintScreen;
    case XK_Insert: return kKeyInsert;
    case XK_Delete: return kKeyDelete;
    case XK_Help: return kKeyHelp;
    default: return 0;
  }
}

// The cursor-font glyph of a pointer shape.
unsigned int cursorGlyph(CursorShape shape) {
  switch (shape) {
    case CursorShape::Arrow: return XC_left_ptr;
    case CursorShape::Cross: return XC_crosshair;
    case CursorShape::UpArrow: return XC_sb_up_arrow;
    case CursorShape::Wait: return XC_watch;
    case CursorShape::No: return XC_X_cursor;
    case CursorShape::SizeNESW: return XC_bottom_left_corner;
    case CursorShape::IBeam: return XC_xterm;
    case CursorShape::Help: return XC_question_arrow;
    case CursorShape::AppStarting: return XC_watch;
    case CursorShape::SizeNWSE: return XC_bottom_right_corner;
    case CursorShape::SizeAll: return XC_fleur;
    case CursorShape::SizeNS: return XC_sb_v_double_arrow;
    case CursorShape::SizeWE: return XC_sb_h_double_arrow;
  }
  return XC_left_ptr;
}

// One display connection to an X server.
class X11Display final : public Display {
 public:
  explicit X11Display(::Display* dpy) : dpy_(dpy) {
    screen_ = DefaultScreen(dpy_);
    root_ = RootWindow(dpy_, screen_);
    visual_ = DefaultVisual(dpy_, screen_);
    colormap_ = DefaultColormap(dpy_, screen_);
    depth_ = DefaultDepth(dpy_, screen_);
    XGCValues v{};
    v.function = GXinvert;
    v.line_width = 0;
    v.subwindow_mode = ClipByChildren;
    invertGc_ = XCreateGC(dpy_, root_, GCFunction | GCLineWidth | GCSubwindowMode, &v);
    fillGc_ = XCreateGC(dpy_, root_, 0, nullptr);
    auto atom = [this](const char* name) { return XInternAtom(dpy_, name, False); };
    wmProtocols_ = atom("WM_PROTOCOLS");
    wmDelete_ = atom("WM_DELETE_WINDOW");
    netWmName_ = atom("_NET_WM_NAME");
    utf8_ = atom("UTF8_STRING");
    netWmType_ = atom("_NET_WM_WINDOW_TYPE");
    typeDialog_ = atom("_NET_WM_WINDOW_TYPE_DIALOG");
    typeTooltip_ = atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
    clipboard_ = atom("CLIPBOARD");
    pasteProperty_ = atom("TREVAN_PASTE");
    incr_ = atom("INCR");
  }

  ~X11Display() override {
    if (xState().lost) return;  // nothing can be sent any more
    for (std::size_t i = 0; i < windows_.size(); ++i)
      if (windows_[i].live) destroyWindow(static_cast<WindowId>(i + 1));
    for (auto& [shape, c] : cursors_) XFreeCursor(dpy_, c);
    if (pasteWindow_) XDestroyWindow(dpy_, pasteWindow_);
    XFreeGC(dpy_, invertGc_);
    XFreeGC(dpy_, fillGc_);
    XCloseDisplay(dpy_);
  }

  bool isScreen() const override { return true; }

  ScreenInfo screen() override {
    ScreenInfo s;
    s.width = DisplayWidth(dpy_, screen_);
    s.height = DisplayHeight(dpy_, screen_);
    s.widthMm = DisplayWidthMM(dpy_, screen_);
    s.heightMm = DisplayHeightMM(dpy_, screen_);
    s.depth = depth_;
    return s;
  }

  WindowId createWindow(const WindowSpec& spec, WindowProcedure procedure) override {
    ::Window parentXid = root_;
    if (spec.parent != 0) {
      const Win* p = find(spec.parent);
      if (!p) return 0;
      parentXid = p->xid;
    }
    const int width = std::max(1, spec.client.width());
    const int height = std::max(1, spec.client.height());
    const int border = spec.border && spec.parent != 0 ? 1 : 0;
    XSetWindowAttributes a{};
    a.background_pixel = pixelOf(spec.background);
    a.border_pixel = BlackPixel(dpy_, screen_);
    a.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                   KeyPressMask | StructureNotifyMask | ExposureMask;
    a.override_redirect = spec.role == WindowRole::Tooltip ? True : False;
    const ::Window xw = XCreateWindow(
        dpy_, parentXid, spec.client.left - border, spec.client.top - border,
        static_cast<unsigned>(width), static_cast<unsigned>(height),
        static_cast<unsigned>(border), depth_, InputOutput, visual_,
        CWBackPixel | CWBorderPixel | CWEventMask | CWOverrideRedirect, &a);
    if (xw == kXNone) return 0;
    std::size_t slot = 0;
    while (slot < windows_.size() && windows_[slot].live) ++slot;
    if (slot == windows_.size()) windows_.emplace_back();
    Win& w = windows_[slot];
    w = Win{};
    w.live = true;
    w.role = spec.role;
    w.parent = spec.parent;
    w.border = border;
    w.xid = xw;
    w.background = spec.background;
    w.rect = Rect{spec.client.left, spec.client.top, spec.client.left + width,
                  spec.client.top + height};
    w.serverSize = {width, height};
    const WindowId id = static_cast<WindowId>(slot + 1);
    openStore(id, width, height, spec.background);
    ensurePixmap(w, width, height);
    if (spec.parent == 0) {
      setPlacementHints(xw, w.rect);
      if (XWMHints* hints = XAllocWMHints()) {
        hints->flags = InputHint;
        hints->input = True;  // takes the keyboard focus like any window
        XSetWMHints(dpy_, xw, hints);
        XFree(hints);
      }
      Atom protocols[] = {wmDelete_};
      XSetWMProtocols(dpy_, xw, protocols, 1);
      XClassHint hint;
      char name[] = "trevan";
      char cls[] = "Trevan";
      hint.res_name = name;
      hint.res_class = cls;
      XSetClassHint(dpy_, xw, &hint);
      if (spec.role == WindowRole::Dialog || spec.role == WindowRole::Tooltip) {
        const Atom type = spec.role == WindowRole::Dialog ? typeDialog_ : typeTooltip_;
        XChangeProperty(dpy_, xw, netWmType_, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
      }
    }
    XDefineCursor(dpy_, xw, cursorOf(CursorShape::Arrow));
    setTitle(id, spec.title);
    setProcedure(id, std::move(procedure));
    XFlush(dpy_);
    return id;
  }

  void destroyWindow(WindowId window) override {
    Win* w = find(window);
    if (!w) return;
    const ::Window xid = w->xid;
    // The server destroys the child windows with their parent; ours go first.
    forgetWithChildren(window);
    XDestroyWindow(dpy_, xid);
    XFlush(dpy_);
  }

  bool exists(WindowId window) const override { return find(window) != nullptr; }

  WindowId parent(WindowId window) const override {
    const Win* w = find(window);
    return w ? w->parent : 0;
  }

  void setTitle(WindowId window, std::string_view title) override {
    Win* w = find(window);
    if (!w) return;
    w->title = std::string(title);
    XStoreName(dpy_, w->xid, w->title.c_str());  // STRING: Latin-1
    const std::string utf8 = fonts::latin1ToUtf8(w->title);
    XChangeProperty(dpy_, w->xid, netWmName_, utf8_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
    XFlush(dpy_);
  }

  std::string title(WindowId window) override {
    const Win* w = find(window);
    return w ? w->title : std::string();
  }

  Rect windowRect(WindowId window) override {
    Win* w = find(window);
    if (!w) return Rect{};
    // The size is the one we know (set by the program or by a user resize
    // already read); the place is asked of the server, since the user and
    // the window manager move top-level windows without telling us first.
    const ::Window to = w->parent ? find(w->parent)->xid : root_;
    int x = 0, y = 0;
    ::Window child = 0;
    if (XTranslateCoordinates(dpy_, w->xid, to, 0, 0, &x, &y, &child)) {
      w->rect = Rect{x, y, x + w->rect.width(), y + w->rect.height()};
    }
    return w->rect;
  }

  void moveWindow(WindowId window, Rect client) override {
    Win* w = find(window);
    if (!w) return;
    const int width = std::max(1, client.width());
    const int height = std::max(1, client.height());
    if (width != w->rect.width() || height != w->rect.height()) {
      w->requested.push_back({width, height});
      if (w->requested.size() > 16) w->requested.pop_front();
    }
    w->rect = Rect{client.left, client.top, client.left + width, client.top + height};
    growStore(window, width, height);
    ensurePixmap(*w, width, height);
    if (w->parent == 0) setPlacementHints(w->xid, w->rect);
    XMoveResizeWindow(dpy_, w->xid, client.left - w->border, client.top - w->border,
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(dpy_);
  }

  void show(WindowId window, ShowState state) override {
    Win* w = find(window);
    if (!w) return;
    const ShowState before = w->state;
    if (w->parent != 0 && state == ShowState::Minimised) state = ShowState::Hidden;
    w->state = state;
    if (w->role == WindowRole::Owner) return;  // never on the screen
    switch (state) {
      case ShowState::Normal:
        XMapRaised(dpy_, w->xid);
        break;
      case ShowState::Minimised:
        if (before == ShowState::Hidden) {
          XWMHints* hints = XGetWMHints(dpy_, w->xid);
          if (!hints) hints = XAllocWMHints();
          if (hints) {
            hints->flags |= StateHint;
            hints->initial_state = IconicState;
            XSetWMHints(dpy_, w->xid, hints);
            XFree(hints);
          }
          XMapWindow(dpy_, w->xid);
        } else {
          XIconifyWindow(dpy_, w->xid, screen_);
        }
        break;
      case ShowState::Hidden:
        if (w->parent != 0) XUnmapWindow(dpy_, w->xid);
        else XWithdrawWindow(dpy_, w->xid, screen_);
        break;
    }
    XSync(dpy_, False);
  }

  ShowState showState(WindowId window) override {
    const Win* w = find(window);
    return w ? w->state : ShowState::Hidden;
  }

  void raise(WindowId window) override {
    if (Win* w = find(window)) {
      XRaiseWindow(dpy_, w->xid);
      XFlush(dpy_);
    }
  }

  void setOverlay(WindowId window, const Overlay& overlay) override {
    Win* w = find(window);
    if (!w || w->overlay == overlay) return;
    if (w->overlay.kind != OverlayKind::None) {
      // Clearing shows the background, the presented picture, without the echo.
      const Rect r = spanOf(w->overlay);
      XClearArea(dpy_, w->xid, r.left, r.top, static_cast<unsigned>(r.width()),
                 static_cast<unsigned>(r.height()), False);
    }
    w->overlay = overlay;
    drawOverlay(*w, nullptr);
    XFlush(dpy_);
  }

  Overlay overlay(WindowId window) const override {
    const Win* w = find(window);
    return w ? w->overlay : Overlay{};
  }

  void setCursor(WindowId window, CursorShape shape) override {
    Win* w = find(window);
    if (!w) return;
    w->cursor = shape;
    XDefineCursor(dpy_, w->xid, cursorOf(shape));
    XFlush(dpy_);
  }

  CursorShape cursor(WindowId window) const override {
    const Win* w = find(window);
    return w ? w->cursor : CursorShape::Arrow;
  }

  PointerState pointer() override {
    PointerState p;
    ::Window rootReturn = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(dpy_, root_, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask)) return p;
    p.x = rx;
    p.y = ry;
    p.modifiers = modifiersOf(mask);
    // Down through the window tree to the innermost window of ours.
    ::Window at = root_;
    while (at != kXNone) {
      int x = 0, y = 0;
      ::Window below = 0;
      if (!XTranslateCoordinates(dpy_, root_, at, rx, ry, &x, &y, &below)) break;
      if (const WindowId id = idOf(at)) {
        p.window = id;
        p.x = x;
        p.y = y;
      }
      at = below;
    }
    return p;
  }

  void requestClose(WindowId window) override {
    Win* w = find(window);
    if (!w) return;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w->xid;
    ev.xclient.message_type = wmProtocols_;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(wmDelete_);
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy_, w->xid, False, NoEventMask, &ev);
    XFlush(dpy_);
  }

  void messageBox(std::string_view caption, std::string_view text, BoxIcon icon) override {
    runModalBox(*this, caption, text, icon);
  }

  void beep(int hertz, int milliseconds) override {
    if (hertz <= 0 && milliseconds <= 0) {
      XBell(dpy_, 0);
      XFlush(dpy_);
      return;
    }
    XKeyboardState old{};
    XGetKeyboardControl(dpy_, &old);
    XKeyboardControl kc{};
    kc.bell_pitch = hertz;
    kc.bell_duration = milliseconds;
    XChangeKeyboardControl(dpy_, KBBellPitch | KBBellDuration, &kc);
    XBell(dpy_, 0);
    kc.bell_pitch = static_cast<int>(old.bell_pitch);
    kc.bell_duration = static_cast<int>(old.bell_duration);
    XChangeKeyboardControl(dpy_, KBBellPitch | KBBellDuration, &kc);
    XFlush(dpy_);
  }

  std::optional<std::string> clipboardText() override {
    if (!pasteWindow_) {
      pasteWindow_ = XCreateWindow(dpy_, root_, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                   0, nullptr);
    }
    // UTF-8 first; an owner that has no UTF-8 gives Latin-1 as STRING.
    if (auto text = convertClipboard(utf8_)) return fonts::utf8ToLatin1(*text);
    return convertClipboard(XA_STRING);
  }

  std::vector<WindowSystemError> takeErrors() override {
    XSync(dpy_, False);
    return std::exchange(xState().errors, {});
  }

  void sync() override { XSync(dpy_, False); }

  std::uint64_t nativeHandle(WindowId window) const override {
    const Win* w = find(window);
    return w ? static_cast<std::uint64_t>(w->xid) : 0;
  }

 protected:
  bool fetchEvents(bool wait) override {
    XEvent ev;
    if (wait && XPending(dpy_) == 0) {
      XNextEvent(dpy_, &ev);
      translate(ev);
    }
    while (XPending(dpy_) > 0) {
      XNextEvent(dpy_, &ev);
      translate(ev);
    }
    return true;
  }

  void showSurface(WindowId window, cairo_surface_t* surface, Rect area) override {
    Win* w = find(window);
    if (!w) return;
    ensurePixmap(*w, area.right, area.bottom);
    cairo_t* cr = cairo_create(w->target);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, area.left, area.top, area.width(), area.height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(w->target);
    XClearArea(dpy_, w->xid, area.left, area.top, static_cast<unsigned>(area.width()),
               static_cast<unsigned>(area.height()), False);
    drawOverlay(*w, &area);
    XFlush(dpy_);
  }

  Rect knownRect(WindowId window) override {
    const Win* w = find(window);
    return w ? w->rect : Rect{};
  }

  void groupWith(WindowId owner, WindowId window) override {
    Win* w = find(window);
    const Win* o = find(owner);
    if (!w || !o || w->parent != 0) return;
    XWMHints* hints = XGetWMHints(dpy_, w->xid);
    if (!hints) hints = XAllocWMHints();
    if (!hints) return;
    hints->flags |= WindowGroupHint;
    hints->window_group = o->xid;
    XSetWMHints(dpy_, w->xid, hints);
    XFree(hints);
    XFlush(dpy_);
  }

 private:
  // One window of the table.
  struct Win {
    bool live = false;                       // slot in use
    WindowRole role = WindowRole::TopLevel;  // what it is for
    WindowId parent = 0;                     // parent window, 0 top-level
    int border = 0;                          // border width in pixels
    ::Window xid = 0;                        // the X window
    Pixmap pixmap = 0;                       // the presented picture, also the background
    int pixmapWidth = 0;                     // pixmap size
    int pixmapHeight = 0;
    cairo_surface_t* target = nullptr;       // cairo on the pixmap
    Rect rect;                               // client area in the parent's coordinates
    std::deque<std::pair<int, int>> requested;  // sizes we set that the server has yet to report
    std::pair<int, int> serverSize;          // the size the server reported last
    Color background = 0;                    // fill of new pixmap parts
    ShowState state = ShowState::Hidden;     // as last asked or seen
    std::string title;                       // title text
    Overlay overlay;                         // the inverted echo
    CursorShape cursor = CursorShape::Arrow; // pointer shape
  };

  Win* find(WindowId window) {
    if (window <= 0 || static_cast<std::size_t>(window) > windows_.size()) return nullptr;
    Win& w = windows_[static_cast<std::size_t>(window) - 1];
    return w.live ? &w : nullptr;
  }
  const Win* find(WindowId window) const {
    if (window <= 0 || static_cast<std::size_t>(window) > windows_.size()) return nullptr;
    const Win& w = windows_[static_cast<std::size_t>(window) - 1];
    return w.live ? &w : nullptr;
  }
  WindowId idOf(::Window xid) const {
    for (std::size_t i = 0; i < windows_.size(); ++i)
      if (windows_[i].live && windows_[i].xid == xid) return static_cast<WindowId>(i + 1);
    return 0;
  }

  // Frees our side of a window and of its children (the X windows stay).
  void forgetWithChildren(WindowId window) {
    for (std::size_t i = 0; i < windows_.size(); ++i)
      if (windows_[i].live && windows_[i].parent == window)
        forgetWithChildren(static_cast<WindowId>(i + 1));
    Win* w = find(window);
    if (!w) return;
    if (w->target) cairo_surface_destroy(w->target);
    if (w->pixmap) XFreePixmap(dpy_, w->pixmap);
    *w = Win{};
    forgetWindow(window);
  }

  // The cursor of a shape, made once.
  Cursor cursorOf(CursorShape shape) {
    auto it = cursors_.find(shape);
    if (it != cursors_.end()) return it->second;
    const Cursor c = XCreateFontCursor(dpy_, cursorGlyph(shape));
    cursors_.emplace(shape, c);
    return c;
  }

  // The rectangle that an echo covers, one pixel wider on every side.
  static Rect spanOf(const Overlay& o) {
    return Rect{std::min(o.from.x, o.to.x) - 1, std::min(o.from.y, o.to.y) - 1,
                std::max(o.from.x, o.to.x) + 2, std::max(o.from.y, o.to.y) + 2};
  }

  // Inverts the window's echo on the screen, only inside `clip` when given.
  void drawOverlay(Win& w, const Rect* clip) {
    const Overlay& o = w.overlay;
    if (o.kind == OverlayKind::None) return;
    if (clip) {
      XRectangle r{static_cast<short>(clip->left), static_cast<short>(clip->top),
                   static_cast<unsigned short>(clip->width()),
                   static_cast<unsigned short>(clip->height())};
      XSetClipRectangles(dpy_, invertGc_, 0, 0, &r, 1, Unsorted);
    }
    if (o.kind == OverlayKind::Line) {
      XDrawLine(dpy_, w.xid, invertGc_, o.from.x, o.from.y, o.to.x, o.to.y);
    } else {
      const int x = std::min(o.from.x, o.to.x), y = std::min(o.from.y, o.to.y);
      XDrawRectangle(dpy_, w.xid, invertGc_, x, y,
                     static_cast<unsigned>(std::abs(o.to.x - o.from.x)),
                     static_cast<unsigned>(std::abs(o.to.y - o.from.y)));
    }
    if (clip) XSetClipMask(dpy_, invertGc_, kXNone);
  }

  // Repaints a part of the window from its background pixmap, echo included.
  void clearStrip(Win& w, Rect r) {
    if (r.width() == 0 || r.height() == 0) return;
    XClearArea(dpy_, w.xid, r.left, r.top, static_cast<unsigned>(r.width()),
               static_cast<unsigned>(r.height()), False);
    drawOverlay(w, &r);
  }

  // Gives the window a background pixmap covering at least `width` x
  // `height`, keeping the picture it holds.
  void ensurePixmap(Win& w, int width, int height) {
    width = std::max(width, w.pixmapWidth);
    height = std::max(height, w.pixmapHeight);
    if (w.pixmap && width == w.pixmapWidth && height == w.pixmapHeight) return;
    const Pixmap fresh = XCreatePixmap(dpy_, w.xid, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height),
                                       static_cast<unsigned>(depth_));
    XSetForeground(dpy_, fillGc_, pixelOf(w.background));
    XFillRectangle(dpy_, fresh, fillGc_, 0, 0, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    if (w.pixmap) {
      XCopyArea(dpy_, w.pixmap, fresh, fillGc_, 0, 0, static_cast<unsigned>(w.pixmapWidth),
                static_cast<unsigned>(w.pixmapHeight), 0, 0);
      cairo_surface_destroy(w.target);
      XFreePixmap(dpy_, w.pixmap);
    }
    w.pixmap = fresh;
    w.pixmapWidth = width;
    w.pixmapHeight = height;
    w.target = cairo_xlib_surface_create(dpy_, fresh, visual_, width, height);
    XSetWindowBackgroundPixmap(dpy_, w.xid, fresh);
  }

  // Asks the window manager to keep the client area where we put it.
  void setPlacementHints(::Window xw, Rect r) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    hints->flags = USPosition | USSize | PWinGravity;
    hints->x = r.left;
    hints->y = r.top;
    hints->width = r.width();
    hints->height = r.height();
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(dpy_, xw, hints);
    XFree(hints);
  }

  // The pixel value of a colour on this screen.
  unsigned long pixelOf(Color color) {
    auto it = pixels_.find(color);
    if (it != pixels_.end()) return it->second;
    XColor xc{};
    xc.red = static_cast<unsigned short>(((color >> 16) & 255) * 257);
    xc.green = static_cast<unsigned short>(((color >> 8) & 255) * 257);
    xc.blue = static_cast<unsigned short>((color & 255) * 257);
    xc.flags = DoRed | DoGreen | DoBlue;
    unsigned long pixel = BlackPixel(dpy_, screen_);
    if (XAllocColor(dpy_, colormap_, &xc)) pixel = xc.pixel;
    pixels_.emplace(color, pixel);
    return pixel;
  }

  // Asks the clipboard's owner for its text as `target`; none when there is
  // no owner, no such form, or no answer within two seconds.
  std::optional<std::string> convertClipboard(Atom target) {
    XDeleteProperty(dpy_, pasteWindow_, pasteProperty_);
    XConvertSelection(dpy_, clipboard_, target, pasteProperty_, pasteWindow_, CurrentTime);
    XFlush(dpy_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    XEvent ev;
    while (!XCheckTypedWindowEvent(dpy_, pasteWindow_, SelectionNotify, &ev)) {
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&p, 1, 50);
    }
    if (ev.xselection.property == kXNone) return std::nullopt;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, pasteWindow_, pasteProperty_, 0, 1 << 20, True, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success)
      return std::nullopt;
    std::optional<std::string> text;
    // Texts sent in pieces (INCR) are larger than any paste is meant to be.
    if (data && format == 8 && type != incr_)
      text = std::string(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
  }

  // Turns one X event into our events, or handles it here.
  void translate(XEvent& ev) {
    const WindowId id = idOf(ev.xany.window);
    if (id == 0) return;
    Event e;
    e.window = id;
    switch (ev.type) {
      case ButtonPress:
      case ButtonRelease: {
        const unsigned b = ev.xbutton.button;
        e.x = ev.xbutton.x;
        e.y = ev.xbutton.y;
        e.modifiers = modifiersOf(ev.xbutton.state);
        if (b == Button4 || b == Button5) {
          if (ev.type == ButtonRelease) return;
          e.kind = EventKind::Wheel;
          e.button = b == Button4 ? 1 : -1;
        } else if (b == Button1 || b == Button2 || b == Button3) {
          e.kind = ev.type == ButtonPress ? kPress : kRelease;
          e.button = b == Button1 ? 1 : b == Button3 ? 2 : 3;
        } else {
          return;
        }
        postEvent(e);
        break;
      }
      case MotionNotify:
        e.kind = EventKind::PointerMove;
        e.x = ev.xmotion.x;
        e.y = ev.xmotion.y;
        e.modifiers = modifiersOf(ev.xmotion.state);
        postEvent(e);
        break;
      case LeaveNotify:
        e.kind = EventKind::PointerLeave;
        e.x = ev.xcrossing.x;
        e.y = ev.xcrossing.y;
        postEvent(e);
        break;
      case KeyPress: {
        char buf[8] = {};
        KeySym ks = 0;
        // XLookupString gives the Latin-1 character of the key, if any.
        const int n = XLookupString(&ev.xkey, buf, sizeof buf, &ks, nullptr);
        e.modifiers = modifiersOf(ev.xkey.state);
        e.x = ev.xkey.x;
        e.y = ev.xkey.y;
        if (const int vk = virtualKey(ks); vk != 0) {
          e.kind = EventKind::Key;
          e.key = vk;
          postEvent(e);
        }
        if (n > 0) {
          e.kind = EventKind::Char;
          e.key = 0;
          e.ch = static_cast<unsigned char>(buf[0]);
          postEvent(e);
        }
        break;
      }
      case ConfigureNotify:
        if (ev.xconfigure.window == ev.xany.window) configured(id, ev.xconfigure);
        break;
      case Expose: {
        Win* w = find(id);
        if (!w) break;
        // The server has repainted the part from the background; the echo is ours.
        const Rect r{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width,
                     ev.xexpose.y + ev.xexpose.height};
        if (w->overlay.kind != OverlayKind::None) {
          // Cleared first, so that an expose read late never inverts the echo twice.
          XClearArea(dpy_, w->xid, r.left, r.top, static_cast<unsigned>(r.width()),
                     static_cast<unsigned>(r.height()), False);
          drawOverlay(*w, &r);
        }
        e.kind = kExpose;
        e.x = r.left;
        e.y = r.top;
        e.width = r.width();
        e.height = r.height();
        postEvent(e);
        break;
      }
      case MapNotify:
        if (Win* w = find(id)) w->state = ShowState::Normal;
        break;
      case UnmapNotify:
        if (Win* w = find(id); w && w->state == ShowState::Normal)
          w->state = w->parent ? ShowState::Hidden : ShowState::Minimised;
        break;
      case ClientMessage:
        if (ev.xclient.message_type == wmProtocols_ &&
            static_cast<Atom>(ev.xclient.data.l[0]) == wmDelete_) {
          e.kind = EventKind::CloseRequest;
          postEvent(e);
        }
        break;
      case DestroyNotify:
        if (Win* w = find(id); w && ev.xdestroywindow.window == w->xid) {
          // Destroyed from outside: free our side and tell the owner.
          forgetWithChildren(id);
          e.kind = EventKind::Destroyed;
          postEvent(e);
        }
        break;
      default:
        break;
    }
  }

  // A window got a new geometry: a size the program set itself is only
  // acknowledged; any other new size is the user's resize.
  void configured(WindowId id, const XConfigureEvent& c) {
    Win* w = find(id);
    if (!w) return;
    const std::pair<int, int> size{c.width, c.height};
    // Moved or restacked only: the size the server had already.
    if (size == w->serverSize) return;
    w->serverSize = size;
    auto it = std::find(w->requested.begin(), w->requested.end(), size);
    if (it != w->requested.end()) {
      w->requested.erase(w->requested.begin(), it + 1);
      return;
    }
    w->rect.right = w->rect.left + c.width;
    w->rect.bottom = w->rect.top + c.height;
    growStore(id, c.width, c.height);
    const int oldWidth = w->pixmapWidth, oldHeight = w->pixmapHeight;
    ensurePixmap(*w, c.width, c.height);
    // The server painted the new parts from the old, smaller pixmap, tiled;
    // they show the new one's background instead.
    if (c.width > oldWidth) clearStrip(*w, Rect{oldWidth, 0, c.width, c.height});
    if (c.height > oldHeight) clearStrip(*w, Rect{0, oldHeight, c.width, c.height});
    Event e;
    e.kind = EventKind::Resize;
    e.window = id;
    e.width = c.width;
    e.height = c.height;
    postEvent(e);
  }

  ::Display* dpy_;             // the connection
  int screen_ = 0;             // default screen
  ::Window root_ = 0;          // its root window
  Visual* visual_ = nullptr;   // default visual
  Colormap colormap_ = 0;      // default colour map
  int depth_ = 0;              // default depth
  GC invertGc_ = nullptr;      // inverts pixels: the echo
  GC fillGc_ = nullptr;        // fills and copies pixmaps
  Atom wmProtocols_ = 0, wmDelete_ = 0, netWmName_ = 0, utf8_ = 0;
  Atom netWmType_ = 0, typeDialog_ = 0, typeTooltip_ = 0;
  Atom clipboard_ = 0, pasteProperty_ = 0, incr_ = 0;
  ::Window pasteWindow_ = 0;                         // receives clipboard text, made on first paste
  std::vector<Win> windows_;                         // window table, handle - 1
  std::map<CursorShape, Cursor> cursors_;            // cursor-font cursors made so far
  std::unordered_map<Color, unsigned long> pixels_;  // allocated pixel values
};

}  // namespace

std::unique_ptr<Display> openX11Display() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return nullptr;
  ::Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return nullptr;
  XConnectionState& s = xState();
  s = XConnectionState{};
  s.name = name;
  XSetErrorHandler(recordXError);
  XSetIOErrorHandler(lostDisplay);
  return std::make_unique<X11Display>(dpy);
}

}  // namespace trevan::winsys
