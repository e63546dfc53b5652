// Tests of the message library's level switches beyond the highest level
// in use: "ON" walks every level from 0 up to the one asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/notixa.h"
#include "frame/utilor.h"
#include "platform/recio.h"
#include "platform/test_files.h"

namespace trevan {
namespace {

constexpr int kLogUnit = 20;
constexpr int kReportUnit = 21;

// A started library (5 levels) whose log goes to log.txt and whose reports
// go to report.txt, in a fresh temporary directory.
class MessageLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.made());
    recio::reset();
    resetMessageLibraryForTests();
    resetUtilityModuleForTests();
    ASSERT_EQ(recio::open(kLogUnit, tmp_.path() + "/log.txt", recio::Disposition::New,
                          recio::Form::Formatted),
              0);
    ASSERT_EQ(recio::open(kReportUnit, tmp_.path() + "/report.txt", recio::Disposition::New,
                          recio::Form::Formatted),
              0);
    int input = 5;
    int output = kReportUnit;
    STDUNT(1, input, output);
    int nstars = 5;
    int mstaru = 5;
    NOTIXA(kLogUnit, nstars, mstaru);
    MSGDSU(2);
  }
  void TearDown() override {
    recio::reset();
    resetMessageLibraryForTests();
    resetUtilityModuleForTests();
  }
  std::vector<std::string> lines(const std::string& file, int unit) {
    recio::flush(unit);
    return testing::slurpLines(tmp_.path() + "/" + file);
  }
  testing::TempDir tmp_{"notixa_levels"};  // the test's directory
};

TEST_F(MessageLevels, OnAboveTheHighestLevelStopsAtTheFirstLevelAlreadyOn) {
  MSGLVL("OFF", 5);
  MSGLVL("ON", 7);
  const auto report = lines("report.txt", kReportUnit);
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report[1], "      SUBROUTINE: MSGLVL");
  EXPECT_EQ(report[2], "      ILLEGAL \"ON: CALL. LEVEL=        7");
  // Levels 0 to 5 were switched on again before the report.
  MSGPUT("BACK");
  MSGUSE(2);
  EXPECT_EQ(lines("log.txt", kLogUnit), std::vector<std::string>{"    ** BACK"});
}

TEST_F(MessageLevels, OffAndOnAboveTheHighestLevelBalance) {
  MSGLVL("OFF", 7);
  MSGLVL("ON", 7);
  EXPECT_TRUE(lines("report.txt", kReportUnit).empty());
  MSGPUT("SHOWN");
  MSGUSE(5);
  EXPECT_EQ(lines("log.txt", kLogUnit), std::vector<std::string>{" ***** SHOWN"});
}

}  // namespace
}  // namespace trevan
