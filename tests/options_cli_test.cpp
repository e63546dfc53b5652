// Whole-program tests of the command line: options given as separate
// arguments, values with blanks and slashes, parse messages on standard
// output, and the argument file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Path of the trevan program under test.
std::string trevanProgram() {
  if (const char* bin = std::getenv("TREVAN_BIN"); bin != nullptr && *bin != '\0') return bin;
  return std::string(TREVAN_BINARY_DIR) + "/trevan";
}

std::string contents(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs trevan in a fresh working directory with standard input empty.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/trevan_cmdline_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the program with `args` (shell words); returns its exit code, -1
  // when it did not exit normally; its standard output is in out_.
  int run(const std::string& args) {
    const std::string cmd = "cd '" + dir_.string() + "' && '" + trevanProgram() + "' " + args +
                            " < /dev/null > stdout.txt 2> stderr.txt";
    const int status = std::system(cmd.c_str());
    out_ = contents(dir_ / "stdout.txt");
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  bool printed(const std::string& text) const { return out_.find(text) != std::string::npos; }

  fs::path dir_;
  std::string out_;
};

TEST_F(CommandLine, ParseErrorsAreReportedAndTheRunGoesOn) {
  EXPECT_EQ(run("/HEADER=NONE -LIN /A -line /FORCED-EXIT"), 0) << contents(dir_ / "stderr.txt");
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
  EXPECT_NE(contents(dir_ / "TREVAN.MLG").find(title), std::string::npos);
  ASSERT_EQ(run("/HEAD=none -LINE /FORCED-EXIT"), 0);
  EXPECT_EQ(contents(dir_ / "TREVAN.MLG").find(title), std::string::npos);

  std::ofstream(dir_ / "quiet.args") << "[tavro]\nHEADER=NONE\n";
  const std::string file = (dir_ / "quiet.args").string();
  ASSERT_EQ(run("-LINE /FORCED-EXIT /ARGFILE=" + file), 0);
  EXPECT_EQ(contents(dir_ / "TREVAN.MLG").find(title), std::string::npos);
  ASSERT_EQ(run("-LINE /FORCED-EXIT /HEADER=SHORT /ARGFILE=" + file), 0);
  EXPECT_NE(contents(dir_ / "TREVAN.MLG").find(title), std::string::npos);
}

}  // namespace
