// Configuration files: the reader (CFGRED), the keyword answers (CFGKEY,
// NTHWRD) and the suite home from the private profile files.
#include "frame/config/configfiles.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "frame/config/namval.h"
#include "frame/files/recfiles.h"
#include "platform/profile.h"
#include "platform/recio.h"

namespace trevan {

namespace {

// The configuration lines read at program start.
struct ConfigLines {
  std::vector<std::string> lines;                    // stored lines, 70 characters each
  bool read = false;                                 // CFGRED has read the configuration
  bool listing = false;                              // CONFIG-OPTIONS asked for config.dbg
  std::string defaultHome{kDefaultSuiteHome};        // home used when no profile names one
};

// The one configuration table of the run.
ConfigLines& config() {
  static ConfigLines c;
  return c;
}

// Buffer that collects the reader's messages.
constexpr std::string_view kMessageBuffer = "CFGFIL";
// Characters of a profile value the profile service hands back.
constexpr std::size_t kProfileValueLimit = 254;

// One candidate configuration file: directory, name and extension.
struct Candidate {
  std::string directory;  // the suite home or the default home
  std::string_view name;  // name below the home, with its own separators
  std::string_view extension;
};

// Appends one message line to the reader's message buffer.
void noteMessage(std::string_view text) {
  std::array<PaddedText, 1> line{PaddedText(text, kBufferTextWidth)};
  int count = 0;
  int status = 0;
  NAMBUF("APPEND", kMessageBuffer, line, 1, count, status);
}

// Whether the table can take no further line.
bool tableFull() { return static_cast<int>(config().lines.size()) >= kMaxConfigLines; }

// Notes the listing switches of an options line.
void readOptionsLine(const std::string& line) {
  // The words after the keyword (its closing blank included) are searched,
  // with a blank after the line's end so that a last word counts too.
  const std::string words = line.substr(14) + " ";
  if (words.find(" NOPRINT ") != std::string::npos) {
    config().listing = false;
  } else if (words.find(" PRINT ") != std::string::npos) {
    config().listing = true;
  }
}

// Reads the records of the file open on `unit` into the table until its end
// or until the table is full, then closes the unit.
void readRecords(int unit) {
  std::string record;
  while (!tableFull()) {
    if (recio::read(unit, record) != recio::kOk) break;
    if (!record.empty() && record[0] == '.') continue;
    std::string line = record.size() > 2 ? record.substr(2, kConfigLineWidth) : std::string();
    line.resize(kConfigLineWidth, ' ');
    if (line.starts_with("CONFIG-OPTIONS")) readOptionsLine(line);
    config().lines.push_back(std::move(line));
  }
  int iostat = 0;
  CLSUNT(unit, iostat);
}

// Reads the open file on `unit` and then every include it leads to: after
// each file, the lines after the last include that was opened are searched
// for the next "@" line whose file opens. The search starts at `firstLine`,
// the first line of this candidate, so the includes of a file read before
// are never read again.
void readWithIncludes(int unit, std::size_t firstLine) {
  readRecords(unit);
  std::size_t from = firstLine;
  while (!tableFull()) {
    bool opened = false;
    for (std::size_t i = from; i < config().lines.size(); ++i) {
      const std::string& line = config().lines[i];
      if (line[0] != '@') continue;
      int iostat = 0;
      OPNFIL(unit, "", std::string_view(line).substr(1), "", "READ", "FORMATTED", iostat);
      if (iostat != 0) continue;
      from = i + 1;
      opened = true;
      readRecords(unit);
      break;
    }
    if (!opened) break;
  }
}

// Writes the listing file config.dbg on `unit`.
void writeListing(int unit, std::string_view directory) {
  int iostat = 0;
  OPNFIL(unit, "", "config", ".dbg", "NEW", "FORMATTED", iostat);
  if (iostat != 0) return;
  (void)recio::write(unit, " Config directory : " + PaddedText(directory, 80).str());
  std::string count = std::to_string(config().lines.size());
  (void)recio::write(unit, " No of lines      : " + std::string(10 - count.size(), ' ') + count);
  for (const std::string& line : config().lines) (void)recio::write(unit, "     " + line);
  CLSUNT(unit, iostat);
}

// Whether `word` is found as word `k` (1-based) of `line` after its first
// field; its start and end (0-based, end exclusive) go to `start`, `end`,
// and `words` gets the number of words after the first field.
bool locateWord(std::string_view line, int k, std::size_t& start, std::size_t& end,
                int& words) {
  std::size_t pos = 0;
  // Skip the first field: the keyword, or nothing when the line starts blank.
  while (pos < line.size() && line[pos] != ' ') ++pos;
  words = 0;
  bool found = false;
  while (true) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size()) break;
    const std::size_t s = pos;
    while (pos < line.size() && line[pos] != ' ') ++pos;
    ++words;
    if (words == k) {
      start = s;
      end = pos;
      found = true;
    }
  }
  return found;
}

