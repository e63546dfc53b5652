// The command loop: MERGE, COPY and EXIT, and the card rules between the
// input files and the output file.
//
// The loop's state for one command lives in one block (CommandLoop): the
// prefixes and formats of the command, the type and offsets of the current
// superelement type, the load-case statistics of each input file, the
// counters and the one card being copied. Cards stream through that card;
// nothing grows with the files. Between unformatted files, runs of cards
// that the rules leave as they are (but for the load case) skip that card
// and go from the input buffer straight to the output buffer.
#include "combine/trvcmd.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include "combine/entry.h"
#include "combine/loadsfile.h"
#include "combine/offset_cards.h"
#include "combine/passthrough.h"
#include "frame/cmdin/files.h"
#include "frame/cmdin/pick_hooks.h"
#include "frame/cmdin/requests.h"
#include "frame/messages/notixa.h"
#include "frame/config/options.h"
#include "frame/files/recfiles.h"
#include "frame/start/outcome.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// Lowest and highest load case before any load was seen: beyond every
// number a load card can give (an offset of 99999999 takes the numbers past
// 99999999, which must not read as "no load seen").
constexpr long long kNoLowest = std::numeric_limits<long long>::max();
constexpr long long kNoHighest = std::numeric_limits<long long>::min();

// Length of a file prefix and of a file name in messages.
constexpr std::size_t kPrefixLength = 50;
// Length of a format word.
constexpr std::size_t kFormatLength = 11;

// Load-case statistics of one input file.
struct LoadCaseStats {
  long long lowest = kNoLowest;    // lowest load-case number after the offset
  long long highest = kNoHighest;  // highest load-case number after the offset
  bool addedMass = false;          // the file holds BEMASS1 cards
};

// The command loop's state; nothing of it survives a run.
struct CommandLoop {
  int inputFiles = 0;                           // 2 for MERGE, 1 for COPY
  std::array<PaddedText, 2> inputPrefix = {PaddedText(kPrefixLength),
                                           PaddedText(kPrefixLength)};  // input file prefixes
  PaddedText outputPrefix{kPrefixLength};       // output file prefix
  PaddedText inputFormat{kFormatLength};        // "UNFORMATTED" or "FORMATTED"
  PaddedText outputFormat{kFormatLength};       // "UNFORMATTED" or "FORMATTED"
  bool inputFormatted = false;                  // the input files are formatted
  bool outputFormatted = false;                 // the output file is formatted
  int type = 1;                                 // superelement type number
  std::array<int, 2> offset = {0, 0};           // load-case offset of each input file
  PaddedText namePart{8};                       // "L" and the type number
  PaddedText fileName{kPrefixLength};           // name of the current input file, for messages
  std::array<LoadCaseStats, 2> stats;           // statistics of each input file
  bool ownDateWritten = false;                  // the own DATE card is written
  int writeCounter = 0;                         // records written to the output file
  int readCounter = 0;                          // records read from the current input file
  bool outputBackedUp = false;                  // opening the output moved a file of its name to ".bak"
  LoadsCard card;                               // the card being copied
  // Plain unformatted cards may go straight from buffer to buffer (off
  // only in tests, which compare the two ways).
  bool passThrough = true;
};

// The one state block of the command loop.
CommandLoop& loop() {
  static CommandLoop state;
  return state;
}

// The word of the name of `card` (its first 8 characters).
std::uint64_t cardWord(const LoadsCard& card) {
  const std::string_view name = card.name.view();
  std::uint64_t w;
  if (name.size() >= 8) {
    std::memcpy(&w, name.data(), sizeof w);
    return w;
  }
  std::array<char, 8> n;
  n.fill(' ');
  std::memcpy(n.data(), name.data(), name.size());
  std::memcpy(&w, n.data(), sizeof w);
  return w;
}

// Issues the message in the buffer at `severity`.
void issue(int severity) { MSGUSE(severity); }

