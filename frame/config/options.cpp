// Command-line options and the argument file: the option state, the parser,
// the argument file reader and the CString getters.
//
// All option state lives in one OptionState block owned by this file. The
// table of known options is fixed; the name lookup list (full names, then the
// "NO" forms of the negatable ones) is built on first use. Given options are
// kept in the order they were first stored, at most kMaxGivenArgs of them.
// While the argument file is read, replacing is switched off so that a value
// given on the command line always wins and, within the file, the first
// value of an option does.
#include "frame/config/options.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/text/cstring.h"
#include "frame/text/numbers.h"

namespace trevan {

namespace {

// ---- The table of known options ------------------------------------------------

// Keyword lists of the keyword options, in the order their positions count.
constexpr std::array<std::string_view, 2> kHeaderWords{"NONE", "SHORT"};
constexpr std::array<std::string_view, 3> kStatusWords{"OLD", "NEW", "UNKNOWN"};
constexpr std::array<std::string_view, 4> kInterfaceWords{"LINE", "WINDOWS", "PICK", "COMMAND"};
// clang-format off
constexpr std::array<std::string_view, 20> kDisplayDeviceWords{
    "3279", "APOLLO", "CDC-721", "DUMMY", "EGA", "SVGA-600x800", "SVGA-1024x768", "TDV-2200",
    "TPAZ-MONO", "TPAZ-COLOUR", "TX4014-15-16-54", "TX4105", "TX4107-09-13-15", "VT125", "VT240",
    "VT340", "VGA", "WESTWARD-3219", "WESTWARD-3220", "X-WINDOW"};
// clang-format on
constexpr std::array<std::string_view, 2> kOnOffWords{"ON", "OFF"};
constexpr std::array<std::string_view, 3> kPlotColourWords{"ON", "OFF", "GREYSCALE"};
constexpr std::array<std::string_view, 8> kPlotFormatWords{
    "CGM-BINARY", "HPGL-2",     "HPGL-7470",     "HPGL-7550",
    "LN03-PLUS",  "POSTSCRIPT", "TAVRO-NEUTRAL", "WINDOWS-PRINTER"};
constexpr std::array<std::string_view, 6> kPageSizeWords{"A0", "A1", "A2", "A3", "A4", "A5"};
constexpr std::array<std::string_view, 2> kOrientationWords{"PORTRAIT", "LANDSCAPE"};
constexpr std::array<std::string_view, 3> kArgInfoWords{"NONE", "ERROR", "ALL"};
constexpr std::array<std::string_view, 2> kFormFeedWords{"ASCII", "FORTRAN"};

using enum ArgType;

// The known options: name, negatable, type, keywords.
const std::array<KnownArg, 34> kKnownArgs{{
    {"EXECUTABLE", false, FileName, {}},
    {"HEADER", true, Keyword, kHeaderWords},
    {"PREFIX", false, FileName, {}},
    {"NAME", false, FileName, {}},
    {"STATUS", false, Keyword, kStatusWords},
    {"ARGFILE", true, FileName, {}},
    {"INTERFACE", false, Keyword, kInterfaceWords},
    {"COMPANY-NAME", true, Text, {}},
    {"DISPLAY-DEVICE", false, Keyword, kDisplayDeviceWords},
    {"DISPLAY-COLOUR", false, Keyword, kOnOffWords},
    {"PLOT-COLOUR", false, Keyword, kPlotColourWords},
    {"PLOT-FORMAT", false, Keyword, kPlotFormatWords},
    {"PLOT-PAGE-SIZE", false, Keyword, kPageSizeWords},
    {"PLOT-ORIENTATION", false, Keyword, kOrientationWords},
    {"READ-SUPERELEMENT", true, Integer, {}},
    {"WRITE-SUPERELEMENT", true, Integer, {}},
    {"COMMAND-FILE", true, FileName, {}},
    {"FORCED-EXIT", true, Switch, {}},
    {"MENUFILE", true, FileName, {}},
    {"HELPFILE", true, FileName, {}},
    {"ARGINFO", true, Keyword, kArgInfoWords},
    {"STRUCTURE-TYPE", false, Text, {}},
    {"EYEDIR-X", false, Real, {}},
    {"EYEDIR-Y", false, Real, {}},
    {"EYEDIR-Z", false, Real, {}},
    {"PROGRAM", true, Text, {}},
    {"VERSION", true, Text, {}},
    {"MODE", true, Text, {}},
    {"PARENT-NETADDR", false, Integer, {}},
    {"PARENT-NODE", false, Text, {}},
    {"NETDEBUG", true, Switch, {}},
    {"WINDOW-SIZE", false, Integer, {}},
    {"PRINT-FORMFEED", false, Keyword, kFormFeedWords},
    {"INPUT-FILE", true, FileName, {}},
}};

// Row of ARGINFO, whose value sets the echo level.
constexpr int kArgInfoRow = 20;

// The suite's section name in the argument file.
constexpr std::string_view kSuiteSection = "TAVRO";

// ---- The option state ------------------------------------------------------------

// Everything the option layer keeps between calls.
struct OptionState {
  bool built = false;                    // the lookup lists have been built
  std::vector<std::string> lookupNames;  // full names in row order, then "NO" + negatable names
  std::vector<int> lookupRows;           // row of each lookup name
  std::vector<std::vector<std::string>> keywordLists;  // keyword list of each row (empty if none)
  std::vector<GivenArg> given;  // the given options, in order of first storing
  std::string cmdLine;          // the whole command line
  int bareWords = 0;            // bare words seen so far (never reset by a parse)
  bool replace = true;          // a later value replaces an earlier one
  int echo = 1;                 // echo level: 0 silent, 1 errors, 2 also stored options
  std::string pending;          // pending message with its line end; empty when none
};

// The one option state of the program.
OptionState& state() {
  static OptionState s;
  return s;
}

// White space as the standard character class has it.
bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Upper case of an ASCII letter; any other character unchanged.
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Writes `text` to standard output at once, so it keeps its place among other output.
void printOut(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Leaves `message` pending; it is printed by the next FlushArgMsg.
void setPending(std::string message) { state().pending = std::move(message); }

// Index in the given list of the entry stored under exactly `name` (letter case ignored); -1 if
// none.
int exactGiven(std::string_view name) {
  const auto& given = state().given;
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (StrIEqual(given[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

// Looks `name` up among the given names by abbreviation: 0 found (index in `index`),
// 1 not given, 2 ambiguous.
int lookupGiven(std::string_view name, int& index) {
  const auto& given = state().given;
  std::vector<std::string> names;
  names.reserve(given.size());
  for (const auto& g : given) names.push_back(g.name);
  const int r = StrTableLookup(names, name);
  if (r >= 0) {
    index = r;
    return 0;
  }
  return r == -1 ? 2 : 1;
}

}  // namespace

// ---- The table ----------------------------------------------------------------------

std::span<const KnownArg> knownArgTable() { return kKnownArgs; }

bool InitKnownArgs() {
  auto& s = state();
  if (s.built) return true;
  s.lookupNames.clear();
  s.lookupRows.clear();
  for (std::size_t row = 0; row < kKnownArgs.size(); ++row) {
    s.lookupNames.emplace_back(kKnownArgs[row].name);
    s.lookupRows.push_back(static_cast<int>(row));
  }
  for (std::size_t row = 0; row < kKnownArgs.size(); ++row) {
    if (!kKnownArgs[row].negatable) continue;
    s.lookupNames.push_back("NO" + std::string(kKnownArgs[row].name));
    s.lookupRows.push_back(static_cast<int>(row));
  }
  s.keywordLists.assign(kKnownArgs.size(), {});
  for (std::size_t row = 0; row < kKnownArgs.size(); ++row) {
    for (std::string_view word : kKnownArgs[row].keywords) s.keywordLists[row].emplace_back(word);
  }
  s.built = true;
  return true;
}

int FindKnownArg(std::string_view name, int& row, bool& negated) {
  if (!InitKnownArgs()) return -99;
  const auto& s = state();
  const int r = StrTableLookup(s.lookupNames, name);
  if (r < 0) return r;
  row = s.lookupRows[static_cast<std::size_t>(r)];
  negated = r >= static_cast<int>(kKnownArgs.size());
  return 0;
}

// ---- Storing --------------------------------------------------------------------------

void FlushArgMsg() {
  auto& s = state();
  if (s.pending.empty()) return;
  if (s.echo > 0) printOut("Cmd.Line: " + s.pending);
  s.pending.clear();
}

void StoreArg(std::string_view name, ArgType type, int integer, double real,
              std::optional<std::string_view> text) {
  auto& s = state();
  const int found = exactGiven(name);
  GivenArg* entry = nullptr;
  if (found < 0) {
    if (static_cast<int>(s.given.size()) >= kMaxGivenArgs) {
      setPending("Too many command line arguments. Max " + std::to_string(kMaxGivenArgs) +
                 " allowed.\n");
      return;
    }
    entry = &s.given.emplace_back();
    entry->name = std::string(name);
  } else {
    if (!s.replace) return;
    entry = &s.given[static_cast<std::size_t>(found)];
  }
  entry->type = type;
  entry->integer = integer;
  entry->real = real;
  entry->text = text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
  if (s.echo > 1) {
    printOut("     /" + entry->name + " = " + (entry->text ? *entry->text : "(Not specified)") +
             "\n");
  }
}

void SetIntArg(std::string_view name, int value) {
  StoreArg(name, ArgType::Integer, value, 0.0, std::nullopt);
}

void SetKnownArg(int row, bool negated, std::optional<std::string_view> value) {
  if (!InitKnownArgs()) return;
  if (row < 0 || row >= static_cast<int>(kKnownArgs.size())) {
    setPending("SetKnownArg called with illegal index: " + std::to_string(row) + "\n");
    return;
  }
  auto& s = state();
  const KnownArg& known = kKnownArgs[static_cast<std::size_t>(row)];
  const std::string name(known.name);
  int integer = 0;
  double real = 0.0;
  std::optional<std::string_view> text;
  switch (known.type) {
    case ArgType::Switch:
      text = negated ? "OFF" : "ON";
      integer = negated ? 0 : 1;
      break;
    case ArgType::Keyword: {
      const auto& words = s.keywordLists[static_cast<std::size_t>(row)];
      if (negated) {
        text = known.keywords.front();
        break;
      }
      if (!value) {
        setPending("/" + name + " must have a value.\n");
        return;
      }
      const int r = StrTableLookup(words, *value);
      if (r == -1) return;  // ambiguous keyword: dropped without a word
      if (r >= 0) {
        text = known.keywords[static_cast<std::size_t>(r)];
        integer = r;
      } else {
        text = *value;
        integer = -1;
      }
      break;
    }
    case ArgType::FileName:
    case ArgType::Text:
      if (!negated) text = value;
      break;
    case ArgType::Integer:
      if (negated) break;
      if (!value) {
        setPending("/" + name + " must have an integer value.\n");
        return;
      }
      if (TextToInt(*value, integer) == 0) {
        setPending("/" + name + "(=" + std::string(*value) + ") must have an integer value.\n");
        return;
      }
      text = value;
      break;
    case ArgType::Real:
      if (negated) break;
      if (!value) {
        setPending("/" + name + " must have a numerical value.\n");
        return;
      }
      if (TextToDouble(*value, real) == 0) {
        setPending("/" + name + "(=" + std::string(*value) + ") must have a numerical value.\n");
        return;
      }
      text = value;
      break;
  }
  StoreArg(name, known.type, integer, real, text);
  if (row == kArgInfoRow) s.echo = integer;
}

void SetArg(std::string_view name, std::optional<std::string_view> value) {
  int row = 0;
  bool negated = false;
  const int r = FindKnownArg(name, row, negated);
  if (r == 0) {
    SetKnownArg(row, negated, value);
  } else if (r == -1) {
    setPending("Ambiguous match: /" + std::string(name) + " has been ignored.\n");
  } else if (r == -2) {
    StoreArg(name, ArgType::Text, 0, 0.0, value);
  }
}

// ---- Parsing ----------------------------------------------------------------------------

int ParseArgString(std::string_view text) {
  auto& s = state();
  s.pending.clear();
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto skipWhite = [&] {
    while (i < n && isWhite(text[i])) ++i;
  };
  skipWhite();
  if (i == n) return -1;

  int errors = 0;
  // Prints what the last step left pending; each such message is one error.
  auto endStep = [&] {
    if (!s.pending.empty()) {
      FlushArgMsg();
      ++errors;
    }
  };

  while (true) {
    skipWhite();
    if (i >= n) break;
    const std::size_t start = i;

    // "-L" or "-LINE" alone selects the line interface.
    if (text[i] == '-' && i + 1 < n && upperAscii(text[i + 1]) == 'L') {
      const bool line = n - i >= 5 && upperAscii(text[i + 2]) == 'I' &&
                        upperAscii(text[i + 3]) == 'N' && upperAscii(text[i + 4]) == 'E';
      const std::size_t prefix = line ? 5 : 2;
      if (i + prefix >= n || isWhite(text[i + prefix])) {
        SetArg("INTERFACE", "LINE");
      } else {
        setPending(std::string(text.substr(start, prefix)) + " must stand by itself.\n");
      }
      while (i < n && !isWhite(text[i])) ++i;
      endStep();
      continue;
    }

    // A bare word: the first three are kept as ARG1 to ARG3.
    if (text[i] != '/') {
      while (i < n && !isWhite(text[i]) && text[i] != '/') ++i;
      ++s.bareWords;
      if (s.bareWords <= 3) {
        SetArg("ARG" + std::to_string(s.bareWords), text.substr(start, i - start));
      }
      endStep();
      continue;
    }

    // An option: "/" name, optionally "=" and a value.
    ++i;
    const std::size_t nameStart = i;
    while (i < n && !isWhite(text[i]) && text[i] != '=' && text[i] != '/') ++i;
    if (i == nameStart) {
      setPending("Missing command line argument after / \n");
      endStep();
      continue;
    }
    const std::string_view name = text.substr(nameStart, i - nameStart);
    skipWhite();
    std::optional<std::string_view> value;
    if (i < n && text[i] == '=') {
      ++i;
      skipWhite();
      if (i < n && (text[i] == '\'' || text[i] == '"')) {
        const char quote = text[i++];
        const std::size_t valueStart = i;
        while (i < n && text[i] != quote) ++i;
        value = text.substr(valueStart, i - valueStart);
        if (i < n) ++i;  // past the closing quote
      } else {
        const std::size_t valueStart = i;
        while (i < n && !isWhite(text[i]) && text[i] != '/') ++i;
        if (i == valueStart) {
          setPending("Missing value after /" + std::string(name) + "= \n");
          endStep();
          return errors;
        }
        value = text.substr(valueStart, i - valueStart);
      }
    }
    SetArg(name, value);
    endStep();
  }
  return errors;
}

int ParseArgs(std::span<const std::string> items) {
  std::string joined = " ";
  for (const auto& item : items) {
    joined += item;
    joined += ' ';
  }
  const int errors = ParseArgString(joined);
  if (errors == 1) {
    setPending("1 error in parsing of command line arguments.\n");
    FlushArgMsg();
  } else if (errors > 1) {
    setPending(std::to_string(errors) + " errors in parsing of command line arguments.\n");
    FlushArgMsg();
  }
  return errors;
}

int ParseCmdLine(std::string_view program, std::span<const std::string> argv) {
  if (!InitKnownArgs()) return -99;
  auto& s = state();
  s.cmdLine.assign(1, ' ');
  for (const auto& item : argv) {
    s.cmdLine += ' ';
    s.cmdLine += item;
  }
  int errors = 0;
  if (!argv.empty()) {
    SetArg("EXECUTABLE", argv.front());
    errors = ParseArgs(argv.subspan(1));
  }
  ReadArgFile(program);
  return errors;
}

int ReadArgFile(std::string_view section) {
  if (!InitKnownArgs()) return -99;
  auto& s = state();
  const int at = exactGiven("ARGFILE");
  if (at < 0 || !s.given[static_cast<std::size_t>(at)].text) return -1;
  const std::string fileName = *s.given[static_cast<std::size_t>(at)].text;

  std::error_code ec;
  std::ifstream file;
  // A directory opens as a stream on this platform but has no lines to read.
  if (!std::filesystem::is_directory(fileName, ec)) file.open(fileName, std::ios::binary);
  if (!file.is_open()) {
    if (s.echo > 1) printOut("Arg. file :  " + fileName + " not found\n");
    return -1;
  }
  if (s.echo > 1) printOut("Reading arg. file:  " + fileName + " \n");

  s.replace = false;
  int errors = 0;
  bool used = false;  // inside a section for this program or the suite
  std::string line;
  while (std::getline(file, line)) {
    // Lines may end in CR LF; neither belongs to the line's text.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::size_t first = 0;
    while (first < line.size() && isWhite(line[first])) ++first;
    if (first == line.size()) continue;
    const std::string_view rest = std::string_view(line).substr(first);

    if (rest.front() == '[') {
      std::string_view header = rest.substr(1);
      const std::size_t close = header.find(']');
      if (close != std::string_view::npos) {
        header = header.substr(0, close);
      } else {
        while (!header.empty() && isWhite(header.back())) header.remove_suffix(1);
      }
      used = StrIEqual(header, section) || StrIEqual(header, kSuiteSection);
      continue;
    }
    if (!used) continue;

    std::string options(rest.front() == '/' ? 0 : 1, '/');
    options.append(rest);
    const int lineErrors = ParseArgString(options);
    if (lineErrors > 0) {
      errors += lineErrors;
      if (s.echo >= 1) {
        setPending("Cannot interpret: " + std::string(rest) + "\n");
        FlushArgMsg();
      }
    }
  }
  s.replace = true;
  return errors;
}

// ---- Getters ----------------------------------------------------------------------------

int ArgGiven(std::string_view name) {
  if (!InitKnownArgs()) return -99;
  int index = 0;
  return lookupGiven(name, index) == 0 ? 1 : 0;
}

std::optional<std::string> GetTextArg(std::string_view name, ArgStatus& status) {
  if (!InitKnownArgs()) {
    status = ArgStatus::NoTable;
    return std::nullopt;
  }
  int index = 0;
  const int r = lookupGiven(name, index);
  if (r == 2) {
    status = ArgStatus::Ambiguous;
    return std::nullopt;
  }
  if (r != 0 || !state().given[static_cast<std::size_t>(index)].text) {
    status = ArgStatus::NotGiven;
    return std::nullopt;
  }
  status = ArgStatus::Found;
  return state().given[static_cast<std::size_t>(index)].text;
}

namespace {

// The entry a getter asks for, or the status that says why there is none.
const GivenArg* entryFor(std::string_view name, ArgStatus& status) {
  if (!InitKnownArgs()) {
    status = ArgStatus::NoTable;
    return nullptr;
  }
  int index = 0;
  const int r = lookupGiven(name, index);
  if (r != 0) {
    status = r == 2 ? ArgStatus::Ambiguous : ArgStatus::NotGiven;
    return nullptr;
  }
  return &state().given[static_cast<std::size_t>(index)];
}

}  // namespace

int GetIntArg(std::string_view name, ArgStatus& status) {
  const GivenArg* entry = entryFor(name, status);
  if (entry == nullptr) return 0;
  if (entry->type == ArgType::Integer) {
    status = ArgStatus::Found;
    return entry->integer;
  }
  if (!entry->text) {
    status = ArgStatus::NotGiven;
    return 0;
  }
  int value = 0;
  if (TextToInt(*entry->text, value) == 0) {
    status = ArgStatus::NoConversion;
    return 0;
  }
  status = ArgStatus::Found;
  return value;
}

double GetDoubleArg(std::string_view name, ArgStatus& status) {
  const GivenArg* entry = entryFor(name, status);
  if (entry == nullptr) return 0.0;
  if (entry->type == ArgType::Integer) {
    status = ArgStatus::Found;
    return entry->integer;
  }
  if (entry->type == ArgType::Real) {
    status = ArgStatus::Found;
    return entry->real;
  }
  if (!entry->text) {
    status = ArgStatus::NotGiven;
    return 0.0;
  }
  double value = 0.0;
  if (TextToDouble(*entry->text, value) == 0) {
    status = ArgStatus::NoConversion;
    return 0.0;
  }
  status = ArgStatus::Found;
  return value;
}

float GetRealArg(std::string_view name, ArgStatus& status) {
  const double value = GetDoubleArg(name, status);
  // A value beyond single precision has no single-precision form.
  constexpr double kLargestReal = 3.4028235e38;
  if (status == ArgStatus::Found && !(value > -kLargestReal && value < kLargestReal)) {
    status = ArgStatus::NoConversion;
    return 0.0F;
  }
  return static_cast<float>(value);
}

std::string GetCmdLine() { return state().cmdLine; }

int ListArgs() {
  const auto& given = state().given;
  for (const auto& g : given) {
    printOut("     /" + g.name + " = " + (g.text ? *g.text : "(no value specified)") + "\n");
  }
  return static_cast<int>(given.size());
}

std::span<const GivenArg> givenArgs() { return state().given; }

void resetOptionsForTests() { state() = OptionState{}; }

}  // namespace trevan
