// Test fixture of the command input library: input lines from a temporary
// file on the terminal input unit 5, the message log on unit 6 in a
// temporary file, both in a fresh temporary directory that is the current
// directory during the test.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/cmdin/log.h"
#include "frame/cmdin/requests.h"
#include "frame/cmdin/state.h"
#include "frame/messages/notixa.h"
#include "frame/start/utilor.h"
#include "platform/recio.h"
#include "platform/testing/test_files.h"

namespace trevan::cmdin_test {

// The commands of the program's command prompt.
inline constexpr std::array<std::string_view, 3> kCommands = {"MERGE", "COPY", "EXIT"};
// The alternatives of a file format request.
inline constexpr std::array<std::string_view, 2> kFormats = {"UNFORMATTED", "FORMATTED"};

class CommandInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.made());
    dir_ = tmp_.path();
    cwd_.emplace(dir_);
    recio::reset();
    resetMessageLibraryForTests();
    resetUtilityModuleForTests();
    resetCommandInputForTests();
  }
  void TearDown() override {
    recio::setMirror(6, false);
    recio::reset();
    resetMessageLibraryForTests();
    resetCommandInputForTests();
    cwd_.reset();
  }

  // Writes `lines` to the file `name`, each ended by a line feed.
  static void writeFile(const std::string& name, const std::vector<std::string>& lines) {
    testing::spit(name, testing::withLineEnds(lines));
  }

  // Starts the message library and the command input library with the
  // terminal input read from `lines`.
  void start(const std::vector<std::string>& lines) {
    writeFile("input.txt", lines);
    ASSERT_EQ(recio::open(5, "input.txt", recio::Disposition::ReadOnly, recio::Form::Formatted),
              0);
    ASSERT_EQ(recio::open(6, "log.txt", recio::Disposition::New, recio::Form::Formatted), 0);
    int nstars = 5;
    int mstaru = 5;
    NOTIXA(6, nstars, mstaru);
    MSGDSU(2);
    KORINI(10, 99999999, 5, 6);
    recio::setMirror(6, false);
  }

  // Makes the file `name` holding `lines` the command input file on unit 14.
  void commandFile(const std::string& name, const std::vector<std::string>& lines) {
    writeFile(name, lines);
    ASSERT_EQ(recio::open(14, name, recio::Disposition::ReadOnly, recio::Form::Formatted), 0);
    SETINP(14, 100000000);
  }

  // The message log so far, one string per record.
  std::vector<std::string> logLines() {
    recio::flush(6);
    return testing::slurpLines(dir_ + "/log.txt");
  }

  // The whole message log so far as one text.
  std::string logText() {
    std::string all;
    for (const std::string& l : logLines()) all += l + "\n";
    return all;
  }

  // Whether some log record ends with `line`. (A line written after a
  // prompt continues the prompt's record: the answer itself is not logged.)
  bool logHas(std::string_view line) {
    for (const std::string& l : logLines())
      if (l.ends_with(line)) return true;
    return false;
  }

  // Asks for a command of MERGE, COPY and EXIT; returns its index, 0 when
  // the caller would ask again, -1 when the input gave up.
  static int command() {
    int index = 0;
    NXTCOM(index, "# ", kCommands, 50);
    const int aborted = CHKABT();
    if (index == -1) return -1;
    return aborted != 0 ? 0 : index;
  }

  // Asks for a text of up to `width` characters; returns the characters
  // given without trailing blanks, or
  // "<ABORT>" when the request was aborted.
  static std::string text(std::string_view prompt = "Prefix", std::string_view def = "D",
                          std::size_t width = 600) {
    PaddedText value(width);
    int count = 0;
    NXTTXT(value, count, def, prompt);
    if (CHKABT() != 0) return "<ABORT>";
    return std::string(trimBlanks(value.view().substr(0, static_cast<std::size_t>(count))));
  }

  // Asks for an integer; nullopt-like sentinel when aborted.
  static long long integer(int def = 1) {
    int value = 0;
    NXTINT(value, def, "Number");
    if (CHKABT() != 0) return kAborted;
    return value;
  }

  // Asks for a format alternative; 0 when aborted.
  static int format(int def = 1) {
    int index = 0;
    NXTALT(index, def, "Input file format", kFormats, 11);
    if (CHKABT() != 0) return 0;
    return index;
  }

  static constexpr long long kAborted = -999999999999LL;

  testing::TempDir tmp_{"cmdin_test"};            // the test's directory
  std::string dir_;                               // its path
  std::optional<testing::CurrentDirectory> cwd_;  // enters it for the test
};

}  // namespace trevan::cmdin_test
