// Test support: a window and its children in one PNG, pixel by pixel from
// the surfaces the window system keeps.
#include "platform/testing/composite_png.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace trevan::testing {

namespace {

// The client rectangle of `window` (its size only matters).
winsys::Rect clientOf(const winsys::Display& display, winsys::WindowId window) {
  return const_cast<winsys::Display&>(display).windowRect(window);
}

}  // namespace

bool writeCompositePng(const winsys::Display& display, winsys::WindowId base,
                       std::span<const PlacedWindow> over, const std::string& path) {
  const winsys::Rect r = clientOf(display, base);
  const int w = std::max(1, r.width());
  const int h = std::max(1, r.height());
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_flush(out);
  unsigned char* data = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  const auto put = [&](int x, int y, winsys::Color c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    row[x] = c & 0xFFFFFFU;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put(x, y, display.pixel(base, x, y));
  for (const PlacedWindow& p : over) {
    const winsys::Rect c = clientOf(display, p.window);
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) put(p.left + x, p.top + y, display.pixel(p.window, x, y));
  }
  cairo_surface_mark_dirty(out);
  const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

}  // namespace trevan::testing
