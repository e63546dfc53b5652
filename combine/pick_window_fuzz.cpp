// Fuzz target of the PICK window: the whole program runs in this process
// with its windows on the in-memory display, and the input bytes become a
// script of what a user does there (the actions of MenuScript,
// picture/testing/menu_user.h): keys of every code, typed words and long
// lines, picks and clicks anywhere (outside the windows too), pointer
// moves, resizes to every size from 0 x 0 up, and closing the window. Every
// action happens when the program waits for one, so the user answers the
// command loop's requests: MERGE, COPY and HELP run between, on small loads
// files that every run starts with.
//
// A run fails on a crash, a sanitizer report, a hang (libFuzzer's time-out),
// a stop of the program (the fatal stop exits, which libFuzzer reports) and
// on any report of the graphics error routine in the message log: its block
// of seven lines, of which the first ends a record (it may follow a prompt
// on the same record) and the other six make up records of their own, so
// that no echo of what the user typed can look like one.
//
// Input bytes, read in order (an operand past the end reads as 0); each
// action starts with one byte whose value modulo 16 chooses it:
//   0, 1   answer    byte W: the word W modulo the word list (below), typed, and Enter
//   2      text      byte N, then N modulo 64 bytes: typed as they are
//   3, 4   key       byte C: the character with code C (0-255)
//   5      enter     Enter
//   6      ctrl      byte L: Ctrl and the letter L modulo 26 (ctrl c aborts)
//   7      long      bytes N, C: 436 + N modulo 64 blanks, the character C 64
//                    times, and Enter: a line that passes its 512 characters
//                    around C (blanks are cheap to draw, see below)
//   8, 9   pick      bytes W, R, B: row R modulo 40 (0 and beyond 35 too) of window W
//   10     below     bytes W, B: the empty part of window W below its rows
//   11     at        bytes W, X, Y, B: fractions (X - 32) / 192 and (Y - 32) / 192,
//                    from -0.17 to 1.16: a click inside or outside window W
//   12     move      bytes W, X, Y: the pointer moved there
//   13, 14 resize    two bytes each, little-endian, modulo 2049: width, then height
//   15     close     the main window is asked to close (the input ends)
// Windows are W modulo 7 + 1 (the menu's device windows), buttons B modulo
// 3 + 1. Typed characters keep their code but for the three that would take
// the run outside its folder: "!" (an operating-system command) becomes ".",
// "/" and "\" (paths elsewhere) become "-" and "_"; the menus take a code
// modulo 128, so the codes 128 higher are changed too. A run plays at most
// 150 actions, types only as much as a budget of drawing allows (each
// typed character draws the whole entry again, which the sanitizers make
// slow; see kMaxDrawing: some 500 characters of short answers, or one long
// line; what passes it is left out) and resizes at most 32 times (later
// resizes are left out); then, as after the last byte, the window is closed.
//
// The program reads nothing else: its standard input is empty, its home and
// configuration directories are a private temporary folder made at the
// start, and each run starts in a fresh copy of its working folder there,
// with every shared block of the program back at its start. With the
// environment variable PICK_WINDOW_FUZZ_SCRIPT set, each run writes its
// script to standard error first (to read what a finding did).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "combine/entry.h"
#include "combine/loadsfile.h"
#include "combine/trvcmd.h"
#include "frame/callout/invokr.h"
#include "frame/callout/osutil.h"
#include "frame/cmdin/abort_key.h"
#include "frame/cmdin/help.h"
#include "frame/cmdin/pick_hooks.h"
#include "frame/cmdin/state.h"
#include "frame/config/configfiles.h"
#include "frame/config/namval.h"
#include "frame/config/options.h"
#include "frame/config/sysid.h"
#include "frame/messages/notixa.h"
#include "frame/shell/shell.h"
#include "frame/start/outcome.h"
#include "frame/start/utilor.h"
#include "frame/text/numbers.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/drivers/command_file.h"
#include "graphics/drivers/printer/printer_driver.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "picture/buttons/buttons.h"
#include "picture/colours/colours.h"
#include "picture/colours/paper.h"
#include "picture/devices/devices.h"
#include "picture/items/items.h"
#include "picture/keyed_table/keyed_table.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/menu_loop/menu_loop.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/testing/menu_user.h"
#include "picture/views/views.h"
#include "platform/profile.h"
#include "platform/recio.h"
#include "platform/spool.h"
#include "platform/testing/leak_suppressions.h"
#include "platform/winsys.h"
#include "platform/winsys_memory.h"
#include "tests/loads_records.h"

