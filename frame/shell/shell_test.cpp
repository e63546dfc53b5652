// Tests of the window shell on the in-memory display: the batch decision,
// the text windows and their buttons, appending with its limits and
// trimming, closing and making again, message boxes, and hardcopy.
#include "frame/shell/shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frame/callout/invokr.h"
#include "frame/config/options.h"
#include "frame/shell/hardcopy.h"
#include "frame/testing/scratch.h"
#include "frame/testing/versions.h"
#include "platform/spool.h"
#include "platform/testing/postscript.h"
#include "platform/testing/stand_in_spooler.h"
#include "platform/testing/test_files.h"
#include "platform/winsys_memory.h"

namespace trevan {
namespace {

using winsys::Event;
using winsys::EventKind;
using winsys::MemoryDisplay;
using winsys::Rect;

using testing::trevanTestVersion;

// Global modules are reset both before and after each test, so no shell, option, call-out or
// display state passes from one test to the next.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAll(); }
  void TearDown() override { resetAll(); }

  static void resetAll() {
    resetShellForTests();
    resetOptionsForTests();
    resetCallOutForTests();
    winsys::resetWindowSystemForTests();
  }

  // Makes a fresh in-memory display the display of the run.
  MemoryDisplay& memory(bool screen) {
    // The window system takes ownership of the display; the returned reference stays valid until
    // the next reset or replacement.
    auto d = std::make_unique<MemoryDisplay>(screen);
    MemoryDisplay& ref = *d;
    winsys::useDisplayForTests(std::move(d));
    return ref;
  }

  // Starts the shell as the program's entry does, with the user's options.
  static void start(const std::string& userOptions, int batch = 0) {
    // The user's options follow "/INTERFACE=PICK", so a "-LINE" or "/INTERFACE=LINE" given by the
    // user overrides PICK, as the batch cases show.
    ShellStart(7, "TREVAN", "/INTERFACE=PICK /NAME=TREVAN " + userOptions, batch);
  }

