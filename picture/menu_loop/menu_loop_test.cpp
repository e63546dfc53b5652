// Tests of the picture-menu event loop on the in-memory display: the menu
// switched on as the program does it, a request stored by the hooks, the
// user's keys, clicks and window actions scripted, and MNULIN's line and
// status checked.
#include "picture/menu_loop/menu_loop.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "frame/callout/invokr.h"
#include "frame/config/options.h"
#include "graphics/core/devices.h"
#include "graphics/core/devwindows.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "picture/buttons/buttons.h"
#include "picture/devices/windows.h"
#include "picture/keyed_table/keyed_table.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/testing/menu_definitions.h"
#include "picture/testing/menu_user.h"
#include "picture/testing/picture_display.h"
#include "picture/testing/program_start.h"
#include "platform/winsys_memory.h"

namespace trevan {
namespace {

using testing::MenuUser;

// The terminal unit.
constexpr int kUnit = 5;
// The commands of the program, as its command table has them.
constexpr std::array<std::string_view, 4> kCommands{"MERGE", "COPY", "EXIT", "HELP"};

// What one call gave.
struct Answer {
  std::string line;  // the line, padding included
  int status = -99;  // the status
};

class MenuLoopTest : public testing::PictureDisplayTest {
 protected:
  void SetUp() override {
    // The registry of call-outs and the word memory of the keyed tables.
    resetCallOutForTests();
    PictureDisplayTest::SetUp();
    resetOptionsForTests();
    user.emplace(*display);
    resetMenuLoopForTests();
    trevan::testing::startPictureLibraryAsTheProgram(kUnit, "5.4-09");
    MNUMOD(1);
    commandRequest();
  }
  void TearDown() override {
    resetMenuLoopForTests();
    resetButtonsForTests();
    resetMenuDrawForTests();
    resetOptionsForTests();
    PictureDisplayTest::TearDown();
    resetCallOutForTests();
  }

  // A command request of the program's four commands, sorted.
  static void commandRequest() {
    MNUPRM("#", " ", " ");
    MNUALT(kUnit, kCommands, 60, static_cast<int>(kCommands.size()), " ", -1, 0, 1);
  }
  // A value request of `kind` with `value` offered as its default.
  static void valueRequest(std::string_view prompt, std::string_view kind,
                           std::string_view value = "?", int defaultFlag = -1) {
    MNUPRM(prompt, "?", "MERGE");
    MNUTXT(kUnit, value, defaultFlag, kind);
  }
  // One call of MNULIN.
  static Answer call() {
    PaddedText line(kMenuLineLength);
    line.assign("previous");
    Answer a;
    MNULIN(kUnit, line, a.status);
    a.line = line.str();
    return a;
  }
  // `text` padded to the line's length.
  static std::string padded(std::string_view text) {
    return PaddedText(text, kMenuLineLength).str();
  }
  // Whether nothing scripted is left (the call took every event).
  bool allTaken() const { return display->scriptedLeft() == 0; }

