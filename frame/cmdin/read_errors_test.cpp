// Tests of the command input library when reading lines fails: every failed
// read is echoed with the text of its I/O status; a failing command input
// file hands the input back to the terminal; a terminal whose reads keep
// failing makes the input give up after the maximum tries, and the next
// command request ends the program.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frame/cmdin/test_support.h"

namespace trevan::cmdin_test {
namespace {

using CommandInputReadErrors = CommandInput;

// How many log records end with `text`.
int countEnding(const std::vector<std::string>& lines, std::string_view text) {
  int n = 0;
  for (const std::string& l : lines)
    if (l.ends_with(text)) ++n;
  return n;
}

TEST_F(CommandInputReadErrors, FailingTerminalGivesUpAfterTheMaximumTries) {
  start({"exit"});
  ASSERT_EQ(recio::close(5), 0);  // every read of the terminal unit now fails
  EXPECT_EQ(command(), -1);
  const std::vector<std::string> lines = logLines();
  // Ten failed reads, each after its prompt, then the end of the program.
  EXPECT_EQ(countEnding(lines, ":OPEN OR DEFINE FILE REQUIRED"), 10) << logText();
  EXPECT_EQ(countEnding(lines, "      * FORCED EXIT FROM PROGRAM"), 1);
  // The input gave up: a further command request does not read again.
  EXPECT_EQ(command(), -1);
  EXPECT_EQ(countEnding(logLines(), ":OPEN OR DEFINE FILE REQUIRED"), 10);
}

TEST_F(CommandInputReadErrors, FailingCommandFileReturnsToTheTerminal) {
  start({"copy", "exit"});
  SETINP(14, 100000000);  // unit 14 is not connected: its read fails
  EXPECT_EQ(command(), 2);
  EXPECT_TRUE(ISTERM());
  EXPECT_EQ(countEnding(logLines(), ":OPEN OR DEFINE FILE REQUIRED"), 1) << logText();
  EXPECT_EQ(command(), 3);
}

}  // namespace
}  // namespace trevan::cmdin_test
