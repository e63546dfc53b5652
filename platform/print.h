// The print layer: pages drawn with cairo on a PostScript surface, and the
// finished document handed to the print spooler or written to a file.
//
// A Document is one print job. Its pages are drawn through a cairo context
// in points (1/72 inch) with the origin at the top left corner of the paper
// and y growing downwards: lines and fills stay vector paths, text keeps
// its fonts (found through fontconfig and embedded), images are embedded as
// images. endPage() ejects a page; finish() gives the whole PostScript
// document, which send() hands on. The document is kept in memory.
//
// The default printer has one rule for every part of the program that
// prints: its entry is "device,driver,port", the "device" entry of section
// "windows" in the profile file "win.ini" when there is one, else the
// spooler's default destination as "destination,PostScript,lp"; with
// neither there is no printer. The first comma ends the device name, the
// next one separates driver and port; blanks around each part do not
// count, and all three must be there. The device is the spooler
// destination the documents go to; a port "FILE:path" writes them into
// that file instead. A document that does not get there is reported on
// standard error by the part of the program that printed it
// (reportUndelivered), once per job.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/spool.h"
#include "platform/winsys.h"

typedef struct _cairo cairo_t;

namespace trevan::print {

// A4 in points.
inline constexpr double kA4Width = 595.2755905511812;
inline constexpr double kA4Height = 841.8897637795276;
// Points per millimetre.
inline constexpr double kPointsPerMm = 72.0 / 25.4;

// Where a finished document goes.
struct Destination {
  std::string printer;  // the spooler's destination; empty: its default destination
  std::string file;     // when not empty, the PostScript is written to this file instead
};

// One print job being drawn, page by page.
class Document {
 public:
  // Starts a document titled `title` with pages `width` x `height` points.
  Document(std::string_view title, double width = kA4Width, double height = kA4Height);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Whether the document could be started (false: nothing can be drawn).
  bool ok() const;
  // The context that draws the current page (points, top left origin, y down).
  cairo_t* context() const { return cr_; }
  // Page width in points.
  double width() const { return width_; }
  // Page height in points.
  double height() const { return height_; }
  // The sizes of a font on paper; its pixelHeight counts points.
  winsys::FontMetrics metrics(const winsys::FontSpec& font) const;
  // The advance of a Latin-1 text in a font, in points.
  double textWidth(const winsys::FontSpec& font, std::string_view text) const;
  // Draws a Latin-1 text in a font with its baseline at (x, baseline) points.
  void drawText(const winsys::FontSpec& font, double x, double baseline, std::string_view text,
                winsys::Color color);
  // Ends the current page; the next drawing starts a fresh one.
  void endPage();
  // Pages ended so far.
  int pages() const { return pages_; }
  // Ends the document and returns it; nothing can be drawn afterwards.
  std::string finish();

 private:
  std::string title_;                  // the document's title
  double width_ = 0;                   // page size in points
  double height_ = 0;
  cairo_surface_t* surface_ = nullptr;  // the PostScript surface
  cairo_t* cr_ = nullptr;               // drawing on it
  std::unique_ptr<std::string> out_;    // the PostScript written so far
  int pages_ = 0;                       // pages ended
  bool finished_ = false;               // finish() was called
};

// The default printer's entry taken apart.
struct PrinterEntry {
  std::string device;  // the printer's name: the spooler destination
  std::string driver;  // the driver's name (kept, not used)
  std::string port;    // the port; "FILE:path" writes the documents to path
};

// The default printer's entry as the rule above gives it; ",,," for none.
std::string defaultPrinterEntry();
// An entry split at its commas; nothing when a part is missing or empty.
std::optional<PrinterEntry> splitPrinterEntry(std::string_view entry);
// The default printer, or nothing when there is none.
std::optional<PrinterEntry> defaultPrinter();
// Where the documents of a printer go.
Destination destinationOf(const PrinterEntry& printer);

// What became of a document handed on (spool.h).
using Delivery = spool::Delivery;

// Hands a finished document to its destination: the file, or the spooler
// with `title` as the job title. When it was not taken, the reason is the
// system's error for the file, or the spooler's own words.
Delivery send(std::string_view postscript, std::string_view title, const Destination& to);

// Tells the user on standard error that the job `title` was not delivered,
// with the reason, as one line; nothing when it was delivered. Nothing else
// in the run says so.
void reportUndelivered(std::string_view title, const Delivery& delivery);

}  // namespace trevan::print