// The composed name prefix + name part + ".FEM", cut to 50 characters.
PaddedText messageFileName(std::string_view prefix, std::string_view namePart) {
  PaddedText name(kPrefixLength);
  FILNAM(trimBlanks(prefix), trimBlanks(namePart), trimBlanks(trvUnits().loadsExtension), name);
  return name;
}

// Adds to the report in the buffer the line that the output file of the
// current superelement type is incomplete, naming the ".bak" copy of the
// file it replaced when there is one.
void addIncompleteOutputLine() {
  CommandLoop& s = loop();
  const std::string name(trimBlanks(messageFileName(s.outputPrefix, s.namePart)));
  // The names fill value fields of their own lengths (a "$" in them stays text).
  std::string line = "OUTPUT FILE " + std::string(std::max<std::size_t>(name.size(), 1), '$') +
                     " IS INCOMPLETE";
  if (s.outputBackedUp)
    line += ", THE FORMER ONE IS " + std::string(name.size() + 4, '$');
  MSGPUT(line);
  MSGCHR(name);
  if (s.outputBackedUp) MSGCHR(name + ".bak");
}

// Reports a failed open, read, write or close of `fileName`; with
// `outputIncomplete` the report ends with the line that the output file is
// incomplete. A failure of the run (outcome.h).
void reportFileError(std::string_view what, std::string_view fileName, int iostat,
                     bool withLine, int line, bool outputIncomplete = false) {
  noteRunError();
  MSGPUT(what);
  const std::string_view name = trimBlanks(fileName);
  if (withLine) {
    // The name fills a value field of its own length, so that a "$" in it is
    // never taken for the field of the line number.
    MSGPUT(std::string(std::max<std::size_t>(name.size(), 1), '$'));
    MSGPUT("AT LINE NUMBER $$$$$$$$ ");
    MSGCHR(name);
    MSGINT(line);
  } else {
    MSGPUT(name);
  }
  MSGOPR(iostat);
  if (outputIncomplete) addIncompleteOutputLine();
  issue(-1);
}

// Largest load-case number a file's single-precision field holds exactly.
constexpr long long kExactLoadCases = 16777216;

// The text of a range-report line: `label`, then `value` in a field of 8
// columns and a blank, or in as many columns as it needs when that is more.
// The value's field is filled after MSGPUT with putReportNumber.
std::string reportLine(std::string_view label, long long value) {
  const std::size_t width = std::max<std::size_t>(8, std::to_string(value).size());
  return std::string(label) + std::string(width, '$') + " ";
}

// Fills the next value field with `value` (see reportLine).
void putReportNumber(long long value) {
  if (value >= -9999999 && value <= 99999999) {
    MSGINT(static_cast<int>(value));
  } else {
    MSGCHR(std::to_string(value));
  }
}

// A load-case number as the 8-column report shows it.
int reportNumber(long long n) {
  if (n > 999999999) return 999999999;
  if (n < -99999999) return -99999999;
  return static_cast<int>(n);
}

// Asks for a superelement type in 0 to 9999999 (any other number is an
// illegal answer). Returns false when the request was aborted.
bool askType(int& type) {
  NXTINT(type, 1, "Superelement type number", 0, kMaxSuperelementType,
         "SUPERELEMENT TYPE NUMBER MUST LIE BETWEEN 0 AND 9999999");
  return CHKABT() != 1;
}

// Whether a file of the output file's name exists (opening the output then
// moves it to the name with ".bak" appended). The name is composed as the
// open composes it.
bool outputFileExists() {
  const CommandLoop& s = loop();
  PaddedText full(kMaxFileNameLength);
  FILNAM(s.outputPrefix, s.namePart, trvUnits().loadsExtension, full);
  std::error_code ec;
  return std::filesystem::exists(recio::resolveName(full.trimmed(), false), ec);
}

