// The X11 display: Xlib windows whose background is their backing pixmap,
// Xft fonts, and X events turned into Events.
//
// Each window's backing store is a server-side pixmap set as the window's
// background, so the X server repaints exposed parts by itself: the program
// need not be handling events for its windows to look right. Drawing goes
// into the pixmap; present() clears the window, which shows the pixmap.
// This is the only file that includes the X headers. The program is not
// linked with the X libraries: they are loaded when a display is opened.
#include "platform/winsys.h"

#ifdef TREVAN_HAVE_X11

namespace trevan::winsys {
// Our event kinds whose names Xlib's macros take over.
inline constexpr EventKind kPress = EventKind::ButtonPress;
inline constexpr EventKind kRelease = EventKind::ButtonRelease;
}  // namespace trevan::winsys

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/Xft/Xft.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <unordered_map>

// Xlib's macro would shadow our enumerators of the same name.
#undef None

namespace trevan::winsys {

namespace {

// The entry points of the X, Xft and fontconfig libraries this file calls.
// They are looked up when a display is first opened, so a run that never
// opens one does not load the libraries at all; a system without them
// simply has no X display.
struct XLibrary {
  bool tried = false;   // loading was attempted
  bool loaded = false;  // every entry point below was found
  decltype(&::XAllocColor) XAllocColor = nullptr;  // Xlib's XAllocColor
  decltype(&::XAllocSizeHints) XAllocSizeHints = nullptr;  // Xlib's XAllocSizeHints
  decltype(&::XAllocWMHints) XAllocWMHints = nullptr;  // Xlib's XAllocWMHints
  decltype(&::XBell) XBell = nullptr;  // Xlib's XBell
  decltype(&::XChangeKeyboardControl) XChangeKeyboardControl = nullptr;  // Xlib's XChangeKeyboardControl
  decltype(&::XChangeProperty) XChangeProperty = nullptr;  // Xlib's XChangeProperty
  decltype(&::XClearWindow) XClearWindow = nullptr;  // Xlib's XClearWindow
  decltype(&::XCloseDisplay) XCloseDisplay = nullptr;  // Xlib's XCloseDisplay
  decltype(&::XCopyArea) XCopyArea = nullptr;  // Xlib's XCopyArea
  decltype(&::XCreateGC) XCreateGC = nullptr;  // Xlib's XCreateGC
  decltype(&::XCreatePixmap) XCreatePixmap = nullptr;  // Xlib's XCreatePixmap
  decltype(&::XCreateWindow) XCreateWindow = nullptr;  // Xlib's XCreateWindow
  decltype(&::XDestroyWindow) XDestroyWindow = nullptr;  // Xlib's XDestroyWindow
  decltype(&::XDrawLines) XDrawLines = nullptr;  // Xlib's XDrawLines
  decltype(&::XDrawPoint) XDrawPoint = nullptr;  // Xlib's XDrawPoint
  decltype(&::XFillPolygon) XFillPolygon = nullptr;  // Xlib's XFillPolygon
  decltype(&::XFillRectangle) XFillRectangle = nullptr;  // Xlib's XFillRectangle
  decltype(&::XFlush) XFlush = nullptr;  // Xlib's XFlush
  decltype(&::XFree) XFree = nullptr;  // Xlib's XFree
  decltype(&::XFreeGC) XFreeGC = nullptr;  // Xlib's XFreeGC
  decltype(&::XFreePixmap) XFreePixmap = nullptr;  // Xlib's XFreePixmap
  decltype(&::XGetGeometry) XGetGeometry = nullptr;  // Xlib's XGetGeometry
  decltype(&::XGetKeyboardControl) XGetKeyboardControl = nullptr;  // Xlib's XGetKeyboardControl
  decltype(&::XIconifyWindow) XIconifyWindow = nullptr;  // Xlib's XIconifyWindow
  decltype(&::XInternAtom) XInternAtom = nullptr;  // Xlib's XInternAtom
  decltype(&::XLookupString) XLookupString = nullptr;  // Xlib's XLookupString
  decltype(&::XMapRaised) XMapRaised = nullptr;  // Xlib's XMapRaised
  decltype(&::XMapWindow) XMapWindow = nullptr;  // Xlib's XMapWindow
  decltype(&::XMoveResizeWindow) XMoveResizeWindow = nullptr;  // Xlib's XMoveResizeWindow
  decltype(&::XNextEvent) XNextEvent = nullptr;  // Xlib's XNextEvent
  decltype(&::XOpenDisplay) XOpenDisplay = nullptr;  // Xlib's XOpenDisplay
  decltype(&::XPending) XPending = nullptr;  // Xlib's XPending
  decltype(&::XSendEvent) XSendEvent = nullptr;  // Xlib's XSendEvent
  decltype(&::XSetClassHint) XSetClassHint = nullptr;  // Xlib's XSetClassHint
  decltype(&::XSetClipMask) XSetClipMask = nullptr;  // Xlib's XSetClipMask
  decltype(&::XSetClipRectangles) XSetClipRectangles = nullptr;  // Xlib's XSetClipRectangles
  decltype(&::XSetDashes) XSetDashes = nullptr;  // Xlib's XSetDashes
  decltype(&::XSetErrorHandler) XSetErrorHandler = nullptr;  // Xlib's XSetErrorHandler
  decltype(&::XSetForeground) XSetForeground = nullptr;  // Xlib's XSetForeground
  decltype(&::XSetLineAttributes) XSetLineAttributes = nullptr;  // Xlib's XSetLineAttributes
  decltype(&::XSetWMHints) XSetWMHints = nullptr;  // Xlib's XSetWMHints
  decltype(&::XSetWMNormalHints) XSetWMNormalHints = nullptr;  // Xlib's XSetWMNormalHints
  decltype(&::XSetWMProtocols) XSetWMProtocols = nullptr;  // Xlib's XSetWMProtocols
  decltype(&::XSetWindowBackgroundPixmap) XSetWindowBackgroundPixmap = nullptr;  // Xlib's XSetWindowBackgroundPixmap
  decltype(&::XStoreName) XStoreName = nullptr;  // Xlib's XStoreName
  decltype(&::XSync) XSync = nullptr;  // Xlib's XSync
  decltype(&::XTranslateCoordinates) XTranslateCoordinates = nullptr;  // Xlib's XTranslateCoordinates
  decltype(&::XWithdrawWindow) XWithdrawWindow = nullptr;  // Xlib's XWithdrawWindow
  decltype(&::XftColorAllocValue) XftColorAllocValue = nullptr;  // Xft's XftColorAllocValue
  decltype(&::XftColorFree) XftColorFree = nullptr;  // Xft's XftColorFree
  decltype(&::XftDrawChange) XftDrawChange = nullptr;  // Xft's XftDrawChange
  decltype(&::XftDrawCreate) XftDrawCreate = nullptr;  // Xft's XftDrawCreate
  decltype(&::XftDrawDestroy) XftDrawDestroy = nullptr;  // Xft's XftDrawDestroy
  decltype(&::XftDrawSetClip) XftDrawSetClip = nullptr;  // Xft's XftDrawSetClip
  decltype(&::XftDrawSetClipRectangles) XftDrawSetClipRectangles = nullptr;  // Xft's XftDrawSetClipRectangles
  decltype(&::XftDrawString8) XftDrawString8 = nullptr;  // Xft's XftDrawString8
  decltype(&::XftFontClose) XftFontClose = nullptr;  // Xft's XftFontClose
  decltype(&::XftFontMatch) XftFontMatch = nullptr;  // Xft's XftFontMatch
  decltype(&::XftFontOpenPattern) XftFontOpenPattern = nullptr;  // Xft's XftFontOpenPattern
  decltype(&::XftTextExtents8) XftTextExtents8 = nullptr;  // Xft's XftTextExtents8
  decltype(&::FcPatternAddDouble) FcPatternAddDouble = nullptr;  // fontconfig's FcPatternAddDouble
  decltype(&::FcPatternAddInteger) FcPatternAddInteger = nullptr;  // fontconfig's FcPatternAddInteger
  decltype(&::FcPatternAddMatrix) FcPatternAddMatrix = nullptr;  // fontconfig's FcPatternAddMatrix
  decltype(&::FcPatternAddString) FcPatternAddString = nullptr;  // fontconfig's FcPatternAddString
  decltype(&::FcPatternCreate) FcPatternCreate = nullptr;  // fontconfig's FcPatternCreate
  decltype(&::FcPatternDestroy) FcPatternDestroy = nullptr;  // fontconfig's FcPatternDestroy
};

// The one table of entry points of the process (the libraries stay loaded).
XLibrary& xLibrary() {
  static XLibrary lib;
  return lib;
}

// Loads the libraries and looks up every entry point, once. Returns whether
// all were found.
bool loadXLibrary() {
  XLibrary& x = xLibrary();
  if (x.tried) return x.loaded;
  x.tried = true;
  // Xft brings Xlib and fontconfig with it; the symbols are looked up in
  // all three through its handle.
  void* handle = ::dlopen("libXft.so.2", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return false;
  bool found = true;
  auto load = [handle, &found](auto& entry, const char* name) {
    void* address = ::dlsym(handle, name);
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(address);
    found = found && address != nullptr;
  };
  load(x.XAllocColor, "XAllocColor");
  load(x.XAllocSizeHints, "XAllocSizeHints");
  load(x.XAllocWMHints, "XAllocWMHints");
  load(x.XBell, "XBell");
  load(x.XChangeKeyboardControl, "XChangeKeyboardControl");
  load(x.XChangeProperty, "XChangeProperty");
  load(x.XClearWindow, "XClearWindow");
  load(x.XCloseDisplay, "XCloseDisplay");
  load(x.XCopyArea, "XCopyArea");
  load(x.XCreateGC, "XCreateGC");
  load(x.XCreatePixmap, "XCreatePixmap");
  load(x.XCreateWindow, "XCreateWindow");
  load(x.XDestroyWindow, "XDestroyWindow");
  load(x.XDrawLines, "XDrawLines");
  load(x.XDrawPoint, "XDrawPoint");
  load(x.XFillPolygon, "XFillPolygon");
  load(x.XFillRectangle, "XFillRectangle");
  load(x.XFlush, "XFlush");
  load(x.XFree, "XFree");
  load(x.XFreeGC, "XFreeGC");
  load(x.XFreePixmap, "XFreePixmap");
  load(x.XGetGeometry, "XGetGeometry");
  load(x.XGetKeyboardControl, "XGetKeyboardControl");
  load(x.XIconifyWindow, "XIconifyWindow");
  load(x.XInternAtom, "XInternAtom");
  load(x.XLookupString, "XLookupString");
  load(x.XMapRaised, "XMapRaised");
  load(x.XMapWindow, "XMapWindow");
  load(x.XMoveResizeWindow, "XMoveResizeWindow");
  load(x.XNextEvent, "XNextEvent");
  load(x.XOpenDisplay, "XOpenDisplay");
  load(x.XPending, "XPending");
  load(x.XSendEvent, "XSendEvent");
  load(x.XSetClassHint, "XSetClassHint");
  load(x.XSetClipMask, "XSetClipMask");
  load(x.XSetClipRectangles, "XSetClipRectangles");
  load(x.XSetDashes, "XSetDashes");
  load(x.XSetErrorHandler, "XSetErrorHandler");
  load(x.XSetForeground, "XSetForeground");
  load(x.XSetLineAttributes, "XSetLineAttributes");
  load(x.XSetWMHints, "XSetWMHints");
  load(x.XSetWMNormalHints, "XSetWMNormalHints");
  load(x.XSetWMProtocols, "XSetWMProtocols");
  load(x.XSetWindowBackgroundPixmap, "XSetWindowBackgroundPixmap");
  load(x.XStoreName, "XStoreName");
  load(x.XSync, "XSync");
  load(x.XTranslateCoordinates, "XTranslateCoordinates");
  load(x.XWithdrawWindow, "XWithdrawWindow");
  load(x.XftColorAllocValue, "XftColorAllocValue");
  load(x.XftColorFree, "XftColorFree");
  load(x.XftDrawChange, "XftDrawChange");
  load(x.XftDrawCreate, "XftDrawCreate");
  load(x.XftDrawDestroy, "XftDrawDestroy");
  load(x.XftDrawSetClip, "XftDrawSetClip");
  load(x.XftDrawSetClipRectangles, "XftDrawSetClipRectangles");
  load(x.XftDrawString8, "XftDrawString8");
  load(x.XftFontClose, "XftFontClose");
  load(x.XftFontMatch, "XftFontMatch");
  load(x.XftFontOpenPattern, "XftFontOpenPattern");
  load(x.XftTextExtents8, "XftTextExtents8");
  load(x.FcPatternAddDouble, "FcPatternAddDouble");
  load(x.FcPatternAddInteger, "FcPatternAddInteger");
  load(x.FcPatternAddMatrix, "FcPatternAddMatrix");
  load(x.FcPatternAddString, "FcPatternAddString");
  load(x.FcPatternCreate, "FcPatternCreate");
  load(x.FcPatternDestroy, "FcPatternDestroy");
  x.loaded = found;
  return found;
}

// A call of the entry point `Entry` of the loaded libraries, with the
// parameters of that entry point (so arguments convert as in a direct call).
template <auto Entry, typename F = std::remove_reference_t<decltype(xLibrary().*Entry)>>
struct XEntry;
template <auto Entry, typename R, typename... P>
struct XEntry<Entry, R (*)(P...)> {
  // Calls the entry point.
  R operator()(P... args) const { return (xLibrary().*Entry)(args...); }
};

// The entry points under their own names, so the code below reads as
// direct calls of the libraries.
constexpr XEntry<&XLibrary::XAllocColor> XAllocColor{};
constexpr XEntry<&XLibrary::XAllocSizeHints> XAllocSizeHints{};
constexpr XEntry<&XLibrary::XAllocWMHints> XAllocWMHints{};
constexpr XEntry<&XLibrary::XBell> XBell{};
constexpr XEntry<&XLibrary::XChangeKeyboardControl> XChangeKeyboardControl{};
constexpr XEntry<&XLibrary::XChangeProperty> XChangeProperty{};
constexpr XEntry<&XLibrary::XClearWindow> XClearWindow{};
constexpr XEntry<&XLibrary::XCloseDisplay> XCloseDisplay{};
constexpr XEntry<&XLibrary::XCopyArea> XCopyArea{};
constexpr XEntry<&XLibrary::XCreateGC> XCreateGC{};
constexpr XEntry<&XLibrary::XCreatePixmap> XCreatePixmap{};
constexpr XEntry<&XLibrary::XCreateWindow> XCreateWindow{};
constexpr XEntry<&XLibrary::XDestroyWindow> XDestroyWindow{};
constexpr XEntry<&XLibrary::XDrawLines> XDrawLines{};
constexpr XEntry<&XLibrary::XDrawPoint> XDrawPoint{};
constexpr XEntry<&XLibrary::XFillPolygon> XFillPolygon{};
constexpr XEntry<&XLibrary::XFillRectangle> XFillRectangle{};
constexpr XEntry<&XLibrary::XFlush> XFlush{};
constexpr XEntry<&XLibrary::XFree> XFree{};
constexpr XEntry<&XLibrary::XFreeGC> XFreeGC{};
constexpr XEntry<&XLibrary::XFreePixmap> XFreePixmap{};
constexpr XEntry<&XLibrary::XGetGeometry> XGetGeometry{};
constexpr XEntry<&XLibrary::XGetKeyboardControl> XGetKeyboardControl{};
constexpr XEntry<&XLibrary::XIconifyWindow> XIconifyWindow{};
constexpr XEntry<&XLibrary::XInternAtom> XInternAtom{};
constexpr XEntry<&XLibrary::XLookupString> XLookupString{};
constexpr XEntry<&XLibrary::XMapRaised> XMapRaised{};
constexpr XEntry<&XLibrary::XMapWindow> XMapWindow{};
constexpr XEntry<&XLibrary::XMoveResizeWindow> XMoveResizeWindow{};
constexpr XEntry<&XLibrary::XNextEvent> XNextEvent{};
constexpr XEntry<&XLibrary::XOpenDisplay> XOpenDisplay{};
constexpr XEntry<&XLibrary::XPending> XPending{};
constexpr XEntry<&XLibrary::XSendEvent> XSendEvent{};
constexpr XEntry<&XLibrary::XSetClassHint> XSetClassHint{};
constexpr XEntry<&XLibrary::XSetClipMask> XSetClipMask{};
constexpr XEntry<&XLibrary::XSetClipRectangles> XSetClipRectangles{};
constexpr XEntry<&XLibrary::XSetDashes> XSetDashes{};
constexpr XEntry<&XLibrary::XSetErrorHandler> XSetErrorHandler{};
constexpr XEntry<&XLibrary::XSetForeground> XSetForeground{};
constexpr XEntry<&XLibrary::XSetLineAttributes> XSetLineAttributes{};
constexpr XEntry<&XLibrary::XSetWMHints> XSetWMHints{};
constexpr XEntry<&XLibrary::XSetWMNormalHints> XSetWMNormalHints{};
constexpr XEntry<&XLibrary::XSetWMProtocols> XSetWMProtocols{};
constexpr XEntry<&XLibrary::XSetWindowBackgroundPixmap> XSetWindowBackgroundPixmap{};
constexpr XEntry<&XLibrary::XStoreName> XStoreName{};
constexpr XEntry<&XLibrary::XSync> XSync{};
constexpr XEntry<&XLibrary::XTranslateCoordinates> XTranslateCoordinates{};
constexpr XEntry<&XLibrary::XWithdrawWindow> XWithdrawWindow{};
constexpr XEntry<&XLibrary::XftColorAllocValue> XftColorAllocValue{};
constexpr XEntry<&XLibrary::XftColorFree> XftColorFree{};
constexpr XEntry<&XLibrary::XftDrawChange> XftDrawChange{};
constexpr XEntry<&XLibrary::XftDrawCreate> XftDrawCreate{};
constexpr XEntry<&XLibrary::XftDrawDestroy> XftDrawDestroy{};
constexpr XEntry<&XLibrary::XftDrawSetClip> XftDrawSetClip{};
constexpr XEntry<&XLibrary::XftDrawSetClipRectangles> XftDrawSetClipRectangles{};
constexpr XEntry<&XLibrary::XftDrawString8> XftDrawString8{};
constexpr XEntry<&XLibrary::XftFontClose> XftFontClose{};
constexpr XEntry<&XLibrary::XftFontMatch> XftFontMatch{};
constexpr XEntry<&XLibrary::XftFontOpenPattern> XftFontOpenPattern{};
constexpr XEntry<&XLibrary::XftTextExtents8> XftTextExtents8{};
constexpr XEntry<&XLibrary::FcPatternAddDouble> FcPatternAddDouble{};
constexpr XEntry<&XLibrary::FcPatternAddInteger> FcPatternAddInteger{};
constexpr XEntry<&XLibrary::FcPatternAddMatrix> FcPatternAddMatrix{};
constexpr XEntry<&XLibrary::FcPatternAddString> FcPatternAddString{};
constexpr XEntry<&XLibrary::FcPatternCreate> FcPatternCreate{};
constexpr XEntry<&XLibrary::FcPatternDestroy> FcPatternDestroy{};

}  // namespace

}  // namespace trevan::winsys

namespace trevan::winsys {

namespace {

constexpr unsigned long kXNone = 0;

// Keeps a bad request from ending the program: the call simply has no effect.
int ignoreXError(::Display*, XErrorEvent*) { return 0; }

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
    case XK_Select: return 41;
    case XK_Print: return 42;
    case XK_Execute: return 43;
    case XK_Insert: return kKeyInsert;
    case XK_Delete: return kKeyDelete;
    case XK_Help: return 47;
    default: return 0;
  }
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
    gc_ = XCreateGC(dpy_, root_, 0, nullptr);
    wmProtocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    wmDelete_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
    netWmName_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
    utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
    netWmType_ = XInternAtom(dpy_, "_NET_WM_WINDOW_TYPE", False);
    typeDialog_ = XInternAtom(dpy_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    typeTooltip_ = XInternAtom(dpy_, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
  }

  ~X11Display() override {
    for (std::size_t i = 0; i < windows_.size(); ++i)
      if (windows_[i].live) destroyWindow(static_cast<WindowId>(i + 1));
    for (XftFont* f : fonts_)
      if (f) XftFontClose(dpy_, f);
    for (auto& [color, xc] : xftColors_) XftColorFree(dpy_, visual_, colormap_, &xc);
    XFreeGC(dpy_, gc_);
    XCloseDisplay(dpy_);
  }

  bool isScreen() const override { return true; }

  Rect desktop() override {
    return Rect{0, 0, DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_)};
  }

