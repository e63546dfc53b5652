// Command input library: the requests, word matching and number reading.
//
// The value requests (NXTTXT, NXTINT, NXTREA, NXTALT) share one loop: build
// the prompt with the default, take a token, and then take the default,
// give short help, accept the answer, or echo why it is illegal and ask
// again; after the maximum tries, or on the abort key, the request ends with
// "END COMMAND" and CHKABT tells the caller. NXTCOM always reads its command
// from a new line and also handles HELP, forced exit and the end of input.
#include "frame/cmdin/requests.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "frame/cmdin/abort_key.h"
#include "frame/cmdin/help.h"
#include "frame/cmdin/log.h"
#include "frame/cmdin/pick_hooks.h"
#include "frame/cmdin/state.h"
#include "frame/messages/notixa.h"
#include "frame/text/fields.h"
#include "frame/start/outcome.h"
#include "frame/start/utilor.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// Entries of the command table.
constexpr std::size_t kCommandWidth = 60;
// Most entries of the command table.
constexpr std::size_t kMaxCommands = 50;
// Characters of the default echo text.
constexpr std::size_t kDefaultEchoWidth = 256;

// Upper-cases ASCII letters of `c`.
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Entry `i` of `table` taken in `width` characters, without trailing blanks.
std::string_view entryOf(std::span<const std::string_view> table, std::size_t i, int width) {
  std::string_view e = table[i];
  if (width >= 0 && e.size() > static_cast<std::size_t>(width))
    e = e.substr(0, static_cast<std::size_t>(width));
  return trimBlanks(e);
}

// The current token as typed (without its apostrophes).
std::string currentToken() {
  const CmdInputState& s = cmdInput();
  return std::string(s.tokenLine.view().substr(0, static_cast<std::size_t>(s.tokenLength)));
}

// The characters of a help token before its "?".
std::string helpPrefix() {
  std::string token = currentToken();
  if (!token.empty() && token.back() == '?') token.pop_back();
  return token;
}

// Echoes the line of an illegal answer: three blanks, the token between
// question marks, two blanks and the reason.
void echoIllegal(std::string_view token, std::string_view reason) {
  ECHLIN("   ?" + std::string(token) + "?  " + std::string(reason));
}

// Lists, each after `indent` blanks, the entries that `prefix` abbreviates
// (all when it is empty); returns how many were listed.
int listMatches(std::string_view prefix, std::span<const std::string_view> table, int width,
                std::size_t indent) {
  int listed = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string_view e = entryOf(table, i, width);
    if (prefix.empty() || ABBONE(prefix, e) == 1) {
      ECHLIN(std::string(indent, ' ') + std::string(e));
      ++listed;
    }
  }
  return listed;
}

// The shared loop of the value requests. `echo` is the default as shown and
// logged; `help` gives the short help; `accept` converts the current token
// and returns the reason it is illegal ("" when accepted); `takeDefault`
// stores the default. Returns whether the request succeeded.
template <typename Help, typename Accept, typename TakeDefault>
bool valueRequest(std::string_view prompt, std::string_view echo, Help help, Accept accept,
                  TakeDefault takeDefault) {
  CmdInputState& s = cmdInput();
  int tries = 1;
  bool done = false;
  for (;;) {
    int length = 0;
    BLDPRM(s.tokenLine, length, prompt, echo);
    const std::string built(s.tokenLine.view().substr(0, static_cast<std::size_t>(length)));
    int helpFlag = 0;
    GETPAR(built, helpFlag);
    if (s.okFlag == 0) break;
    if (helpFlag == 0 && s.tokenLength == 0) {
      FULLOG(echo);
      takeDefault();
      done = true;
      break;
    }
    if (helpFlag != 0) {
      ECHLIN("   GIVE");
      help();
      NEWTRY(1);
      s.requestFlag = 1;
      continue;
    }
    const std::string reason = accept();
    if (reason.empty()) {
      done = true;
      break;
    }
    if (tries >= s.maxTries) {
      noteRequestGivenUp();
      break;
    }
    // From a command file the illegal answer aborts the command: the
    // request cannot be answered again.
    if (!ISTERM()) noteRequestGivenUp();
    NEWTRY(1);
    echoIllegal(currentToken(), reason);
    ++tries;
    s.requestFlag = 1;
  }
  s.showDefault = 1;
  s.lineState = 0;
  return done;
}

