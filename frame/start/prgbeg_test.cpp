// Tests of the program frame's start: the program name, the message log
// with its banner, and the installation name in the name/value store.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "frame/config/namval.h"
#include "frame/config/options.h"
#include "frame/testing/scratch.h"
#include "frame/start/utilor.h"
#include "platform/recio.h"

namespace trevan {
namespace {

class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    resetUtilityModuleForTests();
    resetOptionsForTests();
    resetNameValueStoreForTests();
    identity_.emplace();
  }
  void TearDown() override {
    identity_.reset();
    resetUtilityModuleForTests();
    resetOptionsForTests();
    resetNameValueStoreForTests();
  }

  // Starts the frame as the main program does, with the banner style `style`.
  static int start(std::string_view style) {
    int started = 0;
    PRGBEG("TREVAN", "Combines loads interface files", "3.1-01", "", "", "18-JAN-2011", style,
           started);
    recio::flush(6);
    return started;
  }

  // Whether the name/value store holds an entry named `name`.
  static bool stored(const std::string& name) {
    const auto entries = namedValuesForTests();
    return std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
      return std::string(trimBlanks(e.first)) == name;
    });
  }

  // The stored value of `name` up to its length in use.
  static std::string value(std::string_view name) {
    PaddedText v(90);
    NAMVAL("GET", name, v);
    return std::string(v.trimmed());
  }

  testing::ScratchHome& home() { return identity_->home(); }

  std::optional<testing::FixedIdentity> identity_;
};

TEST_F(ProgramStart, StoresTheNameOpensTheLogAndJoinsTheInstallation) {
  home().configure({"INSTALLATION NORTHYARD Offshore"});
  EXPECT_EQ(start("SHORT"), 1);
  PaddedText name(20);
  PRGNAM("GET", name);
  EXPECT_EQ(name.trimmed(), "TREVAN");
  EXPECT_FALSE(home().lines("TREVAN.MLG").empty());
  EXPECT_EQ(value("INSTALLATION"), "NORTHYARD Offshore");
}

TEST_F(ProgramStart, AMissingInstallationKeyStoresNothing) {
  home().configure({"LETTER-CASE UPPER"});
  EXPECT_EQ(start("NONE"), 1);
  EXPECT_FALSE(stored("INSTALLATION"));
  // Without a banner the log is opened but stays empty.
  EXPECT_TRUE(home().read("TREVAN.MLG").has_value());
  EXPECT_TRUE(home().lines("TREVAN.MLG").empty());
}

}  // namespace
}  // namespace trevan
