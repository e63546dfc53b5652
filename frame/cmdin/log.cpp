// Command input library: the log line and the echo of the accepted input.
//
// The log line holds the input of the current command as it will be echoed:
// tokens with their separators and apostrophes, commands and alternatives in
// full, and the defaults that were taken. The current token lies after the
// token start up to the token end; FULLOG puts a full word in its place and
// FLSLOG echoes the line up to the token end and keeps what follows it.
#include "frame/cmdin/log.h"

#include <algorithm>
#include <string>

#include "frame/cmdin/files.h"
#include "frame/cmdin/state.h"
#include "frame/messages/notixa.h"
#include "frame/files/recfiles.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// Longest text FULLOG puts on the log line (before quoting).
constexpr std::size_t kFullLogText = 160;

// Writes `text` to the open journal; on failure echoes the reason and
// closes the journal. Returns whether the write succeeded.
bool writeJournal(std::string_view text) {
  const int unit = journalUnit();
  if (unit < 0) return false;
  const int status = recio::write(unit, text);
  if (status == recio::kOk) return true;
  ECHLIN("     FAILED TO WRITE ON LOG FILE");
  PaddedText reason(80);
  IOSMSG(status, reason);
  ECHLIN("     " + std::string(reason.trimmed()));
  LOGOFF();
  return false;
}

// Whether `text` needs apostrophes on the log line to read back as one token.
bool needsQuotes(std::string_view text) {
  if (text.empty()) return true;
  const CmdInputState& s = cmdInput();
  return text.find(' ') != std::string_view::npos ||
         text.find(s.abortLineKey) != std::string_view::npos ||
         text.find(s.abortKey) != std::string_view::npos ||
         text.find(s.defaultsKey) != std::string_view::npos;
}

}  // namespace

void ECHLIN(std::string_view text) {
  MSGLIN(-1, -1, text);
  MSGLIN(0, -1, " ");
}

void FLSLOG() {
  CmdInputState& s = cmdInput();
  if (s.tokenEnd > 0) {
    const int end = std::min(s.tokenEnd, kInputLineLength);
    const std::string_view logged = s.logLine.view().substr(0, static_cast<std::size_t>(end));
    if (ISTERM()) ECHLIN(logged);
    if (journalUnit() >= 0) {
      std::string line(1, ' ');
      line.append(logged);
      writeJournal(line);
    }
    const int rest = std::max(s.logPos - end, 0);
    const std::string moved(s.logLine.view().substr(static_cast<std::size_t>(end),
                                                    static_cast<std::size_t>(rest)));
    s.logLine.assign(moved);
    s.logPos = rest;
    s.tokenStart = std::max(s.tokenStart - end, 0);
    s.tokenEnd = -1;
  }
  if (journalUnit() >= 0) {
    for (const std::string& line : journalLines()) {
      std::string text(trimBlanks(line));
      if (text.empty()) text.push_back(' ');
      if (!writeJournal(text)) break;
    }
  }
  clearJournalLines();
}

void FULLOG(std::string_view text) {
  CmdInputState& s = cmdInput();
  if (s.tokenLength < 0) SYSERR("FULLOG");
  // The text without leading and trailing blanks, quoted when needed.
  const std::size_t first = text.find_first_not_of(' ');
  std::string word;
  if (first != std::string_view::npos) {
    word = std::string(trimBlanks(text.substr(first)));
    if (word.size() > kFullLogText) word.resize(kFullLogText);
  }
  if (word.empty()) {
    word = "' '";
  } else if (needsQuotes(word) && word.front() != '\'') {
    std::string quoted = "'";
    for (char c : word) {
      quoted += c;
      if (c == '\'') quoted += '\'';
    }
    word = quoted + "'";
  }
  const int start = std::clamp(s.tokenStart, 0, kInputLineLength);
  const int end = std::clamp(std::max(s.tokenEnd, start), start, kInputLineLength);
  const int logEnd = std::clamp(s.logPos, end, kInputLineLength);
  std::string before(s.logLine.view().substr(0, static_cast<std::size_t>(start)));
  const std::string after(s.logLine.view().substr(static_cast<std::size_t>(end),
                                                  static_cast<std::size_t>(logEnd - end)));
  if (!before.empty() && before.back() == ',') before.back() = ' ';
  if (before.find_first_not_of(" ,") == std::string::npos) before.clear();
  else if (before.back() != ' ') before += ' ';
  if (before.size() + word.size() + after.size() > static_cast<std::size_t>(kInputLineLength)) {
    // No room: the part before the token is echoed first.
    std::string head(trimBlanks(before));
    if (ISTERM()) ECHLIN(head);
    if (journalUnit() >= 0) writeJournal(" " + head);
    before.clear();
  }
  std::string line = before + word;
  const int newEnd = static_cast<int>(line.size());
  line += after;
  if (line.size() > static_cast<std::size_t>(kInputLineLength)) line.resize(kInputLineLength);
  s.logLine.assign(line);
  s.tokenStart = static_cast<int>(before.size());
  s.tokenEnd = std::min(newEnd, kInputLineLength);
  s.logPos = static_cast<int>(line.size());
}

void LOGWRD(std::string_view text) {
  CmdInputState& s = cmdInput();
  s.tokenStart = s.logPos;
  const std::size_t first = text.find_first_not_of(' ');
  if (first != std::string_view::npos) {
    std::string_view rest = text.substr(first);
    rest = rest.substr(0, rest.find(' '));
    PUTCAR(' ', 0);
    for (char c : rest) PUTCAR(c, 0);
    // A logged word counts as a token taken, so that NEWTRY can drop it.
    s.tokenTaken = 1;
  }
  s.tokenEnd = s.logPos;
}

}  // namespace trevan
