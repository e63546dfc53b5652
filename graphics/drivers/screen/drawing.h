// The drawing of the window-screen driver, written so that any driver that
// draws with cairo can use it: a drawing state (current point,
// transformation, attributes, the polyline buffer, the font cache and the
// colour table) and a target (a cairo context whose user space is the
// device's pixel grid). The screen driver draws on the surface of its
// selected window; a driver for paper gives a context on a page instead.
//
// Orders arrive in device coordinates: class-5 points in normalised units,
// which the window and viewport of class 4 map to pixels with y growing
// upwards; a pixel (x, y) lands on row topRow - y of the target. Lines are
// collected into polylines of up to 200 points and drawn when an attribute
// changes, a move breaks them or someone asks (end of segment, update,
// text, colours); the vertices of a fill are collected the same way, with
// no limit. Lines and fills are drawn without antialiasing, so that their
// pixels are exact: a one-pixel line covers the pixel centres of both of
// its ends. Text (text.h) is antialiased.
//
// Out-of-range attributes are folded: a line type above 10 is 1, a font
// above 15 or below 0 is 0, a national set above 11 is 11, a colour index
// outside 0..maximum is 1, a marker type outside 0-7 draws the plus and the
// cross over each other.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/core/protocol.h"
#include "graphics/drivers/screen/colours.h"
#include "platform/fonts.h"
#include "platform/winsys.h"

typedef struct _cairo cairo_t;

namespace trevan {

// Most points of one polyline.
inline constexpr int kPolylinePoints = 200;
// Most pixels of one piece of a pixel row.
inline constexpr int kPixelRowPiece = 200;

// An order word taken apart.
struct DecodedOrder {
  int cls = 0;              // class (bits 0-3)
  int function = 0;         // function (bits 4-7); 0 for the value classes
  std::int32_t n = 0;       // N: the word shifted right by 8, keeping the sign
  std::uint32_t value = 0;  // value classes 3, 9, 10, 14, 15: bits 4-31, unsigned
};

// Takes an order word apart: function and N for every class but 3, 9, 10,
// 14 and 15, which carry one value.
DecodedOrder decodeOrder(std::uint32_t word);

// A pixel of the device's grid, y growing upwards.
struct DevicePixel {
  int x = 0;  // column
  int y = 0;  // row counted from the bottom
  // Member-wise equality.
  bool operator==(const DevicePixel&) const = default;
};

// The attributes class 13 function 2 saves and restores.
struct SavedAttributes {
  double x = 0, y = 0;        // current point
  int colour = 1;             // colour index
  int lineType = 1;           // line type
  int width = 0;              // line width
  int markerHalf = -1;        // marker half-size in pixels; -1 the default size
  float heightFactor = 0.5F;  // character height factor
  int nationalSet = 2;        // national character set
  int font = 0;               // font number
};

// The font last made for device text.
struct DeviceFontCache {
  int number = -1;                            // font number; -1 none made yet
  int height = 0;                             // cell height in pixels
  int escapement = 0;                         // direction in tenths of a degree
  std::unique_ptr<fonts::ScaledFont> font;    // the font, or null
  winsys::FontMetrics metrics;                // its upright metrics
};

// What a driver draws with: one per device.
struct DrawingState {
  // ---- Points ----
  double x = 0, y = 0;                 // current point in pixels (reals)
  double baseX = 0, baseY = 0;         // text base point (class 5 function 5)
  double heightX = 0, heightY = 0;     // text height point (class 5 function 9)
  int pointState = 0;                  // 0 a line goes on, 1 text goes on, 2 start afresh
  double textEndX = 0, textEndY = 0;   // where the last text ended (point state 1)

  // ---- Transformation ----
  std::array<float, 4> window = {1, 0.5F, 1, 0.5F};    // x size, x centre, y size, y centre
  std::array<float, 4> viewport = {1, 0.5F, 1, 0.5F};  // the same for the viewport
  bool transformValid = false;         // scale and offsets below fit the window and viewport
  double scaleX = 1, offsetX = 0.5;    // pixel x = scaleX * x + offsetX
  double scaleY = 1, offsetY = 0.5;    // pixel y = scaleY * y + offsetY
  double unitPixels = 1;               // pixels per normalised unit of the target
  double unitMm = 1;                   // millimetres per normalised unit of the target

  // ---- Attributes ----
  int colour = 1;                      // current colour index
  int lineType = 1;                    // line type (0-10; other values draw solid)
  int width = 0;                       // line width (0 or more)
  float alignment = 0;                 // text alignment along the text
  float widthFraction = 0.7F;          // part of a character cell its body takes
  float heightFactor = 0.5F;           // character height factor
  int markerHalf = -1;                 // marker half-size in pixels; -1 the default (2.5 mm)
  int nationalSet = 2;                 // national character set 0-11
  int font = 0;                        // font number 0-15
  int bank = 0;                        // fill-pattern bank
  int lockMode = 0;                    // colour lock: 0 off, 1 window colour, 2 override
  int lockColour = 0;                  // colour of lock mode 2
  int override = -1;                   // colour replacing every other when 0 or more
  int windowColour = 0;                // the target's own colour (lock mode 1, locked rows)

