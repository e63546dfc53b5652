// What every display shares: the event queue, the windows' cairo surfaces
// with the drawing primitives on them, the fonts, the display of the run and
// the hook that ends the run when the display is lost.
//
// The queue holds events already taken from the window system; a backend
// fills it in fetchEvents. Looking into the queue never removes anything, so
// a caller can check for a pending button press and leave it for whoever
// handles the window's events later.
//
// A window's surface is made on its first use, so that windows never drawn
// on (the owner window of a batch run) cost no memory. Lines and fills are
// drawn without antialiasing, so that their pixels are exact; text is
// antialiased.
#include "platform/winsys.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/fonts.h"
#include "platform/winsys_memory.h"

namespace trevan::winsys {

// The surface record of a window.
struct Display::Store {
  cairo_surface_t* surface = nullptr;  // made on first use, RGB24
  int width = 0;                       // surface width (also before it is made)
  int height = 0;                      // surface height
  Color background = 0;                // fill of new surface parts
  bool clipped = false;                // this layer's drawing limited to `clip`
  Rect clip;                           // the limit while clipped
  ~Store() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// A font of the table: what was asked, and the font once it was first used.
struct Display::FontSlot {
  FontSpec spec;                              // what was asked for
  std::unique_ptr<fonts::ScaledFont> scaled;  // made on first use
};

namespace {

// The one display connection of the run and what ends it when it is lost.
struct WindowSystemState {
  std::unique_ptr<Display> display;  // opened at the first openDisplay, or null
  bool screenMissing = false;        // a screen was wanted, the in-memory display stands in
  FatalErrorHook fatalHook;          // the upper layer's fatal report, or empty
};

WindowSystemState& state() {
  static WindowSystemState s;
  return s;
}

// Sets the source colour of a cairo context.
void setColor(cairo_t* cr, Color c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                       (c & 255) / 255.0);
}

// A new RGB24 surface filled with `background`.
cairo_surface_t* newSurface(int width, int height, Color background) {
  cairo_surface_t* s =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
  cairo_t* cr = cairo_create(s);
  setColor(cr, background);
  cairo_paint(cr);
  cairo_destroy(cr);
  return s;
}

// `a` cut to `b`.
Rect intersect(Rect a, Rect b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// A cairo context on a window's surface for one drawing: no antialiasing,
// the layer's clip applied; destroyed at the end of the scope.
class Pen {
 public:
  Pen(cairo_surface_t* surface, bool clipped, Rect clip) : cr_(cairo_create(surface)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    if (clipped) {
      cairo_rectangle(cr_, clip.left, clip.top, clip.width(), clip.height());
      cairo_clip(cr_);
    }
  }
  ~Pen() { cairo_destroy(cr_); }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  cairo_t* get() const { return cr_; }

 private:
  cairo_t* cr_;
};

}  // namespace

Display::Display() = default;
Display::~Display() = default;

Rect Display::desktop() {
  const ScreenInfo s = screen();
  return Rect{0, 0, s.width, s.height};
}

int Display::dotsPerInchY() {
  const ScreenInfo s = screen();
  if (s.heightMm <= 0) return 96;
  return static_cast<int>(std::lround(s.height * 25.4 / s.heightMm));
}

WindowId Display::createWindow(WindowRole role, std::string_view title, Rect client,
                               Color background, WindowProcedure procedure) {
  WindowSpec spec;
  spec.role = role;
  spec.title = std::string(title);
  spec.client = client;
  spec.background = background;
  return createWindow(spec, std::move(procedure));
}

void Display::announce(WindowId owner, WindowId window) {
  if (!exists(owner) || !exists(window)) return;
  groupWith(owner, window);
  Event e;
  e.kind = EventKind::NewWindow;
  e.window = owner;
  e.subject = window;
  dispatch(e);
}

// ---- Surfaces ------------------------------------------------------------------

Display::Store* Display::store(WindowId window) {
  if (window <= 0 || static_cast<std::size_t>(window) > stores_.size()) return nullptr;
  return stores_[static_cast<std::size_t>(window) - 1].get();
}

const Display::Store* Display::store(WindowId window) const {
  if (window <= 0 || static_cast<std::size_t>(window) > stores_.size()) return nullptr;
  return stores_[static_cast<std::size_t>(window) - 1].get();
}

void Display::openStore(WindowId window, int width, int height, Color background) {
  if (window <= 0) return;
  if (stores_.size() < static_cast<std::size_t>(window)) stores_.resize(window);
  auto s = std::make_unique<Store>();
  s->width = std::max(width, 1);
  s->height = std::max(height, 1);
  s->background = background;
  stores_[static_cast<std::size_t>(window) - 1] = std::move(s);
}

void Display::closeStore(WindowId window) {
  if (window > 0 && static_cast<std::size_t>(window) <= stores_.size())
    stores_[static_cast<std::size_t>(window) - 1].reset();
}

void Display::growStore(WindowId window, int width, int height) {
  const Store* s = store(window);
  if (!s) return;
  setSurfaceSize(window, std::max(s->width, width), std::max(s->height, height));
}

void Display::setSurfaceSize(WindowId window, int width, int height) {
  Store* s = store(window);
  if (!s) return;
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == s->width && height == s->height) return;
  if (s->surface) {
    cairo_surface_t* fresh = newSurface(width, height, s->background);
    cairo_t* cr = cairo_create(fresh);
    cairo_set_source_surface(cr, s->surface, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, 0, 0, std::min(width, s->width), std::min(height, s->height));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s->surface);
    s->surface = fresh;
  }
  s->width = width;
  s->height = height;
}

