// Tests of OPNFIL's status word against its other arguments: a word outside
// the table opens nothing and keeps the caller's I/O status whatever the
// form and the name hold, and a scratch file does not need a name.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frame/files/recfiles.h"
#include "platform/recio.h"
#include "platform/testing/test_files.h"

namespace trevan {
namespace {

class OpnfilStatusWord : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.made());
    cwd_.emplace(tmp_.path());
    recio::reset();
  }
  void TearDown() override {
    recio::reset();
    cwd_.reset();
  }
  testing::TempDir tmp_{"opnfil_status"};         // the test's directory
  std::optional<testing::CurrentDirectory> cwd_;  // enters it for the test
};

TEST_F(OpnfilStatusWord, UnknownWordKeepsTheStatusWhateverTheOtherArguments) {
  const std::string longName(300, 'n');
  struct Case {
    std::string_view name, form;
  };
  const Case cases[] = {
      {"in.txt", "SEQUENTIAL"},
      {"in.txt", "FORMATTED=ABCD"},
      {longName, "FORMATTED"},
  };
  for (const Case& c : cases) {
    int iostat = -99;
    OPNFIL(11, "", c.name, "", "DELETE", c.form, iostat);
    EXPECT_EQ(iostat, -99) << c.form;
    EXPECT_FALSE(recio::isOpen(11)) << c.form;
  }
}

TEST_F(OpnfilStatusWord, ScratchFileIgnoresItsName) {
  int iostat = -99;
  OPNFIL(11, "", std::string(300, 'n'), "", "SCRATCH", "FORMATTED", iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_TRUE(recio::isOpen(11));
}

}  // namespace
}  // namespace trevan
