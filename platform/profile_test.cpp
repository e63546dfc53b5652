// Tests of the private profile reader.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/testing/test_files.h"

namespace trevan::profile {
namespace {

TEST(ProfileTest, FindsKeysOfTheirSectionOnly) {
  const std::string ini =
      "; comment line\n"
      "TOP=outside\n"
      "[General]\r\n"
      "  Velkoran_Home = /opt/suite  \r\n"
      "QUOTED=\"/with blanks/\"\n"
      "EMPTY=\n"
      "# TAVRO_HOME=/commented\n"
      "[ Tavro ]\n"
      "TAVRO_HOME='/t/home'\n"
      "VELKORAN_HOME=/wrong/section";
  EXPECT_EQ(findProfileValue(ini, "general", "VELKORAN_HOME"), "/opt/suite");
  EXPECT_EQ(findProfileValue(ini, "General", "quoted"), "/with blanks/");
  EXPECT_EQ(findProfileValue(ini, "General", "EMPTY"), "");
  EXPECT_EQ(findProfileValue(ini, "General", "TAVRO_HOME"), std::nullopt);
  EXPECT_EQ(findProfileValue(ini, "Tavro", "TAVRO_HOME"), "/t/home");
  EXPECT_EQ(findProfileValue(ini, "Tavro", "VELKORAN_HOME"), "/wrong/section");
  EXPECT_EQ(findProfileValue(ini, "", "TOP"), std::nullopt);
  EXPECT_EQ(findProfileValue(ini, "Missing", "TOP"), std::nullopt);
}

// Runs the test with HOME, XDG_CONFIG_HOME and the system directory in a
// scratch directory, restoring them afterwards.
class ProfileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override { setSystemProfileDirectoryForTests(root_ + "/etc"); }
  void TearDown() override { resetProfileForTests(); }
  void write(const std::string& relative, const std::string& text) {
    testing::spit(std::filesystem::path(root_) / relative, text);
  }

  testing::TempDir tmp_{"trevan-prof"};                       // the scratch directory
  const std::string root_ = tmp_.path();                      // its path
  testing::EnvSetting home_{"HOME", root_};                   // HOME, put back afterwards
  testing::EnvSetting xdg_{"XDG_CONFIG_HOME", std::nullopt};  // unset, put back afterwards
};

TEST_F(ProfileSearchTest, UserDirectoryFirstThenSystemDirectory) {
  EXPECT_EQ(readProfileString("Tavro", "TAVRO_HOME", "tavro.ini"), std::nullopt);
  write("etc/tavro.ini", "[Tavro]\nTAVRO_HOME=/system\n");
  EXPECT_EQ(readProfileString("Tavro", "TAVRO_HOME", "tavro.ini"), "/system");
  write(".config/tavro.ini", "[Tavro]\nTAVRO_HOME=/dot-config\n");
  EXPECT_EQ(readProfileString("Tavro", "TAVRO_HOME", "tavro.ini"), "/dot-config");
  // With XDG_CONFIG_HOME set, ~/.config is not looked at.
  setenv("XDG_CONFIG_HOME", (root_ + "/xdg").c_str(), 1);
  EXPECT_EQ(readProfileString("Tavro", "TAVRO_HOME", "tavro.ini"), "/system");
  write("xdg/tavro.ini", "[Tavro]\nOTHER=1\n");
  // The first file found is the one read, even without the key.
  EXPECT_EQ(readProfileString("Tavro", "TAVRO_HOME", "tavro.ini"), std::nullopt);
  // A name with a directory is read as given.
  EXPECT_EQ(readProfileString("Tavro", "TAVRO_HOME", root_ + "/etc/tavro.ini"), "/system");
  // A directory of that name is not a profile file.
  std::filesystem::remove(root_ + "/xdg/tavro.ini");
  std::filesystem::create_directories(root_ + "/xdg/tavro.ini");
  EXPECT_EQ(readProfileString("Tavro", "TAVRO_HOME", "tavro.ini"), "/system");
}

}  // namespace
}  // namespace trevan::profile

namespace trevan::profile {
namespace {

TEST(ProfileText, ByteOrderMarkBeforeTheFirstSectionIsSkipped) {
  const std::string ini = "\xEF\xBB\xBF[General]\r\nVELKORAN_HOME=/opt/suite\r\n";
  EXPECT_EQ(findProfileValue(ini, "General", "VELKORAN_HOME"), "/opt/suite");
}

}  // namespace
}  // namespace trevan::profile