// Opens the files of the current superelement type. Returns false after
// reporting a failed open.
bool openFiles() {
  CommandLoop& s = loop();
  const TrvUnits& u = trvUnits();
  const std::array<int, 2> units = {u.firstInputUnit, u.secondInputUnit};
  for (int i = 0; i < s.inputFiles; ++i) {
    FILIDT("PUT-IDENT", "LOADS-INTERFACE-FILE", s.inputPrefix[i], s.namePart);
    int iostat = 0;
    OPNOLD(units[i], s.inputPrefix[i], s.namePart, u.loadsExtension, "OLD", s.inputFormat,
           iostat);
    if (iostat != 0) {
      reportFileError("ERROR OPENING LOADS INTERFACE FILE",
                      messageFileName(s.inputPrefix[i], s.namePart), iostat, false, 0);
      return false;
    }
  }
  FILIDT("PUT-IDENT", "LOADS-INTERFACE-FILE", s.outputPrefix, s.namePart);
  s.outputBackedUp = outputFileExists();
  int iostat = 0;
  OPNOLD(u.outputUnit, s.outputPrefix, s.namePart, u.loadsExtension, "NEW", s.outputFormat,
         iostat);
  if (iostat != 0) {
    reportFileError("ERROR OPENING LOADS INTERFACE FILE",
                    messageFileName(s.outputPrefix, s.namePart), iostat, false, 0);
    return false;
  }
  return true;
}

// Writes the current card of `s` to `unit`, first the own DATE card when it
// is due. Returns false after reporting a failed write.
bool writeCard(CommandLoop& s, int unit, bool dateRule, std::uint64_t word) {
  int iostat = 0;
  if (dateRule && !s.ownDateWritten && word != kDateWord) {
    PaddedText name(10), title(100), version(10), update(10), notes(100), date(11);
    TRVVRS(name, title, version, update, notes, date);
    IFDATE(unit, s.outputFormatted, name, version, date, s.writeCounter, iostat);
    if (iostat != 0) {
      reportFileError("ERROR WRITING TO LOADS INTERFACE FILE",
                      messageFileName(s.outputPrefix, s.namePart), iostat, true,
                      s.writeCounter, true);
      return false;
    }
    s.ownDateWritten = true;
  }
  IFWRIT(unit, s.outputFormatted, s.card, s.writeCounter, iostat);
  if (iostat != 0) {
    reportFileError("ERROR WRITING TO LOADS INTERFACE FILE",
                    messageFileName(s.outputPrefix, s.namePart), iostat, true, s.writeCounter,
                    true);
    return false;
  }
  return true;
}

// Shows the file name and the first text lines of a TEXT or DATE card.
void showTextCard() {
  CommandLoop& s = loop();
  MSGPUT(s.fileName.trimmed());
  issue(0);
  long long n = nearestInteger(s.card.values[2]);
  if (n > kCardShownLines) n = kCardShownLines;
  if (n > static_cast<long long>(s.card.lines.size()))
    n = static_cast<long long>(s.card.lines.size());
  if (n <= 0) return;
  for (long long k = 0; k < n; ++k) MSGPUT(s.card.lines[static_cast<std::size_t>(k)]);
  issue(0);
}

// Passes the cards of the unformatted input `unit` that qualify straight
// to the unformatted output (passthrough.h), and notes them as the loop
// would have: the load-case range, added mass, the last card's name and
// the record counters.
void passCardsThrough(CommandLoop& s, int unit, int outputUnit, LoadCaseStats& stats,
                      float offset, bool dropMass, std::uint64_t& lastWord, bool& droppingRest) {
  const PassScan scan = scanPassThrough(unit, outputUnit, offset, dropMass);
  if (scan.bytes == 0) return;
  if (scan.lowest <= scan.highest) {
    for (const float value : {scan.lowest, scan.highest}) {
      const long long number = nearestInteger(value);
      if (number < stats.lowest) stats.lowest = number;
      if (number > stats.highest) stats.highest = number;
    }
  }
  if (scan.anyNaN) {
    if (0 < stats.lowest) stats.lowest = 0;
    if (0 > stats.highest) stats.highest = 0;
  }
  if (scan.addedMass) stats.addedMass = true;
  lastWord = scan.lastWord;
  droppingRest = false;
  commitPassThrough(unit, outputUnit, scan);
  s.readCounter += scan.records;
  s.writeCounter += scan.records;
}

