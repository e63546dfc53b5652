// Tests of the picture library's numbered messages: lines as they stand,
// messages without lines, and the stop on an illegal number.
#include "picture/messages/picmsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/messages/notixa.h"
#include "frame/start/utilor.h"
#include "platform/recio.h"
#include "platform/testing/test_files.h"

namespace trevan {
namespace {

// The unit the message library's log goes to; the illegal-number test reads its file, log.txt,
// back.
constexpr int kLogUnit = 20;
constexpr int kReportUnit = 21;

// A started message library whose log goes to log.txt in a fresh directory.
class PictureMessages : public ::testing::Test {
 protected:
  // The three resets come before any unit is opened, so each test starts without units or message
  // state left by the one before; both units are opened before STDUNT and NOTIXA are given their
  // numbers.
  void SetUp() override {
    ASSERT_TRUE(tmp_.made());
    recio::reset();
    resetMessageLibraryForTests();
    resetUtilityModuleForTests();
    // recio::open gives 0 on success; the ASSERT ends the set-up at once otherwise.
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
  // Repeats the resets so the next test does not inherit this test's open units or message state.
  void TearDown() override {
    recio::reset();
    resetMessageLibraryForTests();
    resetUtilityModuleForTests();
  }
  // The buffer's lines without their padding.
  std::vector<std::string> buffer() {
    std::vector<std::string> lines;
    // trimBlanks drops the padding, so the expected lines hold only the words; a line of blanks
    // becomes "", as in the third line of -1005.
    for (const std::string& l : messageBufferLines()) lines.emplace_back(trimBlanks(l));
    return lines;
  }
  testing::TempDir tmp_{"picmsg_test"};
};

TEST_F(PictureMessages, PutTheirLinesAsTheyStand) {
  using L = std::vector<std::string>;
  const struct {
    int number;
    L lines;
  } cases[] = {
      {-1001, {"DIVISION BY ZERO"}},
      {-1002, {"NUMBER OF VIEWPORTS MUST BE", "INTEGER BETWEEN 1 AND $$"}},
      {-1005, {"BOTH HAIR-CROSS INDICATED POINTS MUST", "BE INSIDE SAME VIEWPORT.", ""}},
      {-1007, {"THE SHRINK-FACTOR MUST BE GREATER THEN 0.0", "AND NOT GREATER THAN 1.0"}},
      {-1008, {}},
      {-1012,
       {"MAXIMUM NUMBER OF ACTIVE DEVICES IS 4.",
        "RESTART PROGRAM RUN IF NEW DEVICE IS NECESSARY"}},
      {-1013, {"NO CURRENT DEVICE"}},
      {-2001, {"LENGTH OF VECTOR FOR EYEPOINT", "DIRECTION IS ZERO"}},
      {-2007,
       {"THE VIEWING TRANSFORMATIONS OR THE NUMBER OF",
        "VIEWPORTS HAS BEEN CHANGED SINCE LAST DISPLAY.",
        "ZOOM ARE ONLY ALLOWED WITH THE SAME ROTATIONS", "AND SCALE AS THE DISPLAYED MODEL."}},
      {-2010, {"WRONG COLOUR INDICATOR:  $$$"}},
      {-2013, {"WRONG IAX ARRAY VALUE"}},
      {-3001, {"SYMSTR HAS NOT BEEN CALLED"}},
      {-3006, {"NOT CALLED SYMSTR OR SYMSIZ"}},
      {-3007, {}},
      {-3009, {}},
  };
  // MSGCLR before each PICMSG leaves the buffer with only that number's lines; an empty list, as
  // for -1008, -3007 and -3009, means PICMSG puts no line.
  for (const auto& c : cases) {
    MSGCLR();
    PICMSG(c.number);
    EXPECT_EQ(buffer(), c.lines) << c.number;
  }
  // Leaves the buffer empty for the tear-down.
  MSGCLR();
}

// PICMSG keeps "$$$" in its line and MSGINT fills it: "  7" takes the three characters, giving
// "WRONG COLOUR INDICATOR:    7".
TEST_F(PictureMessages, ValueFieldsAreLeftToTheCaller) {
  PICMSG(-2010);
  MSGINT(7);
  EXPECT_EQ(buffer(), std::vector<std::string>{"WRONG COLOUR INDICATOR:    7"});
  MSGCLR();
}

TEST_F(PictureMessages, AnIllegalNumberIsASystemErrorWithTheNumber) {
  // Numbers just outside each range, plus 0, 5 and the smallest int, written as -2147483647 - 1
  // because 2147483648 is not an int literal.
  for (int number : {-1014, -1000, -2014, -3010, -4000, 0, 5, -2147483647 - 1}) {
    // Flushing before each EXPECT_EXIT keeps the child process from writing the parent's unwritten
    // log lines a second time.
    recio::flush(kLogUnit);
    EXPECT_EXIT(PICMSG(number), ::testing::ExitedWithCode(1), "") << number;
  }
  recio::flush(kLogUnit);
  // -1014 runs once more last, so the final four log lines are its own.
  EXPECT_EXIT(PICMSG(-1014), ::testing::ExitedWithCode(1), "");
  const auto log = testing::slurpLines(tmp_.path() + "/log.txt");
  // Checked before end() - 4 is formed, so that iterator stays inside the log.
  ASSERT_GE(log.size(), 4u);
  const std::vector<std::string> last(log.end() - 4, log.end());
  EXPECT_EQ(last, (std::vector<std::string>{" ***** SYSTEM ERROR IN ROUTINE: PICMSG *****",
                                            "       ILLEGAL MESSAGE NUMBER",
                                            "       MSGNUM =  -1014", "  "}));
}

}  // namespace
}  // namespace trevan
