// The in-memory display: window and font tables, a software rasteriser for
// rectangles, lines, polygons and block-glyph text, and a journal of beeps
// and message boxes.
//
// Font metrics are fixed so that layouts computed on it are the same on
// every machine: a font of pixel height h has characters (h + 1) / 2 wide,
// an ascent of h * 4 / 5 and no external leading.
#include "platform/winsys_memory.h"

#include <algorithm>
#include <cstdlib>

namespace trevan::winsys {

namespace {

constexpr int kDesktopWidth = 1024;
constexpr int kDesktopHeight = 768;

// Character width of a fixed-metric font of pixel height h.
int charWidth(int h) { return std::max(1, (h + 1) / 2); }

}  // namespace

MemoryDisplay::MemoryDisplay(bool actsAsScreen) : screen_(actsAsScreen) {}

bool MemoryDisplay::isScreen() const { return screen_; }

Rect MemoryDisplay::desktop() { return Rect{0, 0, kDesktopWidth, kDesktopHeight}; }

int MemoryDisplay::dotsPerInchY() { return 96; }

MemoryDisplay::Window* MemoryDisplay::find(WindowId window) {
  if (window <= 0 || static_cast<std::size_t>(window) > windows_.size()) return nullptr;
  Window& w = windows_[static_cast<std::size_t>(window) - 1];
  return w.live ? &w : nullptr;
}

const MemoryDisplay::Window* MemoryDisplay::find(WindowId window) const {
  if (window <= 0 || static_cast<std::size_t>(window) > windows_.size()) return nullptr;
  const Window& w = windows_[static_cast<std::size_t>(window) - 1];
  return w.live ? &w : nullptr;
}

void MemoryDisplay::resizeStore(Window& w, int width, int height) {
  // A store never drawn on stays unmade.
  if (w.pixels.empty()) return;
  const int oldWidth = w.rect.width();
  const int oldHeight = w.rect.height();
  std::vector<Color> fresh(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                           w.background);
  for (int y = 0; y < std::min(oldHeight, height); ++y)
    for (int x = 0; x < std::min(oldWidth, width); ++x)
      fresh[static_cast<std::size_t>(y) * width + x] =
          w.pixels[static_cast<std::size_t>(y) * oldWidth + x];
  w.pixels = std::move(fresh);
}

WindowId MemoryDisplay::createWindow(WindowRole role, std::string_view title, Rect client,
                                     Color background, WindowProcedure procedure) {
  std::size_t slot = 0;
  while (slot < windows_.size() && windows_[slot].live) ++slot;
  if (slot == windows_.size()) windows_.emplace_back();
  Window& w = windows_[slot];
  w = Window{};
  w.live = true;
  w.role = role;
  w.title = std::string(title);
  w.background = background;
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  // The backing store is made on the first drawing, so that windows of runs
  // that never draw (batch runs without a display) cost no memory.
  w.rect = client;
  const WindowId id = static_cast<WindowId>(slot + 1);
  setProcedure(id, std::move(procedure));
  return id;
}

void MemoryDisplay::destroyWindow(WindowId window) {
  Window* w = find(window);
  if (!w) return;
  *w = Window{};
  forgetWindow(window);
}

bool MemoryDisplay::exists(WindowId window) const { return find(window) != nullptr; }

void MemoryDisplay::setTitle(WindowId window, std::string_view title) {
  if (Window* w = find(window)) w->title = std::string(title);
}

std::string MemoryDisplay::title(WindowId window) {
  const Window* w = find(window);
  return w ? w->title : std::string();
}

Rect MemoryDisplay::windowRect(WindowId window) {
  const Window* w = find(window);
  return w ? w->rect : Rect{};
}

void MemoryDisplay::moveWindow(WindowId window, Rect client) {
  Window* w = find(window);
  if (!w) return;
  client.right = std::max(client.right, client.left);
  client.bottom = std::max(client.bottom, client.top);
  resizeStore(*w, client.width(), client.height());
  w->rect = client;
}

void MemoryDisplay::show(WindowId window, ShowState state) {
  if (Window* w = find(window)) w->state = state;
}

ShowState MemoryDisplay::showState(WindowId window) {
  const Window* w = find(window);
  return w ? w->state : ShowState::Hidden;
}

void MemoryDisplay::plot(Window& w, int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= w.rect.width() || y >= w.rect.height()) return;
  if (w.clipped && !w.clip.contains(x, y)) return;
  if (w.pixels.empty()) {
    w.pixels.assign(static_cast<std::size_t>(w.rect.width()) * w.rect.height(), w.background);
  }
  w.pixels[static_cast<std::size_t>(y) * w.rect.width() + x] = color;
}