// What became of one input file.
enum class FileOutcome { Ended, EndedAtIend, Failed };

// Copies input file `i` (0-based) to the output file by the card rules.
FileOutcome copyInputFile(int i) {
  CommandLoop& s = loop();
  const TrvUnits& u = trvUnits();
  const int unit = i == 0 ? u.firstInputUnit : u.secondInputUnit;
  const int outputUnit = u.outputUnit;
  const bool last = i == s.inputFiles - 1;
  LoadCaseStats& stats = s.stats[static_cast<std::size_t>(i)];
  const float offset = static_cast<float>(s.offset[static_cast<std::size_t>(i)]);

  s.readCounter = 0;
  s.fileName = messageFileName(s.inputPrefix[i], s.namePart);
  int eof = 0, complete = 0, iostat = 0;
  // The card held over from before belongs to no file of this command.
  detachCardLookahead();
  IFREAD(unit, s.inputFormatted, s.card, kCardValueCapacity, eof, complete, s.readCounter,
         iostat);
  std::uint64_t lastWord = kBlankWord;
  bool droppingRest = false;  // the card dropped last came in pieces and goes on
  // (The frames are matched as they lie in memory on a little-endian machine.)
  const bool passing = s.passThrough && !s.inputFormatted && !s.outputFormatted &&
                       std::endian::native == std::endian::little;
  while (iostat == 0 && eof == 0) {
    if (passing && s.ownDateWritten) {
      passCardsThrough(s, unit, outputUnit, stats, offset, i == 1 && s.stats[0].addedMass,
                       lastWord, droppingRest);
    }
    IFREAD(unit, s.inputFormatted, s.card, kCardValueCapacity, eof, complete, s.readCounter,
           iostat);
    if (iostat != 0) break;
    const std::uint64_t word = cardWord(s.card);
    lastWord = word;
    // The further pieces of a dropped card are dropped with it.
    if (droppingRest && word == kBlankWord) {
      droppingRest = complete == 0;
      continue;
    }
    droppingRest = false;

    // 1. TEXT and DATE cards are shown; an IDENT card of another type is warned of.
    if (word == kTextWord || word == kDateWord) {
      showTextCard();
    } else if (word == kIdentWord) {
      const long long v2 = nearestInteger(s.card.values[1]);
      if (v2 != s.type) {
        MSGPUT("WRONG SUPERELEMENT TYPE NUMBER $$$$$$");
        MSGINT(reportNumber(v2));
        MSGPUT("ON IDENT CARD OF LOADS INTERFACE FILE");
        MSGPUT(s.fileName.trimmed());
        issue(2);
      }
    }
    // 2. Load-case offset and statistics; added-mass cards.
    const int valueIndex = offsetIndexOf(word);
    if (valueIndex >= 0) {
      float& v = s.card.values[static_cast<std::size_t>(valueIndex)];
      v = v + offset;
      const long long lc = nearestInteger(v);
      if (lc < stats.lowest) stats.lowest = lc;
      if (lc > stats.highest) stats.highest = lc;
    } else if (word == kBemass1Word) {
      stats.addedMass = true;
      if (i == 1 && s.stats[0].addedMass) {
        droppingRest = complete == 0;
        continue;
      }
    }
    // 3. IDENT of the first file only; IEND of the last file only; the
    // own DATE card before the first other card.
    if (word == kIdentWord) {
      if (i != 0) {
        droppingRest = complete == 0;
      } else if (!writeCard(s, outputUnit, false, word)) {
        return FileOutcome::Failed;
      }
    } else if (word == kIendWord) {
      if (!last) return FileOutcome::EndedAtIend;
      if (!writeCard(s, outputUnit, false, word)) return FileOutcome::Failed;
    } else if (!writeCard(s, outputUnit, true, word)) {
      return FileOutcome::Failed;
    }
  }
  if (iostat != 0) {
    reportFileError("ERROR READING FROM LOADS INTERFACE FILE", s.fileName, iostat, true,
                    s.readCounter, true);
    return FileOutcome::Failed;
  }
  // 14. The file ended without its IEND card.
  if (lastWord != kIendWord) {
    MSGPUT("CARD TYPE IEND NOT FOUND ON FILE");
    MSGPUT(s.fileName.trimmed());
    issue(2);
  }
  return FileOutcome::Ended;
}