// Ends a request that did not succeed.
void endCommand() {
  ECHLIN("     END COMMAND");
  cmdInput().okFlag = 0;
}

// Tells the picture menus of a text, integer or real request.
void announceValue(std::string_view prompt, std::string_view echo, std::string_view kind) {
  const CmdInputState& s = cmdInput();
  pickHooks().MNUPRM(prompt, "?", s.logLine.view().substr(0, static_cast<std::size_t>(
                                                     std::clamp(s.logPos, 0, kInputLineLength))));
  if (s.showDefault == 0) pickHooks().MNUTXT(s.terminalUnit, "?", -1, kind);
  else pickHooks().MNUTXT(s.terminalUnit, echo, 0, kind);
}

// Reads a decimal number by the strict grammar: blanks, optional sign,
// digits with an optional decimal point (at least one digit), optional
// exponent letter E or D with optional sign and digits. Returns false when
// `text` does not follow it.
bool parseDecimal(std::string_view text, double& value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  std::string number;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  int digits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    number += text[i++];
    ++digits;
  }
  if (i < n && text[i] == '.') {
    number += text[i++];
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      number += text[i++];
      ++digits;
    }
  }
  if (digits == 0) return false;
  bool negativeExponent = false;
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    number += 'e';
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      if (negativeExponent) number += '-';
      ++i;
    }
    int exponentDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
      number += text[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) return false;
  }
  if (i != n) return false;
  // A leading "." is not accepted by from_chars in every library: add a 0.
  std::size_t dot = number.find('.');
  if (dot != std::string::npos && (dot == 0 || number[dot - 1] == '-')) number.insert(dot, 1, '0');
  double v = 0.0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v,
                                         std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    if (!negativeExponent) return false;  // too large for a real
    v = number.front() == '-' ? -0.0 : 0.0;
  } else if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(v)) {
    return false;
  }
  value = v;
  return true;
}

// Asks, after the commands of a command input file are used up, whether to
// go on with the terminal or take one more command from the file.
void askInputSource() {
  CmdInputState& s = cmdInput();
  static constexpr std::string_view kChoices[] = {"INTERACTIVE-INPUT", "DO-NEXT-FROM-FILE"};
  pickHooks().MNUPRM(">", " ", " ");
  pickHooks().MNUALT(s.terminalUnit, std::span<const std::string_view>(kChoices), 17, 2, " ", -1, 0, 1);
  WRTPRM(s.outputUnit, "> ");
  PaddedText line(kInputLineLength);
  int eof = 0;
  int iostat = 0;
  RDLINE(s.terminalUnit, line, eof, iostat);
  pickHooks().MNUEND();
  const int first = FRSNBL(line);
  const bool abort = first <= kInputLineLength && line[first - 1] == s.abortLineKey;
  if (eof != 0 || iostat != 0 || abort) {
    SETTRM();
    return;
  }
  std::string_view word = line.view().substr(static_cast<std::size_t>(first - 1));
  word = word.substr(0, word.find(' '));
  if (ABBTAB(word, kChoices, 17) == 2) SETINP(s.currentUnit, 1);
  else SETTRM();
}

}  // namespace

int ABBONE(std::string_view typed, std::string_view full) {
  const int lt = LSTNBL(typed);
  if (lt == 0) return 0;
  const std::size_t lf = static_cast<std::size_t>(LSTNBL(full));
  std::size_t j = 0;
  for (int i = 0; i < lt; ++i) {
    const char t = upperAscii(typed[static_cast<std::size_t>(i)]);
    if (j < lf && t == upperAscii(full[j])) {
      ++j;
      continue;
    }
    if (t != '-') return 0;
    // A hyphen that does not match skips to after the next hyphen.
    const std::size_t hyphen = full.substr(0, lf).find('-', j);
    if (hyphen == std::string_view::npos) return 0;
    j = hyphen + 1;
  }
  return 1;
}