  int dotsPerInchY() override {
    const int mm = DisplayHeightMM(dpy_, screen_);
    if (mm <= 0) return 96;
    return static_cast<int>(std::lround(DisplayHeight(dpy_, screen_) * 25.4 / mm));
  }

  WindowId createWindow(WindowRole role, std::string_view title, Rect client, Color background,
                        WindowProcedure procedure) override {
    const int width = std::max(1, client.width());
    const int height = std::max(1, client.height());
    XSetWindowAttributes a{};
    a.background_pixel = pixelOf(background);
    a.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | LeaveWindowMask |
                   KeyPressMask | StructureNotifyMask;
    a.override_redirect = role == WindowRole::Tooltip ? True : False;
    const ::Window xw =
        XCreateWindow(dpy_, root_, client.left, client.top, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, depth_, InputOutput, visual_,
                      CWBackPixel | CWEventMask | CWOverrideRedirect, &a);
    if (xw == kXNone) return 0;
    std::size_t slot = 0;
    while (slot < windows_.size() && windows_[slot].live) ++slot;
    if (slot == windows_.size()) windows_.emplace_back();
    Win& w = windows_[slot];
    w = Win{};
    w.live = true;
    w.role = role;
    w.xid = xw;
    w.background = background;
    w.width = width;
    w.height = height;
    w.pixmap = XCreatePixmap(dpy_, xw, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), static_cast<unsigned>(depth_));
    gcFor(0);
    XSetForeground(dpy_, gc_, pixelOf(background));
    XFillRectangle(dpy_, w.pixmap, gc_, 0, 0, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    XSetWindowBackgroundPixmap(dpy_, xw, w.pixmap);
    w.draw = XftDrawCreate(dpy_, w.pixmap, visual_, colormap_);
    setPlacementHints(xw, client.left, client.top, width, height);
    Atom protocols[] = {wmDelete_};
    XSetWMProtocols(dpy_, xw, protocols, 1);
    XClassHint hint;
    char name[] = "trevan";
    char cls[] = "Trevan";
    hint.res_name = name;
    hint.res_class = cls;
    XSetClassHint(dpy_, xw, &hint);
    if (role == WindowRole::Dialog || role == WindowRole::Tooltip) {
      const Atom type = role == WindowRole::Dialog ? typeDialog_ : typeTooltip_;
      XChangeProperty(dpy_, xw, netWmType_, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&type), 1);
    }
    const WindowId id = static_cast<WindowId>(slot + 1);
    setTitle(id, title);
    setProcedure(id, std::move(procedure));
    XFlush(dpy_);
    return id;
  }