cairo_surface_t* Display::surface(WindowId window) {
  Store* s = store(window);
  if (!s || !exists(window)) return nullptr;
  if (!s->surface) s->surface = newSurface(s->width, s->height, s->background);
  return s->surface;
}

Rect Display::surfaceRect(WindowId window) const {
  const Store* s = store(window);
  return s ? Rect{0, 0, s->width, s->height} : Rect{};
}

void Display::fillRect(WindowId window, Rect area, Color color) {
  cairo_surface_t* sf = surface(window);
  if (!sf || area.width() == 0 || area.height() == 0) return;
  const Store& s = *store(window);
  Pen pen(sf, s.clipped, s.clip);
  setColor(pen.get(), color);
  cairo_rectangle(pen.get(), area.left, area.top, area.width(), area.height());
  cairo_fill(pen.get());
}

void Display::drawLines(WindowId window, std::span<const Point> points, Color color, int width,
                        LineStyle style) {
  cairo_surface_t* sf = surface(window);
  if (!sf || points.empty()) return;
  const Store& s = *store(window);
  Pen pen(sf, s.clipped, s.clip);
  cairo_t* cr = pen.get();
  setColor(cr, color);
  const int w = std::max(width, 1);
  if (points.size() == 1) {
    cairo_rectangle(cr, points[0].x - (w - 1) / 2, points[0].y - (w - 1) / 2, w, w);
    cairo_fill(cr);
    return;
  }
  // Odd widths are centred on the pixel centres, even ones on their corners.
  const double shift = w % 2 == 1 ? 0.5 : 0.0;
  cairo_set_line_width(cr, w);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  if (style == LineStyle::Solid) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);  // both end points are drawn
  } else {
    static const double dot[] = {2, 2};
    static const double dash[] = {8, 4};
    static const double dashDot[] = {8, 3, 2, 3};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    if (style == LineStyle::Dot) cairo_set_dash(cr, dot, 2, 0);
    else if (style == LineStyle::Dash) cairo_set_dash(cr, dash, 2, 0);
    else cairo_set_dash(cr, dashDot, 4, 0);
  }
  cairo_move_to(cr, points[0].x + shift, points[0].y + shift);
  for (std::size_t i = 1; i < points.size(); ++i)
    cairo_line_to(cr, points[i].x + shift, points[i].y + shift);
  cairo_stroke(cr);
}

