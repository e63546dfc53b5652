// The print layer: a cairo PostScript surface writing into memory, text set
// with the shared fonts, the finished document sent to a file or the
// spooler, and the line on standard error for one that did not get there.
#include "platform/print.h"

#include <cairo-ps.h>
#include <cairo.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/fonts.h"
#include "platform/profile.h"
#include "platform/spool.h"

namespace trevan::print {

namespace {

// cairo's writer: appends to the document's text.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A DSC text: printable ASCII only, so the header comment stays one line.
std::string dscText(std::string_view s) {
  std::string out;
  for (unsigned char c : s) out += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
  return out;
}

// Writes a whole text to a file. When that fails the reason names the file
// and the system's error, and what was begun of a regular file is removed
// (a device such as /dev/full is never removed).
Delivery writeWhole(const std::string& path, std::string_view data) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return Delivery{false, "cannot write " + path + ": " + std::strerror(errno)};
  errno = 0;
  int error = 0;
  if (std::fwrite(data.data(), 1, data.size(), f) != data.size()) error = errno != 0 ? errno : EIO;
  if (std::fclose(f) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  if (error == 0) return Delivery{true, {}};
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
  return Delivery{false, "cannot write " + path + ": " + std::strerror(error)};
}

// A part of the printer entry without the blanks around it.
std::string trimmed(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

// The prefix of a port that names a file.
constexpr std::string_view kFilePort = "FILE:";

}  // namespace

std::string defaultPrinterEntry() {
  const std::optional<std::string> entry =
      profile::readProfileString("windows", "device", "win.ini");
  if (entry && !entry->empty()) return *entry;
  const std::string destination = spool::defaultDestination();
  if (destination.empty()) return ",,,";
  return destination + ",PostScript,lp";
}

std::optional<PrinterEntry> splitPrinterEntry(std::string_view entry) {
  const std::size_t c1 = entry.find(',');
  if (c1 == std::string_view::npos) return std::nullopt;
  const std::size_t c2 = entry.find(',', c1 + 1);
  if (c2 == std::string_view::npos) return std::nullopt;
  PrinterEntry p{trimmed(entry.substr(0, c1)), trimmed(entry.substr(c1 + 1, c2 - c1 - 1)),
                 trimmed(entry.substr(c2 + 1))};
  if (p.device.empty() || p.driver.empty() || p.port.empty()) return std::nullopt;
  return p;
}

std::optional<PrinterEntry> defaultPrinter() { return splitPrinterEntry(defaultPrinterEntry()); }

Destination destinationOf(const PrinterEntry& printer) {
  Destination to;
  to.printer = printer.device;
  if (printer.port.size() > kFilePort.size() && printer.port.starts_with(kFilePort))
    to.file = printer.port.substr(kFilePort.size());
  return to;
}

Document::Document(std::string_view title, double width, double height)
    : title_(title), width_(width), height_(height), out_(std::make_unique<std::string>()) {
  surface_ = cairo_ps_surface_create_for_stream(appendTo, out_.get(), width_, height_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return;
  cairo_ps_surface_restrict_to_level(surface_, CAIRO_PS_LEVEL_3);
  cairo_ps_surface_dsc_comment(surface_, ("%%Title: " + dscText(title_)).c_str());
  cr_ = cairo_create(surface_);
}

Document::~Document() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

bool Document::ok() const { return cr_ && cairo_status(cr_) == CAIRO_STATUS_SUCCESS && !finished_; }

winsys::FontMetrics Document::metrics(const winsys::FontSpec& font) const {
  return fonts::ScaledFont(font, fonts::Target::Paper).metrics();
}

double Document::textWidth(const winsys::FontSpec& font, std::string_view text) const {
  return fonts::ScaledFont(font, fonts::Target::Paper).advance(text);
}

void Document::drawText(const winsys::FontSpec& font, double x, double baseline,
                        std::string_view text, winsys::Color color) {
  if (!ok()) return;
  fonts::ScaledFont(font, fonts::Target::Paper).draw(cr_, x, baseline, text, color);
}

void Document::endPage() {
  if (!ok()) return;
  cairo_show_page(cr_);
  ++pages_;
}

std::string Document::finish() {
  if (!surface_ || finished_) return finished_ ? *out_ : std::string();
  finished_ = true;
  if (cr_) {
    cairo_destroy(cr_);
    cr_ = nullptr;
  }
  cairo_surface_finish(surface_);
  return *out_;
}

Delivery send(std::string_view postscript, std::string_view title, const Destination& to) {
  if (!to.file.empty()) return writeWhole(to.file, postscript);
  return spool::printPostScript(to.printer, title, postscript);
}

void reportUndelivered(std::string_view title, const Delivery& delivery) {
  if (delivery.ok) return;
  const std::string line = "Print job \"" + std::string(title) +
                           "\" was not delivered: " + delivery.reason + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace trevan::print
