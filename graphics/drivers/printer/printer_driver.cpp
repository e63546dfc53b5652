// The printer driver's entry: order decoding, the open, the controls,
// segments, the drawing-state control, the clear that starts the next
// print job, and the end of the last job.
#include "graphics/drivers/printer/printer_driver.h"

#include <cairo.h>

#include <algorithm>
#include <string>

#include "graphics/core/lowlayer.h"
#include "graphics/drivers/screen/colours.h"
#include "graphics/drivers/screen/text.h"

namespace trevan {

namespace {

// Integer device parameters fetched at open: 14 the main window, 15 the instance.
constexpr int kOpenParameters = 15;
// Bits per pixel of the page: a PostScript page takes any RGB colour; 8 count.
constexpr int kPageBitsPerPixel = 24;
// Colours given the default colours at open, at most (entries 2 to 15).
constexpr int kDefaultColourCount = 14;
// The clear option from which a clear only marks the page empty.
constexpr int kShutdownClear = 255;
// The most colours device option 10 can ask for: the colour table's size.
constexpr int kMostColours = kColourTableSize;

DrawingState& drawing() { return printerDevice().drawing; }

// Where the drawing code draws: the current job's page, or nowhere.
DrawingTarget pageTarget() {
  PrinterDevice& dev = printerDevice();
  DrawingTarget t;
  if (dev.job && dev.job->ok()) t.cr = dev.job->context();
  t.topRow = pageTopRow(dev.page);
  t.penUnit = dev.page.penUnit;
  t.fontTarget = fonts::Target::Paper;
  t.damage = &dev.damage;
  return t;
}

// Marks the page drawn when the drawing code has put something on it.
void noteInk(PrinterDevice& dev) {
  if (dev.damage.width() > 0 && dev.damage.height() > 0) dev.drawn = true;
  dev.damage = {};
}

// Starts a print job: a document of one page, the picture's matrix set on
// its context.
void startJob(PrinterDevice& dev) {
  dev.job = std::make_unique<print::Document>(kPrinterJobTitle,
                                              dev.paper.widthMm * print::kPointsPerMm,
                                              dev.paper.heightMm * print::kPointsPerMm);
  ++dev.jobsStarted;
  dev.drawn = false;
  dev.damage = {};
  if (!dev.job->ok()) return;
  const std::array<double, 6> m = pageMatrix(dev.page, dev.paper.dotsPerInch);
  cairo_matrix_t matrix;
  cairo_matrix_init(&matrix, m[0], m[1], m[2], m[3], m[4], m[5]);
  cairo_set_matrix(dev.job->context(), &matrix);
}

// Ends the current job: its page is ejected when something was drawn, and
// a job with a page goes to the printer; one without is dropped. A job the
// printer does not take is reported on standard error: the core has no
// word for it, and nothing else would tell the user.
void finishJob(PrinterDevice& dev) {
  if (!dev.job) return;
  if (dev.drawn) dev.job->endPage();
  const int pages = dev.job->pages();
  const std::string postscript = dev.job->finish();
  dev.job.reset();
  dev.drawn = false;
  if (pages == 0) return;
  print::reportUndelivered(kPrinterJobTitle, print::send(postscript, kPrinterJobTitle,
                                                         print::destinationOf(dev.printer)));
}

// Starts the next page when the page has had drawing orders since the last
// clear: what is pending is drawn, the job ends and the next one starts.
void newPage(PrinterDevice& dev) {
  if (!dev.empty) {
    DrawingState& s = dev.drawing;
    flushPolyline(s, pageTarget());
    noteInk(dev);
    finishJob(dev);
    startJob(dev);
    // A polyline begun on the old page starts afresh on the new one.
    if (s.fillStyle == 0) s.points.clear();
    s.pointState = 2;
  }
  dev.empty = true;
}

// The number of colours: 2 to the page's bits per pixel (at most 8), or
// device option 10 plus one when that option is positive.
int colourCountFor(int option10) {
  if (option10 > 0) return std::min(option10, kMostColours - 1) + 1;
  return colourCount(std::min(kPageBitsPerPixel, 8));
}

// Control 64: opens the device.
void openDevice(ControlBlock& control) {
  PrinterDevice& dev = printerDevice();
  finishJob(dev);  // an earlier open's job is not lost
  dev.open = false;
  dev.pendingError = 0;
  const int nationalSet = control.word(3) & 255;
  control.word(4) = kPrinterDeviceClass;
  control.word(5) = kPrinterCapability;
  control.word(6) = kPrinterFlags;

  std::array<int, kOpenParameters> p{};
  DEVPAR(p, kOpenParameters, {}, 0, {}, {}, 0);
  dev.mainWindow = p[13];
  dev.instance = p[14];

  const std::optional<print::PrinterEntry> printer = print::defaultPrinter();
  if (!printer) {
    dev.pendingError = kErrNoPrinter;
    return;
  }
  dev.printer = *printer;
  dev.page = layOutPage(dev.paper, control.word(15));
  dev.jobsStarted = 0;
  startJob(dev);
  if (!dev.job->ok()) {
    dev.job.reset();
    dev.pendingError = kErrNoPrinter;
    return;
  }
  dev.empty = false;
  dev.inSegment = false;

  const int option10 = control.word(16);
  const int colours = colourCountFor(option10);
  DrawingState& s = dev.drawing;
  s = DrawingState{};
  s.printerRules = true;
  s.nationalSet = nationalSet;
  s.lockColour = 0;    // no order sets the printer's lock colour
  s.windowColour = 0;  // the page's colour, which lock mode 1 draws with
  startColourTable(s.colours, colours, false, option10 >= 0 && colours >= 3);
  if (colours > 2) setDefaultColours(s.colours, kDefaultColourCount);
  setDrawingUnits(s, dev.page.scale, dev.page.unitMm);
  dev.open = true;
}

// Control 65: the characteristics.
void characteristics(OrderBlock& order, const ControlBlock& control) {
  const PrinterDevice& dev = printerDevice();
  const auto integers = printerCharacteristicIntegers(dev);
  const auto reals = printerCharacteristicReals(dev);
  const int ni = std::clamp(control.word(1), 0, kPrinterIntegers);
  const int nr = std::clamp(control.word(3), 0, kPrinterReals);
  for (int i = 0; i < ni; ++i) order.setInteger(1 + i, integers[static_cast<std::size_t>(i)]);
  for (int j = 0; j < nr; ++j)
    order.setReal(kFirstRealPosition + j, reals[static_cast<std::size_t>(j)]);
}

// Control 74: the extent of a text of -word 1 characters (one per order
// word from position 1) along the vectors of words 2-5, in normalised units.
void textExtent(const OrderBlock& order, ControlBlock& control) {
  if (control.word(1) > 0) return;
  const int count = std::min(-control.word(1), kOrderBlockWords);
  std::string text;
  for (int i = 1; i <= count; ++i) text += static_cast<char>(order.at(i) & 255);
  DrawingState& s = drawing();
  const double u = s.unitPixels;
  const int width =
      measureDeviceText(s, pageTarget(), text, control.real(2) * u, control.real(3) * u,
                        control.real(4) * u, control.real(5) * u);
  control.setReal(2, u > 0 ? static_cast<float>(width / u) : 0.0F);
  control.setReal(3, 0.0F);
}

// The attributes a segment starts with: line type 1, width 0, and colour 1,
// or the lock colour under the colour lock.
void startSegment(DrawingState& s) {
  if (!s.transformValid) recomputeTransform(s);
  s.lineType = 1;
  s.width = 0;
  s.colour = s.lockMode != 0 ? s.lockColour : 1;
}

// Class 10: a segment begins (value > 0) or ends.
void segmentOrder(std::uint32_t value) {
  PrinterDevice& dev = printerDevice();
  if (value > 0) {
    startSegment(dev.drawing);
    dev.inSegment = true;
    return;
  }
  flushPolyline(dev.drawing, pageTarget());
  dev.inSegment = false;
}

// Class 13: the drawing-state control; function 4 (the override colour)
// is not the printer's.
void stateControl(int function, int value) {
  PrinterDevice& dev = printerDevice();
  DrawingState& s = dev.drawing;
  switch (function) {
    case 0: newPage(dev); break;
    case 1:
      flushPolyline(s, pageTarget());
      startSegment(s);
      s.pointState = 2;
      break;
    case 2:
      if (value == 1) saveAttributes(s);
      else restoreAttributes(s, pageTarget());
      break;
    case 3: setColourLock(s, pageTarget(), value); break;
    default: break;
  }
}

// Whether an order counts as drawing on the page: lines, markers, arcs,
// fills, text, pixel rows and putting the saved attributes back.
bool marksPage(const DecodedOrder& d) {
  switch (d.cls) {
    case 5: return d.function == 3;
    case 7: return d.function == 1;
    case 8: return d.function == 0 || d.function == 8 || d.function == 9 || d.function == 11;
    case 11: return d.function == 6;
    case 13: return d.function == 2 && d.n != 1;
    default: return false;
  }
}

void executeOrder(const OrderBlock& order) {
  PrinterDevice& dev = printerDevice();
  const DecodedOrder d = decodeOrder(order.orderWord());
  if (marksPage(d)) dev.empty = false;
  switch (d.cls) {
    case 8:
      if (d.function == 4) {
        if (d.n < kShutdownClear) newPage(dev);
        else dev.empty = true;
        break;
      }
      drawingOrder(dev.drawing, pageTarget(), order, d);
      break;
    case 4: case 5: case 7: case 11: case 12:
      drawingOrder(dev.drawing, pageTarget(), order, d);
      break;
    case 10: segmentOrder(d.value); break;
    case 13: stateControl(d.function, d.n); break;
    default: break;  // classes 0-3, 6, 9, 14 and 15
  }
  noteInk(dev);
}

void executeControl(OrderBlock& order, ControlBlock& control) {
  PrinterDevice& dev = printerDevice();
  const int code = control.code() % 64 + 64;
  if (code == 64) return openDevice(control);
  if (code == 67) {
    control.word(1) = dev.pendingError;
    dev.pendingError = 0;
    return;
  }
  if (!dev.open) return;
  switch (code) {
    case 65: characteristics(order, control); break;
    case 71: flushPolyline(dev.drawing, pageTarget()); break;
    case 73:
      dev.pendingError = 0;
      if (dev.inSegment) flushPolyline(dev.drawing, pageTarget());
      break;
    case 74: textExtent(order, control); break;
    default: break;
  }
  noteInk(dev);
}

// Driver function 3: the last job ends and the device is closed.
void releaseDevice() {
  PrinterDevice& dev = printerDevice();
  if (dev.open) {
    flushPolyline(dev.drawing, pageTarget());
    noteInk(dev);
  }
  dev.drawing.fontCache = DeviceFontCache{};
  finishJob(dev);
  dev.open = false;
  dev.inSegment = false;
  dev.pendingError = 0;
}

}  // namespace

PrinterDevice& printerDevice() {
  static PrinterDevice d;
  return d;
}

void resetPrinterDriverForTests() { printerDevice() = PrinterDevice{}; }

void PRTDRV(int function, OrderBlock& order, ControlBlock& control) {
  switch (function) {
    case 2:
      if (printerDevice().open) executeOrder(order);
      break;
    case 3: releaseDevice(); break;
    case 4: executeControl(order, control); break;
    default: break;
  }
}

std::array<int, kPrinterIntegers> printerCharacteristicIntegers(const PrinterDevice& device) {
  const int maxIndex = device.drawing.colours.maxIndex;
  const bool twoColours = maxIndex <= 1;
  return {0, 0, 10, 0, 0, 0, 0, 4, 1, 1, 1, 0, 33, 16, 1, 3,
          twoColours ? 1 : 0, maxIndex, twoColours ? 0 : 2, 2, 0, 0, 1, 4095, 1};
}

std::array<float, kPrinterReals> printerCharacteristicReals(const PrinterDevice& device) {
  const PageGeometry& g = device.page;
  const double s = std::max(g.scale, 1.0);
  return {static_cast<float>((g.drawableWidth - 1) / s),
          static_cast<float>((g.drawableHeight - 1) / s),
          10000.0F,
          static_cast<float>(g.unitMm / 1000.0),
          static_cast<float>(1.0 / s),
          0.1F};
}

}  // namespace trevan
