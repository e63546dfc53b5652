// The HELP menu reports an entry whose routine could not be called, whatever
// the reason the call by name failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/cmdin/help.h"
#include "frame/cmdin/test_support.h"
#include "frame/callout/invokr.h"

namespace trevan::cmdin_test {
namespace {

// Calls of the entry routine.
int entryCalls = 0;
void entryRoutine(PaddedText&) { ++entryCalls; }
// A routine without the entry's text argument.
void noTextRoutine() { ++entryCalls; }

class HelpMenuCall : public CommandInput {
 protected:
  void SetUp() override {
    CommandInput::SetUp();
    resetCallOutForTests();
    resetHelpMenuForTests();
    entryCalls = 0;
  }
  void TearDown() override {
    resetCallOutForTests();
    resetHelpMenuForTests();
    CommandInput::TearDown();
  }
};

TEST_F(HelpMenuCall, RoutineThatCannotTakeTheEntryNameIsReported) {
  start({"help", "mine", "exit"});
  int status = -1;
  HLPINS("MINE", entryRoutine, status);
  ASSERT_EQ(status, 0);
  // The entry's name now leads to a routine that takes no text.
  REGRUT(noTextRoutine, "HELP MENU MINE", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(command(), 3);
  EXPECT_TRUE(logHas("     * Cannot execute callback routine for HELP command: MINE"));
  EXPECT_EQ(entryCalls, 0);
}

TEST_F(HelpMenuCall, RoutineThatCannotBeCalledWithTextsIsReported) {
  start({"help", "mine", "exit"});
  int status = -1;
  HLPINS("MINE", entryRoutine, status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(RegistryAdd(entryRoutine, "HELP MENU MINE", 3), 0);
  EXPECT_EQ(command(), 3);
  EXPECT_TRUE(logHas("     * Cannot execute callback routine for HELP command: MINE"));
  EXPECT_EQ(entryCalls, 0);
}

}  // namespace
}  // namespace trevan::cmdin_test
