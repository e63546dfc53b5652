// Hardcopy: the default-printer entry, the PostScript pages of a text, and
// handing them to the spooler or to a file.
//
// Pages are A4 with a margin of half an inch; the text is set in Courier of
// 10 points (Latin-1) with 12 points from line to line, which gives 64 lines
// a page. A full page is ejected and the next begins at the top; a partly
// filled last page is ejected at the end.
#include "frame/shell/hardcopy.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "platform/spool.h"

namespace trevan {

namespace {

constexpr int kPageWidth = 595;    // A4 in points
constexpr int kPageHeight = 842;
constexpr int kMargin = 36;        // half an inch
constexpr int kFontSize = 10;      // points
constexpr int kLinePitch = 12;     // font height plus its leading, in points
static_assert((kPageHeight - 2 * kMargin) / kLinePitch == kHardcopyLinesPerPage);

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

// A PostScript string literal of Latin-1 text.
std::string psString(std::string_view s) {
  std::string out = "(";
  for (unsigned char c : s) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c > 126) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += ')';
  return out;
}

// Writes a whole text to a file; false (and no file left) when that fails.
bool writeWhole(const std::string& path, const std::string& data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  const bool closed = std::fclose(f) == 0;
  if (ok && closed) return true;
  std::remove(path.c_str());
  return false;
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
  const std::vector<std::string_view> lines = hardcopyLines(text);
  std::string body;
  pages = 0;
  int onPage = 0;
  for (std::string_view line : lines) {
    if (onPage == 0) {
      ++pages;
      body += "%%Page: " + std::to_string(pages) + " " + std::to_string(pages) + "\n";
      body += "F setfont\n";
    }
    const int y = kPageHeight - kMargin - kFontSize - onPage * kLinePitch;
    body += std::to_string(kMargin) + " " + std::to_string(y) + " moveto " + psString(line) +
            " show\n";
    if (++onPage == kHardcopyLinesPerPage) {
      body += "showpage\n";
      onPage = 0;
    }
  }
  if (onPage > 0) body += "showpage\n";

  std::string doc = "%!PS-Adobe-3.0\n";
  doc += "%%Title: " + std::string(title) + "\n";
  doc += "%%Pages: " + std::to_string(pages) + "\n";
  doc += "%%DocumentMedia: A4 " + std::to_string(kPageWidth) + " " +
         std::to_string(kPageHeight) + " 0 () ()\n";
  doc += "%%EndComments\n%%BeginProlog\n";
  // Courier with the Latin-1 encoding, so accented letters print as such.
  doc += "/Courier findfont dup length dict begin\n"
         "  { 1 index /FID ne { def } { pop pop } ifelse } forall\n"
         "  /Encoding ISOLatin1Encoding def\n"
         "  currentdict end\n"
         "/Courier-Latin1 exch definefont pop\n"
         "/F /Courier-Latin1 findfont " +
         std::to_string(kFontSize) + " scalefont def\n";
  doc += "%%EndProlog\n";
  doc += body;
  doc += "%%Trailer\n%%EOF\n";
  return doc;
}

void HardcopyText(const TextWindow& window, std::string_view text) {
  const std::optional<PrinterEntry> printer = DefaultPrinter();
  if (!printer) return;
  const std::string title = window.name.empty() ? std::string("Hardcopy") : window.name;
  int pages = 0;
  const std::string doc = HardcopyPostScript(title, text, pages);
  if (printer->port.size() > 5 && printer->port.compare(0, 5, "FILE:") == 0) {
    writeWhole(printer->port.substr(5), doc);
    return;
  }
  if (pages == 0) return;  // nothing to put on paper
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/trevan-hardcopy-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return;
  close(fd);
  if (writeWhole(path, doc)) spool::printFile(printer->name, title, path);
  std::remove(path.c_str());
}

}  // namespace trevan
