// The X test probe: its own Xlib connection for screenshots, XTEST input,
// window-manager actions and a clipboard owner running in a thread with a
// connection of its own.
#include "platform/testing/x11_probe.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace trevan::testing {

namespace {

// Owns CLIPBOARD on a connection of its own and answers requests for UTF-8
// or Latin-1 text until stopped.
class ClipboardOwner {
 public:
  // The constructor spins until the thread has either taken the clipboard or failed to connect, so
  // once it returns a paste from another client finds this owner.
  ClipboardOwner(const std::string& display, std::string utf8)
      : text_(std::move(utf8)), thread_([this, display] { run(display); }) {
    while (!ready_.load()) std::this_thread::yield();
  }
  // Setting stop_ ends the thread's loop within one 20 ms poll, and join waits for it to close its
  // window and connection.
  ~ClipboardOwner() {
    stop_.store(true);
    thread_.join();
  }

 private:
  // Runs on the owner thread with a Display of its own, separate from the probe's connection.
  void run(const std::string& display) {
    ::Display* dpy = XOpenDisplay(display.c_str());
    // When the display cannot be opened, ready_ is still set so the constructor does not spin
    // forever; no clipboard is offered then.
    if (!dpy) {
      ready_.store(true);
      return;
    }
    // A 1x1 window that is never mapped is enough to own a selection.
    const ::Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    XSetSelectionOwner(dpy, clipboard, w, CurrentTime);
    // The sync makes the server record the ownership before ready_ releases the constructor.
    XSync(dpy, False);
    ready_.store(true);
    while (!stop_.load()) {
      while (XPending(dpy) > 0) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        // Only selection requests are answered; every other event is dropped.
        if (ev.type != SelectionRequest) continue;
        const XSelectionRequestEvent& r = ev.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        // Property 0 in the reply tells the requestor the target was refused; it is replaced only
        // for UTF8_STRING and STRING, which both get the stored bytes unchanged in 8-bit format.
        reply.xselection.property = 0;
        if (r.target == utf8 || r.target == XA_STRING) {
          XChangeProperty(dpy, r.requestor, r.property, r.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text_.data()),
                          static_cast<int>(text_.size()));
          reply.xselection.property = r.property;
        }
        XSendEvent(dpy, r.requestor, False, 0, &reply);
        XFlush(dpy);
      }
      // Waiting on the connection's socket for at most 20 ms bounds how long a stop request goes
      // unseen.
      pollfd p{ConnectionNumber(dpy), POLLIN, 0};
      poll(&p, 1, 20);
    }
    XDestroyWindow(dpy, w);
    XCloseDisplay(dpy);
  }

  std::string text_;                // the text offered
  std::atomic<bool> ready_{false};  // owns the clipboard now
  std::atomic<bool> stop_{false};   // asked to end
  std::thread thread_;              // answers requests
};

// Errors ignored while the probe looks at windows another process owns:
// one may vanish between listing it and asking for its name.
int ignoreXError(::Display*, XErrorEvent*) { return 0; }

}  // namespace

struct XProbe::Impl {
  std::string name;                          // display name
  ::Display* dpy = nullptr;                  // the probe's connection
  // moveTo, button, click and type do nothing without XTEST; ok() checks both this and the
  // connection.
  bool xtest = false;                        // the XTEST extension is there
  ::Window cover = 0;                        // covering window, 0 none
  std::unique_ptr<ClipboardOwner> clipboard; // the clipboard's owner while offered
};

// A failed open leaves dpy null; each method then does nothing or gives an empty answer.
XProbe::XProbe(const std::string& display) : impl_(std::make_unique<Impl>()) {
  impl_->name = display;
  impl_->dpy = XOpenDisplay(display.c_str());
  if (!impl_->dpy) return;
  int event = 0, error = 0, major = 0, minor = 0;
  impl_->xtest = XTestQueryExtension(impl_->dpy, &event, &error, &major, &minor);
}

XProbe::~XProbe() {
  // The clipboard thread and its connection are ended before the probe's own connection closes.
  impl_->clipboard.reset();
  if (impl_->dpy) {
    uncover();
    XCloseDisplay(impl_->dpy);
  }
}

bool XProbe::ok() const { return impl_->dpy && impl_->xtest; }

