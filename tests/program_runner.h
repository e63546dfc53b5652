// Test support for the whole-program tests: where the built program is, a
// fixture with a fresh working directory, and runs of the program there with
// standard input from a text or a file. Its standard output and standard
// error are kept in stdout.txt and stderr.txt of the working directory, so a
// test can look at them again after later runs.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/test_files.h"

namespace trevan::testing {

// Environment variables set for one run: name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;

// What a run of the program gave.
struct ProgramResult {
  int code = -1;    // exit code, -1 when the program did not exit normally
  std::string out;  // its standard output
  std::string err;  // its standard error
};

// Path of the program under test: TREVAN_BIN when set, else the build's own.
inline std::string trevanProgram() {
  if (const char* bin = std::getenv("TREVAN_BIN"); bin != nullptr && *bin != '\0') return bin;
  return std::string(TREVAN_BINARY_DIR) + "/trevan";
}

// Path of the program with the pass-through of unformatted cards turned
// off (every card taken by the card reader and writer), built beside it.
inline std::string cardByCardProgram() {
  return std::string(TREVAN_BINARY_DIR) + "/trevan_card_by_card";
}

// Path of the program played by a script of user actions on the in-memory
// display (tests/scripted_main.cpp), built beside it.
inline std::string scriptedProgram() { return std::string(TREVAN_BINARY_DIR) + "/trevan_scripted"; }

// Runs `command` with the shell; its exit code, -1 when it did not exit normally.
inline int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs the program (or `program`) in `dir` with `args` (shell words) and
// `env`, standard input read from `inputFile` (a name in `dir`, or
// "/dev/null").
inline ProgramResult runProgramReading(const std::filesystem::path& dir, const std::string& args,
                                       const std::string& inputFile,
                                       const Environment& env = {},
                                       const std::string& program = trevanProgram()) {
  std::string settings;
  for (const auto& [name, value] : env) settings += name + "='" + value + "' ";
  ProgramResult result;
  result.code = shell("cd '" + dir.string() + "' && " + settings + "'" + program + "' " +
                      args + " < " + inputFile + " > stdout.txt 2> stderr.txt");
  result.out = slurp(dir / "stdout.txt");
  result.err = slurp(dir / "stderr.txt");
  return result;
}

// Runs the program in `dir` with `args` (shell words), standard input the
// text `input` (kept in stdin.txt there).
inline ProgramResult runProgram(const std::filesystem::path& dir, const std::string& args,
                                const std::string& input = "") {
  spit(dir / "stdin.txt", input);
  return runProgramReading(dir, args, "stdin.txt");
}

// `text` with every date "dd-MMM-yyyy" and time of day "hh:mm:ss" masked:
// they differ between two runs that should otherwise agree.
inline std::string withoutDatesAndTimes(std::string text) {
  auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  auto upper = [&](std::size_t i) { return text[i] >= 'A' && text[i] <= 'Z'; };
  for (std::size_t i = 0; i + 8 <= text.size(); ++i) {
    if (text[i + 2] == ':' && text[i + 5] == ':' && digit(i) && digit(i + 1) && digit(i + 3) &&
        digit(i + 4) && digit(i + 6) && digit(i + 7))
      text.replace(i, 8, "hh:mm:ss");
    if (i + 11 <= text.size() && digit(i) && digit(i + 1) && text[i + 2] == '-' && upper(i + 3) &&
        upper(i + 4) && upper(i + 5) && text[i + 6] == '-' && digit(i + 7) && digit(i + 8) &&
        digit(i + 9) && digit(i + 10))
      text.replace(i, 11, "dd-MMM-yyyy");
  }
  return text;
}

// A test with a fresh working directory for runs of the program, removed at its end.
class ProgramTest : public ::testing::Test {
 protected:
  // Fails the test when the directory could not be made.
  void SetUp() override { ASSERT_TRUE(tmp_.made()) << "no temporary directory"; }

  // Runs the program in the working directory with `args`, standard input
  // from `input`; returns its exit code (-1 when it did not exit normally).
  int run(const std::string& args, const std::string& input = "") {
    return runProgram(dir_, args, input).code;
  }

  // Copies the shipped example file `name` into the directory `to`.
  static void copyExample(const std::string& name, const std::filesystem::path& to) {
    std::filesystem::copy_file(std::filesystem::path(TREVAN_SOURCE_DIR) / "examples" / name,
                               to / name);
  }

  TempDir tmp_{"trevan-program"};                // the directory itself
  const std::filesystem::path dir_{tmp_.path()};  // its path
};

}  // namespace trevan::testing