namespace {

using namespace trevan;
namespace fs = std::filesystem;

// Most actions played in one run.
constexpr int kMaxActions = 150;
// What typing may cost in one run, in characters drawn. Each typed
// character draws the input strip again: its default and prompt (counted
// as kStripDrawing) and all of the entry so far (each character not blank,
// and one for every eight blanks, which draw no strokes), so that an
// entry's cost grows with the square of its length. Characters past the
// budget are left out, which keeps a run well inside the time-out.
constexpr long kMaxDrawing = 64000;
constexpr long kStripDrawing = 64;
// A long line: at least this many blanks, then this many of one character.
constexpr std::size_t kLongBlanks = 436;
constexpr std::size_t kLongMarks = 64;
// Most resizes in one run (a large window is slow to lay out and draw).
constexpr int kMaxResizes = 32;
// Largest width and height of a resize.
constexpr int kMaxSide = 2048;
// Device windows of the menu.
constexpr int kMenuWindows = 7;
// Codes of typed characters that act on the entry.
constexpr int kCtrlC = 3;
constexpr int kTab = 9;
constexpr int kEnter = 13;
constexpr int kDelete = 127;
// The words an answer types: the commands, whole and abbreviated (EXIT
// only whole), file prefixes (A, B and D name formatted files, C
// unformatted ones, E none), formats, answers, numbers, the entries of the
// HELP menu abbreviated, and the special keys. Short, as each typed
// character costs a drawing of the strip.
constexpr std::array<std::string_view, 32> kWords = {
    "MERGE", "COPY", "HELP", "EXIT", "M",  "CO", "H",  "EX",       "A",  "B",  "C",
    "D",     "E",    "OUT",  "F",    "U",  "FORMATTED", "Y",       "N",  "YES", "1",
    "2",     "0",    "1000", "-5",   "99999999", "SU", "G",        "SP", "ST", "..",
    "?"};

// ---- The decoding ----------------------------------------------------------------

// The input bytes, read one at a time; 0 past the end.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  int next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;  // the input
  std::size_t size_;          // its length
  std::size_t at_ = 0;        // the next byte
};

// The character with `code` as it may be typed here (see the top).
int typable(int code) {
  switch (code & 127) {
    case '!':
      return code - '!' + '.';
    case '/':
      return code - '/' + '-';
    case '\\':
      return code - '\\' + '_';
    default:
      return code;
  }
}

// A fraction of a window from one byte: from -32/192 to 223/192.
std::string fraction(int byte) { return std::to_string((byte - 32) / 192.0); }

// Turns the input bytes into script lines, within the budgets of a run.
class Decoder {
 public:
  Decoder(const std::uint8_t* data, std::size_t size) : in_(data, size) {}

  // The script: the actions, then closing the window.
  std::vector<std::string> script() {
    for (int action = 0; action < kMaxActions && in_.more(); ++action) decodeAction();
    lines_.emplace_back("close");
    return std::move(lines_);
  }