std::optional<Screenshot> XProbe::capture(std::uint64_t window) {
  ::Display* dpy = impl_->dpy;
  XWindowAttributes a{};
  // The attributes give the size and the visual used to decode pixels; a window that does not
  // exist gives nothing.
  if (!dpy || !XGetWindowAttributes(dpy, window, &a)) return std::nullopt;
  XImage* image = XGetImage(dpy, window, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Screenshot s;
  s.width = a.width;
  s.height = a.height;
  s.rgb.resize(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
  const Visual* v = a.visual;
  // Scales one colour field to 0 to 255: with mask 0xF800 the shift is 11 and the field 0 to 31,
  // so 31 becomes 255 and 16 becomes 16*255/31 = 131.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    // A zero mask yields 0 rather than a division by zero.
    return static_cast<std::uint32_t>(((pixel >> shift) & mask) * 255 / (mask ? mask : 1));
  };
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      // Pixels are packed as 0xRRGGBB, row by row, width values per row.
      s.rgb[static_cast<std::size_t>(y) * a.width + x] =
          (channel(p, v->red_mask) << 16) | (channel(p, v->green_mask) << 8) |
          channel(p, v->blue_mask);
    }
  XDestroyImage(image);
  return s;
}

winsys::Rect XProbe::placeOf(std::uint64_t window) {
  ::Display* dpy = impl_->dpy;
  XWindowAttributes a{};
  if (!dpy || !XGetWindowAttributes(dpy, window, &a)) return {};
  int x = 0, y = 0;
  ::Window child = 0;
  // The window's origin is translated into root coordinates, so the rectangle is its place on the
  // screen, not relative to its parent.
  XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
  return winsys::Rect{x, y, x + a.width, y + a.height};
}

std::uint64_t XProbe::mappedWindowNamed(std::string_view name) {
  ::Display* dpy = impl_->dpy;
  if (!dpy) return 0;
  // Syncing first lets errors from earlier requests reach the previous handler instead of
  // ignoreXError.
  XSync(dpy, False);
  auto* const previous = XSetErrorHandler(ignoreXError);
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  // Only top-level windows, the root's direct children, are searched.
  if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) {
    XSetErrorHandler(previous);
    return 0;
  }
  std::uint64_t found = 0;
  // The first viewable window whose name matches exactly is taken; a matching window that is not
  // viewable is passed over.
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* title = nullptr;
    if (!XFetchName(dpy, children[i], &title) || !title) continue;
    const bool same = name == title;
    XFree(title);
    XWindowAttributes a{};
    if (same && XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable)
      found = children[i];
  }
  if (children) XFree(children);
  // Syncing again makes errors from this search arrive while ignoreXError is still installed.
  XSync(dpy, False);
  XSetErrorHandler(previous);
  return found;
}

std::uint64_t XProbe::settledWindowNamed(std::string_view name, bool shown) {
  std::uint64_t window = mappedWindowNamed(name);
  // Polls every 20 ms, up to 100 times (about two seconds), until the window appears (shown true)
  // or is gone (shown false); the last answer is returned either way.
  for (int i = 0; i < 100 && (window != 0) != shown; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    window = mappedWindowNamed(name);
  }
  return window;
}

void XProbe::moveTo(std::uint64_t window, int x, int y) {
  if (!ok()) return;
  const winsys::Rect at = placeOf(window);
  // x and y are relative to the window's top-left corner; the pointer is moved in screen
  // coordinates.
  XTestFakeMotionEvent(impl_->dpy, DefaultScreen(impl_->dpy), at.left + x, at.top + y, 0);
  XSync(impl_->dpy, False);
}

void XProbe::button(int number, bool down) {
  if (!ok()) return;
  XTestFakeButtonEvent(impl_->dpy, static_cast<unsigned>(number), down ? True : False, 0);
  XSync(impl_->dpy, False);
}

void XProbe::click(std::uint64_t window, int x, int y, int number) {
  moveTo(window, x, y);
  button(number, true);
  button(number, false);
}

void XProbe::focus(std::uint64_t window) {
  if (!impl_->dpy) return;
  XSetInputFocus(impl_->dpy, window, RevertToPointerRoot, CurrentTime);
  XSync(impl_->dpy, False);
}

