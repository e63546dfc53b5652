// Hardcopy: the default-printer entry, the pages of a text set on the print
// layer's pages, and handing them to the spooler or to a file; a document
// that does not get there is reported on standard error.
//
// Pages are A4 with a margin of half an inch; the text is set in "Courier
// New" of 10 points (fontconfig gives the metric-compatible face) with 12
// points from line to line, which gives 64 lines a page. A full page is
// ejected and the next begins at the top; a partly filled last page is
// ejected at the end.
#include "frame/shell/hardcopy.h"

#include <string>
#include <vector>

#include "platform/print.h"

namespace trevan {

namespace {

constexpr double kMargin = 36;     // half an inch, in points
constexpr int kFontSize = 10;      // points
constexpr double kLinePitch = 12;  // font height plus its leading, in points
static_assert(static_cast<int>((print::kA4Height - 2 * kMargin) / kLinePitch) ==
              kHardcopyLinesPerPage);

// The lines of a text: cut at each carriage return, the line feed after it skipped.
std::vector<std::string_view> hardcopyLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t cr = text.find('\r', start);
    if (cr == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, cr - start));
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

}  // namespace

std::optional<PrinterEntry> DefaultPrinter() { return print::defaultPrinter(); }

std::string HardcopyPostScript(std::string_view title, std::string_view text, int& pages) {
  print::Document doc(title);
  const winsys::FontSpec font{"Courier New", kFontSize, true, false, false, 0};
  int onPage = 0;
  for (std::string_view line : hardcopyLines(text)) {
    const double baseline = kMargin + kFontSize + onPage * kLinePitch;
    doc.drawText(font, kMargin, baseline, line, winsys::rgb(0, 0, 0));
    if (++onPage == kHardcopyLinesPerPage) {
      doc.endPage();
      onPage = 0;
    }
  }
  if (onPage > 0) doc.endPage();
  pages = doc.pages();
  return doc.finish();
}

void HardcopyText(const TextWindow& window, std::string_view text) {
  const std::optional<PrinterEntry> printer = DefaultPrinter();
  if (!printer) return;
  const std::string title = window.name.empty() ? std::string("Hardcopy") : window.name;
  int pages = 0;
  const std::string doc = HardcopyPostScript(title, text, pages);
  const print::Destination to = print::destinationOf(*printer);
  if (to.file.empty() && pages == 0) return;  // nothing to put on paper
  print::reportUndelivered(title, print::send(doc, title, to));
}

}  // namespace trevan
