// Message library: the message buffer, its value fields, issuing at a
// severity with level marks, the log and window output, and the fatal
// reports SYSERR and MSGILL.
//
// Vacated buffer lines (after MSGCLR, MSGUSE or MSGPOP) are blanked, so the
// field search, which runs over all 24 lines, never lands a value in a line
// that is no longer part of the message. A value field never runs past the
// end of its line.
#include "frame/messages/notixa.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "frame/files/recfiles.h"
#include "frame/start/outcome.h"
#include "frame/start/utilor.h"
#include "frame/shell/shell.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// Highest level the library allows.
constexpr int kMaxLevels = 10;
// Characters of the whole buffer read line after line.
constexpr int kBufferChars = kMsgBufferLines * kMsgLineWidth;
// Longest line handed to the message window.
constexpr int kMaxWindowLine = 127;
// Width of the first line of an issued message and of the SYSERR line.
constexpr std::size_t kIssueLineWidth = 100;

// Whether the log unit was found open at the first write to the log.
enum class LogCheck { NotAsked, Open, NotOpen };

// The message library's process-wide state.
struct MessageLibraryState {
  std::array<std::string, kMsgBufferLines> lines;  // buffer lines, 80 characters each
  int count = 0;                                   // lines in use (0 to 24)
  int scan = 1;                                    // field search position (1 to 1921)
  int logUnit = 0;                                 // unit of issued lines; 0 or less: none
  int nstars = 0;                                  // width of the level mark
  int mstaru = 0;                                  // highest level (0 to 10)
  int lstaru = 0;                                  // default level
  int iwar = 2;                                    // warning threshold
  int ierr = 4;                                    // error threshold
  std::array<int, kMaxLevels + 1> levelOff{};      // per level: on while 0
  bool initialised = false;                        // set by MSGICK(0)
  bool stopArmed = true;                           // MSGILL stops while armed
  std::vector<std::string> boxLines;               // lines for the next message box
  LogCheck logCheck = LogCheck::NotAsked;          // log unit open, asked once

  MessageLibraryState() { lines.fill(std::string(kMsgLineWidth, ' ')); }
};

MessageLibraryState& state() {
  static MessageLibraryState s;
  return s;
}

bool isMarker(char c) { return c == '.' || c == 'E' || c == 'F' || c == 'G'; }

// `text` cut or blank-padded to one buffer line.
std::string asLine(std::string_view text) {
  std::string line(text.substr(0, kMsgLineWidth));
  line.resize(kMsgLineWidth, ' ');
  return line;
}

// A text's length in use, as a signed number.
int usedOf(std::string_view text) { return static_cast<int>(usedLength(text)); }

// `text` up to its length in use, at least one character.
std::string_view atLeastOne(std::string_view text) {
  const std::size_t n = std::max<std::size_t>(usedLength(text), 1);
  return text.substr(0, std::min(n, text.size()));
}

// Appends one line to the buffer; the caller makes sure there is room.
void appendLine(std::string_view text) {
  auto& s = state();
  s.lines[s.count] = asLine(text);
  ++s.count;
}

// A report that lets the caller go on.
void reportGoingOn(std::string_view routine, std::string_view text, int value) {
  MSGILL("NO ABORT", " ", 0);
  MSGILL(routine, text, value);
}

// Reports and clears a full buffer before a line is added by `routine`.
void makeRoomFor(std::string_view routine) {
  if (state().count >= kMsgBufferLines) {
    reportGoingOn(routine, "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", state().count);
    MSGCLR();
  }
}

}  // namespace

void messageSeverityLevel(int isev, int& level, int& endCode) {
  auto& s = state();
  int extra = 0;
  if (isev == -100) {
    level = 0;
  } else if (isev <= -2) {
    reportGoingOn("MSGUSE", "ILLEGAL VALUE OF ISEV=", isev);
    level = s.lstaru;
  } else if (isev == -1) {
    level = s.lstaru;
  } else if (isev <= 98) {
    level = std::min(isev, s.mstaru);
  } else if (isev == 99) {
    level = s.lstaru;
    extra = 100;
  } else {
    level = std::min(isev - 100, s.mstaru);
    extra = 100;
  }
  if (isev == -100) {
    endCode = 110;
    return;
  }
  const int cls = level >= s.ierr ? 2 : (level >= s.iwar ? 1 : 0);
  endCode = cls + extra;
}