// Closes the files of the current superelement type. Returns false after
// reporting a failed close.
bool closeFiles() {
  CommandLoop& s = loop();
  const TrvUnits& u = trvUnits();
  const std::array<int, 2> units = {u.firstInputUnit, u.secondInputUnit};
  for (int i = 0; i < s.inputFiles; ++i) {
    int iostat = 0;
    IFCLOS(units[i], iostat);
    if (iostat != 0) {
      reportFileError("ERROR CLOSING LOADS INTERFACE FILE",
                      messageFileName(s.inputPrefix[i], s.namePart), iostat, false, 0);
      return false;
    }
  }
  int iostat = 0;
  IFCLOS(u.outputUnit, iostat);
  if (iostat != 0) {
    reportFileError("ERROR CLOSING LOADS INTERFACE FILE",
                    messageFileName(s.outputPrefix, s.namePart), iostat, false, 0, true);
    return false;
  }
  return true;
}

// Reports the load-case ranges and the warnings of the superelement type.
void reportRanges() {
  CommandLoop& s = loop();
  for (int i = 0; i < s.inputFiles; ++i) {
    LoadCaseStats& st = s.stats[static_cast<std::size_t>(i)];
    if (st.lowest == kNoLowest) st.lowest = 0;
    if (st.highest == kNoHighest) st.highest = 0;
    const long long offset = s.offset[static_cast<std::size_t>(i)];
    MSGPUT(reportLine("AFTER ADDING LOADCASE OFFSET OF ", offset));
    MSGPUT(reportLine("LOWEST LOADCASE NUMBER IS       ", st.lowest));
    MSGPUT(reportLine("HIGHEST LOADCASE NUMBER IS      ", st.highest));
    putReportNumber(offset);
    putReportNumber(st.lowest);
    putReportNumber(st.highest);
    MSGPUT(messageFileName(s.inputPrefix[i], s.namePart).trimmed());
    issue(0);
    // Numbers beyond 2^24 come out of the file's reals rounded; 2^24 itself
    // may be a rounded 2^24 + 1, so it is warned of too.
    if (st.highest >= kExactLoadCases || st.lowest <= -kExactLoadCases) {
      MSGPUT("LOADCASE NUMBERS ABOVE 16777216 ARE NOT HELD EXACTLY");
      MSGPUT(messageFileName(s.inputPrefix[i], s.namePart).trimmed());
      issue(2);
    }
    if (st.lowest == 0 && st.highest == 0) {
      MSGPUT("NO LOADS FOUND ON FILE");
      issue(1);
    } else if (st.lowest <= 0) {
      MSGPUT("NEGATIVE OR ZERO LOADCASE NUMBERS ILLEGAL");
      issue(2);
    }
  }
  if (s.inputFiles == 2) {
    if (s.stats[0].highest >= s.stats[1].lowest) {
      MSGPUT("LOADCASE NUMBERS ARE OVERLAPPING");
      MSGPUT("ON THE TWO FILES");
      issue(1);
    }
    if (s.stats[0].addedMass && s.stats[1].addedMass) {
      MSGPUT("ADDED MASS DETECTED ON BOTH FILES");
      MSGPUT("ONLY MASS FROM FIRST FILE IS USED");
      issue(1);
    }
  }
}