 private:
  // Appends the lines of the action that starts at the next byte.
  void decodeAction();
  // Lines that type `text` (what the budget leaves of it): printable
  // characters as "type" lines, any other as a "key" line.
  void type(std::string_view text);
  // The line that presses Enter.
  void enter();
  // The entry is taken or cleared: the next character starts a new one.
  void endEntry() { entryMarks_ = entryBlanks_ = 0; }
  // The actions with operands (see the top).
  void text();
  void control();
  void longLine();
  void pick();
  void below();
  // An "at" (with a button) or "move" line.
  void pointer(std::string_view verb, bool withButton);
  void resize();
  // A window number and a button number from the next byte.
  std::string window() { return std::to_string(in_.next() % kMenuWindows + 1); }
  std::string button() { return std::to_string(in_.next() % 3 + 1); }
  // A width or height from the next two bytes.
  int side();

  Bytes in_;                        // the input
  std::vector<std::string> lines_;  // the script so far
  long drawing_ = 0;                // what typing cost so far (see kMaxDrawing)
  long entryMarks_ = 0;             // characters not blank in the entry
  long entryBlanks_ = 0;            // blanks in the entry
  int resizes_ = 0;                 // resizes so far
};

void Decoder::type(std::string_view text) {
  std::string run;
  for (const char c : text) {
    const int code = typable(static_cast<unsigned char>(c));
    if (drawing_ >= kMaxDrawing) break;
    // The menus take the code modulo 128: Enter and Ctrl+C end the entry.
    const int taken = code & 127;
    if (taken == kEnter || taken == kCtrlC) {
      endEntry();
    } else if (taken > ' ' && taken < kDelete) {
      ++entryMarks_;
    } else if (taken == ' ' || taken == kTab) {
      ++entryBlanks_;
    }
    drawing_ += kStripDrawing + entryMarks_ + entryBlanks_ / 8;
    if (code >= ' ' && code <= '~') {
      run.push_back(static_cast<char>(code));
      continue;
    }
    if (!run.empty()) lines_.push_back("type " + std::exchange(run, {}));
    lines_.push_back("key " + std::to_string(code));
  }
  if (!run.empty()) lines_.push_back("type " + run);
}

void Decoder::enter() {
  lines_.emplace_back("enter");
  endEntry();
}

void Decoder::decodeAction() {
  switch (in_.next() % 16) {
    case 0:
    case 1:
      type(kWords[static_cast<std::size_t>(in_.next()) % kWords.size()]);
      enter();
      break;
    case 2:
      text();
      break;
    case 3:
    case 4:
      type(std::string(1, static_cast<char>(in_.next())));
      break;
    case 5:
      enter();
      break;
    case 6:
      control();
      break;
    case 7:
      longLine();
      break;
    case 8:
    case 9:
      pick();
      break;
    case 10:
      below();
      break;
    case 11:
      pointer("at", true);
      break;
    case 12:
      pointer("move", false);
      break;
    case 13:
    case 14:
      resize();
      break;
    default:
      lines_.emplace_back("close");
      break;
  }
}

void Decoder::text() {
  std::string text(static_cast<std::size_t>(in_.next() % 64), ' ');
  for (char& c : text) c = static_cast<char>(in_.next());
  type(text);
}

void Decoder::control() {
  const char letter = static_cast<char>('a' + in_.next() % 26);
  lines_.push_back(std::string("ctrl ") + letter);
  if (letter - 'a' + 1 == kCtrlC) endEntry();
}

void Decoder::longLine() {
  const std::size_t blanks = kLongBlanks + static_cast<std::size_t>(in_.next() % 64);
  const char mark = static_cast<char>(in_.next());
  type(std::string(blanks, ' ') + std::string(kLongMarks, mark));
  enter();
}

void Decoder::pick() {
  const std::string w = window();
  const std::string row = std::to_string(in_.next() % 40);
  lines_.push_back("pick " + w + " " + row + " " + button());
}

void Decoder::below() {
  const std::string w = window();
  lines_.push_back("below " + w + " " + button());
}

void Decoder::pointer(std::string_view verb, bool withButton) {
  const std::string w = window();
  const std::string x = fraction(in_.next());
  const std::string y = fraction(in_.next());
  std::string line = std::string(verb) + " " + w + " " + x + " " + y;
  if (withButton) line += " " + button();
  lines_.push_back(line);
}