int ABBTAB(std::string_view typed, std::span<const std::string_view> table, int width) {
  const std::string_view word = trimBlanks(typed);
  if (word.empty()) return 0;
  int matches = 0;
  int found = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string_view e = entryOf(table, i, width);
    if (e.size() == word.size() &&
        std::equal(e.begin(), e.end(), word.begin(),
                   [](char a, char b) { return upperAscii(a) == upperAscii(b); }))
      return static_cast<int>(i) + 1;
    if (ABBONE(word, e) == 1) {
      ++matches;
      found = static_cast<int>(i) + 1;
    }
  }
  if (matches == 1) return found;
  return matches == 0 ? 0 : -matches;
}

double TXTNUM(std::string_view text, int& status) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  text = text.substr(0, n);
  status = 0;
  if (n == 0) return 0.0;
  for (char c : text)
    if (static_cast<unsigned char>(c) < static_cast<unsigned char>(' ')) {
      status = -3;
      return 0.0;
    }
  double value = 0.0;
  if (!parseDecimal(text, value)) {
    status = recio::kConversionError;
    return 0.0;
  }
  return value;
}

int TXTINT(std::string_view text, int& status) {
  const double v = TXTNUM(text, status);
  if (status != 0) return 0;
  const double limit = cmdInput().integerLimit;
  if (std::fabs(v) > limit) {
    status = -1;
    const double capped = std::min(limit, 2147483647.0);
    return static_cast<int>(v < 0 ? -capped : capped);
  }
  const double whole = std::trunc(v);
  if (whole != v) status = -2;
  return static_cast<int>(std::clamp(whole, -2147483647.0, 2147483647.0));
}

double TXTREA(std::string_view text, int& status) { return TXTNUM(text, status); }

void RTOTXT(double value, PaddedText& text) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%#.7G", value);
  std::string s(buf);
  const std::size_t e = s.find('E');
  std::string mantissa = s.substr(0, e);
  std::string exponent = e == std::string::npos ? "" : s.substr(e);
  if (exponent == "E+00") exponent.clear();
  const std::size_t dot = mantissa.find('.');
  if (dot != std::string::npos) {
    std::size_t keep = mantissa.size();
    while (keep > dot + 1 && mantissa[keep - 1] == '0') --keep;  // 3.000000 gives "3."
    mantissa.resize(keep);
  }
  text.assign(mantissa + exponent);
}

