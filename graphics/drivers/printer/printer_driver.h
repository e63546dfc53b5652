// The printer driver (device code 6): prints the graphics core's order
// stream on the default printer, one print job per page.
//
// PRTDRV (prtdrv.h) is the driver's entry. It draws with the window-screen
// driver's drawing code (screen/drawing.h, text.h, colours.h) on a cairo
// PostScript page of the print layer (platform/print.h) instead of a
// window, with a drawing state of its own: its window and viewport, its
// attributes, buffers, fonts and colour table are its own, so orders to
// the printer never move a picture on the screen. It has no device
// windows and no graphical input; the colour scheme is always light
// (colour 0 white, colour 1 black).
//
// The open (control 64) asks the print layer for the default printer
// ("device,driver,port"); without one it leaves the fatal pending error
// 234, and until the device is released no order and no control but 67
// (and a new open) does anything. Otherwise it starts the first job titled
// "VOPX Printer" and lays out the page (page.h): device option 9 turns the
// picture on the paper, option 10 sets the number of colours.
//
// A clear of a page that has had drawing orders since the last clear ends
// the job and starts the next: a job whose page got ink goes to the
// printer, an empty one is dropped. Lines, polygons, text and pixel rows
// all mark the page drawn. Releasing the device (driver function 3) ends
// the last job the same way. A job that the spooler refuses, or that
// cannot be written to the file of a "FILE:" port, is reported on standard
// error with the reason, once; the device, the core and the message log go
// on as if it had been printed.
#pragma once

#include <array>
#include <memory>

#include "graphics/core/protocol.h"
#include "graphics/drivers/printer/page.h"
#include "graphics/drivers/printer/prtdrv.h"
#include "graphics/drivers/screen/drawing.h"
#include "platform/print.h"
#include "platform/winsys.h"

namespace trevan {

// The answer words 4-6 of the open: device class (the core keeps picture
// code), capability word, flags.
inline constexpr int kPrinterDeviceClass = 4;
inline constexpr int kPrinterCapability = 289;
inline constexpr int kPrinterFlags = 35;
// Integers and reals of the characteristics (control 65).
inline constexpr int kPrinterIntegers = 25;
inline constexpr int kPrinterReals = 6;
// The pending error of an open without a printer: error 23, fatal.
inline constexpr int kErrNoPrinter = 234;
// The title of every print job.
inline constexpr const char* kPrinterJobTitle = "VOPX Printer";

// The printer driver's device-wide state.
struct PrinterDevice {
  PrinterPaper paper;                      // the paper printed on (kept by the open)
  bool open = false;                       // control 64 found a printer; false: nothing is touched
  int pendingError = 0;                    // error code for control 67; 0 none
  int mainWindow = 0;                      // the program's main window (device parameter 14)
  int instance = 0;                        // the program's instance (device parameter 15)
  print::PrinterEntry printer;             // the printer the jobs go to
  PageGeometry page;                       // the page as the open laid it out
  std::unique_ptr<print::Document> job;    // the print job of the current page, or none
  int jobsStarted = 0;                     // jobs started since the open
  bool drawn = false;                      // ink was put on the page since it started
  bool empty = false;                      // no drawing order since the last clear
  bool inSegment = false;                  // a segment has begun and not ended
  DrawingState drawing;                    // attributes, buffers, fonts and the colour table
  winsys::Rect damage;                     // what the last order drew (tells whether it drew)
};

// The state of the run.
PrinterDevice& printerDevice();
// Forgets the device and its job (nothing is printed). For tests.
void resetPrinterDriverForTests();

// PrinterCharacteristics: the 25 integers of control 65 for the device as opened.
std::array<int, kPrinterIntegers> printerCharacteristicIntegers(const PrinterDevice& device);
// The 6 reals of control 65 for the page as laid out.
std::array<float, kPrinterReals> printerCharacteristicReals(const PrinterDevice& device);

}  // namespace trevan