void Display::fillPolygon(WindowId window, std::span<const Point> points, Color color) {
  cairo_surface_t* sf = surface(window);
  if (!sf || points.size() < 3) return;
  const Store& s = *store(window);
  Pen pen(sf, s.clipped, s.clip);
  cairo_t* cr = pen.get();
  setColor(cr, color);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void Display::drawText(WindowId window, FontId fontId, int x, int baseline,
                       std::string_view text, Color color) {
  FontSlot* f = font(fontId);
  cairo_surface_t* sf = surface(window);
  if (!sf || !f || text.empty()) return;
  const Store& s = *store(window);
  Pen pen(sf, s.clipped, s.clip);
  f->scaled->draw(pen.get(), x, baseline, text, color);
}

void Display::setClip(WindowId window, Rect area) {
  if (Store* s = store(window)) {
    s->clipped = true;
    s->clip = area;
  }
}

void Display::clearClip(WindowId window) {
  if (Store* s = store(window)) s->clipped = false;
}

void Display::present(WindowId window, Rect area) {
  if (!exists(window)) return;
  const Rect client = knownRect(window);
  area = intersect(area, Rect{0, 0, client.width(), client.height()});
  area = intersect(area, surfaceRect(window));
  cairo_surface_t* sf = surface(window);
  if (!sf || area.width() == 0 || area.height() == 0) return;
  cairo_surface_flush(sf);
  showSurface(window, sf, area);
}

void Display::present(WindowId window) {
  const Rect client = knownRect(window);
  present(window, Rect{0, 0, client.width(), client.height()});
}

Color Display::pixel(WindowId window, int x, int y) const {
  const Store* s = store(window);
  if (!s || x < 0 || y < 0 || x >= s->width || y >= s->height) return 0;
  if (!s->surface) return s->background;
  cairo_surface_flush(s->surface);
  const unsigned char* data = cairo_image_surface_get_data(s->surface);
  const int stride = cairo_image_surface_get_stride(s->surface);
  const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
  return row[x] & 0xFFFFFF;
}

int Display::countOtherThan(WindowId window, Rect area, Color color) const {
  const Store* s = store(window);
  if (!s) return 0;
  const Rect inside = intersect(area, Rect{0, 0, s->width, s->height});
  int n = 0;
  for (int y = inside.top; y < inside.bottom; ++y)
    for (int x = inside.left; x < inside.right; ++x)
      if (pixel(window, x, y) != color) ++n;
  return n;
}

bool Display::writePng(WindowId window, const std::string& path) const {
  const Store* s = store(window);
  if (!s) return false;
  // The client area only: the surface may be larger after a shrink.
  const Rect client = const_cast<Display*>(this)->knownRect(window);
  const int w = std::max(1, std::min(client.width(), s->width));
  const int h = std::max(1, std::min(client.height(), s->height));
  cairo_surface_t* out = newSurface(w, h, s->background);
  if (s->surface) {
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, s->surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
  }
  const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

// ---- Fonts ---------------------------------------------------------------------

FontId Display::openFont(const FontSpec& spec) {
  std::size_t slot = 0;
  while (slot < fonts_.size() && fonts_[slot]) ++slot;
  if (slot == fonts_.size()) fonts_.emplace_back();
  fonts_[slot] = std::make_unique<FontSlot>();
  fonts_[slot]->spec = spec;
  return static_cast<FontId>(slot + 1);
}

void Display::closeFont(FontId font) {
  if (font > 0 && static_cast<std::size_t>(font) <= fonts_.size())
    fonts_[static_cast<std::size_t>(font) - 1].reset();
}

Display::FontSlot* Display::font(FontId font) {
  if (font <= 0 || static_cast<std::size_t>(font) > fonts_.size()) return nullptr;
  FontSlot* f = fonts_[static_cast<std::size_t>(font) - 1].get();
  if (!f) return nullptr;
  if (!f->scaled) f->scaled = std::make_unique<fonts::ScaledFont>(f->spec, fonts::Target::Screen);
  return f->scaled->ok() ? f : nullptr;
}

FontMetrics Display::metrics(FontId fontId) {
  FontSlot* f = font(fontId);
  return f ? f->scaled->metrics() : FontMetrics{};
}

int Display::textWidth(FontId fontId, std::string_view text) {
  FontSlot* f = font(fontId);
  return f ? static_cast<int>(std::lround(f->scaled->advance(text))) : 0;
}

// ---- Events --------------------------------------------------------------------

bool Display::nextEvent(Event& event, bool wait) {
  for (;;) {
    if (!queue_.empty()) {
      event = queue_.front();
      queue_.pop_front();
      return true;
    }
    if (!fetchEvents(wait)) return false;
    if (queue_.empty() && !wait) return false;
  }
}

bool Display::peekEvent(const EventMatch& match, Event& found) {
  fetchEvents(false);
  for (const Event& e : queue_) {
    if (match(e)) {
      found = e;
      return true;
    }
  }
  return false;
}

bool Display::takeEvent(const EventMatch& match, Event& found) {
  fetchEvents(false);
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (match(*it)) {
      found = *it;
      queue_.erase(it);
      return true;
    }
  }
  return false;
}

void Display::dispatch(const Event& event) {
  if (event.window <= 0 || static_cast<std::size_t>(event.window) > procedures_.size()) return;
  // A copy: the procedure may destroy its own window and so its slot.
  WindowProcedure procedure = procedures_[static_cast<std::size_t>(event.window) - 1];
  if (procedure) procedure(event);
}

void Display::postEvent(const Event& event) { queue_.push_back(event); }

void Display::setProcedure(WindowId window, WindowProcedure procedure) {
  if (window <= 0) return;
  if (procedures_.size() < static_cast<std::size_t>(window)) procedures_.resize(window);
  procedures_[static_cast<std::size_t>(window) - 1] = std::move(procedure);
}

void Display::forgetWindow(WindowId window) {
  if (window > 0 && static_cast<std::size_t>(window) <= procedures_.size())
    procedures_[static_cast<std::size_t>(window) - 1] = nullptr;
  std::erase_if(queue_, [window](const Event& e) { return e.window == window; });
  closeStore(window);
}

// ---- The display of the run -----------------------------------------------------

Display& openDisplay(bool screenWanted) {
  WindowSystemState& s = state();
  if (!s.display) {
    if (screenWanted) s.display = openX11Display();
    s.screenMissing = screenWanted && !s.display;
    if (!s.display) s.display = std::make_unique<MemoryDisplay>();
  }
  return *s.display;
}

Display* currentDisplay() { return state().display.get(); }

bool screenMissing() { return state().screenMissing; }

void useDisplayForTests(std::unique_ptr<Display> display) {
  state().display = std::move(display);
  state().screenMissing = false;
}

void resetWindowSystemForTests() {
  state().display.reset();
  state().screenMissing = false;
}

void setFatalErrorHook(FatalErrorHook hook) { state().fatalHook = std::move(hook); }

void fatalWindowSystemError(std::string_view report) {
  if (state().fatalHook) state().fatalHook(report);
  const std::string line = std::string(report) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace trevan::winsys
