// Tests of the message log and the input file.
#include "frame/messages/msglog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frame/config/namval.h"
#include "frame/config/options.h"
#include "frame/config/sysid.h"
#include "frame/testing/scratch.h"
#include "platform/recio.h"

namespace trevan {
namespace {

// Resets record I/O, the name/value store, the system identity and the options around each test,
// so OUTNAME, INPNAME and the run mode start unset, with a new scratch home.
class MsgLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recio::reset();
    resetNameValueStoreForTests();
    resetSystemIdentityForTests();
    resetOptionsForTests();
    home_.emplace();
  }
  void TearDown() override {
    recio::reset();
    home_.reset();
    resetNameValueStoreForTests();
    resetSystemIdentityForTests();
    resetOptionsForTests();
  }

  // Stores `value` under `name` through NAMVAL "PUT", the way a program would before it opens the
  // log.
  static void store(std::string_view name, std::string_view value) {
    PaddedText v = PaddedText::of(value);
    NAMVAL("PUT", name, v);
  }

  // Opens the log of TREVAN on unit 6, writes one record and closes it.
  static void runOnce(std::string_view record) {
    OPNLOG("TREVAN", 6);
    ASSERT_EQ(recio::write(6, record), 0);
    recio::close(6);
  }

  std::optional<testing::ScratchHome> home_;
};

// Only one earlier log is kept: after the third run the backup holds the second run, not the
// first.
TEST_F(MsgLogTest, EachRunStartsAFreshLogAndKeepsThePreviousOne) {
  runOnce("first run");
  EXPECT_EQ(home_->read("TREVAN.MLG"), "first run\n");
  EXPECT_FALSE(home_->read("TREVAN.MLG.bak").has_value());
  runOnce("second run");
  EXPECT_EQ(home_->read("TREVAN.MLG"), "second run\n");
  EXPECT_EQ(home_->read("TREVAN.MLG.bak"), "first run\n");
  runOnce("third run");
  EXPECT_EQ(home_->read("TREVAN.MLG.bak"), "second run\n");
}

TEST_F(MsgLogTest, OutnameNamesTheLogOrOpensNone) {
  store("OUTNAME", "NOOPEN");
  OPNLOG("TREVAN", 6);
  // NOOPEN creates neither the default log nor a file named NOOPEN, and unit 6 has no file.
  EXPECT_FALSE(home_->read("TREVAN.MLG").has_value());
  EXPECT_FALSE(home_->read("NOOPEN").has_value());
  EXPECT_EQ(recio::fileName(6), "");

  // A named log takes the place of TREVAN.MLG entirely.
  store("OUTNAME", "run.log");
  OPNLOG("TREVAN", 6);
  ASSERT_EQ(recio::write(6, "logged"), 0);
  recio::close(6);
  EXPECT_EQ(home_->read("run.log"), "logged\n");
  EXPECT_FALSE(home_->read("TREVAN.MLG").has_value());

  // A log file that is already open is left as it is.
  ASSERT_EQ(recio::open(30, "run.log", recio::Disposition::Append, recio::Form::Formatted), 0);
  OPNLOG("TREVAN", 6);
  EXPECT_FALSE(recio::isOpen(6));
  EXPECT_FALSE(home_->read("run.log.bak").has_value());
}

TEST_F(MsgLogTest, AFailedOpenStopsWithBothBoxesOnStandardError) {
  store("OUTNAME", "no-such-dir/run.log");
  // Both boxes go to standard error as "Error: " lines, first the name, then an I/O status number
  // and its text.
  EXPECT_EXIT(OPNLOG("TREVAN", 6), ::testing::ExitedWithCode(1),
              "^Error: Error opening no-such-dir/run\\.log\nError: +[0-9]+:[A-Z ]+\n$");
}

TEST_F(MsgLogTest, ABatchRunShowsOnlyTheFirstBox) {
  store("OUTNAME", "no-such-dir/run.log");
  // In a batch run the second box is left out.
  ASSERT_EQ(ParseArgString("/RUN-MODE=BATCH"), 0);
  EXPECT_EXIT(OPNLOG("TREVAN", 6), ::testing::ExitedWithCode(1),
              "^Error: Error opening no-such-dir/run\\.log\n$");
}

TEST_F(MsgLogTest, InputFileIsOpenedWhenNamed) {
  // Without INPNAME, unit 5 is not opened.
  OPNINP("TREVAN", 5);
  EXPECT_EQ(recio::fileName(5), "");

  home_->write("commands.txt", "COPY\n");
  store("INPNAME", "commands.txt");
  OPNINP("TREVAN", 5);
  std::string record;
  ASSERT_EQ(recio::read(5, record), 0);
  EXPECT_EQ(record, "COPY");
}

TEST_F(MsgLogTest, AMissingInputFileStopsTheProgram) {
  store("INPNAME", "missing.txt");
  // A missing input file fails the same way as a failed log: both boxes, then exit code 1.
  EXPECT_EXIT(OPNINP("TREVAN", 5), ::testing::ExitedWithCode(1),
              "^Error: Error opening missing\\.txt\nError: +29:FILE NOT FOUND\n$");
}

}  // namespace
}  // namespace trevan