// Word `k` of `line` after its first field, or empty.
std::string_view nthWord(std::string_view line, int k) {
  std::size_t start = 0;
  std::size_t end = 0;
  int words = 0;
  if (k < 1 || !locateWord(line, k, start, end, words)) return {};
  return line.substr(start, end - start);
}

// The number (1-based) of the last slot of the first `max` that is not blank.
int lastFilledSlot(std::span<PaddedText> values, int max) {
  for (int i = max; i >= 1; --i)
    if (values[i - 1].used() != 0) return i;
  return 0;
}

}  // namespace

void CFGRED(int unit, std::string_view operation, int& status) {
  if (trimBlanks(operation) == "GET-STATUS") {
    status = config().read ? 1 : -1;
    return;
  }
  ConfigLines& cfg = config();
  cfg.read = true;
  cfg.lines.clear();
  cfg.listing = false;

  PaddedText home(255);
  SUITHM(home);
  const std::string homeDir = home.used() != 0 ? std::string(home.trimmed()) : cfg.defaultHome;
  const std::array<Candidate, 3> candidates{
      Candidate{homeDir, "\\etc\\lconfig", ".cfg"},
      Candidate{homeDir, "\\etc\\q47cnfg", ""},
      Candidate{cfg.defaultHome, "\\etc\\q47cnfg", ""},
  };

  std::string lastDirectory;
  for (std::size_t i = 0; i < candidates.size() && !tableFull(); ++i) {
    const Candidate& c = candidates[i];
    PaddedText path(kMaxFileNameLength);
    FILNAM(c.directory, c.name, c.extension, path);
    int iostat = 0;
    OPNFIL(unit, c.directory, c.name, c.extension, "READ", "FORMATTED", iostat);
    if (iostat != 0) {
      status = -std::abs(iostat);
      if (i > 0) noteMessage(" Configuration file failed: " + std::string(path.trimmed()));
      continue;
    }
    status = 0;
    noteMessage(" Configuration file opened: " + std::string(path.trimmed()));
    readWithIncludes(unit, cfg.lines.size());
    lastDirectory = c.directory;
    // Of the two q47cnfg candidates only the first that opens is read.
    if (i > 0) break;
  }

  if (cfg.listing && status == 0) writeListing(unit, lastDirectory);

  for (std::string& line : cfg.lines)
    std::replace_if(line.begin(), line.end(),
                    [](char ch) { return ch == '\t' || ch == '\n' || ch == '\r'; }, ' ');
}

