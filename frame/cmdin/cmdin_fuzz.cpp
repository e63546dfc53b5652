// Fuzz target of the command input library: arbitrary bytes, cut into lines
// at line feeds, answer a conversation of command, text, alternative,
// integer and real requests, read from the terminal input unit or from a
// command input file.
//
// The first byte picks the set-up: bit 0 reads the lines from a command
// input file (then the terminal input is empty), bit 1 keeps the letter
// case of the input. The driver calls CHKABT after every request and goes
// back to the command prompt after an abort, as every caller must; it never
// switches forced exit on. Operating-system lines are not run: every "!" is
// replaced before the lines are written.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "frame/cmdin/requests.h"
#include "frame/cmdin/state.h"
#include "frame/messages/notixa.h"
#include "platform/recio.h"

namespace {

using namespace trevan;

constexpr std::array<std::string_view, 4> kCommands = {"MERGE", "COPY", "COMMAND-INPUT-FILE",
                                                       "EXIT"};
constexpr std::array<std::string_view, 2> kFormats = {"UNFORMATTED", "FORMATTED"};
constexpr std::array<std::string_view, 3> kAnswers = {"YES", "NO", "NOT-SURE"};

// The file that holds the lines of one run.
std::string& inputPath() {
  static std::string path = [] {
    char tmpl[] = "/tmp/cmdin_fuzz_XXXXXX";
    const int fd = mkstemp(tmpl);
    if (fd >= 0) close(fd);
    return std::string(tmpl);
  }();
  return path;
}

// Runs one command's value requests; false when the command was aborted.
bool runValues(int command) {
  PaddedText prefix(50);
  int count = 0;
  NXTTXT(prefix, count, " ", "First input file prefix");
  if (CHKABT() != 0) return false;
  if (command == 1) {
    count = 8;
    NXTTXT(prefix, count, "'a b'", "Second input file prefix");
    if (CHKABT() != 0) return false;
  }
  int index = 0;
  NXTALT(index, 1, "Input file format", kFormats, 11);
  if (CHKABT() != 0) return false;
  int value = 0;
  NXTINT(value, 1, "Superelement type number");
  if (CHKABT() != 0) return false;
  double real = 0.0;
  NXTREA(real, 2.5, "Factor");
  if (CHKABT() != 0) return false;
  NXTALT(index, 2, "More superelement types", kAnswers, 8);
  return CHKABT() == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The message lines would go to standard output; keep the run quiet.
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, 1);
    close(null);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  std::string lines(reinterpret_cast<const char*>(data + 1), size - 1);
  for (char& c : lines)
    if (c == '!') c = '.';
  {
    std::ofstream out(inputPath(), std::ios::binary | std::ios::trunc);
    out << lines;
  }
  recio::reset();
  resetMessageLibraryForTests();
  resetCommandInputForTests();
  const bool fromFile = (mode & 1) != 0;
  const std::string empty = inputPath() + ".empty";
  { std::ofstream(empty, std::ios::trunc); }
  recio::open(5, fromFile ? empty : inputPath(), recio::Disposition::ReadOnly,
              recio::Form::Formatted);
  recio::open(6, "/dev/null", recio::Disposition::Unknown, recio::Form::Formatted);
  int nstars = 5;
  int mstaru = 5;
  NOTIXA(6, nstars, mstaru);
  MSGDSU(2);
  KORINI(10, 99999999, 5, 6);
  recio::setMirror(6, false);
  if ((mode & 2) != 0) TXTCAS("INPUT");
  if (fromFile) {
    recio::open(14, inputPath(), recio::Disposition::ReadOnly, recio::Form::Formatted);
    SETINP(14, 100000000);
  }
  // Every command request reads at least one line, so the input ends the
  // loop; the bound only guards against a fault.
  for (int round = 0; round < 100000; ++round) {
    int command = 0;
    NXTCOM(command, "# ", kCommands, 20);
    const int aborted = CHKABT();
    if (command == -1 || command == 4) break;
    if (aborted != 0 || command == 0) continue;
    if (command == 1 || command == 2) runValues(command);
  }
  recio::reset();
  return 0;
}