void MemoryDisplay::fillRect(WindowId window, Rect area, Color color) {
  Window* w = find(window);
  if (!w) return;
  const int x0 = std::max(area.left, 0), x1 = std::min(area.right, w->rect.width());
  const int y0 = std::max(area.top, 0), y1 = std::min(area.bottom, w->rect.height());
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) plot(*w, x, y, color);
}

void MemoryDisplay::drawLines(WindowId window, std::span<const Point> points, Color color,
                              int width, LineStyle style) {
  Window* w = find(window);
  if (!w || points.empty()) return;
  const int half = std::max(width, 1) / 2;
  int step = 0;  // position along the whole polyline, for the dash pattern
  auto on = [&style](int s) {
    switch (style) {
      case LineStyle::Dot: return s % 4 < 2;
      case LineStyle::Dash: return s % 12 < 8;
      case LineStyle::DashDot: return s % 16 < 8 || (s % 16 >= 11 && s % 16 < 13);
      case LineStyle::Solid: break;
    }
    return true;
  };
  if (points.size() == 1) plot(*w, points[0].x, points[0].y, color);
  for (std::size_t i = 1; i < points.size(); ++i) {
    int x = points[i - 1].x, y = points[i - 1].y;
    const int x1 = points[i].x, y1 = points[i].y;
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      if (on(step++))
        for (int oy = -half; oy <= half; ++oy)
          for (int ox = -half; ox <= half; ++ox) plot(*w, x + ox, y + oy, color);
      if (x == x1 && y == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; x += sx; }
      if (e2 <= dx) { err += dx; y += sy; }
    }
  }
}

void MemoryDisplay::fillPolygon(WindowId window, std::span<const Point> points, Color color) {
  Window* w = find(window);
  if (!w || points.size() < 3) return;
  int top = points[0].y, bottom = points[0].y;
  for (const Point& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  top = std::max(top, 0);
  bottom = std::min(bottom, w->rect.height() - 1);
  std::vector<int> xs;
  for (int y = top; y <= bottom; ++y) {
    // Crossings of the scan line through the pixel centres, even-odd rule.
    xs.clear();
    const double cy = y + 0.5;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point a = points[i], b = points[(i + 1) % points.size()];
      if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy)) {
        const double t = (cy - a.y) / static_cast<double>(b.y - a.y);
        xs.push_back(static_cast<int>(a.x + t * (b.x - a.x) + 0.5));
      }
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = xs[i]; x < xs[i + 1]; ++x) plot(*w, x, y, color);
  }
}

void MemoryDisplay::drawText(WindowId window, FontId font, int x, int baseline,
                             std::string_view text, Color color) {
  Window* w = find(window);
  if (!w) return;
  const FontMetrics m = metrics(font);
  // Each visible character is a block inside its cell, so tests can see it.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    const int left = x + static_cast<int>(i) * m.averageWidth;
    fillRect(window, Rect{left + 1, baseline - m.ascent + 1, left + m.averageWidth - 1, baseline},
             color);
  }
}

void MemoryDisplay::setClip(WindowId window, Rect area) {
  if (Window* w = find(window)) {
    w->clipped = true;
    w->clip = area;
  }
}

void MemoryDisplay::clearClip(WindowId window) {
  if (Window* w = find(window)) w->clipped = false;
}

