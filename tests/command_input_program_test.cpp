// Whole-program tests of the command input: runs from an input file and
// from a command file, operating-system commands at the prompt and the HELP
// menu, each in a fresh temporary directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/program_runner.h"

namespace {

namespace fs = std::filesystem;
using trevan::testing::slurp;

// Runs of the program with its command input, in a fresh working directory.
class CommandInputProgram : public trevan::testing::ProgramTest {
 protected:
  // Copies the loads files of the shipped examples into the working directory.
  void copyExampleLoads() {
    for (const char* name : {"AL1.FEM", "BL1.FEM", "UL1.FEM"}) copyExample(name, dir_);
  }

  // Writes `text` to the file `name` of the working directory.
  void write(const std::string& name, const std::string& text) {
    trevan::testing::spit(dir_ / name, text);
  }

  // The message log of the runs so far.
  std::string log() { return slurp(dir_ / "TREVAN.MLG"); }
};

// The MERGE of A and B into OUT and the COPY of U into COPY, with the
// remaining answers defaulted; no EXIT: the end of the input ends the run.
constexpr const char* kMergeAndCopy =
    "% merge and copy\n"
    "merge a b out formatted formatted 1 0 100 no\n"
    "copy\n"
    "u\n"
    "copy\n"
    "unformatted;\n";

TEST_F(CommandInputProgram, InputFileWithMergeAndCopyEndsByItself) {
  copyExampleLoads();
  write("job.inp", kMergeAndCopy);
  // The terminal holds a command that must never be read.
  EXPECT_EQ(run("-LINE /FORCED-EXIT /INPUT-FILE=job.inp", "merge\n"), 0)
      << slurp(dir_ / "stderr.txt");
  EXPECT_TRUE(fs::exists(dir_ / "OUTL1.FEM"));
  EXPECT_TRUE(fs::exists(dir_ / "COPYL1.FEM"));
  const std::string text = log();
  EXPECT_NE(text.find("INPUT FILE FOUND: job.inp"), std::string::npos);
  EXPECT_NE(text.find("MERGE A B OUT FORMATTED FORMATTED 1 0 100 NO"), std::string::npos);
  EXPECT_NE(text.find("COPY U COPY UNFORMATTED"), std::string::npos);
  EXPECT_NE(text.find("* TERMINATED BY END-OF-FILE OR CONTROL-Z"), std::string::npos);
}

TEST_F(CommandInputProgram, CommandFileWithForcedExitEndsAtItsEnd) {
  copyExampleLoads();
  write("RUN.JNL", "copy\nu\ncopy\nunformatted;\n");
  EXPECT_EQ(run("-LINE /FORCED-EXIT /COMMAND-FILE=run", "merge\n"), 0)
      << slurp(dir_ / "stderr.txt");
  EXPECT_TRUE(fs::exists(dir_ / "COPYL1.FEM"));
  const std::string text = log();
  EXPECT_NE(text.find("READING COMMAND INPUT FILE: run.JNL"), std::string::npos);
  EXPECT_NE(text.find(" END OF COMMAND INPUT FILE"), std::string::npos);
  EXPECT_NE(text.find("PROGRAM EXIT REQUESTED FROM COMMAND LINE"), std::string::npos);
  EXPECT_EQ(text.find("First input file prefix? //  Second"), std::string::npos);  // no MERGE
}

TEST_F(CommandInputProgram, CommandFileEndReturnsToTheTerminal) {
  write("run.jnl", "% from the file\n");
  EXPECT_EQ(run("-LINE /COMMAND-FILE=run.jnl", "exit\n"), 0) << slurp(dir_ / "stderr.txt");
  const std::string text = log();
  EXPECT_NE(text.find("% FROM THE FILE"), std::string::npos);
  EXPECT_NE(text.find(" END OF COMMAND INPUT FILE"), std::string::npos);
  EXPECT_EQ(text.find("PROGRAM EXIT REQUESTED"), std::string::npos);  // EXIT came from the terminal
}

TEST_F(CommandInputProgram, MissingInputFileIsReportedAndTheTerminalRead) {
  // The run goes on at the terminal but ends with the exit code of a failed run.
  EXPECT_EQ(run("-LINE /INPUT-FILE=missing.inp", "exit\n"), 2);
  const std::string text = log();
  EXPECT_NE(text.find("** INPUT FILE NOT FOUND: missing.inp"), std::string::npos);
  EXPECT_EQ(text.find("TERMINATED BY END-OF-FILE"), std::string::npos);  // EXIT was read
}

TEST_F(CommandInputProgram, OperatingSystemCommandRunsAndThePromptComesBack) {
  write("marker-file.txt", "x\n");
  EXPECT_EQ(run("-LINE", "!ls\n!echo made > Made.txt\nexit\n"), 0);
  EXPECT_NE(slurp(dir_ / "stdout.txt").find("marker-file.txt"), std::string::npos);
  EXPECT_EQ(slurp(dir_ / "Made.txt"), "made\n");  // letters as typed
  // The prompt is written for each of the three lines.
  const std::string text = log();
  std::size_t prompts = 0;
  for (std::size_t at = text.find(" # "); at != std::string::npos; at = text.find(" # ", at + 1))
    ++prompts;
  EXPECT_EQ(prompts, 3u);
}

TEST_F(CommandInputProgram, LongOperatingSystemLineRunsWhole) {
  // Near the longest input line: the whole command reaches the shell.
  const std::string word(480, 'x');
  EXPECT_EQ(run("-LINE", "!echo " + word + " > long.txt\nexit\n"), 0);
  EXPECT_EQ(slurp(dir_ / "long.txt"), word + "\n");
}

TEST_F(CommandInputProgram, HelpSupportListsTheProgramAndItsLibraries) {
  EXPECT_EQ(run("-LINE", "help\nsupport\nexit\n"), 0);
  const std::string text = log();
  EXPECT_NE(text.find("Program          :  TREVAN  5.4-09"), std::string::npos);
  EXPECT_NE(text.find("KORDIN       7.1-02        2-DEC-2005"), std::string::npos);
  EXPECT_EQ(text.find("Cannot"), std::string::npos);
}

}  // namespace