  void destroyWindow(WindowId window) override {
    Win* w = find(window);
    if (!w) return;
    if (clipped_ == window) gcFor(0);
    XftDrawDestroy(w->draw);
    XDestroyWindow(dpy_, w->xid);
    XFreePixmap(dpy_, w->pixmap);
    *w = Win{};
    forgetWindow(window);
    XFlush(dpy_);
  }

  bool exists(WindowId window) const override {
    return window > 0 && static_cast<std::size_t>(window) <= windows_.size() &&
           windows_[static_cast<std::size_t>(window) - 1].live;
  }

  void setTitle(WindowId window, std::string_view title) override {
    Win* w = find(window);
    if (!w) return;
    w->title = std::string(title);
    XStoreName(dpy_, w->xid, w->title.c_str());
    XChangeProperty(dpy_, w->xid, netWmName_, utf8_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(w->title.data()),
                    static_cast<int>(w->title.size()));
    XFlush(dpy_);
  }

  std::string title(WindowId window) override {
    const Win* w = find(window);
    return w ? w->title : std::string();
  }

  Rect windowRect(WindowId window) override {
    Win* w = find(window);
    if (!w) return Rect{};
    ::Window rootReturn = 0, child = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(dpy_, w->xid, &rootReturn, &x, &y, &width, &height, &border, &depth))
      return Rect{};
    int rx = 0, ry = 0;
    XTranslateCoordinates(dpy_, w->xid, root_, 0, 0, &rx, &ry, &child);
    return Rect{rx, ry, rx + static_cast<int>(width), ry + static_cast<int>(height)};
  }

  void moveWindow(WindowId window, Rect client) override {
    Win* w = find(window);
    if (!w) return;
    const int width = std::max(1, client.width());
    const int height = std::max(1, client.height());
    setPlacementHints(w->xid, client.left, client.top, width, height);
    XMoveResizeWindow(dpy_, w->xid, client.left, client.top, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    resizeStore(*w, width, height);
    XFlush(dpy_);
  }

  void show(WindowId window, ShowState state) override {
    Win* w = find(window);
    if (!w) return;
    const ShowState before = w->state;
    w->state = state;
    if (w->role == WindowRole::Owner) return;  // never on the screen
    switch (state) {
      case ShowState::Normal:
        XMapRaised(dpy_, w->xid);
        break;
      case ShowState::Minimised:
        if (before == ShowState::Hidden) {
          XWMHints* hints = XAllocWMHints();
          if (hints) {
            hints->flags = StateHint;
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
        XWithdrawWindow(dpy_, w->xid, screen_);
        break;
    }
    XSync(dpy_, False);
  }

  ShowState showState(WindowId window) override {
    const Win* w = find(window);
    return w ? w->state : ShowState::Hidden;
  }

  void fillRect(WindowId window, Rect area, Color color) override {
    Win* w = find(window);
    if (!w || area.width() == 0 || area.height() == 0) return;
    gcFor(window);
    XSetForeground(dpy_, gc_, pixelOf(color));
    XFillRectangle(dpy_, w->pixmap, gc_, area.left, area.top,
                   static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()));
  }

  void drawLines(WindowId window, std::span<const Point> points, Color color, int width,
                 LineStyle style) override {
    Win* w = find(window);
    if (!w || points.empty()) return;
    gcFor(window);
    XSetForeground(dpy_, gc_, pixelOf(color));
    const int lineStyle = style == LineStyle::Solid ? LineSolid : LineOnOffDash;
    XSetLineAttributes(dpy_, gc_, static_cast<unsigned>(width > 1 ? width : 0), lineStyle,
                       CapButt, JoinMiter);
    if (style != LineStyle::Solid) {
      static const char dot[] = {2, 2};
      static const char dash[] = {8, 4};
      static const char dashDot[] = {8, 3, 2, 3};
      if (style == LineStyle::Dot) XSetDashes(dpy_, gc_, 0, dot, 2);
      else if (style == LineStyle::Dash) XSetDashes(dpy_, gc_, 0, dash, 2);
      else XSetDashes(dpy_, gc_, 0, dashDot, 4);
    }
    if (points.size() == 1) {
      XDrawPoint(dpy_, w->pixmap, gc_, points[0].x, points[0].y);
      return;
    }
    std::vector<XPoint> xp = toXPoints(points);
    XDrawLines(dpy_, w->pixmap, gc_, xp.data(), static_cast<int>(xp.size()), CoordModeOrigin);
    XSetLineAttributes(dpy_, gc_, 0, LineSolid, CapButt, JoinMiter);
  }

  void fillPolygon(WindowId window, std::span<const Point> points, Color color) override {
    Win* w = find(window);
    if (!w || points.size() < 3) return;
    gcFor(window);
    XSetForeground(dpy_, gc_, pixelOf(color));
    std::vector<XPoint> xp = toXPoints(points);
    XFillPolygon(dpy_, w->pixmap, gc_, xp.data(), static_cast<int>(xp.size()), Complex,
                 CoordModeOrigin);
  }

  void drawText(WindowId window, FontId font, int x, int baseline, std::string_view text,
                Color color) override {
    Win* w = find(window);
    XftFont* f = fontOf(font);
    if (!w || !f || text.empty()) return;
    XftDrawString8(w->draw, xftColor(color), f, x, baseline,
                   reinterpret_cast<const FcChar8*>(text.data()), static_cast<int>(text.size()));
  }

  void setClip(WindowId window, Rect area) override {
    Win* w = find(window);
    if (!w) return;
    XRectangle r{static_cast<short>(area.left), static_cast<short>(area.top),
                 static_cast<unsigned short>(area.width()),
                 static_cast<unsigned short>(area.height())};
    XSetClipRectangles(dpy_, gc_, 0, 0, &r, 1, Unsorted);
    XftDrawSetClipRectangles(w->draw, 0, 0, &r, 1);
    clipped_ = window;
  }

  void clearClip(WindowId window) override {
    Win* w = find(window);
    if (!w) return;
    XSetClipMask(dpy_, gc_, kXNone);
    XftDrawSetClip(w->draw, nullptr);
    clipped_ = 0;
  }

  void present(WindowId window) override {
    Win* w = find(window);
    if (!w) return;
    XClearWindow(dpy_, w->xid);
    XFlush(dpy_);
  }

  FontId openFont(const FontSpec& spec) override {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return 0;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(spec.face.c_str()));
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(spec.fixedPitch ? "monospace"
                                                                        : "sans-serif"));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, std::max(1, spec.pixelHeight));
    if (spec.bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    if (spec.italic) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
    if (spec.escapement != 0) {
      const double a = spec.escapement / 10.0 * 3.14159265358979323846 / 180.0;
      FcMatrix m;
      m.xx = std::cos(a);
      m.xy = -std::sin(a);
      m.yx = std::sin(a);
      m.yy = std::cos(a);
      FcPatternAddMatrix(pattern, FC_MATRIX, &m);
    }
    FcResult result = FcResultNoMatch;
    FcPattern* match = XftFontMatch(dpy_, screen_, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return 0;
    XftFont* f = XftFontOpenPattern(dpy_, match);
    if (!f) {
      FcPatternDestroy(match);
      return 0;
    }
    std::size_t slot = 0;
    while (slot < fonts_.size() && fonts_[slot]) ++slot;
    if (slot == fonts_.size()) fonts_.push_back(nullptr);
    fonts_[slot] = f;
    return static_cast<FontId>(slot + 1);
  }

  void closeFont(FontId font) override {
    XftFont* f = fontOf(font);
    if (!f) return;
    XftFontClose(dpy_, f);
    fonts_[static_cast<std::size_t>(font) - 1] = nullptr;
  }

  FontMetrics metrics(FontId font) override {
    FontMetrics m;
    XftFont* f = fontOf(font);
    if (!f) return m;
    m.ascent = f->ascent;
    m.descent = f->descent;
    m.height = f->ascent + f->descent;
    m.externalLeading = std::max(0, f->height - m.height);
    m.maxWidth = f->max_advance_width;
    m.averageWidth = textWidth(font, "x");
    return m;
  }

  int textWidth(FontId font, std::string_view text) override {
    XftFont* f = fontOf(font);
    if (!f || text.empty()) return 0;
    XGlyphInfo info{};
    XftTextExtents8(dpy_, f, reinterpret_cast<const FcChar8*>(text.data()),
                    static_cast<int>(text.size()), &info);
    return info.xOff;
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

 private:
  // One window of the table.
  struct Win {
    bool live = false;                       // slot in use
    WindowRole role = WindowRole::TopLevel;  // what it is for
    ::Window xid = 0;                        // the X window
    Pixmap pixmap = 0;                       // backing store, also the background
    XftDraw* draw = nullptr;                 // Xft drawing on the pixmap
    int width = 0;                           // pixmap width
    int height = 0;                          // pixmap height
    Color background = 0;                    // fill of new pixmap parts
    ShowState state = ShowState::Hidden;     // as last asked or seen
    std::string title;                       // title text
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
  XftFont* fontOf(FontId font) {
    if (font <= 0 || static_cast<std::size_t>(font) > fonts_.size()) return nullptr;
    return fonts_[static_cast<std::size_t>(font) - 1];
  }

  // Drops the context's clip unless it belongs to `window` (0: drop it anyway).
  void gcFor(WindowId window) {
    if (clipped_ != 0 && clipped_ != window) {
      XSetClipMask(dpy_, gc_, kXNone);
      clipped_ = 0;
    }
  }

  // Asks the window manager to keep the client area where we put it.
  void setPlacementHints(::Window xw, int x, int y, int width, int height) {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    hints->flags = USPosition | USSize | PWinGravity;
    hints->x = x;
    hints->y = y;
    hints->width = width;
    hints->height = height;
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(dpy_, xw, hints);
    XFree(hints);
  }

  // Gives a window a backing pixmap of a new size, keeping the top-left content.
  void resizeStore(Win& w, int width, int height) {
    if (width == w.width && height == w.height) return;
    const Pixmap fresh = XCreatePixmap(dpy_, w.xid, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height),
                                       static_cast<unsigned>(depth_));
    gcFor(0);
    XSetForeground(dpy_, gc_, pixelOf(w.background));
    XFillRectangle(dpy_, fresh, gc_, 0, 0, static_cast<unsigned>(width),
                   static_cast<unsigned>(height));
    XCopyArea(dpy_, w.pixmap, fresh, gc_, 0, 0, static_cast<unsigned>(std::min(width, w.width)),
              static_cast<unsigned>(std::min(height, w.height)), 0, 0);
    XftDrawChange(w.draw, fresh);
    XSetWindowBackgroundPixmap(dpy_, w.xid, fresh);
    XFreePixmap(dpy_, w.pixmap);
    w.pixmap = fresh;
    w.width = width;
    w.height = height;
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

  // The Xft colour of a colour.
  XftColor* xftColor(Color color) {
    auto it = xftColors_.find(color);
    if (it != xftColors_.end()) return &it->second;
    XRenderColor rc;
    rc.red = static_cast<unsigned short>(((color >> 16) & 255) * 257);
    rc.green = static_cast<unsigned short>(((color >> 8) & 255) * 257);
    rc.blue = static_cast<unsigned short>((color & 255) * 257);
    rc.alpha = 0xffff;
    XftColor xc{};
    XftColorAllocValue(dpy_, visual_, colormap_, &rc, &xc);
    return &xftColors_.emplace(color, xc).first->second;
  }

  static std::vector<XPoint> toXPoints(std::span<const Point> points) {
    std::vector<XPoint> xp;
    xp.reserve(points.size());
    for (const Point& p : points)
      xp.push_back(XPoint{static_cast<short>(std::clamp(p.x, -32768, 32767)),
                          static_cast<short>(std::clamp(p.y, -32768, 32767))});
    return xp;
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
        const int n = XLookupString(&ev.xkey, buf, sizeof buf, &ks, nullptr);
        e.modifiers = modifiersOf(ev.xkey.state);
        e.x = ev.xkey.x;
        e.y = ev.xkey.y;
        const int vk = virtualKey(ks);
        if (vk != 0) {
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
      case ConfigureNotify: {
        Win* w = find(id);
        if (w && (ev.xconfigure.width != w->width || ev.xconfigure.height != w->height)) {
          resizeStore(*w, ev.xconfigure.width, ev.xconfigure.height);
          e.kind = EventKind::Resize;
          e.width = ev.xconfigure.width;
          e.height = ev.xconfigure.height;
          postEvent(e);
        }
        break;
      }
      case MapNotify:
        if (Win* w = find(id)) w->state = ShowState::Normal;
        break;
      case UnmapNotify:
        if (Win* w = find(id); w && w->state == ShowState::Normal) w->state = ShowState::Minimised;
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
          XftDrawDestroy(w->draw);
          XFreePixmap(dpy_, w->pixmap);
          *w = Win{};
          e.kind = EventKind::Destroyed;
          forgetWindow(id);
          postEvent(e);
        }
        break;
      default:
        break;
    }
  }

  ::Display* dpy_;          // the connection
  int screen_ = 0;          // default screen
  ::Window root_ = 0;       // its root window
  Visual* visual_ = nullptr;
  Colormap colormap_ = 0;
  int depth_ = 0;
  GC gc_ = nullptr;         // one graphics context for all drawing
  WindowId clipped_ = 0;    // the window whose clip the context carries, 0 none
  Atom wmProtocols_ = 0, wmDelete_ = 0, netWmName_ = 0, utf8_ = 0;
  Atom netWmType_ = 0, typeDialog_ = 0, typeTooltip_ = 0;
  std::vector<Win> windows_;                           // window table, handle - 1
  std::vector<XftFont*> fonts_;                        // font table, handle - 1
  std::unordered_map<Color, unsigned long> pixels_;    // allocated pixel values
  std::unordered_map<Color, XftColor> xftColors_;      // allocated Xft colours
};

}  // namespace

std::unique_ptr<Display> openX11Display() {
  if (!loadXLibrary()) return nullptr;
  ::Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return nullptr;
  XSetErrorHandler(ignoreXError);
  return std::make_unique<X11Display>(dpy);
}

}  // namespace trevan::winsys

#else  // no X support in this build

namespace trevan::winsys {

std::unique_ptr<Display> openX11Display() { return nullptr; }

}  // namespace trevan::winsys

#endif