void XProbe::type(std::string_view keysym, const std::vector<std::string>& modifiers) {
  if (!ok()) return;
  ::Display* dpy = impl_->dpy;
  auto code = [dpy](const std::string& name) {
    const KeySym ks = XStringToKeysym(name.c_str());
    // An unknown keysym name gives keycode 0.
    return ks == NoSymbol ? 0 : XKeysymToKeycode(dpy, ks);
  };
  // Modifiers are pressed in order, the key is pressed and released, then the modifiers are
  // released in reverse order.
  for (const std::string& m : modifiers) XTestFakeKeyEvent(dpy, code(m), True, 0);
  const unsigned key = code(std::string(keysym));
  XTestFakeKeyEvent(dpy, key, True, 0);
  XTestFakeKeyEvent(dpy, key, False, 0);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    XTestFakeKeyEvent(dpy, code(*it), False, 0);
  XSync(dpy, False);
}

void XProbe::closeWindow(std::uint64_t window) {
  ::Display* dpy = impl_->dpy;
  if (!dpy) return;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  // WM_PROTOCOLS with WM_DELETE_WINDOW as its first data item asks the client to close the window
  // itself, as a window manager's close does.
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, window, False, NoEventMask, &ev);
  XSync(dpy, False);
}

void XProbe::resizeWindow(std::uint64_t window, int width, int height) {
  if (!impl_->dpy) return;
  XResizeWindow(impl_->dpy, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(impl_->dpy, False);
}

void XProbe::destroyWindow(std::uint64_t window) {
  if (!impl_->dpy) return;
  XDestroyWindow(impl_->dpy, window);
  XSync(impl_->dpy, False);
}

void XProbe::cover(winsys::Rect area) {
  ::Display* dpy = impl_->dpy;
  if (!dpy) return;
  // At most one cover exists: an earlier one is removed first.
  uncover();
  XSetWindowAttributes a{};
  // override_redirect keeps the window manager from moving or decorating the cover, and XMapRaised
  // puts it above the other windows so it hides `area` in black.
  a.override_redirect = True;
  a.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
  impl_->cover = XCreateWindow(dpy, DefaultRootWindow(dpy), area.left, area.top,
                               static_cast<unsigned>(area.width()),
                               static_cast<unsigned>(area.height()), 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(dpy, impl_->cover);
  XSync(dpy, False);
}

void XProbe::uncover() {
  if (!impl_->dpy || !impl_->cover) return;
  XDestroyWindow(impl_->dpy, impl_->cover);
  // Zero marks that no cover exists, so a second uncover does nothing.
  impl_->cover = 0;
  XSync(impl_->dpy, False);
}

void XProbe::offerClipboard(const std::string& utf8) {
  // The old owner is stopped and joined before the new one takes the clipboard, so two owner
  // threads never run at once.
  impl_->clipboard.reset();
  impl_->clipboard = std::make_unique<ClipboardOwner>(impl_->name, utf8);
}

void XProbe::sync() {
  if (impl_->dpy) XSync(impl_->dpy, False);
}

bool xvfbMissing(const Xvfb* server) {
  const char* why = nullptr;
  // A missing Xvfb is told apart from a server that did not start, so the message says which.
  if (!onPath("Xvfb")) why = "Xvfb is not installed";
  else if (!server || !server->running()) why = "Xvfb did not start";
  if (!why) return false;
  skipForMissing(why);
  return true;
}

std::vector<std::string> differences(const Screenshot& shot, const winsys::Display& display,
                                     winsys::WindowId window) {
  std::vector<std::string> out;
  // At most ten differing pixels are reported, scanning row by row.
  for (int y = 0; y < shot.height && out.size() < 10; ++y)
    for (int x = 0; x < shot.width && out.size() < 10; ++x) {
      // Each screen pixel is compared with the surface pixel at the same coordinates of `window`.
      const winsys::Color s = display.pixel(window, x, y);
      if (shot.at(x, y) == s) continue;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%d,%d: screen %06X, surface %06X", x, y,
                    static_cast<unsigned>(shot.at(x, y)), static_cast<unsigned>(s));
      out.emplace_back(buf);
    }
  return out;
}

}  // namespace trevan::testing
