// Tests of the PICK hooks: what they keep of a request and when, and the
// main window's place from the option WINDOW-SIZE.
#include "picture/pick_hooks/pick_hooks.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "frame/config/options.h"
#include "picture/devices/windows.h"
#include "picture/testing/picture_fixture.h"

namespace trevan {
namespace {

class PickHookRoutines : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    resetOptionsForTests();
    MNUUNI(5);
  }
  void TearDown() override {
    resetOptionsForTests();
    PictureTest::TearDown();
  }
  // The hooks answer: PICK on and the menu ready.
  static void menuOn() {
    pickState().pick = 1;
    pickState().menuReady = 1;
  }
};

TEST_F(PickHookRoutines, PromptIsTheUsedPromptAndTheWholeSuffix) {
  const MenuRequest& r = menuRequest();
  MNUPRM("#", " ", " ");
  EXPECT_EQ(r.prompt.view(), "# " + std::string(48, ' '));
  MNUPRM("   ", "?", "MERGE A");
  EXPECT_EQ(r.prompt.trimmed(), "?");
  EXPECT_EQ(r.defaultText.trimmed(), "MERGE A");
  // NULs end the prompt like blanks; stored whatever the PICK flag.
  MNUPRM(std::string_view("Input file format\0\0", 19), "?", "");
  EXPECT_EQ(r.prompt.trimmed(), "Input file format?");
  EXPECT_EQ(pickState().pick, 0);
}

TEST_F(PickHookRoutines, ValueRequestsAreKeptOnlyForTheTerminalWhilePickIsOn) {
  const MenuRequest& r = menuRequest();
  MNUTXT(5, "1", 0, "Integer");  // PICK off
  EXPECT_EQ(r.valueFlag, 0);
  menuOn();
  MNUTXT(5, "1", 0, "Integer");
  EXPECT_EQ(r.valueFlag, 1);
  EXPECT_EQ(r.alternativesFlag, 0);
  EXPECT_EQ(r.valueKind.trimmed(), "Integer");
  EXPECT_EQ(r.valueText.trimmed(), "1");
  EXPECT_EQ(r.defaultIndex, 0);
  // Another unit leaves the request as it was.
  MNUTXT(7, "?", -1, "Real");
  EXPECT_EQ(r.valueKind.trimmed(), "Integer");
  EXPECT_EQ(r.defaultIndex, 0);
}

TEST_F(PickHookRoutines, AlternativesAreCutToThirtyAndOtherUnitsOnlyClearTheFlag) {
  const MenuRequest& r = menuRequest();
  menuOn();
  const std::string longWord = "A-VERY-LONG-ALTERNATIVE-OF-FORTY-LETTERS";
  const std::array<std::string_view, 3> table{"MERGE   ", "COPY", longWord};
  MNUALT(5, table, 8, 3, " ", 2, 0, 1);
  EXPECT_EQ(r.alternativesFlag, 1);
  EXPECT_EQ(r.valueFlag, 0);
  EXPECT_EQ(r.alternativeCount, 3);
  EXPECT_EQ(r.defaultIndex, 2);
  EXPECT_EQ(r.sortFlag, 1);
  EXPECT_EQ(r.alternatives[0].word.view(), "MERGE" + std::string(25, ' '));
  EXPECT_EQ(r.alternatives[1].word.trimmed(), "COPY");
  EXPECT_EQ(r.alternatives[2].word.trimmed(), "A-VERY-L");  // the table's width
  const std::array<std::string_view, 1> wide{longWord};
  MNUALT(5, wide, 40, 1, "REQUEST", 0, 1, 0);
  EXPECT_EQ(r.alternatives[0].word.view(), longWord.substr(0, 30));
  EXPECT_EQ(r.requestText.trimmed(), "REQUEST");
  EXPECT_EQ(r.showRequestText, 1);
  // Unit 7: the alternatives flag goes, nothing else changes.
  MNUTXT(7, "x", 0, "Text");
  MNUALT(7, table, 8, 3, " ", -1, 0, 1);
  EXPECT_EQ(r.alternativesFlag, 0);
  EXPECT_EQ(r.alternativeCount, 1);
  EXPECT_EQ(r.defaultIndex, 0);
  EXPECT_EQ(r.requestText.trimmed(), "REQUEST");
}

TEST_F(PickHookRoutines, NameAndVersionAndTheSwitchAsked) {
  MNUPRG("TREVAN-PROGRAM-NAME", "5.4-09");
  EXPECT_EQ(pickState().programName.view(), "TREVAN-PRO");
  EXPECT_EQ(pickState().programVersion.view(), "5.4-09    ");
  int flag = -1;
  MNUINQ(flag);
  EXPECT_EQ(flag, 0);
  pickState().pick = 1;
  MNUINQ(flag);
  EXPECT_EQ(flag, 1);
}

TEST_F(PickHookRoutines, WindowSizeSetsTheMainWindowsPlace) {
  struct Case {
    std::optional<std::string> option;  // the WINDOW-SIZE option given, if any
    std::array<int, 4> place;           // x from, x to, y from, y to
  };
  const Case cases[] = {
      {std::nullopt, {10, 125, 20, 100}}, {"100", {5, 144, 0, 100}}, {"10", {2, 58, 30, 70}},
      {"40", {2, 58, 30, 70}},             {"75", {4, 108, 12, 88}}, {"abc", {10, 125, 20, 100}},
  };
  for (const Case& c : cases) {
    resetOptionsForTests();
    if (c.option) {
      ::testing::internal::CaptureStdout();
      ParseArgString("/WINDOW-SIZE=" + *c.option);
      ::testing::internal::GetCapturedStdout();
    }
    readWindowGeometry();
    const WindowGeometry& g = windowGeometry();
    const std::string what = c.option.value_or("absent");
    EXPECT_EQ(g.apply, 1) << what;
    EXPECT_EQ((std::array<int, 4>{g.xFrom, g.xTo, g.yFrom, g.yTo}), c.place) << what;
  }
}

}  // namespace
}  // namespace trevan