namespace {

bool levelIsOn(int level) {
  if (level < 0 || level > kMaxLevels) return true;
  return state().levelOff[level] == 0;
}

// Writes one line to standard output (the stand-in for the message window).
void writeStandardOutput(std::string_view text) {
  std::string line(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

// Whether lines written to the log unit already reach standard output.
bool logReachesStandardOutput() {
  const int unit = state().logUnit;
  if (unit <= 0) return false;
  if (recio::isMirrored(unit)) return true;
  return recio::isOpen(unit) && recio::fileName(unit).empty();
}

}  // namespace

void NOTIXA(int logUnit, int& nstars, int& mstaru) {
  if (mstaru > kMaxLevels) {
    reportGoingOn("NOTIXA", "MSTARU TOO LARGE. MAX VALUE USED:", kMaxLevels);
    mstaru = kMaxLevels;
  }
  if (mstaru < 0) mstaru = 0;  // levels count from 0
  if (nstars < mstaru) {
    reportGoingOn("NOTIXA", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", mstaru);
    nstars = mstaru;
  }
  auto& s = state();
  s.count = 0;
  s.scan = 1;
  s.lines.fill(std::string(kMsgLineWidth, ' '));
  s.logUnit = logUnit;
  s.nstars = nstars;
  s.mstaru = mstaru;
  s.lstaru = 0;
  MSGLVL("RESET", 0);
  MSGSEV(4, 2);
  MSGICK(0);
}

void NTXVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date) {
  name.assign("NOTIXA");
  title.assign("Message and simple error handling");
  version.assign("6.1-06");
  update.blank();
  notes.blank();
  date.assign("18-MAR-2005");
}

void MSGDSU(int level) {
  auto& s = state();
  if (level >= 0 && level <= s.mstaru) {
    s.lstaru = level;
    return;
  }
  s.lstaru = std::clamp(level, 0, s.mstaru);
  reportGoingOn("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:", s.lstaru);
}

void MSGSEV(int ierr, int iwar) {
  auto& s = state();
  if (iwar < ierr) {
    s.ierr = ierr;
    s.iwar = iwar;
    return;
  }
  reportGoingOn("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", ierr);
}

void MSGLVL(std::string_view option, int level) {
  auto& s = state();
  const std::string_view opt = trimBlanks(option);
  // Levels 0 to `level` are switched, as far as the level table reaches.
  const int top = std::min(level, kMaxLevels);
  if (opt == "OFF") {
    for (int l = 0; l <= top; ++l) ++s.levelOff[l];
  } else if (opt == "ON") {
    for (int l = 0; l <= top; ++l) {
      if (s.levelOff[l] == 0) {
        reportGoingOn("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", level);
        return;
      }
      --s.levelOff[l];
    }
  } else if (opt == "RESET") {
    for (int l = 0; l <= s.mstaru; ++l) s.levelOff[l] = 0;
  } else {
    PaddedText text("ILLEGAL VALUE OF OPTION = ", 79);
    text.put(26, option);
    MSGILL("MSGLVL", text, 0);
  }
}

void MSGICK(int flag) {
  if (flag == 0) {
    state().initialised = true;
  } else if (!state().initialised) {
    MSGILL("MSGICK", "NOTIXA HAS NOT BEEN INITIALISED", 0);
  }
}

void MSGCLR() {
  auto& s = state();
  for (auto& line : s.lines) line.assign(kMsgLineWidth, ' ');
  s.count = 0;
  s.scan = 1;
}

void MSGPUT(std::string_view text) {
  MSGICK(1);
  makeRoomFor("MSGPUT");
  auto& s = state();
  const int n = usedOf(text);
  if (n <= kMsgLineWidth) {
    appendLine(text);
    return;
  }
  // Long texts continue on further lines, marked with "&" at both ends.
  std::string first(text.substr(0, 78));
  appendLine(first + " &");
  int pos = 78;
  while (n - pos > 78) {
    if (s.count >= kMsgBufferLines) return;
    appendLine("& " + std::string(text.substr(pos, 76)) + " &");
    pos += 76;
  }
  if (s.count >= kMsgBufferLines) return;
  appendLine("& " + std::string(text.substr(pos, n - pos)));
}

void MSGOPR(int iostat) {
  makeRoomFor("MSGOPR");
  PaddedText text(kMsgLineWidth);
  IOSMSG(iostat, text);
  appendLine(text);
}

void MSGADD(int blanks, std::string_view text) {
  MSGICK(1);
  auto& s = state();
  if (s.count == 0) appendLine("");
  std::string& last = s.lines[s.count - 1];
  const long long used = usedOf(last);
  const int n = usedOf(text);
  if (n == 0) return;
  const long long start = used + std::max(blanks, 0) + 1;
  const long long end = start + n - 1;
  const long long limit = std::min(78 - s.nstars, kMsgLineWidth);
  if (end <= limit) {
    last.replace(start - 1, n, text.substr(0, n));
    return;
  }
  if (start > limit) {
    MSGPUT(text.substr(0, n));
    return;
  }
  // Break at the last blank that still fits on the line.
  const long long room = limit - start + 1;
  for (long long k = std::min<long long>(room, n); k >= 1; --k) {
    if (text[k - 1] == ' ') {
      last.replace(start - 1, k, text.substr(0, k));
      MSGPUT(text.substr(k, n - k));
      return;
    }
  }
  MSGPUT(text.substr(0, n));
}

void MSGADI(int blanks, int value) {
  MSGICK(1);
  const std::string field = formatIntegerField(value, 20);
  const int first = FSTNBL(field);
  MSGADD(blanks, std::string_view(field).substr(first - 1));
}

void FINDLC(int& line, int& column, int& width, int& decimals, char& kind) {
  auto& s = state();
  auto at = [&s](int p) { return s.lines[(p - 1) / kMsgLineWidth][(p - 1) % kMsgLineWidth]; };
  // Last position of the line holding position p.
  auto lineEnd = [](int p) { return ((p - 1) / kMsgLineWidth + 1) * kMsgLineWidth; };

  int p = std::max(s.scan, 1);
  for (; p <= kBufferChars; ++p) {
    const char c = at(p);
    if (c == '$') break;
    if (isMarker(c) && p < lineEnd(p) && at(p + 1) == '$') break;
  }
  if (p > kBufferChars) {
    s.scan = kBufferChars + 1;
    line = 0;
    column = 0;
    width = 0;
    decimals = 0;
    kind = ' ';
    reportGoingOn("FINDLC", "$$ FIELD NOT FOUND, J=", p);
    return;
  }
  const int start = p;
  const int end = lineEnd(start);
  line = (start - 1) / kMsgLineWidth + 1;
  column = start - kMsgLineWidth * (line - 1);
  int q = start;
  while (q <= end && at(q) == '$') ++q;
  const int integerWidth = q - start;
  if (q > end || !isMarker(at(q))) {
    kind = 'I';
    width = integerWidth;
    decimals = 0;
    s.scan = q;
    return;
  }
  kind = at(q) == '.' ? 'F' : at(q);
  ++q;
  while (q <= end && at(q) == '$') ++q;
  width = q - start;
  decimals = width - integerWidth - 1;
  s.scan = q;
  if (q <= end && isMarker(at(q))) MSGILL("FINDLC", "$$ FIELD MAY NOT END WITH . E F G", 0);
}

void MSGINT(int value) {
  int line = 0, column = 0, width = 0, decimals = 0;
  char kind = ' ';
  FINDLC(line, column, width, decimals, kind);
  if (kind == ' ') {
    MSGADI(1, value);
    return;
  }
  state().lines[line - 1].replace(column - 1, width, formatIntegerField(value, width));
}

void MSGCHR(std::string_view text) {
  int line = 0, column = 0, width = 0, decimals = 0;
  char kind = ' ';
  FINDLC(line, column, width, decimals, kind);
  if (kind == ' ') {
    MSGADD(1, text);
    return;
  }
  std::string field;
  if (usedOf(text) > width) {
    field.assign(width, '*');
  } else {
    field.assign(text.substr(0, std::min<std::size_t>(text.size(), width)));
    field.resize(width, ' ');
  }
  state().lines[line - 1].replace(column - 1, width, field);
}

void MSGPOP(PaddedText& text, int& length) {
  auto& s = state();
  if (s.count == 0) {
    text.blank();
    length = -1;
    return;
  }
  text.assign(s.lines[0]);
  length = usedOf(s.lines[0]);
  for (int i = 1; i < s.count; ++i) s.lines[i - 1] = s.lines[i];
  s.lines[s.count - 1].assign(kMsgLineWidth, ' ');
  --s.count;
  s.scan = std::max(s.scan - kMsgLineWidth, 1);
}

void MSGUSE(int isev) {
  auto& s = state();
  int level = 0;
  int endCode = 0;
  messageSeverityLevel(isev, level, endCode);
  // Class 2: a message at or above the error level.
  if (endCode % 100 == 2 && s.count > 0) noteRunError();
  if (levelIsOn(level) && s.count > 0) {
    PaddedText first(kIssueLineWidth);
    const int blanks = std::max(s.nstars - level, 0);
    first.put(blanks, std::string(level, '*'));
    first.put(blanks + level + 1, atLeastOne(s.lines[0]));
    MSGLIN(-1, -1, first);
    const std::string indent(std::max(s.nstars + 1, 0), ' ');
    for (int i = 1; i < s.count; ++i) MSGLIN(-1, -1, indent + std::string(atLeastOne(s.lines[i])));
    MSGLIN(endCode, -1, " ");
  }
  MSGCLR();
}

void MSGLIN(int code, int, std::string_view text) {
  auto& s = state();
  if (code < -1) return;
  if (code == -1) {
    const std::size_t n =
        std::min<std::size_t>(std::clamp(usedOf(text), 1, kMaxWindowLine), text.size());
    const std::string_view shown = text.substr(0, n);
    int exists = 0;
    MSGWEX(exists);
    if (exists != 0) {
      MsgWinLine(shown);
      if (static_cast<int>(s.boxLines.size()) < kMsgBufferLines) s.boxLines.push_back(asLine(shown));
    } else if (!logReachesStandardOutput()) {
      // Without a message window standard output stands in for it.
      writeStandardOutput(shown);
    }
    MSGLOG(text);
    return;
  }
  const int r = code % 100;
  if (r > 2) return;
  if (code >= 102) {
    const std::string first = s.boxLines.empty() ? std::string(" ") : s.boxLines.front();
    MSGBOX(102, atLeastOne(first));
  }
  s.boxLines.clear();
}

void MSGLOG(std::string_view text) {
  auto& s = state();
  if (s.logUnit <= 0) return;
  if (s.logCheck == LogCheck::NotAsked)
    s.logCheck = recio::isOpen(s.logUnit) ? LogCheck::Open : LogCheck::NotOpen;
  if (s.logCheck != LogCheck::Open) return;
  const std::string_view used = text.substr(0, usedLength(text));
  if (used.empty()) {
    (void)recio::write(s.logUnit, "  ");
    return;
  }
  std::size_t from = 0;
  while (from < used.size()) {
    const std::size_t lf = used.find('\n', from);
    const std::string_view piece =
        used.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from);
    std::string line(piece.empty() ? 2 : 1, ' ');
    line.append(piece);
    (void)recio::write(s.logUnit, line);
    if (lf == std::string_view::npos) break;
    from = lf + 1;
  }
}

void SYSERR(std::string_view routine) {
  auto& s = state();
  const std::string stars(std::max(s.nstars, 0), '*');
  PaddedText report(kIssueLineWidth);
  report.assign(stars + " SYSTEM ERROR IN ROUTINE: " + std::string(routine) + " " + stars);
  MSGLIN(-1, -1, report);
  const std::string indent(std::max(s.nstars + 1, 0), ' ');
  for (int i = 0; i < s.count; ++i) MSGLIN(-1, -1, indent + std::string(atLeastOne(s.lines[i])));
  MSGLIN(-1, -1, " ");
  MSGLIN(102, -1, " ");
  MSGCLR();
  WINDUP();
  WALK();
  PRGSTP(1);
}

void MSGILL(std::string_view routine, std::string_view text, int value) {
  auto& s = state();
  if (trimBlanks(routine) == "NO ABORT") {
    s.stopArmed = false;
    return;
  }
  int input = 0;
  int output = 0;
  STDUNT(2, input, output);
  auto put = [output](std::string_view record) { (void)recio::write(output, record); };
  put("***** ILLEGAL USE OF \"NOTIXA\" MODULE *****");
  put("      SUBROUTINE: " + std::string(trimBlanks(routine)));
  put("      " + std::string(text) + " " + formatIntegerField(value, 8));
  if (s.count > 0) {
    put("      CONTENTS OF MESSAGE BUFFER:");
    for (int i = 0; i < s.count; ++i) {
      const std::string_view line = trimBlanks(s.lines[i]);
      put(line.empty() ? std::string(" ") : "      " + std::string(line));
    }
  } else {
    put("      MESSAGE BUFFER IS EMPTY.");
  }
  put(" ");
  if (s.stopArmed) {
    WINDUP();
    WALK();
    PRGSTP(1);
  }
  s.stopArmed = true;
}

std::vector<std::string> messageBufferLines() {
  const auto& s = state();
  return std::vector<std::string>(s.lines.begin(), s.lines.begin() + s.count);
}

void resetMessageLibraryForTests() { state() = MessageLibraryState{}; }

}  // namespace trevan