  // ---- Polyline and polygon buffer ----
  std::vector<DevicePixel> points;     // points of the polyline, or vertices of the fill
  int bufferColour = 1;                // colour the polyline was collected with
  int bufferType = 1;                  // its line type
  int bufferWidth = 0;                 // its width
  int fillStyle = 0;                   // 0 no fill, 1 solid, 128 and up a pattern number

  SavedAttributes saved;               // attributes saved by class 13 function 2
  DeviceFontCache fontCache;           // the font of the last text
  DriverColourTable colours;           // the device's colour table

  // ---- The driver's own rules ----
  bool printerRules = false;           // the printer's: under the colour lock a fill starts
                                       // only in mode 1, and a base vector shorter than a
                                       // pixel gives the angle |y| rather than -1
};

// Where drawing goes.
struct DrawingTarget {
  cairo_t* cr = nullptr;                       // user space = pixel grid, y down; null: nowhere
  int topRow = 0;                              // device y of row 0: row = topRow - y
  int penUnit = 1;                             // pixels per unit of line width
  fonts::Target fontTarget = fonts::Target::Screen;  // how text is set
  winsys::Rect* damage = nullptr;              // grown to cover what is drawn; may be null
};

// ---- The state ----------------------------------------------------------------

// Sets the pixels and millimetres of one normalised unit of the target and
// recomputes the transformation.
void setDrawingUnits(DrawingState& state, double unitPixels, double unitMm);
// Recomputes scale and offsets from window, viewport and unit; valid after.
void recomputeTransform(DrawingState& state);
// The attributes of a new segment: line type 1, width 0, colour 1 (the
// window colour in lock mode 1), and in lock mode 2 the override.
void startSegmentAttributes(DrawingState& state);
// Saves the attributes (class 13 function 2 with value 1).
void saveAttributes(DrawingState& state);
// Draws a pending polyline and puts the saved attributes back; point state 2.
void restoreAttributes(DrawingState& state, const DrawingTarget& target);
// Sets the colour-lock mode after drawing a pending polyline.
void setColourLock(DrawingState& state, const DrawingTarget& target, int mode);
// Lock colour on (mode 2, `colour`) or, for any other `value`, lock off and
// no override after drawing a pending polyline (class 13 function 4).
void setOverrideColour(DrawingState& state, const DrawingTarget& target, int value, int colour);

// ---- Orders --------------------------------------------------------------------

// Executes a drawing order: class 4 (transformation, text set-up), 5
// (points), 7 (text), 8 (attributes, markers, fill; not the clear), 11
// (colours, pixel rows) and 12 (pattern bank, width). Other orders do nothing.
// `decoded` is the order word taken apart, which the driver did to dispatch.
void drawingOrder(DrawingState& state, const DrawingTarget& target, const OrderBlock& order,
                  const DecodedOrder& decoded);
// Draws the pending polyline when it holds two points or more; the buffer
// then empties and the point state becomes 2. Does nothing while a fill is open.
void flushPolyline(DrawingState& state, const DrawingTarget& target);
// Fills an open polygon and ends the fill, or else draws the pending polyline.
void completeDrawing(DrawingState& state, const DrawingTarget& target);

// ---- Helpers for the text and the drivers ---------------------------------------

// The colour lines, fills and text of colour index `index` get: the
// override's when one is set.
winsys::Color drawingColour(const DrawingState& state, int index);
// Grows the target's damage rectangle by `area` (window rows and columns).
void addDamage(const DrawingTarget& target, winsys::Rect area);
// A real pixel coordinate truncated towards zero, kept within the range
// cairo can draw (a NaN gives 0).
int truncatePixel(double v);
// The union of two rectangles (an empty one counts as none).
winsys::Rect unite(winsys::Rect a, winsys::Rect b);

// A cairo context kept on one surface and made again when the surface
// changes (a window's surface is replaced when it grows).
class CairoContext {
 public:
  CairoContext() = default;
  ~CairoContext();
  CairoContext(const CairoContext&) = delete;
  CairoContext& operator=(const CairoContext&) = delete;
  CairoContext(CairoContext&& other) noexcept;
  CairoContext& operator=(CairoContext&& other) noexcept;
  // A context on `surface` (null: none), without antialiasing of shapes.
  cairo_t* on(cairo_surface_t* surface);
  // Lets the context go.
  void release();

 private:
  cairo_t* cr_ = nullptr;                 // the context, or null
  cairo_surface_t* surface_ = nullptr;    // the surface it draws on
};

}  // namespace trevan