void MemoryDisplay::present(WindowId) {}

FontId MemoryDisplay::openFont(const FontSpec& spec) {
  std::size_t slot = 0;
  while (slot < fonts_.size() && fonts_[slot].live) ++slot;
  if (slot == fonts_.size()) fonts_.emplace_back();
  fonts_[slot] = Font{true, spec};
  return static_cast<FontId>(slot + 1);
}

void MemoryDisplay::closeFont(FontId font) {
  if (font > 0 && static_cast<std::size_t>(font) <= fonts_.size())
    fonts_[static_cast<std::size_t>(font) - 1] = Font{};
}

FontMetrics MemoryDisplay::metrics(FontId font) {
  int h = 12;
  if (font > 0 && static_cast<std::size_t>(font) <= fonts_.size() &&
      fonts_[static_cast<std::size_t>(font) - 1].live)
    h = std::max(1, fonts_[static_cast<std::size_t>(font) - 1].spec.pixelHeight);
  FontMetrics m;
  m.ascent = h * 4 / 5;
  m.descent = h - m.ascent;
  m.height = h;
  m.externalLeading = 0;
  m.averageWidth = charWidth(h);
  m.maxWidth = charWidth(h);
  return m;
}

int MemoryDisplay::textWidth(FontId font, std::string_view text) {
  return static_cast<int>(text.size()) * metrics(font).averageWidth;
}

void MemoryDisplay::requestClose(WindowId window) {
  if (!exists(window)) return;
  Event e;
  e.kind = EventKind::CloseRequest;
  e.window = window;
  postEvent(e);
}

void MemoryDisplay::messageBox(std::string_view caption, std::string_view text, BoxIcon icon) {
  journal_.push_back("box " + std::string(caption) + "|" + std::string(text) + "|" +
                     std::to_string(static_cast<int>(icon)));
}

void MemoryDisplay::beep(int hertz, int milliseconds) {
  journal_.push_back("beep " + std::to_string(hertz) + " " + std::to_string(milliseconds));
}

Color MemoryDisplay::pixel(WindowId window, int x, int y) const {
  const Window* w = find(window);
  if (!w || x < 0 || y < 0 || x >= w->rect.width() || y >= w->rect.height()) return 0;
  if (w->pixels.empty()) return w->background;
  return w->pixels[static_cast<std::size_t>(y) * w->rect.width() + x];
}

int MemoryDisplay::countOtherThan(WindowId window, Rect area, Color color) const {
  const Window* w = find(window);
  if (!w) return 0;
  if (w->pixels.empty()) {
    const Rect inside{std::max(area.left, 0), std::max(area.top, 0),
                      std::min(area.right, w->rect.width()), std::min(area.bottom, w->rect.height())};
    if (w->background == color || inside.right <= inside.left || inside.bottom <= inside.top) return 0;
    return inside.width() * inside.height();
  }
  int n = 0;
  for (int y = std::max(area.top, 0); y < std::min(area.bottom, w->rect.height()); ++y)
    for (int x = std::max(area.left, 0); x < std::min(area.right, w->rect.width()); ++x)
      if (w->pixels[static_cast<std::size_t>(y) * w->rect.width() + x] != color) ++n;
  return n;
}

WindowRole MemoryDisplay::role(WindowId window) const {
  const Window* w = find(window);
  return w ? w->role : WindowRole::TopLevel;
}

const std::vector<std::string>& MemoryDisplay::journal() const { return journal_; }

std::vector<WindowId> MemoryDisplay::windows() const {
  std::vector<WindowId> ids;
  for (std::size_t i = 0; i < windows_.size(); ++i)
    if (windows_[i].live) ids.push_back(static_cast<WindowId>(i + 1));
  return ids;
}

bool MemoryDisplay::fetchEvents(bool wait) {
  // Events arrive only through postEvent; waiting for more would be for ever.
  return !wait;
}

}  // namespace trevan::winsys
