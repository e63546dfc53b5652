// Whole-program tests of the command line: options given as separate
// arguments, values with blanks and slashes, parse messages on standard
// output, and the argument file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/program_runner.h"

namespace {

namespace fs = std::filesystem;
using trevan::testing::slurp;

// Runs trevan in a fresh working directory with standard input empty.
class CommandLine : public trevan::testing::ProgramTest {
 protected:
  // Runs the program with `args` (shell words); returns its exit code, -1
  // when it did not exit normally; its standard output is in out_.
  int run(const std::string& args) {
    const trevan::testing::ProgramResult result =
        trevan::testing::runProgramReading(dir_, args, "/dev/null");
    out_ = result.out;
    return result.code;
  }
  bool printed(const std::string& text) const { return out_.find(text) != std::string::npos; }

  std::string out_;
};

TEST_F(CommandLine, ParseErrorsAreReportedAndTheRunGoesOn) {
  EXPECT_EQ(run("/HEADER=NONE -LIN /A -line /FORCED-EXIT"), 0) << slurp(dir_ / "stderr.txt");
  EXPECT_TRUE(printed("Cmd.Line: -L must stand by itself.\n")) << out_;
  EXPECT_TRUE(printed("Cmd.Line: Ambiguous match: /A has been ignored.\n")) << out_;
  EXPECT_TRUE(printed("Cmd.Line: 2 errors in parsing of command line arguments.\n")) << out_;
}

TEST_F(CommandLine, ArgInfoNoneSilencesTheMessages) {
  EXPECT_EQ(run("/ARGINFO=NONE -LIN /A -LINE /FORCED-EXIT"), 0);
  EXPECT_FALSE(printed("Cmd.Line:")) << out_;
}

TEST_F(CommandLine, ValuesWithBlanksAndSlashesStayWhole) {
  EXPECT_EQ(run("/ARGINFO=ALL -LINE /FORCED-EXIT '/COMPANY-NAME=Long Name Ltd' "
                "/PREFIX=/tmp/loads/run1"),
            0);
  EXPECT_TRUE(printed("     /COMPANY-NAME = Long Name Ltd\n")) << out_;
  EXPECT_TRUE(printed("     /PREFIX = /tmp/loads/run1\n")) << out_;
  EXPECT_FALSE(printed("Cmd.Line:")) << out_;
}

TEST_F(CommandLine, ArgumentFileGivesWhatTheCommandLineDoesNot) {
  std::ofstream(dir_ / "trevan.args") << "[TREVAN]\r\nCOMPANY-NAME='From File'\r\n"
                                         "PREFIX=file\r\n[OTHER]\r\nSTRUCTURE-TYPE=no\r\n";
  const std::string file = (dir_ / "trevan.args").string();
  EXPECT_EQ(run("/ARGINFO=ALL -LINE /FORCED-EXIT /PREFIX=cmd /ARGFILE=" + file), 0);
  EXPECT_TRUE(printed("Reading arg. file:  " + file + " \n")) << out_;
  EXPECT_TRUE(printed("     /COMPANY-NAME = From File\n")) << out_;
  EXPECT_FALSE(printed("/PREFIX = file")) << out_;
  EXPECT_FALSE(printed("STRUCTURE-TYPE")) << out_;
}

TEST_F(CommandLine, HeaderFromTheCommandLineOrTheArgumentFileSetsTheBanner) {
  const std::string title = "Interface Load File Merger Program";
  ASSERT_EQ(run("-LINE /FORCED-EXIT"), 0);
  EXPECT_NE(slurp(dir_ / "TREVAN.MLG").find(title), std::string::npos);
  ASSERT_EQ(run("/HEAD=none -LINE /FORCED-EXIT"), 0);
  EXPECT_EQ(slurp(dir_ / "TREVAN.MLG").find(title), std::string::npos);

  std::ofstream(dir_ / "quiet.args") << "[tavro]\nHEADER=NONE\n";
  const std::string file = (dir_ / "quiet.args").string();
  ASSERT_EQ(run("-LINE /FORCED-EXIT /ARGFILE=" + file), 0);
  EXPECT_EQ(slurp(dir_ / "TREVAN.MLG").find(title), std::string::npos);
  ASSERT_EQ(run("-LINE /FORCED-EXIT /HEADER=SHORT /ARGFILE=" + file), 0);
  EXPECT_NE(slurp(dir_ / "TREVAN.MLG").find(title), std::string::npos);
}

}  // namespace
