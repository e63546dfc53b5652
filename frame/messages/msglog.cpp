// Message log and input file.
#include "frame/messages/msglog.h"

#include <string>

#include "frame/config/namval.h"
#include "frame/files/recfiles.h"
#include "frame/shell/shell.h"
#include "frame/config/sysid.h"
#include "frame/start/utilor.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// Reports a failed open of `fileName` (in a field of `width` characters) in
// error boxes and stops the program with exit code 1.
[[noreturn]] void failOpen(std::string_view fileName, std::size_t width, int iostat) {
  // The name is padded into a field of `width` characters before it goes into the first box.
  MSGBOX(102, PaddedText("Error opening " + std::string(trimBlanks(fileName)), width).view());
  // A batch run shows only the first box; the box with the I/O status text is left out.
  if (BATCHM() == 0) {
    PaddedText text(72);
    IOSMSG(iostat, text);
    MSGBOX(102, text.view());
  }
  PRGSTP(1);
}

}  // namespace

void OPNLOG(std::string_view name, int unit) {
  PaddedText outName(kNamedValueWidth);
  NAMVAL("GET", "OUTNAME", outName);
  int iostat = 0;
  PaddedText fileName(kMaxFileNameLength);
  // With no OUTNAME the log is the program name plus ".MLG"; FILNAM builds the same name only for
  // the error box.
  if (outName.used() == 0) {
    FILNAM("", name, ".MLG", fileName);
    OPNPRT(unit, "", name, ".MLG", "NEW", iostat);
  } else if (outName.trimmed() == "NOOPEN") {
    return;
  } else {
    // When a file of that name is already open on another unit, nothing is opened and `unit` stays
    // closed.
    if (recio::isFileOpen(outName.trimmed())) return;
    fileName.assign(outName.view());
    OPNPRT(unit, "", outName.view(), "", "NEW", iostat);
  }
  if (iostat != 0) failOpen(fileName.view(), 90, iostat);
}

void OPNINP(std::string_view, int unit) {
  PaddedText inputName(256);
  NAMVAL("GET", "INPNAME", inputName);
  // With no INPNAME nothing is opened.
  if (inputName.used() == 0) return;
  int iostat = 0;
  OPNFIL(unit, "", inputName.view(), "", "READ", "FORMATTED", iostat);
  if (iostat != 0) failOpen(inputName.view(), 256, iostat);
}

void BANLIN(int operation, std::string_view line) {
  // Only operation 0 writes; any other is ignored.
  if (operation != 0) return;
  int input = 0;
  int output = 0;
  // The standard output unit is looked up at each call, and the write status is discarded.
  STDUNT(2, input, output);
  (void)recio::write(output, line);
}

}  // namespace trevan
