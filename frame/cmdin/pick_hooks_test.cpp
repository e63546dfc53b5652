// Tests of the hooks through which the command input library reaches the
// picture menus and the keyboard-abort check of a layer above the frame.
#include "frame/cmdin/pick_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/cmdin/abort_key.h"
#include "frame/cmdin/requests.h"
#include "frame/cmdin/state.h"
#include "frame/cmdin/test_support.h"

namespace trevan {
namespace {

// What the recording hooks saw, and the line the picture menus give.
struct Recorded {
  std::vector<std::string> calls;  // one entry per hook call
  std::string line;                // the line MNULIN gives; empty: not handled
  int abortKey = 0;                // what the abort check answers
};
Recorded& recorded() {
  static Recorded r;
  return r;
}

PickHooks recordingHooks() {
  PickHooks h{};
  h.MNUPRM = [](std::string_view prompt, std::string_view suffix, std::string_view) {
    recorded().calls.push_back("PRM " + std::string(prompt) + std::string(suffix));
  };
  h.MNUALT = [](int unit, std::span<const std::string_view>, int, int count, std::string_view,
                int, int, int) {
    recorded().calls.push_back("ALT " + std::to_string(unit) + " " + std::to_string(count));
  };
  h.MNULIN = [](int unit, PaddedText& line, int& status) {
    recorded().calls.push_back("LIN " + std::to_string(unit));
    status = recorded().line.empty() ? 0 : 1;
    if (status == 1) line.assign(recorded().line);
  };
  h.MNUEND = [] { recorded().calls.push_back("END"); };
  h.MNUUNI = [](int unit) { recorded().calls.push_back("UNI " + std::to_string(unit)); };
  return h;
}

class PickHooksTest : public cmdin_test::CommandInput {
 protected:
  void SetUp() override {
    CommandInput::SetUp();
    recorded() = Recorded{};
  }
  void TearDown() override {
    resetPickHooksForTests();
    resetAbortKeyHookForTests();
    CommandInput::TearDown();
  }
};

TEST_F(PickHooksTest, DefaultsLeaveEveryRequestToTheInputUnits) {
  start({"COPY"});
  int flag = 7;
  ISPICK(flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(command(), 2);
}

TEST_F(PickHooksTest, CommandRequestGoesThroughTheHooksAndTakesTheirLine) {
  setPickHooks(recordingHooks());
  start({"EXIT"});  // not read: the picture menus answer
  recorded().line = "merge";
  EXPECT_EQ(command(), 1);
  const std::vector<std::string> expected = {"UNI 5", "PRM # ", "ALT 5 4", "LIN 5", "END"};
  EXPECT_EQ(recorded().calls, expected);
  // (The command table and HELP.) Members left null keep their defaults.
  int flag = 7;
  pickHooks().MNUINQ(flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(PickHooksTest, ConfirmedAbortKeyAbortsTheRequest) {
  start({"COPY", "COPY"});
  setAbortKeyCheck([](int& result) { result = 27; });
  EXPECT_EQ(command(), 0);
  EXPECT_TRUE(logHas(" #      * TERMINATED BY CONTROL-C OR <SHIFT><ESC>")) << logText();
  setAbortKeyCheck(nullptr);
  EXPECT_EQ(command(), 2);
}

}  // namespace
}  // namespace trevan