void CFGKEY(std::string_view operation, std::string_view key, std::span<PaddedText> values,
            int max, int& count) {
  const int slots = std::clamp(max, 0, static_cast<int>(values.size()));
  for (int i = 0; i < slots; ++i) values[i].blank();
  count = 0;
  const std::string_view op = trimBlanks(operation);
  const std::string_view name = trimBlanks(key);
  const std::size_t n = name.size();
  const auto& lines = config().lines;

  if (op == "IDENTS") {
    for (const std::string& line : lines) {
      if (count >= slots) break;
      if (line.size() < n || line.compare(0, n, name) != 0) continue;
      const std::size_t blank = line.find(' ');
      values[count].assign(blank == std::string::npos ? std::string_view(line)
                                                      : std::string_view(line).substr(0, blank + 1));
      ++count;
    }
  } else if (op == "GET-TAIL") {
    for (const std::string& line : lines) {
      if (n + 1 > line.size() || line.compare(0, n, name) != 0 || line[n] != ':') continue;
      if (n + 1 >= line.size()) continue;  // the colon ends the line
      if (slots >= 1) {
        const std::string_view rest = std::string_view(line).substr(n + 1);
        if (rest.front() == ' ') {
          values[0].assign(rest);
        } else {
          values[0].assign(rest.substr(0, rest.find(' ')));
        }
      }
      count = 1;
      break;
    }
  } else {
    for (std::size_t li = 0; li < lines.size(); ++li) {
      const std::string& line = lines[li];
      if (n + 1 > line.size() || line.compare(0, n, name) != 0 || line[n] != ' ') continue;
      for (int s = count + 1, w = 1; s <= slots; ++s, ++w) values[s - 1].assign(nthWord(line, w));
      count = lastFilledSlot(values, slots);
      for (std::size_t ci = li + 1; ci < lines.size() && lines[ci][0] == ' '; ++ci) {
        for (int s = count + 1, w = 1; s <= slots; ++s, ++w)
          values[s - 1].assign(nthWord(lines[ci], w));
        count = lastFilledSlot(values, slots);
      }
      break;
    }
  }

  for (int i = 0; i < slots; ++i)
    if (values[i].used() == 0) values[i].assign(",");
}

void NTHWRD(std::string_view operation, PaddedText& line, int k, PaddedText& word) {
  const std::string_view op = trimBlanks(operation);
  if (op == "GET") {
    word.assign(nthWord(line.view(), k));
  } else if (op == "PUT" && k >= 1) {
    std::size_t start = 0;
    std::size_t end = 0;
    int words = 0;
    std::string text;
    if (locateWord(line.view(), k, start, end, words)) {
      text = std::string(line.view().substr(0, start));
    } else {
      text = std::string(line.trimmed());
      for (int w = words + 1; w < k; ++w) text += " ,";
      text += ' ';
    }
    text += word.trimmed();
    line.assign(text);
  }
}

std::optional<std::string> ProfileLookup(std::string_view section, std::string_view key,
                                         std::string_view file) {
  std::optional<std::string> value = profile::readProfileString(section, key, file);
  if (!value) return std::nullopt;
  if (value->size() > kProfileValueLimit) value->resize(kProfileValueLimit);
  if (*value == "notfound") return std::nullopt;
  return value;
}

std::optional<std::string> SuiteHome() {
  if (auto home = ProfileLookup("General", "VELKORAN_HOME", "velkoran.ini")) return home;
  return ProfileLookup("Tavro", "TAVRO_HOME", "tavro.ini");
}

void SUITHM(PaddedText& home) {
  const std::optional<std::string> value = SuiteHome();
  if (value) {
    fromCString(*value, home);
  } else {
    home.blank();
  }
}

void PRFSTR(std::string_view section, std::string_view key, std::string_view file,
            PaddedText& value) {
  const std::optional<std::string> v =
      ProfileLookup(toCString(section), toCString(key), toCString(file));
  if (v) {
    fromCString(*v, value);
  } else {
    value.blank();
  }
}

std::vector<std::string> configLinesForTests() { return config().lines; }

bool configListingForTests() { return config().listing; }

void setDefaultSuiteHomeForTests(std::string directory) {
  config().defaultHome = std::move(directory);
}

void resetConfigLinesForTests() { config() = ConfigLines{}; }

}  // namespace trevan
