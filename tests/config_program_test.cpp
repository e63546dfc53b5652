// Whole-program tests of the configuration and the banner: the program is
// run with its home and configuration directory in a fresh temporary
// directory, whose private profile file names a suite home there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/program_runner.h"

namespace {

namespace fs = std::filesystem;
using trevan::testing::slurpLines;

// Whether some line of `lines` contains `text`.
bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// A run of the program with a suite home of its own.
class ConfiguredProgram : public trevan::testing::ProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    fs::create_directories(dir_ / "xdg");
    fs::create_directories(dir_ / "suite" / "etc");
    fs::create_directories(dir_ / "work");
    std::ofstream(dir_ / "xdg" / "velkoran.ini")
        << "[General]\nVELKORAN_HOME=" << (dir_ / "suite").string() << "\n";
  }

  // Writes the installation's lconfig.cfg from stored lines.
  void configure(const std::vector<std::string>& lines) {
    std::ofstream out(dir_ / "suite" / "etc" / "lconfig.cfg");
    for (const auto& l : lines) out << "  " << l << "\n";
  }

  // Runs trevan in the working directory; returns its exit code.
  int run(const std::string& args) {
    return trevan::testing::runProgramReading(
               dir_ / "work", args, "/dev/null",
               {{"HOME", dir_.string()}, {"XDG_CONFIG_HOME", (dir_ / "xdg").string()}})
        .code;
  }

  std::vector<std::string> log() const { return slurpLines(dir_ / "work" / "TREVAN.MLG"); }

  // Writes a text file into the working directory.
  void writeWork(const std::string& name, const std::string& text) {
    trevan::testing::spit(dir_ / "work" / name, text);
  }
};

TEST_F(ConfiguredProgram, BannerShowsTheConfiguredInstallationAndAddresses) {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  configure({"INSTALLATION NORTHYARD", "LOCAL-ADDRESSES Harbour-Road-1 4000-Portby"});
  ASSERT_EQ(run("-LINE /FORCED-EXIT"), 0);
  const std::vector<std::string> lines = log();
  EXPECT_TRUE(anyLineHas(lines, "Installation     : NORTHYARD " +
                                    std::string(host).substr(0, 25 - 10)));
  EXPECT_TRUE(anyLineHas(lines, "     Harbour-Road-1"));
  EXPECT_TRUE(anyLineHas(lines, "     4000-Portby"));
  EXPECT_TRUE(anyLineHas(lines, "T R E V A N"));
  EXPECT_FALSE(fs::exists(dir_ / "work" / "config.dbg"));
}

TEST_F(ConfiguredProgram, HeaderStylesAndLetterCase) {
  configure({"INSTALLATION NORTHYARD", "LETTER-CASE UPPER", "CONFIG-OPTIONS PRINT"});
  // The listing is written only when the last candidate file tried was read.
  std::ofstream(dir_ / "suite" / "etc" / "q47cnfg") << "";
  ASSERT_EQ(run("-LINE /FORCED-EXIT /HEADER=LONG"), 0);
  std::vector<std::string> lines = log();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "1");
  EXPECT_TRUE(anyLineHas(lines, "PROGRAM ID   :"));
  EXPECT_FALSE(anyLineHas(lines, "Program id"));
  // The listing of the configuration lands in the working directory.
  const std::vector<std::string> dbg = slurpLines(dir_ / "work" / "config.dbg");
  ASSERT_EQ(dbg.size(), 5u);
  EXPECT_EQ(dbg[1], " No of lines      :          3");

  ASSERT_EQ(run("-LINE /FORCED-EXIT /HEADER=NONE"), 0);
  lines = log();
  EXPECT_FALSE(anyLineHas(lines, "PROGRAM ID"));
  EXPECT_FALSE(anyLineHas(lines, "*****"));
}

TEST_F(ConfiguredProgram, DateCardOfACopyShowsInstallationComputerUserAndTime) {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  std::string upperHost(host);
  for (char& c : upperHost)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  configure({"INSTALLATION NORTHYARD"});
  copyExample("UL1.FEM", dir_ / "work");
  writeWork("job.inp", "copy\nu\ncopy\nunformatted\nformatted;\n");
  ASSERT_EQ(run("-LINE /FORCED-EXIT /INPUT-FILE=job.inp"), 0);
  const std::vector<std::string> card = slurpLines(dir_ / "work" / "COPYL1.FEM");
  ASSERT_TRUE(anyLineHas(card, "DATE: "));
  EXPECT_TRUE(anyLineHas(card, "INSTALLATION: NORTHYARD " + upperHost.substr(0, 6)));
  EXPECT_TRUE(anyLineHas(card, "COMPUTER: "));
  EXPECT_TRUE(anyLineHas(card, "PROGRAM:  TAVRO TREVAN"));
  EXPECT_TRUE(anyLineHas(card, "USER:     "));
  EXPECT_TRUE(anyLineHas(card, "TIME:         "));
  // The log's banner names the same installation.
  EXPECT_TRUE(anyLineHas(log(), "Installation     : NORTHYARD " + std::string(host).substr(0, 6)));
}

}  // namespace