void Decoder::resize() {
  const int width = side();
  const int height = side();
  if (++resizes_ <= kMaxResizes)
    lines_.push_back("resize " + std::to_string(width) + " " + std::to_string(height));
}

int Decoder::side() {
  const int low = in_.next();
  const int high = in_.next();
  return (low | high << 8) % (kMaxSide + 1);
}

// ---- The folders and the loads files -----------------------------------------------

// The private folder of the fuzzing run: home, configuration and the
// working folder of each run.
struct Folders {
  fs::path start;  // the current folder at the start, the current one between runs
  fs::path root;   // the private temporary folder
  fs::path work;   // the working folder of a run, made afresh for each
};

Folders& folders() {
  static Folders f;
  return f;
}

// One formatted card of four values.
std::string card(const std::string& name, float v1, float v2, float v3, float v4) {
  return testing::formattedCard(name, {v1, v2, v3, v4});
}

// A formatted TEXT card with its text lines.
std::string textCard(const std::vector<std::string>& lines) {
  std::string out = card("TEXT", 0, 0, static_cast<float>(lines.size()), 72);
  for (std::string line : lines) {
    line.resize(72, ' ');
    out += line + "\n";
  }
  return out;
}

// One unformatted card record of four values.
std::string record(const std::string& name, float v1, float v2, float v3, float v4) {
  return testing::unformattedCardRecord(name, v1, v2, v3, v4);
}

// The loads files every run starts with: name and content.
const std::vector<std::pair<std::string, std::string>>& loadsFiles() {
  static const std::vector<std::pair<std::string, std::string>> files = {
      // Formatted, type 1: text, loads 1 to 3, added mass.
      {"AL1.FEM", card("IDENT", 0, 1, 0, 0) + textCard({"DECK WIND, TYPE 1"}) +
                      card("BNLOAD", 1, 101, 1250, -35.5F) + card("BNLOAD", 3, 103, 20, 0) +
                      card("BGRAV", 2, 0, 0, -9.81F) + card("BEMASS1", 17, 450, 0, 0) +
                      card("IEND", 0, 0, 0, 0)},
      // Formatted, type 1: overlapping loads, a TDLOAD, added mass again.
      {"BL1.FEM", card("IDENT", 0, 1, 0, 0) + card("BNLOAD", 2, 7, 1, 2) +
                      card("TDLOAD", 0, 4, 1, 0) + card("BEMASS1", 9, 10, 0, 0) +
                      card("IEND", 0, 0, 0, 0)},
      // Unformatted, types 1 and 2 (the second names type 1 on its IDENT).
      {"CL1.FEM", record("IDENT", 0, 1, 0, 0) + record("BNWALO", 1, 7, 1, 2) +
                      record("BEWALO1", 5, 1, 0, 0) + record("IEND", 0, 0, 0, 0)},
      {"CL2.FEM", record("IDENT", 0, 1, 0, 0) + record("BNLOAD", -3, 7, 1.5F, -2.5F) +
                      record("IEND", 0, 0, 0, 0)},
      // Formatted without IEND, no loads, a DATE card and another type.
      {"DL1.FEM", card("IDENT", 0, 3, 0, 0) + card("DATE", 0, 0, 1, 72) +
                      std::string(72, 'X') + "\n" + card("BEMASS1", 1, 1, 0, 0)},
  };
  return files;
}

// The private folder's name starts with this and the process number, so
// that one left by a fuzzing run that ended on a failure (which skips
// every clean-up) is found and removed when the next one starts.
constexpr std::string_view kFolderPrefix = "pick_window_fuzz-";

// Removes the private folders in `temp` of processes that have ended.
void removeFoldersOfEndedRuns(const fs::path& temp) {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(temp, ignored)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kFolderPrefix)) continue;
    const int pid = std::atoi(name.c_str() + kFolderPrefix.size());
    if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ignored);
  }
}

