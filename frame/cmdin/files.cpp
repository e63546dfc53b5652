// Command input library: opening the command input files, and the journal.
//
// The reading of a command input file (echo, comments, its end) is done by
// the line reader; here the files named by the options are opened once at
// start-up. The terminal input unit must stay connected when an INPUT-FILE
// cannot be opened, so the file is first tried on a spare unit: opening a
// unit that is in use disconnects it even when the new file is missing.
#include "frame/cmdin/files.h"

#include <string>

#include "frame/cmdin/log.h"
#include "frame/cmdin/state.h"
#include "frame/messages/notixa.h"
#include "frame/config/options.h"
#include "frame/files/recfiles.h"
#include "frame/start/outcome.h"
#include "frame/text/cstring.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// Characters of a message line kept for the journal as a comment.
constexpr std::size_t kCommentText = 77;

// The text value of option `name` without trailing blanks; empty when the
// option is not given or has no value. Any length is kept: a name cut to a
// field would open another file.
std::string optionText(std::string_view name) {
  ArgStatus status = ArgStatus::NotGiven;
  const std::optional<std::string> value = GetTextArg(name, status);
  if (status != ArgStatus::Found || !value) return "";
  return std::string(trimBlanks(*value));
}

// A unit that nothing is connected to, for trying a file.
int spareUnit() {
  int unit = 999;
  while (unit > 0 && recio::isOpen(unit)) --unit;
  return unit;
}

// Whether the file `name` can be opened for reading as the input file.
bool canReadInputFile(const std::string& name) {
  const int probe = spareUnit();
  int iostat = 0;
  OPNFIL(probe, "", name, "", "READ", "FORMATTED", iostat);
  if (iostat != 0) return false;
  int closed = 0;
  CLSUNT(probe, closed);
  return true;
}

// Opens the INPUT-FILE `name` on the terminal input unit and reports it.
void openInputFile(const std::string& name) {
  int iostat = 1;
  if (canReadInputFile(name))
    OPNFIL(cmdInput().terminalUnit, "", name, "", "READ", "FORMATTED", iostat);
  if (iostat != 0) {
    MSGPUT("INPUT FILE NOT FOUND: " + name);
    noteRunError();
    MSGUSE(2);
    return;
  }
  MSGPUT("INPUT FILE FOUND: " + name);
  MSGUSE(0);
  FRCEXT("OFF");
  PCKSET(0);
}

// Opens the COMMAND-FILE `name` on `unit`, adding `extension` unless the
// name already ends with it in any letter case, and reports it.
void openCommandFile(const std::string& name, int unit, std::string_view extension) {
  std::string ext(trimBlanks(extension));
  if (asciiUpper(name).ends_with(asciiUpper(ext))) ext.clear();
  int iostat = 0;
  OPNHDR(unit, "", name, ext, "OLD", iostat);
  if (iostat != 0) {
    MSGPUT("COMMAND INPUT FILE NOT FOUND: " + name + ext);
    noteRunError();
    MSGUSE(2);
    return;
  }
  SETINP(unit, 100000000);
  MSGPUT("READING COMMAND INPUT FILE: " + name + ext);
  MSGUSE(0);
}

}  // namespace

void OPNCMD(int commandFileUnit, std::string_view defaultExtension) {
  const std::string input = optionText("INPUT");
  if (!input.empty()) {
    openInputFile(input);
    return;
  }
  const std::string command = optionText("COMMAND-FILE");
  if (!command.empty()) openCommandFile(command, commandFileUnit, defaultExtension);
}

void LOGMSG(int kind, std::string_view text) {
  if (journalUnit() < 0) return;
  if (static_cast<int>(journalLines().size()) >= kJournalBufferLines) FLSLOG();
  const std::string_view comment = text.substr(0, std::min(text.size(), kCommentText));
  switch (kind) {
    case 2: addJournalLine("%% " + std::string(comment)); break;
    case 1: addJournalLine("%  " + std::string(comment)); break;
    case 0:
      FLSLOG();
      addJournalLine(text);
      FLSLOG();
      break;
    default: break;
  }
}

void LOGOFF() { setJournal(-1, 0, 0); }

}  // namespace trevan