  // Presses and releases the left button on a button of a text window.
  static void click(MemoryDisplay& d, const TextWindow& tw, std::string_view label) {
    // Labels are matched exactly, including their padding spaces, for example " Clear ".
    for (const TextButton& b : tw.buttons) {
      if (b.label != label) continue;
      const int x = (b.rect.left + b.rect.right) / 2, y = (b.rect.top + b.rect.bottom) / 2;
      // The press and release go to the centre of the button's rectangle, which has to be laid out
      // already.
      d.postEvent(Event{EventKind::ButtonPress, tw.window, x, y, 1});
      d.postEvent(Event{EventKind::ButtonRelease, tw.window, x, y, 1});
      return;
    }
    ADD_FAILURE() << "no button " << label;
  }
};

TEST_F(ShellTest, LineInterfaceWithForcedExitIsABatchRun) {
  // Each case checks the batch decision against the options and the flag passed to ShellStart.
  struct Case {
    std::string options;  // the user's part of the option text
    int batchFlag;        // what the entry passes
    bool batch;           // expected decision
  };
  const Case cases[] = {
      {"/INTERFACE=LINE /FORCED-EXIT", 0, true},
      {"-LINE /FORCED-EXIT", 0, true},
      {"-L /NOFORCED-EXIT", 0, true},  // forced exit given in any form
      {"/INTERFACE=LINE", 0, false},
      {"/FORCED-EXIT", 0, false},       // PICK stays
      {"", 1, true},                    // the flag passed in decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Each case needs a fresh shell and option table, because ShellStart keeps its main window and
    // windows across calls.
    resetAll();
    MemoryDisplay& d = memory(true);
    start(c.options, c.batchFlag);
    EXPECT_EQ(ShellIsBatch(), c.batch);
    int exists = -1;
    MSGWEX(exists);
    EXPECT_EQ(exists, c.batch ? 0 : 1);
    EXPECT_EQ(ShellPrintWindow() != nullptr, !c.batch);
    const winsys::WindowId main = ShellMainWindow();
    ASSERT_NE(main, 0);
    EXPECT_EQ(d.title(main), "TREVAN: System window");
    ArgStatus status = ArgStatus::NotGiven;
    EXPECT_EQ(GetIntArg("HWND", status), main);
    EXPECT_EQ(GetIntArg("HINST", status), 7);
    if (c.batch) {
      // The in-memory desktop has its top left at 0,0 and its bottom at 768, so a batch main
      // window sits at the top left.
      EXPECT_EQ(d.windowRect(main), (Rect{0, 0, 500, 100}));
      EXPECT_EQ(d.showState(main), winsys::ShowState::Minimised);
      EXPECT_EQ(d.windows().size(), 1u);  // the main window only
    } else {
      // The non-batch main window runs from the desktop bottom at 768 to 1268, below what is
      // visible.
      EXPECT_EQ(d.windowRect(main), (Rect{0, 768, 100, 1268}));  // below the desktop
      EXPECT_EQ(d.showState(main), winsys::ShowState::Normal);
    }
  }
}

TEST_F(ShellTest, ALostDisplayEndsTheRunWithAReportAndExitCodeOne) {
  memory(true);
  start("-LINE");
  // EXPECT_EXIT runs the statement in a child process; the asterisks are escaped because the
  // pattern is a regular expression.
  EXPECT_EXIT(winsys::fatalWindowSystemError("Lost the connection to the X display :7"),
              ::testing::ExitedWithCode(1),
              "\\*\\*\\*\\*\\* Lost the connection to the X display :7 \\*\\*\\*\\*\\*");
}

TEST_F(ShellTest, RunWithoutScreenHasNoTextWindowsAndBoxesGoToStandardError) {
  // A display that is not a screen means no text windows, even though the run is not batch.
  MemoryDisplay& d = memory(false);
  start("-LINE");
  EXPECT_FALSE(ShellIsBatch());
  int exists = -1;
  MSGWEX(exists);
  EXPECT_EQ(exists, 0);
  EXPECT_EQ(MsgWinLine("  ** line"), 0);
  EXPECT_EQ(PrintWinAppend("x"), 0);
  ::testing::internal::CaptureStderr();
  // The trailing blanks are cut, and standard error gets "Caption: text" with a single line feed.
  MSGBOX(102, "Error opening TREVAN.MLG   ");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Error opening TREVAN.MLG\n");
  // The beep still sounds before the box; no box waits for anyone.
  EXPECT_EQ(d.journal(), std::vector<std::string>{"beep 440 100"});
}

TEST_F(ShellTest, BatchRunBoxNeverWaitsEvenWithAScreen) {
  MemoryDisplay& d = memory(true);
  start("/INTERFACE=LINE /FORCED-EXIT");
  ::testing::internal::CaptureStderr();
  // The text ends in a NUL and two blanks, and all three are cut before the line is written.
  MSGBOX(101, std::string("disk full") + '\0' + "  ");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Warning: disk full\n");
  // Type 101 does not beep, and a batch run shows no box, so the journal stays empty.
  EXPECT_TRUE(d.journal().empty());
}

TEST_F(ShellTest, MessageBoxCaptionsIconsAndBeepByCode) {
  MemoryDisplay& d = memory(true);
  start("-LINE");
  MSGBOX(100, "a");
  MSGBOX(101, "b ");
  MSGBOX(102, "c");
  MSGBOX(110, "d\t");
  MSGBOX(7, "e");
  // Each box entry is caption, text with its added CR LF, and icon, separated by "|". Types 102
  // and 7 share icon 3, and the beep comes just before the Error box.
  const std::vector<std::string> expected{
      "box Information|a\r\n|1", "box Warning|b\r\n|2", "beep 440 100",
      "box Error|c\r\n|3",       "box Help|d\r\n|4",    "box |e\r\n|3"};
  EXPECT_EQ(d.journal(), expected);
}

// A Yes/No box: a person's key in a watched run, No without waiting in a
// run nobody watches, and the test seam in place of a person.
TEST_F(ShellTest, YesNoBoxAnswersByKeyOrNoWhenNobodyWatches) {
  MemoryDisplay& d = memory(true);
  start("-LINE");
  // The box is the next window the display makes: the lowest free handle.
  const std::vector<winsys::WindowId> before = d.windows();
  // The next free id is found by counting up from 1 past the ids already in use, so the scripted
  // key reaches the box.
  winsys::WindowId next = 1;
  while (std::find(before.begin(), before.end(), next) != before.end()) ++next;
  Event y{EventKind::Char, next};
  y.ch = 'y';
  // The key is scripted before the box exists; the box reads it while ShellAskYesNo waits.
  d.script(y);
  EXPECT_TRUE(ShellAskYesNo("Abort command", "Enter YES to abort command, NO to continue"));
  Event no{EventKind::Char, next};
  no.ch = 'n';
  d.script(no);
  EXPECT_FALSE(ShellAskYesNo("Abort command", "Enter YES to abort command, NO to continue"));
  // Both boxes have been destroyed by the time ShellAskYesNo returns.
  EXPECT_EQ(d.windows(), before);  // the boxes are gone

  resetAll();
  memory(false);
  start("-LINE");
  ::testing::internal::CaptureStderr();
  // A display that is not a screen counts as unwatched: the question goes to standard error and
  // the answer is No.
  EXPECT_FALSE(ShellAskYesNo("Abort command", "Enter YES to abort command, NO to continue"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Abort command: Enter YES to abort command, NO to continue\n");

  std::string asked;
  setYesNoAnswerForTests([&asked](std::string_view caption, std::string_view text) {
    asked = std::string(caption) + "|" + std::string(text);
    return true;
  });
  EXPECT_TRUE(ShellAskYesNo("Abort command", "Enter YES to abort command, NO to continue"));
  EXPECT_EQ(asked, "Abort command|Enter YES to abort command, NO to continue");
  // The reset also clears started, so the next question is unwatched again: No, and a line on
  // standard error, which is discarded here.
  resetShellForTests();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(ShellAskYesNo("Abort command", "x"));  // the seam is gone with the reset
  ::testing::internal::GetCapturedStderr();
}

TEST_F(ShellTest, WindowTitlesCarryProgramVersionAndName) {
  // The registered test version supplies the "5.4-09" part of the titles.
  REGVRS(trevanTestVersion);
  MemoryDisplay& d = memory(true);
  start("-LINE");
  ASSERT_NE(ShellMessageWindow(), nullptr);
  EXPECT_EQ(ShellMessageWindow()->title, "TREVAN  5.4-09    Message");
  EXPECT_EQ(ShellPrintWindow()->title, "TREVAN  5.4-09    Print");
  EXPECT_EQ(d.title(ShellMessageWindow()->window), "TREVAN  5.4-09    Message");
  EXPECT_EQ(ShellMessageWindow()->name, "Message");
  EXPECT_EQ(ShellPrintWindow()->iconName, "PRINTWIN");
  // A second start only renames the message window.
  const winsys::WindowId before = ShellMessageWindow()->window;
  // INTERFACE=LINE without FORCED-EXIT is not batch, so the text windows stay; the existing
  // message window keeps its handle and only gets the new title.
  ShellStart(7, "OTHER", "/INTERFACE=LINE", 0);
  EXPECT_EQ(ShellMessageWindow()->window, before);
  EXPECT_EQ(d.title(before), "OTHER  5.4-09    Message");
}

TEST_F(ShellTest, WindowsAreStackedAtTheDesktopBottomAndShownOnlyWithText) {
  MemoryDisplay& d = memory(true);
  start("-LINE");
  const TextWindow& mw = *ShellMessageWindow();
  const TextWindow& pw = *ShellPrintWindow();
  // The edit font: 8 points at 96 dpi are 11 pixels; its cell is the width
  // of a sample text over 16 by the font's height (about 7 by 13 with the
  // metric-compatible "Courier New").
  const int cellWidth = d.textWidth(ShellEditFont(), "abcdefghIJKLMNOP") / 16;
  const int cellHeight = d.metrics(ShellEditFont()).height;
  EXPECT_GE(cellWidth, 6);
  EXPECT_LE(cellWidth, 7);
  EXPECT_GE(cellHeight, 11);
  EXPECT_LE(cellHeight, 14);
  const int bar = TextView::kScrollBarSize;
  // Each height is rows times the cell height plus the scroll bar, for example 8·13+bar for the
  // message window.
  const int mh = 8 * cellHeight + bar, ph = 24 * cellHeight + bar, width = 80 * cellWidth + bar;
  EXPECT_EQ(d.windowRect(mw.window), (Rect{0, 768 - mh, width, 768}));
  // The print window is the second one made, so it sits directly above the message window, one
  // print-window height higher.
  EXPECT_EQ(d.windowRect(pw.window), (Rect{0, 768 - 2 * ph, width, 768 - ph}));
  EXPECT_EQ(d.showState(mw.window), winsys::ShowState::Hidden);
  EXPECT_EQ(d.showState(pw.window), winsys::ShowState::Hidden);
  // Only the message window is shown by its first line; the print window stays hidden.
  EXPECT_EQ(MsgWinLine("  ** first"), 1);
  EXPECT_EQ(d.showState(mw.window), winsys::ShowState::Normal);
  EXPECT_EQ(d.showState(pw.window), winsys::ShowState::Hidden);
}

TEST_F(ShellTest, PrintWindowButtonsAreLaidOutWithIdsAndTooltips) {
  MemoryDisplay& d = memory(true);
  start("-LINE");
  const TextWindow& pw = *ShellPrintWindow();
  ASSERT_EQ(pw.buttons.size(), 4u);
  const char* labels[] = {" Clear ", " Stop ", " Print All ", " Print Selected "};
  const char* tips[] = {"Remove all text from window", "Stop adding text to window",
                        "Hardcopy of all text", "Hardcopy of selected text"};
  // Buttons start 4 pixels in and have 4-pixel gaps. Each is 10 pixels plus the label's characters
  // times the cell width: " Clear " at cell width 7 is 10+7·7 = 59.
  int x = 4;
  const winsys::FontMetrics m = d.metrics(ShellButtonFont());
  const int cellWidth = d.textWidth(ShellButtonFont(), "abcdefghIJKLMNOP") / 16;
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(labels[i]);
    EXPECT_EQ(pw.buttons[i].label, labels[i]);
    EXPECT_EQ(pw.buttons[i].tooltip, tips[i]);
    EXPECT_EQ(pw.buttons[i].id, 1000 + static_cast<int>(i));
    const int w = 10 + static_cast<int>(pw.buttons[i].label.size()) * cellWidth;
    EXPECT_EQ(pw.buttons[i].rect.left, x);
    EXPECT_EQ(pw.buttons[i].rect.width(), w);
    EXPECT_EQ(pw.buttons[i].rect.height(), m.height + 8);
    x += w + 4;
  }
  // The message window has no buttons; its view takes the whole window.
  EXPECT_TRUE(ShellMessageWindow()->buttons.empty());
  // The pointer on a button shows its tip; leaving it hides the tip.
  const TextButton& stop = pw.buttons[1];
  // A pointer move inside Stop shows the tooltip window, and tipButton records the button's index,
  // 1.
  d.postEvent(Event{EventKind::PointerMove, pw.window, stop.rect.left + 2, stop.rect.top + 2});
  ShellPumpEvents();
  EXPECT_EQ(d.showState(pw.tooltip), winsys::ShowState::Normal);
  EXPECT_EQ(pw.tipButton, 1);
  d.postEvent(Event{EventKind::PointerLeave, pw.window});
  ShellPumpEvents();
  EXPECT_EQ(d.showState(pw.tooltip), winsys::ShowState::Hidden);
}

TEST_F(ShellTest, MessageLinesAreShownTrimmedWithLineEnds) {
  MemoryDisplay& d = memory(true);
  start("-LINE");
  // "two" gets its carriage return when EditAppend turns the lone line feed into CR LF.
  EXPECT_EQ(MsgWinLine(std::string("  ** one  ") + '\0' + '\0'), 1);
  EXPECT_EQ(MsgWinAppend("two"), 1);
  EXPECT_EQ(MsgWinAppend("three\n"), 1);
  const TextWindow& mw = *ShellMessageWindow();
  ASSERT_TRUE(mw.edit.has_value());
  EXPECT_EQ(mw.edit->text(), "  ** one\r\ntwo\r\nthree\r\n");
  // The text area shows something other than the grey background.
  EXPECT_GT(d.countOtherThan(mw.window, mw.edit->textArea(), winsys::rgb(192, 192, 192)), 50);
}

TEST_F(ShellTest, MessageWindowPictureIsWrittenForReview) {
  // The message window as a headless run draws it, kept as a PNG to look at.
  MemoryDisplay& d = memory(true);
  start("-LINE");
  MsgWinLine("  ** TREVAN: COPY of UBIGL1.FEM to UOUTL1.FEM");
  MsgWinLine("     Load cases 1 to 500 (500 cards)");
  MsgWinLine("  *** Warning: the file holds no added-mass cards");
  MsgWinLine("     Text with Latin-1: \xc6gir, \xf8re, 25\xb0" "C");
  const TextWindow& mw = *ShellMessageWindow();
  // The picture goes to the build tree; the test fails only when the PNG cannot be written or the
  // rows look wrong.
  const std::string dir = std::string(TREVAN_BINARY_DIR) + "/proofs";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(d.writePng(mw.window, dir + "/shell_message_window.png"));
  const Rect text = mw.edit->textArea();
  const winsys::FontMetrics m = d.metrics(ShellEditFont());
  // A row's height is the font height plus its external leading, the same step the view uses
  // between lines.
  const int lh = m.height + m.externalLeading;
  for (int row = 0; row < 4; ++row)
    EXPECT_GT(d.countOtherThan(mw.window, Rect{text.left, text.top + row * lh, text.right,
                                               text.top + (row + 1) * lh},
                               winsys::rgb(192, 192, 192)),
              40)
        << "row " << row;
  // Below the fourth row, starting one pixel into the fifth row, nothing but background may be
  // drawn.
  EXPECT_EQ(d.countOtherThan(mw.window, Rect{text.left, text.top + 4 * lh + 1, text.right,
                                             text.bottom},
                             winsys::rgb(192, 192, 192)),
            0);
}

TEST_F(ShellTest, ClosedWindowComesBackWhereItWasWithTheNextLine) {
  MemoryDisplay& d = memory(true);
  start("-LINE");
  MsgWinLine("before");
  TextWindow& mw = *ShellMessageWindow();
  const Rect moved{200, 150, 600, 350};
  // The rectangle is changed directly on the display, as a user's move would be, before the close
  // request is handled.
  d.moveWindow(mw.window, moved);  // the user moved and resized it
  d.requestClose(mw.window);
  ShellPumpEvents();
  // After the close, the TextWindow has no window and no view but keeps the moved rectangle.
  EXPECT_EQ(mw.window, 0);
  EXPECT_FALSE(mw.edit.has_value());
  EXPECT_EQ(mw.rect, moved);
  int exists = 0;
  MSGWEX(exists);
  EXPECT_EQ(exists, 1);  // the text window still exists, only closed
  // The next line makes the window again at the moved rectangle, shows it, and the old text is
  // gone.
  EXPECT_EQ(MsgWinLine("after"), 1);
  ASSERT_NE(mw.window, 0);
  EXPECT_EQ(d.windowRect(mw.window), moved);
  EXPECT_EQ(d.showState(mw.window), winsys::ShowState::Normal);
  EXPECT_EQ(mw.edit->text(), "after\r\n");
}

TEST_F(ShellTest, CloseRequestPendingAtAnAppendIsHandledFirst) {
  MemoryDisplay& d = memory(true);
  start("-LINE");
  MsgWinLine("before");
  TextWindow& mw = *ShellMessageWindow();
  const Rect at = d.windowRect(mw.window);
  d.requestClose(mw.window);
  // No pump runs in between: MsgWinAppend pumps first and so handles the close before it appends.
  MsgWinLine("after");  // the close is handled, then the window is made again
  EXPECT_EQ(d.windowRect(mw.window), at);
  EXPECT_EQ(mw.edit->text(), "after\r\n");
}

TEST_F(ShellTest, StopMakesThePrintWindowRefuseTextUntilReset) {
  MemoryDisplay& d = memory(true);
  start("-LINE");
  EXPECT_EQ(PrintWinStatus(), 1);
  EXPECT_EQ(PrintWinAppend("line 1"), 1);
  TextWindow& pw = *ShellPrintWindow();
  // A press on Stop still waiting in the queue is found by the poll.
  const TextButton& stop = pw.buttons[1];
  // Only a press is queued, with no release, so the button itself has not reacted; pollStop alone
  // sees it.
  d.postEvent(Event{EventKind::ButtonPress, pw.window, stop.rect.left + 1, stop.rect.top + 1, 1});
  EXPECT_EQ(PrintWinAppend("line 2"), 2);
  EXPECT_EQ(PrintWinStatus(), 2);
  EXPECT_EQ(pw.edit->text(), "line 1\r\n");
  PrintWinReset();
  // After the reset, the pump hands the queued press to the button, and the release completes the
  // click, which calls ShellStop.
  ShellPumpEvents();  // the press and a release reach the button later ...
  d.postEvent(Event{EventKind::ButtonRelease, pw.window, stop.rect.left + 1, stop.rect.top + 1, 1});
  ShellPumpEvents();  // ... and Stop is pressed once more
  EXPECT_EQ(PrintWinStatus(), 2);
  PrintWinReset();
  EXPECT_TRUE(pw.trimming);
  // The reset turned trimming on, and PrintWinLine cuts the three trailing blanks.
  EXPECT_EQ(PrintWinLine("line 3   "), 1);
  EXPECT_EQ(pw.edit->text(), "line 1\r\nline 3\r\n");
}

TEST_F(ShellTest, FirstPrintLineAfterResetRestoresTheWindow) {
  MemoryDisplay& d = memory(true);
  start("-LINE");
  PrintWinAppend("a");
  TextWindow& pw = *ShellPrintWindow();
  TextWinMinimise(pw);
  // The restore was used up by "a", so "b" leaves the window minimised.
  PrintWinAppend("b");  // restore flag already used
  EXPECT_EQ(d.showState(pw.window), winsys::ShowState::Minimised);
  PrintWinReset();
  PrintWinAppend("c");
  EXPECT_EQ(d.showState(pw.window), winsys::ShowState::Normal);
}

TEST_F(ShellTest, ClearEmptiesThePrintWindow) {
  MemoryDisplay& d = memory(true);
  start("-LINE");
  PrintWinAppend("some text");
  TextWindow& pw = *ShellPrintWindow();
  click(d, pw, " Clear ");
  ShellPumpEvents();
  EXPECT_EQ(pw.edit->text(), "");
  // Clear only empties the text; the Stop state stays unset.
  EXPECT_EQ(PrintWinStatus(), 1);  // Clear is not Stop
}

TEST_F(ShellTest, StopOnTheMessageWindowDoesNothing) {
  memory(true);
  start("-LINE");
  // ShellStop compares against the print window, so calling it on the message window changes
  // nothing.
  ShellStop(*ShellMessageWindow());
  EXPECT_EQ(PrintWinStatus(), 1);
}

// ---- EditAppend -------------------------------------------------------------

// A text of `lines` lines, each `width` characters and CR LF.
std::string block(int lines, int width, char c = 'x') {
  // Each line takes width+2 characters, so block(300, 98) is exactly 30000 characters.
  std::string s;
  for (int i = 0; i < lines; ++i) s += std::string(static_cast<std::size_t>(width), c) + "\r\n";
  return s;
}

TEST(EditAppend, LineFeedsGetCarriageReturns) {
  TextView v;
  // A limit of 0 means no trimming. A lone line feed becomes CR LF, and an existing CR LF is left
  // alone.
  EditAppend(v, "\na\nb\r\nc\n", 0);
  EXPECT_EQ(v.text(), "\r\na\r\nb\r\nc\r\n");
  EditAppend(v, "d", 0);
  EXPECT_EQ(v.text(), "\r\na\r\nb\r\nc\r\nd");
  // The text without a final line end still counts as a line, so "d" is line index 4.
  EXPECT_EQ(v.lineCount(), 5);
  EXPECT_EQ(v.line(4), "d");
}

TEST(EditAppend, OverTheLimitDropsOldLinesThroughTheFirstLineEndPastTheMiddle) {
  TextView v;
  v.setLimit(30000);
  const std::string old = block(300, 98);  // 30000 characters
  // Here the third argument is the trimming limit, equal to the view's own limit of 30000.
  EditAppend(v, old, 30000);
  EditAppend(v, "new\n", 30000);
  // The middle is 15000, inside line 151 (0-based 150); it goes with its end.
  EXPECT_EQ(v.text(), block(149, 98) + "new\r\n");
}

TEST(EditAppend, TrimsAgainUntilTheNewTextFits) {
  TextView v;
  v.setLimit(30000);
  EditAppend(v, block(290, 98), 30000);       // 29000
  // 29000 + 20000 characters exceed 30000 even after one cut at the middle, so EditAppend cuts
  // again until the new text fits.
  EditAppend(v, block(200, 98, 'y'), 30000);  // 20000: one cut at the middle is not enough
  EXPECT_LE(v.length(), 30000);
  EXPECT_EQ(v.text().substr(v.text().size() - 20000), block(200, 98, 'y'));
  const std::string kept = v.text().substr(0, v.text().size() - 20000);
  // What is kept is whole old lines only: its length divides by 100 and it matches a block of that
  // many lines.
  EXPECT_EQ(kept, block(static_cast<int>(kept.size() / 100), 98));
  EXPECT_GT(kept.size(), 0u);
}

TEST(EditAppend, WithoutALineEndPastTheMiddleTheOldTextIsCleared) {
  TextView v;
  v.setLimit(30000);
  // The only line end is before the middle, at character 7; past the middle there are only 'z'
  // characters, so the old text is dropped whole.
  EditAppend(v, "short\r\n" + std::string(29000, 'z'), 30000);
  EditAppend(v, std::string(1000, 'q'), 30000);
  EXPECT_EQ(v.text(), std::string(1000, 'q'));
}

TEST(EditAppend, ALineAsLongAsTheLimitReplacesEverything) {
  TextView v;
  v.setLimit(30000);
  EditAppend(v, "old\n", 30000);
  const std::string huge(30000, 'h');
  // The new text, 30002 characters with its CR LF, replaces everything and is kept whole.
  EditAppend(v, huge + "\n", 30000);
  EXPECT_EQ(v.text(), huge + "\r\n");
  EditAppend(v, "next\n", 30000);  // and the next line trims it away
  EXPECT_EQ(v.text(), "next\r\n");
}

TEST(EditAppend, WithoutTrimmingTheControlLimitCutsTheText) {
  TextView v;
  v.setLimit(30000);
  // With trimming off, the control's own limit of 30000 cuts the appended text at the end: 29000
  // old characters plus the first 1000 new ones.
  EditAppend(v, block(290, 98), 0);
  EditAppend(v, block(20, 98, 'y'), 0);
  EXPECT_EQ(v.length(), 30000);
  EXPECT_EQ(v.text().substr(0, 29000), block(290, 98));
}

TEST(TextViewSelection, DraggingSelectsAndPrintSelectedUsesIt) {
  MemoryDisplay d(true);
  const winsys::FontId font = d.openFont(winsys::FontSpec{"Courier New", 11, true});
  const winsys::WindowId w =
      d.createWindow(winsys::WindowRole::TopLevel, "t", Rect{0, 0, 300, 200}, 0, nullptr);
  TextView v;
  v.place(&d, w, font, Rect{0, 0, 300, 200});
  v.setText("alpha\r\nbeta\r\ngamma\r\n");
  const Rect text = v.textArea();
  const winsys::FontMetrics m = d.metrics(font);
  const int lh = m.height + m.externalLeading, cw = d.textWidth(font, "g");
  // From the start of "beta" to after "gam".
  const int x0 = text.left + 2, y1 = text.top + lh + 3, y2 = text.top + 2 * lh + 3;
  EXPECT_TRUE(v.handle(Event{EventKind::ButtonPress, w, x0, y1, 1}));
  EXPECT_TRUE(v.handle(Event{EventKind::PointerMove, w, x0 + 3 * cw, y2, 0}));
  EXPECT_TRUE(v.handle(Event{EventKind::ButtonRelease, w, x0 + 3 * cw, y2, 1}));
  EXPECT_EQ(v.selectedText(), "beta\r\ngam");
  v.paint();
  // Selected text is drawn on the selection colour.
  EXPECT_GT(d.countOtherThan(w, Rect{text.left, text.top + lh, text.left + 20, text.top + 2 * lh},
                             winsys::rgb(192, 192, 192)),
            50);
  EXPECT_GT(d.countOtherThan(w, Rect{text.left, text.top + lh, text.left + 20, text.top + 2 * lh},
                             winsys::rgb(0, 0, 128)),
            20);
}

TEST(TextViewScrolling, WheelKeysAndBarKeepWithinTheText) {
  MemoryDisplay d(true);
  const winsys::FontId font = d.openFont(winsys::FontSpec{"Courier New", 10, true});
  const winsys::WindowId w =
      d.createWindow(winsys::WindowRole::TopLevel, "t", Rect{0, 0, 200, 120}, 0, nullptr);
  TextView v;
  v.place(&d, w, font, Rect{0, 0, 200, 120});
  // Fifty CR LF lines leave an empty 51st row, so the last first line is 51 − fit.
  v.setText(block(50, 10));  // 51 rows with the empty last one
  const int fit = v.visibleLines();
  ASSERT_GT(fit, 0);
  v.scrollToEnd();
  EXPECT_EQ(v.firstLine(), 51 - fit);
  v.handle(Event{EventKind::Wheel, w, 10, 10, 1});
  // One wheel notch moves up three lines.
  EXPECT_EQ(v.firstLine(), 51 - fit - 3);
  v.handle(Event{EventKind::Key, w, 0, 0, 0, winsys::kKeyHome});
  EXPECT_EQ(v.firstLine(), 0);
  v.handle(Event{EventKind::Key, w, 0, 0, 0, winsys::kKeyPageUp});
  EXPECT_EQ(v.firstLine(), 0);
  v.handle(Event{EventKind::Key, w, 0, 0, 0, winsys::kKeyPageDown});
  EXPECT_EQ(v.firstLine(), fit);
  // A click on the bar's track below the thumb pages down.
  const Rect text = v.textArea();
  // The press lands in the scroll bar just to the right of the text area, near its bottom, below
  // the thumb, and pages down once more.
  v.handle(Event{EventKind::ButtonPress, w, text.right + 4, text.bottom - 2, 1});
  EXPECT_EQ(v.firstLine(), 2 * fit);
}

// ---- Hardcopy ----------------------------------------------------------------

class HardcopyTest : public ::testing::Test {
 protected:
  // No spooler of the machine is asked for its default destination.
  void SetUp() override { spool::setSpoolerStatusForTests("/no/such/lpstat"); }
  void TearDown() override { spool::setSpoolerStatusForTests(""); }
  // A stand-in lpstat that names `destination` as the default.
  void spoolerDefault(const std::string& destination) {
    const std::string script = home_.path() + "/fake-lpstat";
    home_.write("fake-lpstat",
                "#!/bin/sh\necho 'system default destination: " + destination + "'\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    spool::setSpoolerStatusForTests(script);
  }
  testing::ScratchHome home_;
  // Names the default printer in the profile.
  void printer(const std::string& entry) {
    // The profile sits in the scratch home, so the print layer finds this device entry there.
    home_.write("config/win.ini", "[windows]\ndevice=" + entry + "\n");
  }
};

TEST_F(HardcopyTest, PagesHoldSixtyFourLinesEach) {
  // The page checks read the PostScript back through Ghostscript, so the test is skipped without
  // it.
  if (testing::ghostscriptMissing()) return;
  // A "FILE:" port followed by a path writes the document to that file instead of spooling it.
  printer("Office,PostScript,FILE:" + home_.path() + "/out.ps");
  TextWindow tw;
  tw.name = "Print";
  std::string text;
  // 130 lines at 64 per page give pages of 64, 64 and 2 lines, three pages in all.
  for (int i = 1; i <= 130; ++i) text += "line " + std::to_string(i) + "\r\n";
  HardcopyText(tw, text);
  const std::optional<std::string> ps = home_.read("out.ps");
  ASSERT_TRUE(ps.has_value());
  EXPECT_EQ(ps->rfind("%!PS-Adobe-3.0\n", 0), 0u);
  EXPECT_NE(ps->find("%%Title: Print\n"), std::string::npos);
  EXPECT_NE(ps->find("%%Pages: 3\n"), std::string::npos);
  EXPECT_NE(ps->find("%%DocumentMedia: A4 595 842"), std::string::npos);
  // Page 2 runs from line 65 to line 128; page 3 holds lines 129 and 130.
  const std::string file = home_.path() + "/out.ps";
  const std::optional<std::string> page2 = testing::postscriptText(file, 2);
  const std::optional<std::string> page3 = testing::postscriptText(file, 3);
  ASSERT_TRUE(page2.has_value());
  ASSERT_TRUE(page3.has_value());
  std::istringstream lines2(*page2);
  std::vector<std::string> rows;
  for (std::string row; std::getline(lines2, row);) {
    // Rows are cut to start at "line", so the check does not depend on how the text extractor pads
    // them.
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (row.find("line") != std::string::npos) rows.push_back(row.substr(row.find("line")));
  }
  ASSERT_EQ(rows.size(), 64u);
  EXPECT_EQ(rows.front(), "line 65");
  EXPECT_EQ(rows.back(), "line 128");
  EXPECT_NE(page3->find("line 129"), std::string::npos);
  EXPECT_NE(page3->find("line 130"), std::string::npos);
  EXPECT_EQ(page3->find("line 128"), std::string::npos);
}

TEST_F(HardcopyTest, LatinOneTextKeepsItsCharacters) {
  if (testing::ghostscriptMissing()) return;
  int pages = 0;
  // The parentheses and the backslash must survive PostScript string quoting, and the Latin-1 byte
  // 0xE6 must come back as UTF-8.
  const std::string ps = HardcopyPostScript("Hardcopy", "a(b)c\\d\xe6\r\n", pages);
  EXPECT_EQ(pages, 1);
  const testing::TempDir dir("hardcopy");
  testing::spit(dir.file("p.ps"), ps);
  const std::optional<std::string> text = testing::postscriptText(dir.file("p.ps"));
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("a(b)c\\d\xc3\xa6"), std::string::npos) << *text;  // UTF-8 ae
}

TEST_F(HardcopyTest, NoTextGivesNoPages) {
  int pages = -1;
  // Empty text produces no pages.
  HardcopyPostScript("Hardcopy", "", pages);
  EXPECT_EQ(pages, 0);
}

TEST_F(HardcopyTest, AnEntryWithoutAllThreePartsPrintsNothing) {
  // Each entry lacks a device, a driver or a port, so there is no default printer and no file
  // appears.
  for (const std::string entry : {",,,", "Office,,FILE:x.ps", "Office,PS", ",PS,FILE:x.ps"}) {
    SCOPED_TRACE(entry);
    printer(entry);
    EXPECT_FALSE(DefaultPrinter().has_value());
    TextWindow tw;
    HardcopyText(tw, "text\r\n");
    EXPECT_FALSE(std::filesystem::exists(home_.path() + "/x.ps"));
  }
}

TEST_F(HardcopyTest, NoProfileAndNoSpoolerDefaultMeansNoPrinter) {
  EXPECT_FALSE(DefaultPrinter().has_value());
}

TEST_F(HardcopyTest, WithoutAProfileEntryTheSpoolersDefaultDestinationPrints) {
  spoolerDefault("office");
  const std::optional<PrinterEntry> p = DefaultPrinter();
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->device, "office");
  // A default taken from the spooler gets the driver "PostScript" and the port "lp".
  EXPECT_EQ(p->driver, "PostScript");
  EXPECT_EQ(p->port, "lp");
  std::vector<spool::SpoolJob> jobs;
  // Captured jobs are reported as delivered, so nothing reaches a real spooler and nothing goes to
  // standard error.
  spool::captureJobsForTests([&jobs](const spool::SpoolJob& j) {
    jobs.push_back(j);
    return spool::Delivery{true, {}};
  });
  TextWindow tw;
  tw.name = "Print";
  HardcopyText(tw, "text\r\n");
  // The profile's entry comes first.
  printer("Laser,PostScript,usb0");
  HardcopyText(tw, "more\r\n");
  spool::captureJobsForTests(nullptr);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].printer, "office");
  EXPECT_EQ(jobs[0].title, "Print");
  EXPECT_EQ(jobs[1].printer, "Laser");
}