// Asks for the prefixes and formats of a command. Returns false when a
// request was aborted.
bool askPrefixesAndFormats() {
  CommandLoop& s = loop();
  const std::string_view blank = trvUnits().defaultPrefix;
  const std::array<std::string_view, 2> prompts = {"First input file prefix",
                                                   "Second input file prefix"};
  for (int i = 0; i < s.inputFiles; ++i) {
    int count = static_cast<int>(kPrefixLength);
    NXTTXT(s.inputPrefix[i], count, blank, prompts[i]);
    if (CHKABT() == 1) return false;
  }
  int count = static_cast<int>(kPrefixLength);
  NXTTXT(s.outputPrefix, count, blank, "Output file prefix");
  if (CHKABT() == 1) return false;

  const std::array<std::string_view, 2> formats = {"UNFORMATTED", "FORMATTED"};
  int index = 1;
  NXTALT(index, 1, "Input file format", formats, static_cast<int>(kFormatLength));
  if (CHKABT() == 1) return false;
  s.inputFormatted = index == 2;
  s.inputFormat.assign(s.inputFormatted ? formats[1] : formats[0]);
  index = 1;
  NXTALT(index, 1, "Output file format", formats, static_cast<int>(kFormatLength));
  if (CHKABT() == 1) return false;
  s.outputFormatted = index == 2;
  s.outputFormat.assign(s.outputFormatted ? formats[1] : formats[0]);
  return true;
}

// Runs one superelement type of the command. Returns false when the command
// ends (an abort, a file error, or no more types).
bool runSuperelementType() {
  CommandLoop& s = loop();
  if (!askType(s.type)) return false;
  NXTINT(s.offset[0], 0, "Offset load case no. from first input file");
  if (CHKABT() == 1) return false;
  if (s.inputFiles == 2) {
    NXTINT(s.offset[1], 0, "Offset load case no. from second input file");
    if (CHKABT() == 1) return false;
  }
  s.namePart = superelementNamePart(s.type);
  if (!openFiles()) return false;

  s.writeCounter = 0;
  s.ownDateWritten = false;
  for (LoadCaseStats& st : s.stats) st = LoadCaseStats{};

  for (int i = 0; i < s.inputFiles; ++i) {
    if (copyInputFile(i) == FileOutcome::Failed) return false;
  }
  if (!closeFiles()) return false;
  reportRanges();

  const std::array<std::string_view, 2> answers = {"YES", "NO"};
  int index = 2;
  NXTALT(index, 2, "More superelement types", answers, 3);
  if (CHKABT() == 1) return false;
  return index == 1;
}

}  // namespace

PaddedText superelementNamePart(int type) {
  PaddedText part(8);
  std::string name(1, 'L');
  name += std::to_string(type);
  part.assign(name);
  return part;
}

bool isOffsetCard(std::string_view name, int& valueIndex) {
  if (usedLength(name) > 8) return false;
  const int index = offsetIndexOf(cardNameWord(name.substr(0, std::min<std::size_t>(name.size(), 8))));
  if (index < 0) return false;
  valueIndex = index;
  return true;
}

void TRVCMD() {
  CommandLoop& s = loop();
  const TrvUnits& u = trvUnits();
  PaddedText interface(10);
  int status = 0;
  ARGTXT("INTERFACE", interface, status);
  if (interface.trimmed() == "PICK") pickHooks().MNUMOD(1);
  OPNCMD(u.commandFileUnit, u.commandExtension);

  const std::array<std::string_view, 3> commands = {"MERGE", "COPY", "EXIT"};
  for (;;) {
    int index = 0;
    NXTCOM(index, "# ", commands, 50);
    if (CHKABT() == 1) continue;
    if (index == 1) {
      s.inputFiles = 2;
    } else if (index == 2) {
      s.inputFiles = 1;
    } else {
      return;
    }
    if (!askPrefixesAndFormats()) continue;
    while (runSuperelementType()) {
    }
  }
}

void resetCommandLoopForTests() { loop() = CommandLoop{}; }

void usePassThroughForTests(bool on) { loop().passThrough = on; }

}  // namespace trevan
