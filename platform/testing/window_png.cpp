// Test support: a window tree as one PNG (see window_png.h).
#include "platform/testing/window_png.h"

#include <cairo.h>

#include <vector>

namespace trevan::testing {

namespace {

// Paints `window`'s surface at (x, y) of `cr`, then its shown children over it.
void paintTree(winsys::Display& display, cairo_t* cr, winsys::WindowId window, int x, int y,
               const std::vector<winsys::WindowId>& all) {
  // A window without a surface is skipped together with its whole subtree.
  cairo_surface_t* s = display.surface(window);
  if (s == nullptr) return;
  const winsys::Rect r = display.windowRect(window);
  // Flushing makes pending drawing on the window's surface visible before it is used as a source.
  cairo_surface_flush(s);
  // The save and restore scope the clip to this window, so a child is clipped to its parent's
  // rectangle as well as its own.
  cairo_save(cr);
  cairo_rectangle(cr, x, y, r.width(), r.height());
  cairo_clip(cr);
  // The surface's origin is placed at (x, y), the window's position in the picture.
  cairo_set_source_surface(cr, s, x, y);
  cairo_paint(cr);
  for (winsys::WindowId child : all) {
    // Only direct children that are shown normally are painted, in the order of their ids, so a
    // higher id lies over a lower one.
    if (display.parent(child) != window) continue;
    if (display.showState(child) != winsys::ShowState::Normal) continue;
    const winsys::Rect c = display.windowRect(child);
    // A child's rectangle is relative to its parent, so the offsets add up: a child at (5, 10) in
    // a window drawn at (20, 30) lands at (25, 40).
    paintTree(display, cr, child, x + c.left, y + c.top, all);
  }
  cairo_restore(cr);
}

}  // namespace

bool writeWindowTreePng(winsys::Display& display, winsys::WindowId window,
                        const std::string& path) {
  // Without a base surface nothing is written and the file is left as it was.
  if (display.surface(window) == nullptr) return false;
  std::vector<winsys::WindowId> all;
  // Window ids 1 to 255 are probed; windows with higher ids are not painted.
  for (winsys::WindowId w = 1; w < 256; ++w)
    if (display.exists(w)) all.push_back(w);
  const winsys::Rect r = display.windowRect(window);
  // A zero or negative size is raised to one pixel, so cairo always gets at least a 1x1 image.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.width() > 0 ? r.width() : 1,
                                                    r.height() > 0 ? r.height() : 1);
  cairo_t* cr = cairo_create(out);
  paintTree(display, cr, window, 0, 0, all);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

bool writeRgbPng(int width, int height, const std::vector<std::uint32_t>& rgb,
                 const std::string& path) {
  // `rgb` must hold at least width times height values; extra values are ignored.
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<std::size_t>(width) * height)
    return false;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // Flushing before writing straight into the pixel data, and mark_dirty after, keep cairo's view
  // of the surface in step with the writes.
  cairo_surface_flush(out);
  unsigned char* data = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    // RGB24 stores each pixel as a 32-bit word with the top byte unused, so 0xRRGGBB values go in
    // as they are; rows are stride bytes apart, which may be more than width times 4.
    for (int x = 0; x < width; ++x) row[x] = rgb[static_cast<std::size_t>(y) * width + x];
  }
  cairo_surface_mark_dirty(out);
  const bool ok = cairo_surface_write_to_png(out, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(out);
  return ok;
}

}  // namespace trevan::testing
