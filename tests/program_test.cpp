// Whole-program tests: run the built trevan in a fresh temporary directory
// and look at its exit code and its message log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/program_runner.h"

namespace {

namespace fs = std::filesystem;
using trevan::testing::slurp;

// A fresh working directory for one run of the program.
class Program : public trevan::testing::ProgramTest {};

TEST_F(Program, BatchRunWritesItsLogAndEndsWithCodeZero) {
  EXPECT_EQ(run("-LINE /FORCED-EXIT"), 0) << slurp(dir_ / "stderr.txt");
  EXPECT_TRUE(fs::exists(dir_ / "TREVAN.MLG"));
  EXPECT_FALSE(fs::exists(dir_ / "TREVAN.MLG.bak"));
}

TEST_F(Program, SecondRunKeepsThePreviousLogAsBackup) {
  ASSERT_EQ(run("-LINE /FORCED-EXIT"), 0);
  const std::string first = slurp(dir_ / "TREVAN.MLG");
  std::ofstream(dir_ / "TREVAN.MLG", std::ios::app) << "MARK OF THE FIRST RUN\n";
  ASSERT_EQ(run("-LINE /FORCED-EXIT"), 0);
  EXPECT_EQ(slurp(dir_ / "TREVAN.MLG.bak"), first + "MARK OF THE FIRST RUN\n");
  EXPECT_EQ(slurp(dir_ / "TREVAN.MLG").find("MARK OF THE FIRST RUN"), std::string::npos);
}

TEST_F(Program, UnwritableLogStopsWithCodeOne) {
  // A directory in the way of the log file, which cannot be moved aside onto
  // its backup name, makes the opening fail.
  fs::create_directory(dir_ / "TREVAN.MLG");
  fs::create_directory(dir_ / "TREVAN.MLG.bak");
  std::ofstream(dir_ / "TREVAN.MLG.bak" / "keep") << "x\n";
  EXPECT_EQ(run("-LINE /FORCED-EXIT"), 1);
  EXPECT_NE(slurp(dir_ / "stderr.txt").find("Error opening"), std::string::npos);
}

}  // namespace