void NXTCOM(int& index, std::string_view prompt, std::span<const std::string_view> table,
            int width) {
  CmdInputState& s = cmdInput();
  index = 0;
  // The command table: the caller's commands upper-cased, and HELP.
  std::vector<std::string> commands;
  for (std::size_t i = 0; i < table.size() && commands.size() < kMaxCommands; ++i) {
    std::string e(entryOf(table, i, width));
    if (e.size() > kCommandWidth) e.resize(kCommandWidth);
    for (char& c : e) c = upperAscii(c);
    commands.push_back(e);
  }
  const std::size_t callerCount = commands.size();
  const bool hasHelp = std::find(commands.begin(), commands.end(), "HELP") != commands.end();
  if (!hasHelp && helpMenuEntryCount() > 0 && commands.size() < kMaxCommands)
    commands.emplace_back("HELP");
  const std::vector<std::string_view> entries(commands.begin(), commands.end());
  const int helpIndex = commands.size() > callerCount ? static_cast<int>(commands.size()) : 0;
  std::string promptText(trimBlanks(prompt));
  promptText += ' ';

  for (;;) {
    if (s.commandCount >= 0) {
      s.commandCount = std::max(s.commandCount - 1, 0);
      if (s.commandCount == 0) askInputSource();
    }
    pickHooks().MNUPRM("#", " ", " ");
    pickHooks().MNUALT(s.terminalUnit, entries, static_cast<int>(kCommandWidth),
           static_cast<int>(entries.size()), " ", -1, 0, 1);
    s.lineState = 2;
    FLSLOG();
    s.okFlag = 1;
    if (s.gaveUp != 0) {
      // The input gave up: the program ends without reading again.
      index = -1;
      ECHLIN("     * FORCED EXIT FROM PROGRAM");
      break;
    }
    if (ISTERM() && FRCEXT(" ")) {
      for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].starts_with("EXIT")) {
          ECHLIN("     PROGRAM EXIT REQUESTED FROM COMMAND LINE");
          index = static_cast<int>(i) + 1;
          return;
        }
    }
    int help = 0;
    s.commandRequest = true;
    GETPAR(promptText, help);
    s.commandRequest = false;
    if (s.okFlag == 0) {
      if (s.gaveUp != 0) {
        index = -1;
        s.okFlag = 1;
        ECHLIN("     * FORCED EXIT FROM PROGRAM");
      }
      break;
    }
    if (help != 0) {
      listMatches(helpPrefix(), entries, static_cast<int>(kCommandWidth), 5);
      NEWTRY(1);
      s.okFlag = 0;
      break;
    }
    if (s.tokenLength == 0) {
      s.okFlag = 0;
      break;
    }
    const std::string token = currentToken();
    const int k = ABBTAB(token, entries, static_cast<int>(kCommandWidth));
    if (k > 0 && entries[static_cast<std::size_t>(k - 1)].starts_with("EXIT") &&
        LSTNBL(token) < 4) {
      MSGPUT("EXIT command may not be abbreviated");
      MSGUSE(1);
      NEWTRY(1);
      s.okFlag = 0;
      break;
    }
    if (k > 0 && k == helpIndex) {
      pickHooks().MNUEND();
      if (CHKABT() == 0) HLPCMD();
      FLSLOG();
      continue;
    }
    if (k > 0) {
      index = k;
      FULLOG(entries[static_cast<std::size_t>(k - 1)]);
      break;
    }
    if (!ISTERM()) noteRequestGivenUp();
    NEWTRY(1);
    echoIllegal(token, k == 0 ? "ILLEGAL COMMAND" : "NOT UNIQUE COMMAND");
    s.okFlag = 0;
    break;
  }
  s.lineState = 0;
  s.showDefault = 1;
  pickHooks().MNUEND();
}

void NXTALT(int& index, int defaultIndex, std::string_view prompt,
            std::span<const std::string_view> table, int width) {
  CmdInputState& s = cmdInput();
  if (defaultIndex < 1) {
    MSGPUT("NUMERIC DEFAULT ILLEGAL");
    SYSERR("NXTALT");
  }
  const int count = static_cast<int>(table.size());
  const int chosenDefault = std::min(defaultIndex, std::max(count, 1));
  const std::string echo =
      count > 0 ? std::string(entryOf(table, static_cast<std::size_t>(chosenDefault - 1), width))
                : std::string();
  pickHooks().MNUPRM(prompt, "?", s.logLine.view().substr(0, static_cast<std::size_t>(
                                                     std::clamp(s.logPos, 0, kInputLineLength))));
  pickHooks().MNUALT(s.terminalUnit, table, width, count, PaddedText(80).view(),
         s.showDefault == 0 ? -1 : chosenDefault, 0, 1);
  int chosen = 0;
  const bool done = valueRequest(
      prompt, echo,
      [&] {
        if (listMatches(helpPrefix(), table, width, 7) == 0) ECHLIN("       <ALTERNATIVE>");
      },
      [&]() -> std::string {
        const int k = ABBTAB(currentToken(), table, width);
        if (k > 0) {
          chosen = k;
          FULLOG(entryOf(table, static_cast<std::size_t>(k - 1), width));
          return "";
        }
        return k == 0 ? "ILLEGAL ALTERNATIVE" : "NOT UNIQUE ALTERNATIVE";
      },
      [&] { chosen = chosenDefault; });
  pickHooks().MNUEND();
  if (done) index = chosen;
  else endCommand();
}

