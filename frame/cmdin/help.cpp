// Command input library: the HELP menu and its help texts.
//
// The menu keeps the entry names in the order they were installed; each
// entry's routine lives in the routine registry, so a program may add its
// own entries beside the four of the library. The texts are built line by
// line in the message buffer and issued with severity 0, one message per
// paragraph.
#include "frame/cmdin/help.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/cmdin/requests.h"
#include "frame/cmdin/state.h"
#include "frame/messages/notixa.h"
#include "frame/callout/osutil.h"
#include "frame/config/sysid.h"

namespace trevan {

namespace {

// The HELP menu.
struct HelpMenu {
  std::vector<std::string> entries;  // entry names, upper-cased, trimmed, in installation order
  int defaultChoice = 1;             // the entry offered as default by the next HELP (from 1)
};

HelpMenu menu;

// Prefix of the registry names of the entries' routines.
constexpr std::string_view kRoutinePrefix = "HELP MENU ";
// The entry that is offered only while a program version routine is registered.
constexpr std::string_view kStatusListEntry = "STATUS-LIST";

// Field sizes of a version record as the texts use it.
constexpr std::size_t kVersionName = 20;
constexpr std::size_t kVersionTitle = 80;
constexpr std::size_t kVersionText = 20;
constexpr std::size_t kVersionNotes = 80;
constexpr std::size_t kVersionDate = 20;

// The six fields of one version record.
struct VersionFields {
  PaddedText name{kVersionName};      // library or program name
  PaddedText title{kVersionTitle};    // title
  PaddedText version{kVersionText};   // version
  PaddedText update{kVersionText};    // implementation update
  PaddedText notes{kVersionNotes};    // special notes
  PaddedText date{kVersionDate};      // release date
};

// Calls the version routine `routine` by name; false when it is not registered.
bool readVersion(std::string_view routine, VersionFields& v) {
  CALLV6(routine, v.name, v.title, v.version, v.update, v.notes, v.date);
  int status = 0;
  CALSTS(1, status);
  return status == 0;
}

// `text` upper-cased (ASCII), cut to an entry name and trimmed.
std::string entryName(std::string_view text) {
  std::string name(trimBlanks(text.substr(0, std::min<std::size_t>(text.size(),
                                                                    kHelpEntryWidth))));
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

// The registry name of the routine of entry `name`.
std::string routineName(std::string_view name) {
  return std::string(kRoutinePrefix) + std::string(name);
}

// Whether `entry` names the entry `own`.
bool isEntry(const PaddedText& entry, std::string_view own) {
  return entryName(entry.view()) == own;
}

// Whether an implementation update counts as none.
bool noUpdate(std::string_view update) {
  const std::string_view u = trimBlanks(update);
  return u.empty() || u == "None" || u == "none" || u == "NONE";
}

// One line of the table of special keys: the key and what it does.
void keyLine(std::string_view key, std::string_view function) {
  MSGPUT("  $$     $$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$");
  MSGCHR(key);
  MSGCHR(function);
}

}  // namespace

void HLPINS(std::string_view name, TextRoutine routine, int& status) {
  const std::string upper = entryName(name);
  if (std::find(menu.entries.begin(), menu.entries.end(), upper) != menu.entries.end()) {
    MSGPUT(upper + " command already exists in HELP menu");
    status = 1;
  } else if (static_cast<int>(menu.entries.size()) >= kHelpMenuMaxEntries) {
    MSGPUT("Too many commands in HELP menu. Max");
    MSGADI(1, kHelpMenuMaxEntries);
    MSGADD(1, "allowed");
    status = 2;
  } else {
    REGRUT(routine, routineName(upper), status);
    if (status == 0) {
      menu.entries.push_back(upper);
      return;
    }
    MSGPUT("Cannot install command callback routine");
  }
  MSGPUT("Cannot install");
  MSGADD(1, upper);
  MSGADD(1, "in HELP menu");
  MSGUSE(1);
}

void HLPCMD() {
  VersionFields program;
  const bool hasProgram = readVersion("VERSION_0", program);
  std::vector<std::string_view> offered;
  for (const std::string& e : menu.entries)
    if (hasProgram || e != kStatusListEntry) offered.push_back(e);
  if (offered.empty()) return;

  int choice = 0;
  NXTALT(choice, std::max(menu.defaultChoice, 1), "Help", offered,
         static_cast<int>(kHelpEntryWidth));
  if (CHKABT() != 0) return;
  menu.defaultChoice = choice;

  const std::string entry(offered[static_cast<std::size_t>(choice - 1)]);
  PaddedText argument(entry, kHelpEntryWidth);
  // The call status is that of this call, set when it has ended, whatever
  // the entry's routine called by name on its way.
  CALLC1(routineName(entry), argument);
  int status = 0;
  CALSTS(1, status);
  if (status != 0) {
    MSGPUT("Cannot execute callback routine for HELP command:");
    MSGADD(1, entry);
    MSGUSE(1);
  }
}

void HLPSUP(PaddedText& entry) {
  if (!isEntry(entry, "SUPPORT")) return;
  VersionFields program;
  if (!readVersion("VERSION_0", program)) return;

  PaddedText installation(50), processor(50), os(80), date(11), time(8);
  int cpuId = 0;
  int letterCase = 0;
  SYSIDN(installation, processor, os, cpuId, letterCase);
  DATNOW(date);
  TIMNOW(time);

  MSGPUT("Please enclose the following information at a");
  MSGADD(1, "support request:");
  MSGPUT(" ");
  MSGPUT("Program          :");
  MSGADD(2, program.name);
  MSGADD(2, program.version);
  MSGUSE(0);

  MSGPUT("Impl. update     :");
  MSGADD(2, noUpdate(program.update) ? std::string_view("None") : program.update.view());
  MSGPUT("Program date     :");
  MSGADD(2, program.date);
  MSGPUT("Access time      :");
  MSGADD(2, date);
  MSGADD(1, time);
  MSGUSE(0);

  MSGPUT("Installation     :");
  MSGADD(2, installation);
  MSGPUT("Operating system :");
  MSGADD(2, os);
  MSGPUT("Computer         :");
  MSGADD(2, processor);
  MSGPUT("CPU id           :");
  MSGADI(2, cpuId);
  MSGPUT(" ");
  MSGUSE(0);

  int listed = 0;
  for (int n = 1;; ++n) {
    VersionFields library;
    if (!readVersion("VERSION_" + std::to_string(n), library)) break;
    if (n == 1) {
      MSGPUT("Library      Version      Date               I");
      MSGADD(0, "mplementation update");
    }
    MSGPUT("$$$$$$$$$$   $$$$$$$$$    $$$$$$$$$$$$$$$$$  $");
    MSGADD(0, "$$$$$$$$$$$$$$$$$$$$$$");
    MSGCHR(library.name);
    MSGCHR(library.version);
    MSGCHR(library.date);
    MSGCHR(noUpdate(library.update) ? std::string_view(" ") : library.update.view());
    MSGUSE(0);
    ++listed;
  }
  if (listed > 0) {
    MSGPUT(" ");
    MSGUSE(0);
  }
}

void HLPSYN(PaddedText& entry) {
  if (!isEntry(entry, "GENERAL-SYNTAX")) return;
  const CmdInputState& s = cmdInput();

  MSGPUT(" ");
  MSGPUT("--------------------");
  MSGADD(1, "Selection between alternatives");
  MSGADD(1, "--------------------");
  MSGUSE(0);

  MSGPUT(" ");
  MSGPUT("Matching is case insensitive and the alternative");
  MSGADD(1, "can be abbreviated up to each hyphen (-) as long");
  MSGADD(1, "as the abbreviation is unique.");
  MSGUSE(0);

  MSGPUT(" ");
  MSGPUT("COMMAND-INPUT-FILE may eg. be abbreviated");
  MSGADD(1, "as C-I-F or COMM or co-i");
  MSGUSE(0);

  MSGPUT(" ");
  MSGPUT("------------------------------");
  MSGADD(1, "Text input");
  MSGADD(1, "------------------------------");
  MSGUSE(0);

  MSGPUT(" ");
  MSGPUT("Text must be given in single quotes ('') if it");
  MSGADD(1, "contains blanks or special keys (");
  MSGADD(1, std::string(1, s.abortLineKey));
  MSGADD(1, s.abortKey);
  MSGADD(1, std::string(1, s.defaultsKey));
  MSGADD(1, ").");
  MSGADD(1, "To insert a quote in a text, type it twice.");
  MSGPUT("In most or all cases, text input will be");
  MSGADD(1, "converted to upper case.");
  MSGUSE(0);

  MSGPUT(" ");
  MSGPUT("----------------------");
  MSGADD(1, "See also HELP SPECIAL-KEYS");
  MSGADD(1, "----------------------");
  MSGPUT(" ");
  MSGUSE(0);
}

void HLPKEY(PaddedText& entry) {
  if (!isEntry(entry, "SPECIAL-KEYS")) return;
  const CmdInputState& s = cmdInput();

  MSGPUT(" ");
  MSGPUT("KEY(S)   Function");
  MSGPUT("------   ------------------------------------------");
  MSGUSE(0);

  keyLine("?", "Give short help text");
  keyLine("!", "Prefix operating system command");
  keyLine(std::string(1, s.defaultsKey), "Accept as many defaults as possible");
  MSGUSE(0);

  keyLine(",", "Accept one default");
  keyLine(s.abortKey, "Abort the command");
  keyLine(std::string(1, s.abortLineKey), "Abort input on command line");
  MSGUSE(0);

  MSGPUT(" ");
  MSGUSE(0);
}

void HLPSTS(PaddedText&) {
  int flag = 0;
  ISPICK(flag);
  STSLST(flag);
}

void KORVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date) {
  name.assign("KORDIN");
  title.assign("QRXS Command Input Library");
  version.assign("7.1-02");
  update.blank();
  notes.blank();
  date.assign(" 2-DEC-2005");
}

int helpMenuEntryCount() { return static_cast<int>(menu.entries.size()); }

void clearHelpMenu() { menu = HelpMenu{}; }

void resetHelpMenuForTests() { menu = HelpMenu{}; }

}  // namespace trevan
