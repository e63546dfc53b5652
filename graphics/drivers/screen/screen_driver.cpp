// The window-screen driver's entry: order decoding, the open, the controls,
// segments, the drawing-state control and the clear.
#include "graphics/drivers/screen/screen_driver.h"

#include <algorithm>
#include <string>

#include "graphics/core/lowlayer.h"
#include "graphics/drivers/screen/input.h"
#include "graphics/drivers/screen/text.h"
#include "graphics/drivers/screen/window_table.h"

namespace trevan {

namespace {

// Integer device parameters fetched at open: 14 the main window, 15 the
// instance, 16 non-zero for window 1 inside the main window.
constexpr int kOpenParameters = 16;
// Colours given the default colours at open, at most.
constexpr int kDefaultColourCount = 18;
// The clear option from which the clear releases the drawing resources.
constexpr int kShutdownClear = 255;

DrawingState& drawing() { return screenDevice().drawing; }

// Control 64: opens the device.
void openDevice(ControlBlock& control) {
  ScreenDevice& dev = screenDevice();
  winsys::Display& d = screenDisplay();
  // An earlier open's windows would otherwise stay on the screen, dead.
  destroyDeviceWindows();
  const int nationalSet = control.word(3) & 255;
  control.word(4) = kScreenDeviceClass;
  control.word(5) = kScreenCapability;
  control.word(6) = kScreenFlags;

  std::array<int, kOpenParameters> p{};
  DEVPAR(p, kOpenParameters, {}, 0, {}, {}, 0);
  dev.mainWindow = p[13];
  dev.instance = p[14];
  dev.insideMainWindow = p[15] != 0;

  const winsys::ScreenInfo screen = d.screen();
  dev.screenWidth = std::max(screen.width - 1, 0);
  dev.screenHeight = std::max(screen.height - 1, 0);
  dev.screenWidthMm = screen.widthMm;
  dev.screenHeightMm = screen.heightMm;
  dev.bitsPerPixel = std::clamp(screen.depth, 1, 8);
  dev.planes = 1;
  const int colours = colourCount(dev.bitsPerPixel);
  const int option9 = control.word(15);
  const int option10 = control.word(16);
  bool dark = true;
  if (colours > 2 && (option9 == 1 || option9 == 2)) dark = false;
  if (colours <= 2 && (option9 == 0 || option9 == 3)) dark = false;

  dev.drawing = DrawingState{};
  dev.drawing.nationalSet = nationalSet;
  startColourTable(dev.drawing.colours, colours, dark, option10 >= 0 && colours >= 3);
  // Before window 1, so that a window colour of the default colours is its background.
  if (colours > 2) setDefaultColours(dev.drawing.colours, kDefaultColourCount);
  dev.pendingError = 0;
  dev.hotKey = false;
  dev.context.release();
  resetScreenInputAtOpen();
  screenWindowTable() = ScreenWindowTable{};

  // Window 1: top-level, or inside the main window when asked and it exists.
  const bool inside = dev.insideMainWindow && d.exists(dev.mainWindow);
  createDeviceWindow(1, inside ? kChildOfForeign : kTopLevel, inside ? dev.mainWindow : 0);
  screenWindowTable().current = 1;
  dev.open = true;
}

// Control 65: the characteristics.
void characteristics(OrderBlock& order, const ControlBlock& control) {
  const ScreenDevice& dev = screenDevice();
  const auto integers = screenCharacteristicIntegers(dev);
  selectCurrentWindow();
  const auto reals = screenCharacteristicReals(dev);
  const int ni = std::clamp(control.word(1), 0, kScreenIntegers);
  const int nr = std::clamp(control.word(3), 0, kScreenReals);
  for (int i = 0; i < ni; ++i) order.setInteger(1 + i, integers[static_cast<std::size_t>(i)]);
  for (int j = 0; j < nr; ++j) order.setReal(kFirstRealPosition + j, reals[static_cast<std::size_t>(j)]);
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
  const int width = measureDeviceText(s, selectedTarget(), text, control.real(2) * u,
                                      control.real(3) * u, control.real(4) * u, control.real(5) * u);
  control.setReal(2, u > 0 ? static_cast<float>(width / u) : 0.0F);
  control.setReal(3, 0.0F);
}

// Class 10: a segment begins (value > 0) or ends.
void segmentOrder(std::uint32_t value) {
  if (value > 0) {
    selectCurrentWindow();
    startSegmentAttributes(drawing());
    return;
  }
  flushPolyline(drawing(), selectedTarget());
  presentWindows();
}

// Class 8 function 4: clears every window, or (option 255 and more) lets
// the drawing resources go; the windows stay.
void clearOrder(int option) {
  if (option < kShutdownClear) {
    clearDeviceWindows();
    return;
  }
  presentWindows();
  screenDevice().context.release();
  drawing().fontCache = DeviceFontCache{};
}

// Class 13: the drawing-state control.
void stateControl(const OrderBlock& order, int function, int value) {
  DrawingState& s = drawing();
  ScreenWindowTable& wt = screenWindowTable();
  const int data1 = order.count > 1 ? static_cast<std::int32_t>(order.data(1)) : 0;
  switch (function) {
    case 0: clearDeviceWindows(); break;
    case 1:
      flushPolyline(s, selectedTarget());
      selectCurrentWindow();
      startSegmentAttributes(s);
      s.pointState = 2;
      break;
    case 2:
      if (value == 1) {
        saveAttributes(s);
        break;
      }
      restoreAttributes(s, selectedTarget());
      if (wt.current != wt.selected && wt.exists(wt.current)) {
        presentWindow(wt.selected);
        wt.selected = wt.current;
      }
      break;
    case 3: setColourLock(s, selectedTarget(), value); break;
    case 4: setOverrideColour(s, selectedTarget(), value, data1); break;
    default: break;
  }
}

void executeOrder(const OrderBlock& order) {
  const DecodedOrder d = decodeOrder(order.orderWord());
  switch (d.cls) {
    case 2:
      if (const int error = deviceWindowOrder(order); error != 0) screenDevice().pendingError = error;
      break;
    case 8:
      if (d.function == 4) {
        clearOrder(d.n);
        break;
      }
      drawingOrder(drawing(), selectedTarget(), order, d);
      break;
    case 4: case 5: case 7: case 11: case 12:
      drawingOrder(drawing(), selectedTarget(), order, d);
      break;
    case 10: segmentOrder(d.value); break;
    case 13: stateControl(order, d.function, d.n); break;
    default: break;  // classes 0, 1, 3, 6, 9, 14 and 15
  }
}

// Driver function 3: the device is released. Its windows go with it: a
// window left on the screen would take no more input and never repaint.
void releaseDevice() {
  ScreenDevice& dev = screenDevice();
  if (!dev.open) return;
  destroyDeviceWindows();
  dev.hotKey = false;
  dev.open = false;
}

void executeControl(OrderBlock& order, ControlBlock& control) {
  switch (control.code() % 64 + 64) {
    case 64: openDevice(control); break;
    case 65: characteristics(order, control); break;
    case 67:
      control.word(1) = screenDevice().pendingError;
      screenDevice().pendingError = 0;
      break;
    case 70: screenInputWait(order, control); break;
    case 71:
      completeDrawing(drawing(), selectedTarget());
      presentWindows();
      break;
    case 72: screenReadTool(order, control); break;
    case 73: screenWriteTool(order, control); break;
    case 74: textExtent(order, control); break;
    default: break;
  }
}

}  // namespace

ScreenDevice& screenDevice() {
  static ScreenDevice d;
  return d;
}

void resetScreenDriverForTests() {
  screenDevice().context.release();
  screenDevice() = ScreenDevice{};
  resetScreenWindowTableForTests();
  resetScreenInputForTests();
}

void WINDRV(int function, OrderBlock& order, ControlBlock& control) {
  if (function == 2) executeOrder(order);
  if (function == 3) releaseDevice();
  if (function == 4) executeControl(order, control);
}

std::array<int, kScreenIntegers> screenCharacteristicIntegers(const ScreenDevice& device) {
  const int maxIndex = device.drawing.colours.maxIndex;
  const bool twoColours = maxIndex <= 1;
  return {0, 1, 10, 0, 1, 0, 12, 4, 1, 1, 0, 1, 33, 16, 1, 2,
          twoColours ? 1 : 0, maxIndex, twoColours ? 0 : 2,
          2, 0, 0, 1, 4095, 0, kScreenWindows, 235};
}

std::array<float, kScreenReals> screenCharacteristicReals(const ScreenDevice& device) {
  const ScreenWindowTable& wt = screenWindowTable();
  double scale = 1, width = 1, height = 1;
  if (wt.exists(wt.selected)) {
    const ScreenWindow& w = wt.at(wt.selected);
    scale = std::max(w.scale, 1.0);
    width = w.width;
    height = w.height;
  }
  return {static_cast<float>(width / scale), static_cast<float>(height / scale), 10000.0F,
          static_cast<float>(millimetresPerUnit(device, scale) / 1000.0),
          static_cast<float>(1.0 / (scale + 0.1)), 0.1F};
}

double millimetresPerUnit(const ScreenDevice& device, double scale) {
  return scale * device.screenWidthMm / std::max(device.screenWidth, 1);
}

}  // namespace trevan