void NXTTXT(PaddedText& text, int& count, std::string_view defaultText, std::string_view prompt) {
  PaddedText echo(kDefaultEchoWidth);
  QUOTXT(defaultText, echo);
  const int limit = (count > 0 && static_cast<std::size_t>(count) < text.size())
                        ? count
                        : static_cast<int>(text.size());
  announceValue(prompt, echo.view(), "Text");
  const bool done = valueRequest(
      prompt, echo.view(), [] { ECHLIN("       TEXT"); },
      [&]() -> std::string {
        const std::string token = currentToken();
        if (LSTNBL(token) > limit)
          return "TOO LONG TEXT, MAX " + std::to_string(limit) + " CHARACTERS";
        text.assign(std::string_view(token).substr(0, std::min<std::size_t>(
                                                          token.size(),
                                                          static_cast<std::size_t>(limit))));
        count = std::min(static_cast<int>(token.size()), limit);
        return "";
      },
      [&] {
        std::string_view d = trimBlanks(defaultText);
        const std::size_t first = d.find_first_not_of(' ');
        d = first == std::string_view::npos ? std::string_view() : d.substr(first);
        if (d.size() >= 2 && d.front() == '\'' && d.back() == '\'') d = d.substr(1, d.size() - 2);
        if (d.size() > static_cast<std::size_t>(limit)) d = d.substr(0, static_cast<std::size_t>(limit));
        text.assign(d);
        count = static_cast<int>(d.size());
      });
  if (!done) endCommand();
}

void NXTINT(int& value, int defaultValue, std::string_view prompt) {
  NXTINT(value, defaultValue, prompt, std::numeric_limits<int>::min(),
         std::numeric_limits<int>::max(), "");
}

void NXTINT(int& value, int defaultValue, std::string_view prompt, int lowest, int highest,
            std::string_view outOfRange) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%24d", defaultValue);
  const std::string echo(buf);
  announceValue(prompt, echo, "Integer");
  const bool done = valueRequest(
      prompt, echo, [] { ECHLIN("       <INTEGER>"); },
      [&]() -> std::string {
        int status = 0;
        const int v = TXTINT(currentToken(), status);
        if (status == -1) return "TOO LARGE <INTEGER>";
        if (status == -2) return "IS <REAL>, NOT <INTEGER>";
        if (status != 0) return "ILLEGAL <INTEGER>";
        if (v < lowest || v > highest) return std::string(outOfRange);
        value = v;
        return "";
      },
      [&] { value = defaultValue; });
  if (!done) endCommand();
}

void NXTREA(double& value, double defaultValue, std::string_view prompt) {
  PaddedText echo(kDefaultEchoWidth);
  RTOTXT(defaultValue, echo);
  announceValue(prompt, echo.view(), "Real");
  const bool done = valueRequest(
      prompt, echo.view(), [] { ECHLIN("       <REAL>"); },
      [&]() -> std::string {
        int status = 0;
        const double v = TXTREA(currentToken(), status);
        if (status != 0) return "ILLEGAL <REAL>";
        value = v;
        return "";
      },
      [&] { value = defaultValue; });
  if (!done) endCommand();
}

int CHKABT() {
  CmdInputState& s = cmdInput();
  ++s.pollCounter;
  if (s.pollCounter >= s.pollInterval) {
    s.pollInterval = std::min(s.pollInterval * 2, 10000);
    s.pollCounter = 0;
    ABTPOL();
  }
  int key = 0;
  abortKeyHook().CheckAbortKey(key);
  if (key != 0) {
    s.okFlag = 0;
    MSGPUT("TERMINATED BY CONTROL-C OR <SHIFT><ESC>");
    MSGUSE(1);
    if (!ISTERM()) {
      MSGPUT("STOPPED READING FROM COMMAND INPUT FILE");
      MSGUSE(0);
      SETTRM();
    }
  }
  s.requestFlag = 1;
  return s.okFlag == 0 ? 1 : 0;
}

}  // namespace trevan
