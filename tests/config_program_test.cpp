// Whole-program tests of the configuration and the banner: the program is
// run with its home and configuration directory in a fresh temporary
// directory, whose private profile file names a suite home there.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Path of the trevan program under test.
std::string trevanBinary() {
  if (const char* bin = std::getenv("TREVAN_BIN"); bin != nullptr && *bin != '\0') return bin;
  return std::string(TREVAN_BINARY_DIR) + "/trevan";
}

// The lines of a file.
std::vector<std::string> readLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Whether some line of `lines` contains `text`.
bool anyLineHas(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// A run of the program with a suite home of its own.
class ConfiguredProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/trevan_config_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    fs::create_directories(dir_ / "xdg");
    fs::create_directories(dir_ / "suite" / "etc");
    fs::create_directories(dir_ / "work");
    std::ofstream(dir_ / "xdg" / "velkoran.ini")
        << "[General]\nVELKORAN_HOME=" << (dir_ / "suite").string() << "\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the installation's lconfig.cfg from stored lines.
  void configure(const std::vector<std::string>& lines) {
    std::ofstream out(dir_ / "suite" / "etc" / "lconfig.cfg");
    for (const auto& l : lines) out << "  " << l << "\n";
  }

  // Runs trevan in the working directory; returns its exit code.
  int run(const std::string& args) {
    const std::string cmd = "cd '" + (dir_ / "work").string() + "' && HOME='" + dir_.string() +
                            "' XDG_CONFIG_HOME='" + (dir_ / "xdg").string() + "' '" +
                            trevanBinary() + "' " + args +
                            " < /dev/null > stdout.txt 2> stderr.txt";
    const int status = std::system(cmd.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::vector<std::string> log() const { return readLines(dir_ / "work" / "TREVAN.MLG"); }

  // Writes a text file into the working directory.
  void writeWork(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / "work" / name) << text;
  }

  fs::path dir_;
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
  const std::vector<std::string> dbg = readLines(dir_ / "work" / "config.dbg");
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
  fs::copy_file(fs::path(TREVAN_SOURCE_DIR) / "examples" / "UL1.FEM", dir_ / "work" / "UL1.FEM");
  writeWork("job.inp", "copy\nu\ncopy\nunformatted\nformatted;\n");
  ASSERT_EQ(run("-LINE /FORCED-EXIT /INPUT-FILE=job.inp"), 0);
  const std::vector<std::string> card = readLines(dir_ / "work" / "COPYL1.FEM");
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
