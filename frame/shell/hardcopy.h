// Hardcopy of a text window's text on the default printer.
//
// The default printer is the "device" entry of the "windows" section of the
// profile file "win.ini" (looked for like every profile of ours: the user's
// configuration directory, then /etc): "name,driver,port". Without all three
// parts nothing is printed. The text is set in lines of a fixed-pitch font
// on A4 pages drawn by the print layer, whose PostScript goes to the print
// spooler for that printer, or into a file when the port is "FILE:" and a path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/shell/textwin.h"

namespace trevan {

// The default printer's entry, split at its commas.
struct PrinterEntry {
  std::string name;    // printer name as the spooler knows it
  std::string driver;  // driver name (kept, not used here)
  std::string port;    // port; "FILE:path" writes the output to path
};

// Lines of text on one page.
inline constexpr int kHardcopyLinesPerPage = 64;

// Prints `text` on the default printer as a document named after the window
// (or "Hardcopy"); lines end at carriage returns. Nothing is reported.
void HardcopyText(const TextWindow& window, std::string_view text);

// The default printer, or nothing when its entry lacks a part.
std::optional<PrinterEntry> DefaultPrinter();

// The PostScript document of `text` named `title`; `pages` gets the number
// of pages.
std::string HardcopyPostScript(std::string_view title, std::string_view text, int& pages);

}  // namespace trevan
