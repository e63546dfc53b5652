// Tests of the button table's limits, the highlighted segments, the items
// of the picture area and the list boxes (on the in-memory display).
#include "picture/buttons/buttons.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "graphics/core/arena.h"
#include "graphics/core/devices.h"
#include "graphics/core/piccode.h"
#include "graphics/core/segments.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/window_table.h"
#include "picture/keyed_table/keyed_table.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/testing/menu_definitions.h"
#include "picture/testing/menu_fixture.h"

namespace trevan {
namespace {

using testing::Names;

// `n` learned lines "LINE k".
std::vector<PaddedText> learnedLines(int n) {
  std::vector<PaddedText> lines;
  for (int k = 1; k <= n; ++k) lines.emplace_back("LINE " + std::to_string(k), kLearnedLineLength);
  return lines;
}

class Buttons : public testing::MenuTest {};

TEST_F(Buttons, LearnedButtonsKeepTheirLinesAndTheTablesLimitsAreRefused) {
  const std::vector<PaddedText> lines = learnedLines(150);
  ASSERT_TRUE(MNUADD("FIRSTNAMELONG", lines, 150));
  ButtonTable& t = buttonTable();
  EXPECT_EQ(t.count, 1);
  EXPECT_EQ(t.at(1).type, kTypeLearned);
  EXPECT_EQ(t.at(1).code, kCodeLearnedButton);
  EXPECT_EQ(t.at(1).label.view(), "FIRSTNAM");
  EXPECT_EQ(t.at(1).firstLine, 1);
  EXPECT_EQ(t.at(1).lineCount, 150);
  EXPECT_EQ(t.line(150).trimmed(), "LINE 150");
  // 51 more lines would pass 200: nothing is added.
  EXPECT_FALSE(MNUADD("SECOND", learnedLines(51), 51));
  EXPECT_EQ(t.count, 1);
  EXPECT_EQ(t.linesUsed, 150);
  EXPECT_EQ(t.line(151).trimmed(), "");
  ASSERT_TRUE(MNUADD("SECOND", learnedLines(50), 50));
  EXPECT_EQ(t.at(2).firstLine, 151);
  EXPECT_EQ(t.linesUsed, 200);
  EXPECT_FALSE(MNUADD("THIRD", learnedLines(1), 1));
  // More lines asked for than given are refused too.
  EXPECT_FALSE(MNUADD("FOURTH", learnedLines(1), 2));

  // The learned type flag makes them type 3; the 61st button is refused.
  resetButtonsForTests();
  buttonTable().learnedType = 1;
  for (int k = 1; k <= kMaxButtons - 1; ++k) ASSERT_EQ(testing::defineButton(1, 4090, "FIT"), k);
  ASSERT_TRUE(MNUADD("LAST", {}, 0));
  EXPECT_EQ(buttonTable().at(kMaxButtons).type, kTypeLearnedRight);
  EXPECT_FALSE(MNUADD("MORE", {}, 0));
  EXPECT_EQ(buttonTable().count, kMaxButtons);
  // The reset of the picture library empties the table.
  PICRST(std::array<int, 10>{}, 1);
  EXPECT_EQ(buttonTable().count, 0);
}

// The priority of segment `segment` as stored.
int priorityOf(int segment) {
  const StoredSegment s = findSegment(segment);
  return intAt(s.block, s.position + kPicPriority);
}

TEST_F(Buttons, HighlightedSegmentsAreRememberedAndAllResetAtOnce) {
  SELDWI(kPictureAreaWindow);
  RETAIN(1);
  for (const int s : {21, 22, 23}) {
    BGNPIC(s);
    LINE(0.1F, 0.1F, 0);
    LINE(0.5F, 0.5F, 1);
    ENDPIC();
    PRIPIC(s, 5);
  }
  RETAIN(0);
  SEGHGH(21, 2);
  SEGHGH(22, 3);
  SEGHGH(0, 9);   // nothing
  SEGHGH(-2, 9);  // nothing
  SEGHGH(99, 2);  // not stored: neither set nor remembered
  EXPECT_EQ(priorityOf(21), 2);
  EXPECT_EQ(priorityOf(22), 3);
  EXPECT_EQ(priorityOf(23), 5);
  SEGHGH(-1, 5);
  EXPECT_EQ(priorityOf(21), 5);
  EXPECT_EQ(priorityOf(22), 5);
  // Forgotten: a second reset leaves them.
  PRIPIC(21, 7);
  SEGHGH(-1, 4);
  EXPECT_EQ(priorityOf(21), 7);
  // A remembered segment deleted since is skipped without an error.
  SEGHGH(23, 2);
  DELPIC(23);
  SEGHGH(-1, 5);
  EXPECT_TRUE(outputLines().empty());
}

TEST_F(Buttons, PictureItemsAreFoundFromTheirSegmentAndNameWithTheirTexts) {
  const std::vector<std::string> texts = {"  NODE", "12  "};
  ASSERT_TRUE(testing::definePictureItem(7, 1, 30, 4, kItemTexts, texts));
  ASSERT_TRUE(testing::definePictureItem(8, 1, 30, 5, kItemIntegers, {}, 12, -3));
  const std::vector<std::string> one = {" as it is "};
  ASSERT_TRUE(testing::definePictureItem(9, 2, 31, 4, kItemText, one));
  ASSERT_TRUE(testing::definePictureItem(10, 2, 31, 5, 4, one));
  int key = 0;
  ASSERT_TRUE(findItem(30, 5, key));
  EXPECT_EQ(key, 8);
  EXPECT_FALSE(findItem(30, 6, key));
  PaddedText text(20);
  const std::vector<std::pair<int, std::string>> cases = {
      {7, "NODE 12"}, {8, "12 -3"}, {9, " as it is"}, {10, ""}, {11, ""}};
  for (const auto& [k, expected] : cases) {
    itemText(k, text);
    EXPECT_EQ(text.trimmed(), expected) << k;
  }
  // A new picture forgets them.
  renewPictureItems();
  EXPECT_FALSE(findItem(30, 5, key));
  ItemRecord r;
  EXPECT_FALSE(readItemRecord(8, r));
}

TEST_F(Buttons, AListBoxOpensOnAPickScrollsByOneAndGivesThePickedEntry) {
  std::vector<std::string> entries;
  for (int k = 1; k <= 25; ++k) entries.push_back("ENTRY" + std::to_string(k) + "-TOO-LONG");
  testing::defineListBox(1, entries);
  ListBox& box = listBoxes().at(1);
  EXPECT_EQ(box.entries[0], "ENTRY1-T");
  PaddedText entry(8);
  EXPECT_FALSE(listBoxPick(1, 0, 0, entry));  // the pick that opens it
  EXPECT_EQ(box.state, kListBoxOpen);
  const int window = kRightPanelWindow + 1;
  ASSERT_EQ(box.window, window);
  ASSERT_TRUE(screenWindowTable().exists(window));
  EXPECT_EQ(display->showState(handle(window)), winsys::ShowState::Normal);

  // Ten entries shown, one a row of a tenth of the window, each picked as
  // the names 4091, the list and the entry.
  const int segment = 100;  // the first free menu segment
  for (int r = 1; r <= 10; ++r)
    EXPECT_EQ(pickRow(window, r, 10), (Names{segment, kCodeListBox, 1, r})) << r;
  // Scrolled down by one: the first row is entry 2.
  EXPECT_FALSE(listBoxPick(1, kListBoxDown, 0, entry));
  EXPECT_EQ(box.first, 2);
  EXPECT_EQ(pickRow(window, 1, 10), (Names{101, kCodeListBox, 1, 2}));
  for (int k = 0; k < 30; ++k) listBoxPick(1, kListBoxDown, 0, entry);
  EXPECT_EQ(box.first, 16);
  EXPECT_EQ(pickRow(window, 10, 10).back(), 25);
  for (int k = 0; k < 30; ++k) listBoxPick(1, kListBoxUp, 0, entry);
  EXPECT_EQ(box.first, 1);
  // The slider follows the pointer, within 1 to 16.
  listBoxPick(1, kListBoxSlider, -5.0F, entry);
  EXPECT_EQ(box.first, 16);
  listBoxPick(1, kListBoxSlider, 5.0F, entry);
  EXPECT_EQ(box.first, 1);
  // A picked entry gives its 8 characters.
  ASSERT_TRUE(listBoxPick(1, 12, 0, entry));
  EXPECT_EQ(entry.view(), "ENTRY12-");
  EXPECT_FALSE(listBoxPick(1, 26, 0, entry));
  // Closed, it is hidden; a waiting box opens with the others.
  closeListBoxes();
  EXPECT_EQ(box.state, kListBoxClosed);
  EXPECT_EQ(display->showState(handle(window)), winsys::ShowState::Hidden);
  box.state = kListBoxWaiting;
  MNUPRO("", 0, kStripSegment);
  EXPECT_EQ(box.state, kListBoxOpen);
  EXPECT_EQ(display->showState(handle(window)), winsys::ShowState::Normal);
  EXPECT_EQ(deviceTable().current().currentWindow, kPictureAreaWindow);
  EXPECT_TRUE(outputLines().empty());
}

}  // namespace
}  // namespace trevan