TEST_F(HardcopyTest, ADocumentThatIsNotDeliveredIsOneLineOnStandardError) {
  const testing::StandInSpooler lp(home_.path() + "/fake-lp", testing::refusingLp());
  const std::string missing = home_.path() + "/no/such/folder/out.ps";
  struct Case {
    std::string entry;   // the default printer
    std::string reason;  // why the document is not delivered; empty: delivered
  };
  // The three cases are a spooler refusal, a file in a missing folder, and a file that can be
  // written, the last with no report.
  const Case cases[] = {
      {"nowhere,PostScript,lp", std::string(testing::kRefusedByLp)},
      {"Office,PostScript,FILE:" + missing,
       "cannot write " + missing + ": No such file or directory"},
      {"Office,PostScript,FILE:" + home_.path() + "/out.ps", ""},
  };
  TextWindow tw;
  tw.name = "Print";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    printer(c.entry);
    ::testing::internal::CaptureStderr();
    HardcopyText(tw, "first line\r\nsecond line\r\n");
    // A document that is not delivered gives exactly one line with the title and the reason; a
    // delivered one gives nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              c.reason.empty() ? std::string()
                               : "Print job \"Print\" was not delivered: " + c.reason + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_TRUE(home_.read("out.ps").has_value());
}

// A hardcopy test that starts the window shell with a display in memory and
// a stand-in spooler; all of it is put back when the test ends.
class ShellHardcopyTest : public HardcopyTest {
 protected:
  void SetUp() override {
    winsys::resetWindowSystemForTests();
    resetShellForTests();
    resetOptionsForTests();
  }
  void TearDown() override {
    spool::setSpoolerForTests("");
    resetShellForTests();
    winsys::resetWindowSystemForTests();
    resetOptionsForTests();
  }
};