// Makes the private folder (home, configuration, suite home) once.
void makeFolders() {
  const fs::path temp = fs::temp_directory_path();
  removeFoldersOfEndedRuns(temp);
  std::string name =
      (temp / (std::string(kFolderPrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
  if (mkdtemp(name.data()) == nullptr) {
    std::perror("pick_window_fuzz: no temporary folder");
    std::abort();
  }
  Folders& f = folders();
  f.start = fs::current_path();
  f.root = name;
  f.work = f.root / "work";
  for (const char* sub : {"config", "etc", "suite"}) fs::create_directories(f.root / sub);
  setenv("HOME", f.root.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (f.root / "config").c_str(), 1);
}

// Removes the private folder at the end of the fuzzing run.
void removeFolders() {
  std::error_code ignored;
  fs::remove_all(folders().root, ignored);
}

// A fresh working folder with the loads files, made the current folder.
void freshWorkFolder() {
  const Folders& f = folders();
  fs::remove_all(f.work);
  fs::create_directories(f.work);
  for (const auto& [name, content] : loadsFiles())
    std::ofstream(f.work / name, std::ios::binary) << content;
  fs::current_path(f.work);
}

// ---- The program's state ---------------------------------------------------------

// Every shared block of the program back at its start, highest layer
// first: tables in the word memory are freed before the memory goes, and
// the windows before the display.
void resetProgram() {
  resetCommandLoopForTests();
  resetCardLookaheadForTests();
  resetTrvUnitsForTests();

  resetMenuLoopForTests();
  resetItemExtentsForTests();
  resetKeyedTablesForTests();
  resetPickStateForTests();
  resetMenuDrawForTests();
  resetButtonsForTests();
  resetPictureDevicesForTests();
  resetViewState();
  resetNamedColoursForTests();
  resetColourCodeTableForTests();
  resetPaperFormatForTests();

  resetScreenDriverForTests();
  resetPrinterDriverForTests();
  resetCommandFileForTests();
  resetDriversForTests();
  resetGraphicsCoreForTests();

  resetShellForTests();
  resetPickHooksForTests();
  resetAbortKeyHookForTests();
  resetHelpMenuForTests();
  resetCommandInputForTests();
  resetMessageLibraryForTests();
  resetRunOutcomeForTests();
  resetUtilityModuleForTests();
  resetOptionsForTests();
  resetNameValueStoreForTests();
  resetNamedMsgBuffersForTests();
  resetConfigLinesForTests();
  resetSystemIdentityForTests();
  resetCallOutForTests();
  resetOsUtilitiesForTests();
  resetNumberFormatsForTests();

  recio::reset();
  winsys::resetWindowSystemForTests();
  profile::resetProfileForTests();
}

// Points the configuration of the next run into the private folder.
void privateConfiguration() {
  profile::setSystemProfileDirectoryForTests((folders().root / "etc").string());
  setDefaultSuiteHomeForTests((folders().root / "suite").string() + "/");
}

// ---- The check of the message log -------------------------------------------------

// The labels of the graphics error report's lines, in order.
constexpr std::array<std::string_view, 7> kReportLabels = {
    "**VOPX ERROR   ", "* SEVERITY     ", "* CALL NO.     ", "* ROUTINE NO.  ",
    "* ARGUMENT NO. ", "* VALUE        ", "**VOPX VERSION "};

// Whether `text` is a report line of `label`: a blank, the label, a blank
// and a number right-aligned in 10 characters.
bool isReportLine(std::string_view text, std::string_view label) {
  const std::size_t length = 1 + label.size() + 1 + 10;
  if (text.size() != length || text[0] != ' ' || text.substr(1, label.size()) != label ||
      text[1 + label.size()] != ' ')
    return false;
  const std::string_view field = text.substr(length - 10);
  const std::size_t digits = field.find_first_not_of(' ');
  return digits != std::string_view::npos && field.back() != ' ' &&
         field.find(' ', digits) == std::string_view::npos;
}

// The graphics error reports in the message log `lines`, each as its seven lines.
std::vector<std::string> errorReports(const std::vector<std::string>& lines) {
  std::vector<std::string> reports;
  const std::size_t firstLength = 1 + kReportLabels[0].size() + 1 + 10;
  for (std::size_t i = 0; i + kReportLabels.size() <= lines.size(); ++i) {
    const std::string& first = lines[i];
    if (first.size() < firstLength ||
        !isReportLine(std::string_view(first).substr(first.size() - firstLength), kReportLabels[0]))
      continue;
    bool whole = true;
    for (std::size_t k = 1; k < kReportLabels.size() && whole; ++k)
      whole = isReportLine(lines[i + k], kReportLabels[k]);
    if (!whole) continue;
    std::string report;
    for (std::size_t k = 0; k < kReportLabels.size(); ++k) report += lines[i + k] + "\n";
    reports.push_back(report);
  }
  return reports;
}

// The records of the message log of the run.
std::vector<std::string> messageLog() {
  std::vector<std::string> lines;
  std::ifstream in(folders().work / "TREVAN.MLG", std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Writes the script to standard error.
void showScript(const std::vector<std::string>& lines) {
  std::string text = "---- the script of the run:\n";
  for (const std::string& line : lines) text += line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

// ---- One run ------------------------------------------------------------------------

// Runs the program in the window played by `lines`, as its entry does but
// for the stop at the end, which only closes every unit.
void runProgram(const std::vector<std::string>& lines) {
  auto display = std::make_unique<winsys::MemoryDisplay>(true);
  testing::MenuScript script(*display, lines);
  display->setScriptSource([&script] { return script.next(); });
  winsys::useDisplayForTests(std::move(display));
  privateConfiguration();
  RegisterRoutines();
  const std::string name(kProgramName);
  ShellStart(0, name, buildOptionText(name, ""), 0);
  AppMain();
  recio::closeAll();
  // The script goes with this call: the display that asks it goes first.
  resetProgram();
}

// ---- libFuzzer's side ---------------------------------------------------------------

// libFuzzer writes the input of a failed run while the run works in its
// own folder: its artifact paths (the folder the run started in when none
// is given) are made absolute here, before libFuzzer reads its flags.
void absoluteArtifactPaths(int& argc, char**& argv) {
  static std::vector<std::string> args;
  static std::vector<char*> pointers;
  const std::string start = folders().start.string() + "/";
  bool prefixGiven = false;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    for (const std::string_view flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
      if (!arg.starts_with(flag)) continue;
      if (flag == "-artifact_prefix=") prefixGiven = true;
      if (arg.size() == flag.size() || arg[flag.size()] != '/') arg.insert(flag.size(), start);
    }
    args.push_back(arg);
  }
  if (!prefixGiven) args.push_back("-artifact_prefix=" + start);
  for (std::string& arg : args) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  argc = static_cast<int>(args.size());
  argv = pointers.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // No terminal input, no message lines on standard output, no X display,
  // no printer.
  for (const auto& [fd, mode] : {std::pair{0, O_RDONLY}, std::pair{1, O_WRONLY}}) {
    const int null = open("/dev/null", mode);
    if (null >= 0) {
      dup2(null, fd);
      close(null);
    }
  }
  unsetenv("DISPLAY");
  spool::captureJobsForTests([](const spool::SpoolJob&) { return spool::Delivery{true, {}}; });
  makeFolders();
  std::atexit(removeFolders);
  absoluteArtifactPaths(*argc, *argv);
  resetProgram();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = Decoder(data, size).script();
  if (std::getenv("PICK_WINDOW_FUZZ_SCRIPT") != nullptr) showScript(lines);
  freshWorkFolder();
  runProgram(lines);
  fs::current_path(folders().start);
  const std::vector<std::string> reports = errorReports(messageLog());
  if (!reports.empty()) {
    showScript(lines);
    std::string text = "---- graphics error reports in the message log:\n";
    for (const std::string& r : reports) text += r;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::abort();
  }
  return 0;
}
