// Hardcopy of a text window's text on the default printer.
//
// The default printer is the print layer's (platform/print.h): the
// "device" entry of the "windows" section of "win.ini", else the spooler's
// default destination. Without one nothing is printed. The text is set in
// lines of a fixed-pitch font on A4 pages drawn by the print layer, whose
// PostScript goes to the print spooler for that printer, or into a file
// when the port is "FILE:" and a path. A document that does not get there
// is reported on standard error only, not in the message log or a window.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/shell/textwin.h"
#include "platform/print.h"

namespace trevan {

// The default printer's entry, split at its commas.
using PrinterEntry = print::PrinterEntry;

// Lines of text on one page.
inline constexpr int kHardcopyLinesPerPage = 64;

// Prints `text` on the default printer as a document named after the window
// (or "Hardcopy"); lines end at carriage returns. Without a default printer
// nothing is printed and nothing said; a document the printer does not
// take (the spooler refuses it, or the file of a "FILE:" port cannot be
// written) is reported on standard error with the reason, as one line.
void HardcopyText(const TextWindow& window, std::string_view text);

// The default printer, or nothing when its entry lacks a part.
std::optional<PrinterEntry> DefaultPrinter();

// The PostScript document of `text` named `title`; `pages` gets the number
// of pages.
std::string HardcopyPostScript(std::string_view title, std::string_view text, int& pages);

}  // namespace trevan