TEST_F(ShellHardcopyTest, PrintSelectedHandsTheSelectionToTheSpooler) {
  // A stand-in spooler that records its arguments and the file it was given.
  const std::string script = home_.path() + "/fake-lp";
  home_.write("fake-lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + home_.path() +
                             "/args\"\nfor f; do :; done\ncp \"$f\" \"" + home_.path() +
                             "/spooled.ps\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  spool::setSpoolerForTests(script);
  // A device name with a space must reach the spooler as a single argument after -d.
  printer("Office Laser,PostScript,usb0");
  auto d = std::make_unique<MemoryDisplay>(true);
  winsys::useDisplayForTests(std::move(d));
  // INTERFACE=LINE without FORCED-EXIT is not batch, so the print window with its buttons is made.
  ShellStart(0, "TREVAN", "/INTERFACE=LINE", 0);
  PrintWinAppend("first line");
  PrintWinAppend("second line");
  TextWindow& pw = *ShellPrintWindow();
  // Characters 0 to 10 are exactly "first line", so the second line must not appear in the
  // printout.
  pw.edit->select(0, 10);  // "first line"
  ShellPrintSelected(pw);
  spool::setSpoolerForTests("");
  const std::optional<std::string> args = home_.read("args");
  ASSERT_TRUE(args.has_value());
  // The expected arguments are -d with the printer, -t with the window name, and "--"; the file
  // path after it varies, so it is compared with itself.
  EXPECT_EQ(*args, "-d\nOffice Laser\n-t\nPrint\n--\n" +
                       args->substr(args->find("--\n") + 3));
  ASSERT_TRUE(home_.read("spooled.ps").has_value());
  // Reading the spooled text needs Ghostscript; without it, only the arguments and the file's
  // existence are checked.
  if (testing::ghostscriptMissing()) return;
  const std::optional<std::string> text = testing::postscriptText(home_.path() + "/spooled.ps");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("first line"), std::string::npos);
  EXPECT_EQ(text->find("second line"), std::string::npos);
}

}  // namespace
}  // namespace trevan
