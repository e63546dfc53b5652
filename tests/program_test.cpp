// Whole-program tests: run the built trevan in a fresh temporary directory
// and look at its exit code and its message log.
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

// A fresh working directory for one run of the program.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/trevan_program_XXXXXX";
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
  fs::path dir_;
};

TEST_F(Program, BatchRunWritesItsLogAndEndsWithCodeZero) {
  EXPECT_EQ(run("-LINE /FORCED-EXIT"), 0) << readFile(dir_ / "stderr.txt");
  EXPECT_TRUE(fs::exists(dir_ / "TREVAN.MLG"));
  EXPECT_FALSE(fs::exists(dir_ / "TREVAN.MLG.bak"));
}

TEST_F(Program, SecondRunKeepsThePreviousLogAsBackup) {
  ASSERT_EQ(run("-LINE /FORCED-EXIT"), 0);
  const std::string first = readFile(dir_ / "TREVAN.MLG");
  std::ofstream(dir_ / "TREVAN.MLG", std::ios::app) << "MARK OF THE FIRST RUN\n";
  ASSERT_EQ(run("-LINE /FORCED-EXIT"), 0);
  EXPECT_EQ(readFile(dir_ / "TREVAN.MLG.bak"), first + "MARK OF THE FIRST RUN\n");
  EXPECT_EQ(readFile(dir_ / "TREVAN.MLG").find("MARK OF THE FIRST RUN"), std::string::npos);
}

TEST_F(Program, UnwritableLogStopsWithCodeOne) {
  // A directory in the way of the log file, which cannot be moved aside onto
  // its backup name, makes the opening fail.
  fs::create_directory(dir_ / "TREVAN.MLG");
  fs::create_directory(dir_ / "TREVAN.MLG.bak");
  std::ofstream(dir_ / "TREVAN.MLG.bak" / "keep") << "x\n";
  EXPECT_EQ(run("-LINE /FORCED-EXIT"), 1);
  EXPECT_NE(readFile(dir_ / "stderr.txt").find("Error opening"), std::string::npos);
}

}  // namespace
