// Command input library: state, start-up, line reading and tokens.
//
// A line is read when the previous one is used up (or a command request
// asks for a new one); comment lines ("%") and operating-system lines ("!")
// are handled while reading and never give a token. The scan hands out one
// logical character at a time (GETCAI): apostrophes open and close texts, a
// doubled apostrophe inside a text is a literal one, a run of blanks is one
// separator and reads as "," or ";" when one follows, and the end of the
// line reads as ",". GETPAR builds the token from these characters, logs it
// on the log line and notices the special keys.
#include "frame/cmdin/state.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "frame/cmdin/help.h"
#include "frame/cmdin/log.h"
#include "frame/cmdin/pick_hooks.h"
#include "frame/messages/notixa.h"
#include "frame/config/options.h"
#include "frame/files/recfiles.h"
#include "frame/start/outcome.h"
#include "frame/text/fields.h"
#include "platform/recio.h"

namespace trevan {

namespace {

CmdInputState state;

// Upper-cases ASCII letters of `c`.
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The trimmed text upper-cased, cut or blank-padded to `width` characters.
std::string upperField(std::string_view text, std::size_t width) {
  std::string out(width, ' ');
  for (std::size_t i = 0; i < width && i < text.size(); ++i) out[i] = upperAscii(text[i]);
  return out;
}

// Writes the pending journal comment lines to the journal and drops them.
void flushJournalLines() {
  CmdInputState& s = state;
  if (s.journalUnit >= 0) {
    for (const std::string& line : s.journalLines) {
      std::string text(trimBlanks(line));
      if (text.empty()) text.push_back(' ');
      if (recio::write(s.journalUnit, text) != recio::kOk) break;
    }
  }
  s.journalLines.clear();
}

// Whether `c` separates tokens outside a text.
bool isSeparator(char c) { return c == ' ' || c == ','; }

// Sets the input line to `text`, blank-padded.
void setInputLine(std::string_view text) { state.inputLine.assign(text); }

// Reads lines until one holds input (steps of GETPAR for a new line). Sets
// the first logical character of the new line into c/apostrophes/inText.
void readNewLine(std::string_view prompt, char& c, int& apostrophes, int& inText) {
  CmdInputState& s = state;
  int failures = 0;
  s.gaveUp = 0;
  PaddedText line(kInputLineLength);
  bool ready = false;
  while (!ready) {
    if (failures >= s.maxTries) {
      noteRequestGivenUp();
      setInputLine(s.abortKey);
      s.gaveUp = 1;
      break;
    }
    WRTPRM(s.outputUnit, prompt);
    int eof = 0;
    int iostat = 0;
    RDLINE(s.currentUnit, line, eof, iostat);
    if (eof != 0) {
      if (ISTERM()) {
        if (!s.commandRequest) noteInputEndedInCommand();
        ECHLIN("* TERMINATED BY END-OF-FILE OR CONTROL-Z");
        setInputLine(s.abortKey);
        s.gaveUp = 1;
        break;
      }
      ECHLIN("END OF COMMAND INPUT FILE");
      SETTRM();
      if (FRCEXT(" ")) {
        if (s.commandRequest) {
          ECHLIN("PROGRAM EXIT REQUESTED FROM COMMAND LINE");
          setInputLine("EXIT");
        } else {
          // A value is pending: the command is aborted here and the next
          // command request gives EXIT (forced exit at the terminal).
          noteInputEndedInCommand();
          setInputLine(s.abortKey);
        }
        break;
      }
      continue;
    }
    if (iostat != 0) {
      PaddedText text(80);
      IOSMSG(iostat, text);
      ECHLIN(text.trimmed());
      ++failures;
      SETTRM();
      continue;
    }
    const int last = LSTNBL(line);
    const int first = FRSNBL(line);
    const bool fromFile = !ISTERM();
    if (last > 0 && line[first - 1] == '%') {
      flushJournalLines();
      const bool silent = first < kInputLineLength && line[first] == '%';
      if (!silent) {
        if (s.journalUnit >= 0) recio::write(s.journalUnit, line.trimmed());
        if (fromFile) ECHLIN(line.trimmed());
      }
      continue;
    }
    if (last > 0 && line[first - 1] == '!') {
      std::string_view rest = line.view().substr(static_cast<std::size_t>(first),
                                                 static_cast<std::size_t>(last - first));
      if (LSTNBL(rest) > 0) OSCMND(rest);
      continue;
    }
    if (fromFile) ECHLIN(line.view().substr(0, static_cast<std::size_t>(std::max(last, 1))));
    s.inputLine = line;
    ready = true;
  }
  // A "$" before the first apostrophe turns the whole line into the abort key.
  std::string_view view = s.inputLine.view();
  const std::size_t quote = view.find('\'');
  if (view.substr(0, quote).find(s.abortLineKey) != std::string_view::npos)
    setInputLine(s.abortKey);
  s.scanPos = 0;
  s.lineState = 0;
  inText = 0;
  GETCAI(c, apostrophes, inText);
  const bool logEndsWithComma = s.logPos > 0 && s.logLine[s.logPos - 1] == ',';
  if ((!inText && (c == s.defaultsKey || c == ',')) || logEndsWithComma)
    s.lastSeparator = ',';
  else
    s.lastSeparator = ' ';
}

// Appends `n` apostrophes to the log line (no token characters).
void logApostrophes(int n) {
  CmdInputState& s = state;
  for (int i = 0; i < n; ++i) {
    if (s.logPos >= kInputLineLength) FLSLOG();
    if (s.logPos >= kInputLineLength) return;
    s.logLine[s.logPos++] = '\'';
  }
}

}  // namespace

CmdInputState& cmdInput() { return state; }

void resetCommandInputForTests() { state = CmdInputState{}; }

void KORINI(int maxTries, int integerLimit, int terminalInputUnit, int outputUnit) {
  CmdInputState& s = state;
  s.abortLineKey = '$';
  s.abortKey = "..";
  s.defaultsKey = ';';
  TXTCAS("UPPER");
  s.integerLimit = static_cast<double>(integerLimit);
  s.maxTries = maxTries;
  s.terminalUnit = terminalInputUnit;
  pickHooks().MNUUNI(terminalInputUnit);
  s.outputUnit = outputUnit;
  SETTRM();
  s.journalUnit = -1;
  s.journalFlag1 = 0;
  s.journalFlag2 = 0;
  s.showDefault = 1;
  s.logLine.blank();
  s.logPos = 0;
  s.tokenStart = 0;
  s.tokenEnd = -1;
  s.tokenLength = 0;
  s.gaveUp = 0;
  s.journalLines.clear();
  s.lineState = 2;
  s.requestFlag = 1;
  s.okFlag = 1;
  s.promptWriting = 1;
  // A person at a terminal sees the conversation: what goes to the message
  // log (prompts, echo, messages) also goes to standard output.
  const bool conversation = isatty(0) != 0 && recio::isOpen(terminalInputUnit) &&
                            recio::fileName(terminalInputUnit).empty();
  if (conversation) recio::setMirror(outputUnit, true);
  clearHelpMenu();
  int status = 0;
  HLPINS("SUPPORT", HLPSUP, status);
  HLPINS("GENERAL-SYNTAX", HLPSYN, status);
  HLPINS("SPECIAL-KEYS", HLPKEY, status);
  HLPINS("STATUS-LIST", HLPSTS, status);
}

void RDLINE(int unit, PaddedText& line, int& eof, int& iostat) {
  CmdInputState& s = state;
  eof = 0;
  iostat = 0;
  int pick = 0;
  PaddedText got(kInputLineLength);
  pickHooks().MNULIN(unit, got, pick);
  if (pick == -1) {
    eof = 1;
    return;
  }
  if (pick != 1) {
    std::string record;
    const int status = recio::read(unit, record);
    if (status == recio::kEndOfFile) {
      eof = 1;
      return;
    }
    if (status != recio::kOk) {
      iostat = status;
      return;
    }
    // Characters after the 512th are not read.
    got.assign(std::string_view(record).substr(0, std::min<std::size_t>(record.size(),
                                                                        kInputLineLength)));
  }
  const int first = FRSNBL(got);
  if (first <= kInputLineLength && got[first - 1] == '!') {
    line.assign(got.view());
    return;
  }
  if (s.caseOption == 1) TXTCNV(got, "Upper");
  s.caseOption = s.caseDefault;
  TXTCNV(got, "-Tab");
  line.assign(got.view());
}

void GETCAI(char& c, int& apostrophes, int& inText) {
  CmdInputState& s = state;
  if (s.scanPos < 0) SYSERR("GETCAI");
  apostrophes = 0;
  std::string_view line = s.inputLine.view();
  const int n = kInputLineLength;
  auto at = [&](int pos) { return line[static_cast<std::size_t>(pos - 1)]; };
  for (;;) {
    ++s.scanPos;
    if (s.scanPos > n) {
      c = ',';
      if (inText) {
        inText = 0;
        ++apostrophes;
      }
      return;
    }
    const char ch = at(s.scanPos);
    if (inText) {
      if (ch != '\'') {
        c = ch;
        return;
      }
      ++apostrophes;
      if (s.scanPos < n && at(s.scanPos + 1) == '\'') {
        ++s.scanPos;
        c = '\'';
        return;
      }
      inText = 0;
      continue;
    }
    if (ch == '\'') {
      inText = 1;
      ++apostrophes;
      continue;
    }
    if (ch == ' ') {
      int q = s.scanPos;
      while (q < n && at(q + 1) == ' ') ++q;
      // The end of the line reads as ",".
      const char next = q < n ? at(q + 1) : ',';
      if (next == ',') {
        s.scanPos = q + 1;
        while (s.scanPos < n && at(s.scanPos + 1) == ' ') ++s.scanPos;
        c = ',';
        return;
      }
      if (next == s.defaultsKey) {
        s.scanPos = q + 1;
        c = next;
        return;
      }
      s.scanPos = q;
      c = ' ';
      return;
    }
    if (ch == ',') {
      while (s.scanPos < n && at(s.scanPos + 1) == ' ') ++s.scanPos;
    }
    c = ch;
    return;
  }
}

void PUTCAR(char c, int apostrophes) {
  CmdInputState& s = state;
  if (s.logPos < 0 || s.tokenLength < 0) SYSERR("PUTCAR");
  if (s.logPos + apostrophes + 1 > kInputLineLength) FLSLOG();
  if (s.logPos + apostrophes + 1 <= kInputLineLength) {
    for (int i = 0; i < apostrophes; ++i) s.logLine[s.logPos++] = '\'';
    s.logLine[s.logPos++] = c;
  }
  if (s.tokenLength < kInputLineLength) s.tokenLine[s.tokenLength++] = c;
}

void GETPAR(std::string_view prompt, int& help) {
  CmdInputState& s = state;
  if (s.okFlag == 0 || s.requestFlag == 0) {
    MSGPUT(prompt);
    MSGPUT("NOT CALLED TRMNAT OR NXTCOM.");
    SYSERR("GETPAR");
  }
  const std::string promptText(prompt);  // the token line is also prompt scratch
  flushJournalLines();
  char c = s.lastSeparator;
  int apostrophes = 0;
  int inText = 0;
  s.tokenTaken = 1;
  s.requestFlag = 0;
  help = 0;
  if (s.lineState == 2) s.scanPos = kInputLineLength + 1;
  if (s.scanPos > kInputLineLength) readNewLine(promptText, c, apostrophes, inText);

  if (!inText && isSeparator(c)) {
    s.lastSeparator = c;
    GETCAI(c, apostrophes, inText);
  }
  if (s.logPos > 0) PUTCAR(s.lastSeparator, 0);
  s.tokenLine.blank();
  s.tokenLength = 0;
  s.tokenStart = s.logPos;

  bool firstIsKey = false;
  for (;;) {
    if (!inText && (isSeparator(c) || c == s.defaultsKey)) {
      // The ending character is not part of the token; apostrophes that
      // closed a text just before it are.
      logApostrophes(apostrophes);
      if (s.logPos < kInputLineLength) s.logLine[s.logPos] = ' ';
      if (c == s.defaultsKey) {
        --s.scanPos;
        s.lastSeparator = ',';
      } else {
        s.lastSeparator = c;
      }
      break;
    }
    PUTCAR(c, apostrophes);
    if (s.tokenLength == 1) firstIsKey = !inText && c == s.abortKey[0];
    if (s.tokenLength == 2 && firstIsKey && !inText && c == s.abortKey[1]) {
      s.okFlag = 0;
      break;
    }
    if (!inText && c == '?') {
      help = 1;
      break;
    }
    GETCAI(c, apostrophes, inText);
  }
  s.tokenEnd = s.logPos;
}

void NEWTRY(int tokens) {
  CmdInputState& s = state;
  if (tokens < 1) {
    MSGPUT("ILLEGAL PARAMETER");
    SYSERR("NEWTRY");
  }
  if (s.tokenTaken == 0) {
    MSGPUT("CALLED TWICE");
    SYSERR("NEWTRY");
  }
  s.tokenTaken = 0;
  s.logPos = std::clamp(s.tokenStart, 0, kInputLineLength);
  bool all = true;
  for (int k = 1; k < tokens; ++k) {
    if (s.logPos <= 0) {
      all = false;
      break;
    }
    --s.logPos;  // the separator before the token just removed
    bool inText = false;
    while (s.logPos > 0) {
      const char ch = s.logLine[s.logPos - 1];
      if (ch == '\'') inText = !inText;
      else if (!inText && isSeparator(ch)) break;
      --s.logPos;
    }
  }
  // The separator left before the removed tokens goes too; the next token
  // logs its own.
  s.tokenEnd = std::max(s.logPos - 1, 0);
  if (s.logPos > 0 && isSeparator(s.logLine[s.logPos - 1])) s.logPos = s.tokenEnd;
  for (int i = s.logPos; i < kInputLineLength; ++i) s.logLine[i] = ' ';
  if (ISTERM() && all) {
    s.lineState = 2;
  } else {
    setInputLine(s.abortKey);
    s.lastSeparator = ',';
    s.scanPos = 0;
    s.lineState = 0;
  }
  SETTRM();
  s.journalLines.clear();
}

void BLDPRM(PaddedText& built, int& length, std::string_view prompt,
            std::string_view defaultText) {
  CmdInputState& s = state;
  std::string text(trimBlanks(prompt));
  if (s.showDefault == 1) {
    const int first = FRSNBL(defaultText);
    const int last = LSTNBL(defaultText);
    text += "? /";
    if (last > 0)
      text += defaultText.substr(static_cast<std::size_t>(first - 1),
                                 static_cast<std::size_t>(last - first + 1));
    text += "/ ";
  } else {
    text += "? ";
  }
  const std::size_t room = built.size();
  if (text.size() > room) {
    text.resize(room);
    for (std::size_t i = room >= 3 ? room - 3 : 0; i < room; ++i) text[i] = '*';
  }
  built.assign(text);
  length = static_cast<int>(text.size());
}

void WRTPRM(int unit, std::string_view text) {
  if (state.promptWriting != 1) return;
  std::string line = " ";
  line += text;
  recio::writePartial(unit, line);
}

void TXTCAS(std::string_view option) {
  CmdInputState& s = state;
  const std::string word = upperField(option, 8);
  if (word == "UPPER   ") {
    s.caseOption = 1;
    s.caseDefault = 1;
  } else if (word == "INPUT   ") {
    s.caseOption = 2;
    s.caseDefault = 2;
  } else {
    MSGPUT("Illegal case option: $$$$$");
    MSGCHR(word);
    SYSERR("TXTCAS");
  }
}

bool FRCEXT(std::string_view onOff) {
  CmdInputState& s = state;
  if (!s.forcedExitRead) {
    s.forcedExitRead = true;
    PaddedText value(3);
    int status = 0;
    ARGTXT("FORCED-EXIT", value, status);
    s.forcedExit = status == 0 && upperField(value.view(), 3) == "ON ";
  }
  const std::string word = upperField(onOff, 3);
  if (word == "ON ") s.forcedExit = true;
  else if (word == "OFF") s.forcedExit = false;
  return s.forcedExit;
}

bool ISTERM() { return state.commandCount < 0; }

void SETTRM() {
  state.currentUnit = state.terminalUnit;
  state.commandCount = -1;
}

void SETINP(int unit, int count) {
  state.currentUnit = unit;
  state.commandCount = std::max(count, 0);
}

void PCKSET(int flag) {
  CmdInputState& s = state;
  if (flag != 0) {
    pickHooks().MNUMOD(1);
    s.okFlag = 0;
    s.promptWriting = 0;
  } else {
    pickHooks().MNUMOD(2);
    s.promptWriting = 1;
  }
}

void ISPICK(int& flag) { pickHooks().MNUINQ(flag); }

int journalUnit() { return state.journalUnit; }

void setJournal(int unit, int flag1, int flag2) {
  state.journalUnit = unit;
  state.journalFlag1 = flag1;
  state.journalFlag2 = flag2;
}

const std::vector<std::string>& journalLines() { return state.journalLines; }

void addJournalLine(std::string_view line) {
  if (static_cast<int>(state.journalLines.size()) >= kJournalBufferLines) return;
  state.journalLines.emplace_back(line.substr(0, std::min<std::size_t>(line.size(),
                                                                       kJournalLineWidth)));
}

void clearJournalLines() { state.journalLines.clear(); }

}  // namespace trevan
