// Whole-program tests of the command input: runs from an input file and
// from a command file, operating-system commands at the prompt and the HELP
// menu, each in a fresh temporary directory.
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
std::string trevanBinary() {
  if (const char* bin = std::getenv("TREVAN_BIN"); bin != nullptr && *bin != '\0') return bin;
  return std::string(TREVAN_BINARY_DIR) + "/trevan";
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CommandInputProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/trevan_cmdin_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs trevan in the working directory with `args`, standard input from
  // `input`; returns its exit code (-1 when it did not exit normally).
  int run(const std::string& args, const std::string& input = "") {
    std::ofstream(dir_ / "stdin.txt") << input;
    const std::string cmd = "cd '" + dir_.string() + "' && '" + trevanBinary() + "' " + args +
                            " < stdin.txt > stdout.txt 2> stderr.txt";
    const int status = std::system(cmd.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  // Copies the loads files of the shipped examples into the working directory.
  void copyExampleLoads() {
    for (const char* name : {"AL1.FEM", "BL1.FEM", "UL1.FEM"})
      fs::copy_file(fs::path(TREVAN_SOURCE_DIR) / "examples" / name, dir_ / name);
  }

  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
  }

  std::string log() { return readFile(dir_ / "TREVAN.MLG"); }

  fs::path dir_;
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
      << readFile(dir_ / "stderr.txt");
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
      << readFile(dir_ / "stderr.txt");
  EXPECT_TRUE(fs::exists(dir_ / "COPYL1.FEM"));
  const std::string text = log();
  EXPECT_NE(text.find("READING COMMAND INPUT FILE: run.JNL"), std::string::npos);
  EXPECT_NE(text.find(" END OF COMMAND INPUT FILE"), std::string::npos);
  EXPECT_NE(text.find("PROGRAM EXIT REQUESTED FROM COMMAND LINE"), std::string::npos);
  EXPECT_EQ(text.find("First input file prefix? //  Second"), std::string::npos);  // no MERGE
}

TEST_F(CommandInputProgram, CommandFileEndReturnsToTheTerminal) {
  write("run.jnl", "% from the file\n");
  EXPECT_EQ(run("-LINE /COMMAND-FILE=run.jnl", "exit\n"), 0) << readFile(dir_ / "stderr.txt");
  const std::string text = log();
  EXPECT_NE(text.find("% FROM THE FILE"), std::string::npos);
  EXPECT_NE(text.find(" END OF COMMAND INPUT FILE"), std::string::npos);
  EXPECT_EQ(text.find("PROGRAM EXIT REQUESTED"), std::string::npos);  // EXIT came from the terminal
}

TEST_F(CommandInputProgram, MissingInputFileIsReportedAndTheTerminalRead) {
  EXPECT_EQ(run("-LINE /INPUT-FILE=missing.inp", "exit\n"), 0);
  const std::string text = log();
  EXPECT_NE(text.find("** INPUT FILE NOT FOUND: missing.inp"), std::string::npos);
  EXPECT_EQ(text.find("TERMINATED BY END-OF-FILE"), std::string::npos);  // EXIT was read
}

TEST_F(CommandInputProgram, OperatingSystemCommandRunsAndThePromptComesBack) {
  write("marker-file.txt", "x\n");
  EXPECT_EQ(run("-LINE", "!ls\n!echo made > Made.txt\nexit\n"), 0);
  EXPECT_NE(readFile(dir_ / "stdout.txt").find("marker-file.txt"), std::string::npos);
  EXPECT_EQ(readFile(dir_ / "Made.txt"), "made\n");  // letters as typed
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
  EXPECT_EQ(readFile(dir_ / "long.txt"), word + "\n");
}

TEST_F(CommandInputProgram, HelpSupportListsTheProgramAndItsLibraries) {
  EXPECT_EQ(run("-LINE", "help\nsupport\nexit\n"), 0);
  const std::string text = log();
  EXPECT_NE(text.find("Program          :  TREVAN  5.4-09"), std::string::npos);
  EXPECT_NE(text.find("KORDIN       7.1-02        2-DEC-2005"), std::string::npos);
  EXPECT_EQ(text.find("Cannot"), std::string::npos);
}

}  // namespace