  std::optional<MenuUser> user;               // scripts the user's actions
};

// ---- Typed lines -----------------------------------------------------------------

TEST_F(MenuLoopTest, TypedLineEndsWithEnter) {
  user->type("MERGE");
  user->enter();
  const Answer merge = call();
  EXPECT_EQ(merge.line, padded("MERGE"));
  EXPECT_EQ(merge.status, 1);
  EXPECT_EQ(menuLoop().editLength, 5);

  user->enter();
  const Answer empty = call();
  EXPECT_EQ(empty.line, padded(""));
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(menuLoop().editLength, 0);
}

TEST_F(MenuLoopTest, BackspaceAndTab) {
  user->type("AB");
  user->key(8);
  user->enter();
  EXPECT_EQ(call().line, padded("A"));
  // A TAB is a blank, and a leading blank is kept.
  user->key(9);
  user->type("X");
  user->enter();
  EXPECT_EQ(call().line, padded(" X"));
  // Delete removes like backspace; a line feed is ignored.
  user->type("CD");
  user->key(127);
  user->key(10);
  user->type("E");
  user->enter();
  EXPECT_EQ(call().line, padded("CE"));
}

TEST_F(MenuLoopTest, EmptiedOrClearedEntryRedrawsTheRequestAndWaits) {
  // "A", backspace: the entry is empty again, the request is drawn anew;
  // "A", "B", Ctrl+C clears it; the call still waits, and takes "Z" Enter.
  user->type("A");
  user->key(8);
  user->type("AB");
  user->key(3, winsys::kControl);
  user->type("Z");
  user->enter();
  const Answer a = call();
  EXPECT_EQ(a.line, padded("Z"));
  EXPECT_EQ(a.status, 1);
  EXPECT_TRUE(allTaken());
}

TEST_F(MenuLoopTest, ControlCFirstGivesUp) {
  user->key(3, winsys::kControl);
  const Answer a = call();
  EXPECT_EQ(a.line, padded(".."));
  EXPECT_EQ(a.status, 1);
}

TEST_F(MenuLoopTest, LineStopsAtItsEndAndNonAsciiIsIgnored) {
  user->type(std::string(600, 'x'));
  user->enter();
  const Answer a = call();
  EXPECT_EQ(a.line, std::string(kMenuLineLength, 'x'));
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(menuLoop().editLength, kMenuLineLength);

  // An e with acute accent (Latin-1 233) is no i; the control character
  // Ctrl+A inside an entry reaches no file name.
  user->key(233);
  user->type("a");
  user->key(1);
  user->key(233);
  user->type("b");
  user->enter();
  EXPECT_EQ(call().line, padded("ab"));
}

// ---- Window events -------------------------------------------------------------------

TEST_F(MenuLoopTest, CloseReturnsMinusOneWaitingOrTyping) {
  user->close();
  EXPECT_EQ(call().status, -1);
  // The window stays closing: a new request sees the close at once.
  commandRequest();
  user->type("ME");
  EXPECT_EQ(call().status, -1);
}

TEST_F(MenuLoopTest, CloseWhileTypingReturnsMinusOne) {
  user->type("ME");
  user->close();
  EXPECT_EQ(call().status, -1);
}

TEST_F(MenuLoopTest, ResizeWhileTypingLaysOutOnceAndKeepsTheText) {
  const WindowExtent before = pictureWindowTable().at(5).extent;
  user->type("ME");
  user->resize(700, 500);
  user->type("RGE");
  user->enter();
  const Answer a = call();
  EXPECT_EQ(a.line, padded("MERGE"));
  EXPECT_EQ(a.status, 1);
  // The menu windows follow the new size: the word list ends at the right
  // edge, the picture area is as high as the window less the strip.
  const PictureWindowTable& t = pictureWindowTable();
  EXPECT_NE(t.at(5).extent, before);
  EXPECT_EQ(t.at(5).extent.xHigh, 699);
  EXPECT_EQ(t.at(3).extent.yHigh, 499);
  EXPECT_EQ(display->windowRect(testing::deviceWindowHandle(5)).right, 699);
  // The layout's own moves of the windows leave no state for a second one.
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(screenWindowTable().at(k).state, 0) << k;
}

TEST_F(MenuLoopTest, NoShapeOfTheWindowStopsTheRequestsOrWritesAnErrorReport) {
  // Too nearly square for the word list, too small for anything, too short
  // for the picture area: the menu draws into what is left, a pick and a
  // hover in the picture area redraw the request, and typing still answers.
  for (const auto& [width, height] : {std::pair{700, 700}, {1, 1}, {1000, 30}}) {
    user->resize(width, height);
    user->click(3, 0.5, 0.5);
    user->move(3, 0.1, 0.1);
    user->move(3, 0.9, 0.9);
    user->type("COPY");
    user->enter();
    const Answer a = call();
    EXPECT_EQ(a.line, padded("COPY")) << width << " x " << height;
    EXPECT_EQ(a.status, 1) << width << " x " << height;
    EXPECT_TRUE(allTaken()) << width << " x " << height;
    commandRequest();
  }
  // The graphics error reports go to the output unit.
  EXPECT_EQ(outputLines(), std::vector<std::string>{});
}

TEST_F(MenuLoopTest, PointerMovesOutsideThePictureAreaChangeNothing) {
  for (int k : {2, 4, 5, 6, 7}) user->move(k, 0.3, 0.6);
  user->type("A");
  user->enter();
  EXPECT_EQ(call().line, padded("A"));
  EXPECT_EQ(menuLoop().hover, 0);
  EXPECT_EQ(menuLoop().hitTable, 0);
}

// ---- Picks -------------------------------------------------------------------------------

TEST_F(MenuLoopTest, PickedWordIsReturnedPadded) {
  // Sorted: COPY, HELP, MERGE, EXIT.
  user->pickRow(5, 3);
  const Answer a = call();
  EXPECT_EQ(a.line, padded("MERGE"));
  EXPECT_EQ(a.status, 1);
  commandRequest();
  user->pickRow(5, 1);
  EXPECT_EQ(call().line, padded("COPY"));
}

TEST_F(MenuLoopTest, PickOfNothingOrOfAButtonWithoutActionGoesOnWaiting) {
  testing::defineButton(kTypeButton, 4050, "Test");
  // Below the words, on the button without action, on the "View:" header.
  user->pickBelow(5);
  user->pickRow(6, 2);
  user->pickRow(6, 1);
  user->type("A");
  user->enter();
  const Answer a = call();
  EXPECT_EQ(a.line, padded("A"));
  EXPECT_EQ(a.status, 1);
  EXPECT_TRUE(allTaken());
}

TEST_F(MenuLoopTest, ClicksOutsideTheirWindowPickNothing) {
  // Beside the word MERGE (row 3 of the sorted list), left and right of the
  // word list; above it; beside the button column. A release outside the
  // window it was pressed in is what a user who drags off it gives.
  const double row3 = 2.5 / testing::kMenuRows;
  user->click(5, 1.2, row3);
  user->click(5, -0.2, row3);
  user->click(5, 0.5, -0.1);
  user->click(6, 1.5, 0.5);
  user->click(3, -0.5, 1.5, 2);
  user->type("A");
  user->enter();
  const Answer a = call();
  EXPECT_EQ(a.line, padded("A"));
  EXPECT_EQ(a.status, 1);
  EXPECT_TRUE(allTaken());
}

TEST_F(MenuLoopTest, PickWhileTypingTakesTheWord) {
  user->type("CO");
  user->pickRow(5, 4);
  EXPECT_EQ(call().line, padded("EXIT"));
}

TEST_F(MenuLoopTest, NotAnsweringLeavesTheLine) {
  PaddedText line(kMenuLineLength);
  line.assign("kept");
  int status = -99;
  MNULIN(6, line, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(line.trimmed(), "kept");
  MNUMOD(0);
  MNULIN(kUnit, line, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(line.trimmed(), "kept");
}

TEST_F(MenuLoopTest, QueuedLinesComeFirst) {
  MenuLoopState& s = menuLoop();
  s.queued = {"FIRST", "SECOND"};
  s.queueRead = 1;
  EXPECT_EQ(call().line, padded("FIRST"));
  EXPECT_EQ(call().line, padded("SECOND"));
  user->type("T");
  user->enter();
  EXPECT_EQ(call().line, padded("T"));
}

// ---- Buttons and call-outs ------------------------------------------------------

// What the application's picture routines were called with.
struct CallOuts {
  int redraws = 0;                  // "PICT-REDRAW" calls
  std::vector<int> drawRoutines;    // "PICT-DRAWRUT": the button numbers
  std::vector<std::string> prints;  // "PICT-PRINT": text, word, mode
};
CallOuts& callOuts() {
  static CallOuts c;
  return c;
}
void redrawCallOut() { ++callOuts().redraws; }
void drawRoutineCallOut(PaddedText&, int& button) { callOuts().drawRoutines.push_back(button); }
void printCallOut(PaddedText& text, int& word, int& mode) {
  callOuts().prints.push_back(std::string(text.trimmed()) + "|" + std::to_string(word) + "|" +
                              std::to_string(mode));
}

class MenuButtons : public MenuLoopTest {
 protected:
  void SetUp() override {
    MenuLoopTest::SetUp();
    callOuts() = CallOuts{};
    int status = 0;
    REGRUT(static_cast<PlainRoutine>(redrawCallOut), "PICT-REDRAW", status);
    REGRUT(static_cast<TextIntRoutine>(drawRoutineCallOut), "PICT-DRAWRUT", status);
    REGRUT(static_cast<TextInt2Routine>(printCallOut), "PICT-PRINT", status);
  }
};

TEST_F(MenuButtons, ButtonsActAndTheRequestGoesOnWaiting) {
  // One button of each code on rows 2 to 7 of window 6 (after "View:").
  struct Case {
    int code;        // the button's code
    int redraws;     // "PICT-REDRAW" calls it leads to
  };
  const std::array<Case, 6> cases{{{4092, 1}, {4090, 1}, {4079, 1}, {4076, 1}, {4075, 0},
                                   {4080, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    resetButtonsForTests();
    callOuts() = CallOuts{};
    const int button = testing::defineButton(kTypeButton, c.code, "B");
    commandRequest();
    user->pickRow(6, 2);
    user->type("A");
    user->enter();
    const Answer a = call();
    EXPECT_EQ(a.line, padded("A"));
    EXPECT_EQ(a.status, 1);
    EXPECT_TRUE(allTaken());
    EXPECT_EQ(callOuts().redraws, c.redraws);
    EXPECT_EQ(callOuts().drawRoutines, c.code == 4075 ? std::vector<int>{button} : std::vector<int>{});
  }
}

TEST_F(MenuButtons, ZoomTakesARectangleAndRedraws) {
  testing::defineButton(kTypeButton, 4089, "Zoom");
  user->pickRow(6, 2);
  // The rectangle dragged in the picture area.
  winsys::Event e;
  e.window = testing::deviceWindowHandle(3);
  e.button = 1;
  for (auto [kind, x, y] : {std::tuple{winsys::EventKind::ButtonPress, 150, 150},
                            std::tuple{winsys::EventKind::PointerMove, 300, 320},
                            std::tuple{winsys::EventKind::ButtonRelease, 300, 320}}) {
    e.kind = kind;
    e.x = x;
    e.y = y;
    display->script(e);
  }
  user->type("A");
  user->enter();
  EXPECT_EQ(call().line, padded("A"));
  EXPECT_TRUE(allTaken());
  EXPECT_EQ(callOuts().redraws, 1);
}

TEST_F(MenuButtons, ClosingTheWindowDuringARotationReturnsMinusOne) {
  testing::defineButton(kTypeButton, 4087, "Rotate");
  user->pickRow(6, 2);
  user->close();
  EXPECT_EQ(call().status, -1);
  EXPECT_TRUE(allTaken());
}

TEST_F(MenuButtons, SwitchesOfSelectItemsAndPrintPick) {
  const int print = testing::defineButton(kTypeButton, kCodePrintPick, "Print");
  testing::defineSelectItem("Nodes", 1, 0);
  // Window 6: "View:", Print; a separator, "Select:", then the item on row 5.
  user->pickRow(6, 2);
  user->pickRow(6, 5);
  user->type("A");
  user->enter();
  EXPECT_EQ(call().line, padded("A"));
  EXPECT_EQ(menuLoop().printPick, 1);
  EXPECT_EQ(buttonTable().at(print).type, -kTypeButton);
  EXPECT_EQ(selectItems().at(1).selected, 1);
  // Picked again: both switch back.
  commandRequest();
  user->pickRow(6, 2);
  user->pickRow(6, 5);
  user->type("B");
  user->enter();
  EXPECT_EQ(call().line, padded("B"));
  EXPECT_EQ(menuLoop().printPick, 0);
  EXPECT_EQ(buttonTable().at(print).type, kTypeButton);
  EXPECT_EQ(selectItems().at(1).selected, 0);
}

// ---- Learned buttons ----------------------------------------------------------------

TEST_F(MenuLoopTest, LearnedButtonOfThreeLinesReplaysThemOneACall) {
  const std::vector<PaddedText> lines{PaddedText("COPY a b", 80), PaddedText("1 -5 YES", 80),
                                      PaddedText("EXIT", 80)};
  ASSERT_TRUE(MNUADD("Three", lines, 3));
  // Window 6: "View:", then the learned button on row 2.
  user->pickRow(6, 2);
  const Answer first = call();
  EXPECT_EQ(first.line, padded("COPY a b"));
  EXPECT_EQ(first.status, 1);
  const Answer second = call();
  EXPECT_EQ(second.line, padded("1 -5 YES"));
  EXPECT_EQ(second.status, 1);
  const Answer third = call();
  EXPECT_EQ(third.line, padded("EXIT"));
  EXPECT_EQ(third.status, 1);
  EXPECT_EQ(menuLoop().replay, 0);
  EXPECT_TRUE(allTaken());
}

TEST_F(MenuLoopTest, LearnRecordsPicksAndTypedAnswersAndReplaysThemWhole) {
  const int learn = testing::defineButton(kTypeButton, kCodeLearn, "Learn");
  ASSERT_EQ(learn, 1);
  // Window 6: "View:", a separator, "Misc:", Learn on row 4.
  user->pickRow(6, 4);
  user->type("Mine");
  user->enter();
  user->pickRow(5, 1);  // COPY
  Answer a = call();
  EXPECT_EQ(a.line, padded("COPY"));
  EXPECT_EQ(menuLoop().learning, 1);
  EXPECT_EQ(buttonTable().at(learn).type, -kTypeButton);
  // Answers: a long prefix, so that the picked word lands at column 75.
  const std::string prefix(68, 'p');
  valueRequest("First prefix", "Text");
  user->type(prefix);
  user->enter();
  EXPECT_EQ(call().line, padded(prefix));
  MNUPRM("Format", "?", "COPY");
  const std::array<std::string_view, 2> formats{"UNFORMATTED", "FORMATTED"};
  MNUALT(kUnit, formats, 11, 2, " ", 1, 0, 1);
  user->pickRow(5, 1);  // sorted: FORMATTED, UNFORMATTED
  EXPECT_EQ(call().line, padded("FORMATTED"));
  valueRequest("Offset", "Integer");
  user->type("-5");
  user->enter();
  EXPECT_EQ(call().line, padded("-5"));
  // Ending Learn on the next command request adds the learned button.
  commandRequest();
  user->pickRow(6, 4);
  user->pickRow(6, 5);  // the new learned button
  a = call();
  ASSERT_EQ(buttonTable().count, 2);
  EXPECT_EQ(buttonTable().at(2).code, kCodeLearnedButton);
  EXPECT_EQ(buttonTable().at(2).label.trimmed(), "Mine");
  EXPECT_EQ(buttonTable().at(learn).type, kTypeButton);
  EXPECT_EQ(menuLoop().learning, 0);
  // The replay: the command with its first answer, then the rest whole.
  EXPECT_EQ(a.line, padded("COPY " + prefix));
  EXPECT_EQ(call().line, padded("FORMATTED -5"));
  EXPECT_EQ(buttonTable().at(2).lineCount, 2);
}

TEST_F(MenuLoopTest, LearnWithoutNameOrLinesAddsNothing) {
  testing::defineButton(kTypeButton, kCodeLearn, "Learn");
  // Cancelled with Ctrl+C: no recording.
  user->pickRow(6, 4);
  user->type("X");
  user->key(3);
  user->type("A");
  user->enter();
  EXPECT_EQ(call().line, padded("A"));
  EXPECT_EQ(menuLoop().learning, 0);
  // Started and ended at once: no button.
  commandRequest();
  user->pickRow(6, 4);
  user->enter();
  user->pickRow(6, 4);
  user->type("B");
  user->enter();
  EXPECT_EQ(call().line, padded("B"));
  EXPECT_EQ(buttonTable().count, 1);
}

TEST_F(MenuLoopTest, RecordingStopsWhenTheStoreIsFull) {
  testing::defineButton(kTypeButton, kCodeLearn, "Learn");
  // Another learned button holds 199 of the 200 lines.
  const std::vector<PaddedText> lines(199, PaddedText("EXIT", 80));
  ASSERT_TRUE(MNUADD("Full", lines, 199));
  user->pickRow(6, 4);
  user->type("Last");
  user->enter();
  user->pickRow(5, 1);  // COPY: the store's last line
  EXPECT_EQ(call().line, padded("COPY"));
  commandRequest();
  user->pickRow(5, 3);  // MERGE: no room left
  EXPECT_EQ(call().line, padded("MERGE"));
  commandRequest();
  user->pickRow(6, 4);  // Learn ends; the button keeps what fitted
  user->type("A");
  user->enter();
  EXPECT_EQ(call().line, padded("A"));
  ASSERT_EQ(buttonTable().count, 3);
  EXPECT_EQ(buttonTable().at(3).lineCount, 1);
  EXPECT_EQ(buttonTable().linesUsed, 200);
  EXPECT_EQ(buttonTable().line(200).trimmed(), "COPY");
}

TEST_F(MenuLoopTest, LearnDoesNotStartWithSixtyButtons) {
  testing::defineButton(kTypeButton, kCodeLearn, "Learn");
  for (int k = 2; k <= kMaxButtons; ++k) testing::defineButton(kTypeSelectButton, 4050, "X");
  user->pickRow(6, 4);
  user->type("A");
  user->enter();
  EXPECT_EQ(call().line, padded("A"));
  EXPECT_EQ(menuLoop().learning, 0);
}

// ---- Items of the picture area -------------------------------------------------------

// Draws two items of Select item 1 at the centre of the picture area in
// segment 200 (names 1, 10 and 1, 11) and a third of Select item 2 (2, 12).
class PictureItems : public MenuLoopTest {
 protected:
  void SetUp() override {
    MenuLoopTest::SetUp();
    ASSERT_EQ(testing::defineSelectItem("Nodes", 1, 1), 1);
    ASSERT_EQ(testing::defineSelectItem("Elements", 1, 1), 2);
    const std::vector<std::string> a{"Node 10"}, b{"Node 11"}, c{"Element 12"};
    ASSERT_TRUE(testing::definePictureItem(10, 1, 200, 10, kItemText, a));
    ASSERT_TRUE(testing::definePictureItem(11, 1, 200, 11, kItemText, b));
    ASSERT_TRUE(testing::definePictureItem(12, 2, 200, 12, kItemText, c));
    SELDWI(kPictureAreaWindow);
    SELBUF(pickState().pictureBuffer);
    RETAIN(1);
    BGNPIC(200);
    for (auto [item, name] : {std::pair{1, 10}, std::pair{1, 11}, std::pair{2, 12}}) {
      BGNNAM(item);
      BGNNAM(name);
      LINE(0.2F, 0.5F, 0);
      LINE(0.8F, 0.5F, 1);
      ENDNAM();
      ENDNAM();
    }
    ENDPIC();
    RETAIN(0);
    LPSPIC(200, 1);
  }
  // Hovers over the line at the centre, coming from a corner.
  void hoverOverTheItems() {
    user->move(3, 0.05, 0.05);
    user->move(3, 0.5, 0.5);
  }
};

TEST_F(PictureItems, ButtonOneReturnsTheTextButtonTwoCycles) {
  hoverOverTheItems();
  user->click(3, 0.5, 0.5, 2);
  user->click(3, 0.5, 0.5, 2);
  user->click(3, 0.5, 0.5, 1);
  const Answer a = call();
  EXPECT_EQ(a.status, 1);
  // Button 2 stepped to the second item of Select item 1; button 1 takes it.
  EXPECT_EQ(a.line, padded("Node 11"));
  EXPECT_EQ(menuLoop().highlighted, 1);
  EXPECT_EQ(menuLoop().highlightedItem, 11);
  EXPECT_EQ(menuLoop().highlightedSegment, 200);
}

// Dark pixels in the right quarter of the strip, where hover texts go.
int hoverPixels(winsys::MemoryDisplay& display) {
  const winsys::WindowId strip = testing::deviceWindowHandle(2);
  const winsys::Rect r = display.windowRect(strip);
  int n = 0;
  for (int y = 0; y < r.height(); ++y)
    for (int x = r.width() * 3 / 4 + 4; x < r.width(); ++x)
      if ((display.pixel(strip, x, y) & 0xFFFFFF) < 0x404040) ++n;
  return n;
}

TEST_F(PictureItems, HoverCollectsTheSelectedItemsUnderThePointer) {
  // Elements not selected: only the two nodes are under the pointer.
  selectItems().at(2).selected = 0;
  hoverOverTheItems();
  user->type("A");
  user->enter();
  EXPECT_EQ(call().line, padded("A"));
  int entries = 0;
  std::array<std::int32_t, 1> key{};
  std::array<std::int32_t, 3> data{};
  int seq = 0, found = 0;
  for (KEYFST(menuLoop().hitTable, key, seq, data, found); found == 1;
       KEYNXT(menuLoop().hitTable, key, seq, data, found)) {
    ++entries;
    EXPECT_EQ(data[0], 1);
  }
  EXPECT_EQ(entries, 2);
}

TEST_F(PictureItems, HoverTextsAreShownInTheStrip) {
  const int before = hoverPixels(*display);
  hoverOverTheItems();
  user->close();
  EXPECT_EQ(call().status, -1);
  EXPECT_GT(hoverPixels(*display), before + 50);
}

TEST_F(PictureItems, PrintPickHandsTheItemToTheApplication) {
  callOuts() = CallOuts{};
  int status = 0;
  REGRUT(static_cast<TextInt2Routine>(printCallOut), "PICT-PRINT", status);
  selectItems().at(1).word = 77;
  menuLoop().printPick = 1;
  hoverOverTheItems();
  user->click(3, 0.5, 0.5, 1, winsys::kShift);
  user->type("A");
  user->enter();
  EXPECT_EQ(call().line, padded("A"));
  EXPECT_EQ(callOuts().prints, std::vector<std::string>{"Node 10|77|2"});
}

TEST_F(PictureItems, ListedItemsComeOneACallThenTheTerminator) {
  MenuLoopState& s = menuLoop();
  KEYNEW(s.hitTable, 1, 3, 1, 0);
  for (int key : {12, 10}) {
    const std::array<std::int32_t, 1> k{key};
    const std::array<std::int32_t, 3> data{key == 12 ? 2 : 1, 200, key};
    int status = 0;
    KEYINS(s.hitTable, k, data, status);
  }
  s.listPending = 1;
  s.terminator.assign("DONE");
  EXPECT_EQ(call().line, padded("Node 10"));
  EXPECT_EQ(call().line, padded("Element 12"));
  EXPECT_EQ(call().line, padded("DONE"));
  EXPECT_EQ(s.listPending, 0);
  // Then the request is drawn and waits again.
  user->type("A");
  user->enter();
  EXPECT_EQ(call().line, padded("A"));
}

TEST_F(PictureItems, HoverLeavesNoWordMemoryBehind) {
  hoverOverTheItems();
  user->type("A");
  user->enter();
  call();
  const int before = MemoryWordsInUse();
  commandRequest();
  for (int i = 0; i < 5000; ++i) hoverOverTheItems();
  user->type("A");
  user->enter();
  EXPECT_EQ(call().line, padded("A"));
  EXPECT_EQ(MemoryWordsInUse(), before);
}

}  // namespace
}  // namespace trevan
