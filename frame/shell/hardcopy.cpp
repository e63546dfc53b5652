// Hardcopy: the default-printer entry, the pages of a text set on the print
// layer's pages, and handing them to the spooler or to a file.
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
#include "platform/profile.h"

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

// A part of the printer entry without blanks around it.
std::string trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

}  // namespace

std::optional<PrinterEntry> DefaultPrinter() {
  const std::string entry =
      profile::readProfileString("windows", "device", "win.ini").value_or(",,,");
  const std::size_t c1 = entry.find(',');
  if (c1 == std::string::npos) return std::nullopt;
  const std::size_t c2 = entry.find(',', c1 + 1);
  if (c2 == std::string::npos) return std::nullopt;
  PrinterEntry p;
  p.name = trimmed(std::string_view(entry).substr(0, c1));
  p.driver = trimmed(std::string_view(entry).substr(c1 + 1, c2 - c1 - 1));
  p.port = trimmed(std::string_view(entry).substr(c2 + 1));
  if (p.name.empty() || p.driver.empty() || p.port.empty()) return std::nullopt;
  return p;
}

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
  print::Destination to;
  to.printer = printer->name;
  if (printer->port.size() > 5 && printer->port.compare(0, 5, "FILE:") == 0)
    to.file = printer->port.substr(5);
  else if (pages == 0)
    return;  // nothing to put on paper
  print::send(doc, title, to);
}

}  // namespace trevan
