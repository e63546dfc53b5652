// Utility module: program start and stop, the program-name store and the
// standard units, the fatal-report companions and small text routines.
#include "frame/start/utilor.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <string>

#include "frame/messages/banner.h"
#include "frame/config/configfiles.h"
#include "frame/messages/msglog.h"
#include "frame/config/namval.h"
#include "frame/files/recfiles.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// The utility module's process-wide state: the program name and StdUnits.
struct UtilityState {
  PaddedText programName{20};  // program name, 20 characters, blank at start
  int inputUnit = 5;           // standard input unit
  int outputUnit = 6;          // standard output unit; carries the message log
};

UtilityState& state() {
  static UtilityState s;
  return s;
}

// Unit on which the configuration files are read.
constexpr int kConfigUnit = 99;
// Most installation values fetched from the configuration.
constexpr int kMaxInstallationValues = 40;

bool isBlankOrNul(char c) { return c == ' ' || c == '\0'; }

// Writes one record on the standard output unit; failures are ignored.
void writeOutput(std::string_view record) {
  (void)recio::write(state().outputUnit, record);
}

}  // namespace

std::string formatIntegerField(long long value, int width) {
  if (width <= 0) return {};
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) > width) return std::string(width, '*');
  return std::string(width - digits.size(), ' ') + digits;
}

PaddedText joinInstallationValues(std::span<const PaddedText> values, int count) {
  PaddedText text(80);
  const int n = std::min<int>(count, static_cast<int>(values.size()));
  if (n <= 0) return text;
  text.assign(values[0].view());
  for (int i = 1; i < n; ++i) {
    const std::size_t used = text.used();
    if (used + 2 > 80) break;
    text.put(used + 1, values[i].trimmed());
  }
  return text;
}

void PRGBEG(std::string_view name, std::string_view title, std::string_view version,
            std::string_view update, std::string_view notes, std::string_view date,
            std::string_view style, int& started) {
  int input = 0;
  int output = 0;
  STDUNT(2, input, output);
  PaddedText programName(name, name.size());
  PRGNAM("PUT", programName);

  int configStatus = 0;
  CFGRED(kConfigUnit, name, configStatus);
  OPNLOG(name, output);
  OPNINP(name, input);
  BANNER(output, name, title, version, update, notes, date, style);

  std::array<PaddedText, kMaxInstallationValues> values;
  values.fill(PaddedText(132));
  int count = 0;
  CFGKEY("GET", "INSTALLATION", values, kMaxInstallationValues, count);
  // The first value starts the text even when the key is missing: the
  // configuration then answers "," in every value, and nothing is stored.
  PaddedText installation = joinInstallationValues(values, std::max(count, 1));
  if (installation.trimmed() != ",") NAMVAL("PUT", "INSTALLATION", installation);

  started = 1;
}

void PRGEND(std::string_view) {
  int input = 0;
  int output = 0;
  STDUNT(2, input, output);
  int iostat = 0;
  CLSUNT(output, iostat);
  PaddedText inputFile(90);
  NAMVAL("GET", "INPFILE", inputFile);
  if (inputFile.used() != 0) CLSUNT(input, iostat);
}

void PRGSTP(int code) {
  recio::closeAll();
  std::exit(code);
}

void UTLVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date) {
  name.assign("UTILOR");
  title.assign("Utility module");
  version.assign("8.2-02");
  update.blank();
  notes.blank();
  date.assign(" 3-NOV-2010");
}

void PRGNAM(std::string_view operation, PaddedText& name) {
  const bool put = !operation.empty() && (operation[0] == 'P' || operation[0] == 'p');
  if (put) {
    if (name.used() != 0) state().programName.assign(name.view());
  } else {
    name.assign(state().programName.view());
  }
}

void STDUNT(int operation, int& input, int& output) {
  if (operation == 1) {
    state().inputUnit = input;
    state().outputUnit = output;
  } else if (operation == 2) {
    input = state().inputUnit;
    output = state().outputUnit;
  }
}

void WINDUP() { writeOutput(" ***** WINDUP DUMMY ROUTINE CALLED"); }

void WALK() {
  writeOutput("        ");
  writeOutput("        ");
  writeOutput(" %PROGRAM WALKBACK BY UTILOR:WALK:");
  writeOutput(" " + std::string(33, '_'));
  writeOutput("        ");
  writeOutput(" %NOT IMPLEMENTED");
}

int TRMLEN(std::string_view text) { return static_cast<int>(usedLength(text)); }

int FSTNBL(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!isBlankOrNul(text[i])) return static_cast<int>(i) + 1;
  return -1;
}

char UPCHAR(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void UPCASE(PaddedText& text) {
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = UPCHAR(text[i]);
}

void CAPTXT(PaddedText& text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] >= 'a' && text[i] <= 'z') return;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] >= 'A' && text[i] <= 'Z' && text[i - 1] != ' ')
      text[i] = static_cast<char>(text[i] - 'A' + 'a');
  }
}

void INTFLD(PaddedText& text, int first, int last, int value) {
  // Columns outside the text are not written.
  if (first < 1 || last < first) return;
  const std::string field = formatIntegerField(value, last - first + 1);
  for (int col = first; col <= last; ++col) {
    if (static_cast<std::size_t>(col) > text.size()) break;
    text[col - 1] = field[col - first];
  }
}

int UNDINT() { return INT_MIN + 1; }

void ABTPOL() {}

void resetUtilityModuleForTests() { state() = UtilityState{}; }

}  // namespace trevan
