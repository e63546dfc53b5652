// Tests of the word list and the text-input strip on the in-memory
// display: each row of the list picked at its centre through the pick tool
// hits the names of its word, the empty part picks the default, the strip
// shows the typed text literally; and a PNG of the menu of a command
// request for review.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "frame/text/fields.h"
#include "graphics/core/characters.h"
#include "graphics/core/protocol.h"
#include "picture/buttons/buttons.h"
#include "graphics/core/segroutines.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/menu_draw/word_order.h"
#include "picture/testing/menu_fixture.h"

namespace trevan {
namespace {

using testing::Names;

class WordList : public testing::MenuTest {
 protected:
  // The rows of the word list from the top: what each hits, with the
  // word it picks, until a row hits the empty part.
  struct Row {
    Names names;       // what the row's centre hits
    std::string word;  // the PickText it names (30 characters)
  };
  Row row(int r) {
    Row out;
    out.names = pickRow(kWordListWindow, r);
    if (out.names.size() == 3 && out.names[1] == kPickTextCode)
      out.word = std::string(pickText(out.names[2]));
    return out;
  }
  static std::string word30(std::string_view w) {
    std::string s(w);
    s.resize(kPickTextLength, ' ');
    return s;
  }
};

TEST_F(WordList, CommandRequestInRankOrderPicksEachCommand) {
  commandRequest({"MERGE", "COPY", "EXIT", "HELP"});
  drawMenu();
  const std::vector<std::string> expected = {"COPY", "HELP", "MERGE", "EXIT"};
  for (int r = 1; r <= 4; ++r) {
    const Row got = row(r);
    EXPECT_EQ(got.names, (Names{kWordListSegment, kPickTextCode, r})) << r;
    EXPECT_EQ(got.word, word30(expected[static_cast<std::size_t>(r - 1)])) << r;
  }
  // No default: the empty part picks nothing, below the rows and far down.
  EXPECT_EQ(pickRow(kWordListWindow, 5), Names{});
  EXPECT_EQ(pickRow(kWordListWindow, 30), Names{});
  EXPECT_EQ(pickTexts().count, 4);
  EXPECT_TRUE(messageLines().empty());

  const std::string proofs = std::string(TREVAN_BINARY_DIR) + "/proofs";
  std::filesystem::create_directories(proofs);
  EXPECT_TRUE(writeMenuPng(proofs + "/menu_command_request.png"));
}


TEST_F(WordList, AlternativesKeepTheDefaultsTableIndexThroughTheSort) {
  struct Case {
    std::string prompt;
    std::vector<std::string_view> table;
    int defaultIndex;
    std::vector<std::string> rows;  // words from the top
    int defaultRow;                 // the row drawn as the default button
  };
  const std::vector<Case> cases = {
      {"Input file format", {"UNFORMATTED", "FORMATTED"}, 1, {"FORMATTED", "UNFORMATTED"}, 2},
      {"More superelement types", {"YES", "NO"}, 2, {"NO", "YES"}, 1},
  };
  for (const Case& c : cases) {
    alternativesRequest(c.prompt, c.table, c.defaultIndex);
    drawMenu();
    const winsys::Color face = display->pixel(handle(kWordListWindow), 3, 3 * heightOf(kWordListWindow) / 4);
    for (int r = 1; r <= static_cast<int>(c.rows.size()); ++r) {
      const Row got = row(r);
      EXPECT_EQ(got.names, (Names{kWordListSegment, kPickTextCode, r})) << c.prompt << r;
      EXPECT_EQ(got.word, word30(c.rows[static_cast<std::size_t>(r - 1)])) << c.prompt << r;
      // The default button has a sunken frame two pixels outside its box.
      const int y = rowCentre(kWordListWindow, r)[1];
      EXPECT_EQ(display->pixel(handle(kWordListWindow), 3, y) != face, r == c.defaultRow)
          << c.prompt << r;
    }
    // The empty part below picks the default alternative.
    const std::string& d = std::string(c.table[static_cast<std::size_t>(c.defaultIndex - 1)]);
    for (const int r : {3, 20, 34}) {
      const Row got = row(r);
      EXPECT_EQ(got.names, (Names{kWordListSegment, kPickTextCode, 3})) << c.prompt << r;
      EXPECT_EQ(got.word, word30(d)) << c.prompt << r;
    }
  }
  EXPECT_TRUE(messageLines().empty());
}

TEST_F(WordList, ValueRequestsOfferTheirDefaultAndTheEmptyPartPicksNothing) {
  char echo[32];
  std::snprintf(echo, sizeof echo, "%24d", 1);
  valueRequest("Number", "Integer", echo, 0);
  drawMenu();
  EXPECT_EQ(row(1).names, Names{});  // "Give Integer"
  const Row value = row(2);
  EXPECT_EQ(value.names, (Names{kWordListSegment, kPickTextCode, 1}));
  EXPECT_EQ(value.word, word30(echo));  // with its leading blanks
  EXPECT_EQ(row(3).names, Names{});
  EXPECT_EQ(row(30).names, Names{});

  valueRequest("Number", "Integer", "", -1);
  drawMenu();
  EXPECT_EQ(row(2).names, Names{});
  EXPECT_EQ(row(30).names, Names{});
  EXPECT_EQ(pickTexts().count, 0);

  // A blank text default is offered as it is echoed, and shown quoted.
  PaddedText quoted(40);
  QUOTXT(" ", quoted);
  valueRequest("Prefix", "Text", quoted, 0);
  drawMenu();
  const Row blank = row(2);
  EXPECT_EQ(blank.names, (Names{kWordListSegment, kPickTextCode, 1}));
  EXPECT_EQ(blank.word, word30(quoted.trimmed()));
  // A value text of blanks becomes the word " ".
  valueRequest("Prefix", "Text", "", 0);
  drawMenu();
  EXPECT_EQ(row(2).names, (Names{kWordListSegment, kPickTextCode, 1}));
  EXPECT_EQ(row(2).word, word30(" "));
  EXPECT_TRUE(messageLines().empty());
}

TEST_F(WordList, AFlaggedAlternativeIsDimmedAndCannotBePicked) {
  alternativesRequest("Colour", {"RED", "GREEN", "BLUE"}, 2);
  menuRequest().alternatives[0].flag = 1;  // RED
  menuRequest().alternatives[1].flag = 1;  // GREEN, the default
  drawMenu();
  // Sorted: BLUE, GREEN, RED.
  EXPECT_EQ(row(1).names, (Names{kWordListSegment, kPickTextCode, 1}));
  EXPECT_EQ(row(1).word, word30("BLUE"));
  EXPECT_EQ(row(2).names, Names{});
  EXPECT_EQ(row(3).names, Names{});
  // The default cannot be picked, so neither can the empty part.
  EXPECT_EQ(row(10).names, Names{});
  EXPECT_EQ(pickTexts().count, 1);
}

TEST_F(WordList, HyphenatedAlternativeIsLabelledInWordsAndPicksItself) {
  EXPECT_EQ(buttonLabel("DO-NEXT-FROM-FILE", false), "Do next from file");
  EXPECT_EQ(buttonLabel("DO-NEXT-FROM-FILE", true), "Do-next-from-file");
  EXPECT_EQ(buttonLabel("MERGE", false), "Merge");
  EXPECT_LE(buttonLabel("VERY-LONG-COMMAND-NAME-INDEED", false).size(), 18U);
  MNUPRM(">", " ", " ");
  const std::vector<std::string_view> choices = {"INTERACTIVE-INPUT", "DO-NEXT-FROM-FILE"};
  MNUALT(5, choices, 17, 2, " ", -1, 0, 1);
  drawMenu();
  EXPECT_EQ(row(1).word, word30("DO-NEXT-FROM-FILE"));
  EXPECT_EQ(row(2).word, word30("INTERACTIVE-INPUT"));
}

TEST_F(WordList, RankedOrderPutsTheEndingWordsLastAndKeepsTies) {
  const std::vector<std::string_view> words = {"EXIT", "b", "END", "#", "A", "DELETE",
                                               "END", "B", "a"};
  // Rank 0 in character order, then END (3, 7 in table order), #, DELETE, EXIT.
  EXPECT_EQ(rankedOrder(words), (std::vector<int>{5, 8, 9, 2, 3, 7, 4, 6, 1}));
  EXPECT_EQ(wordRank(" END"), 0);
  EXPECT_EQ(tableOrder(3), (std::vector<int>{1, 2, 3}));
}

TEST_F(WordList, HundredAlternativesTheRequestTextAndTheDefaultBoxMakeHundredAndTwoWords) {
  std::vector<std::string> names;
  for (int k = 1; k <= kMenuAlternatives; ++k) names.push_back(std::to_string(1000 + k).insert(0, 1, 'W'));
  const std::vector<std::string_view> table(names.begin(), names.end());
  MNUPRM("Which", "?", "");
  MNUALT(5, table, 5, kMenuAlternatives, "ALL", 0, 1, 0);
  drawMenu();
  ASSERT_EQ(pickTexts().count, kPickTexts);
  EXPECT_EQ(pickText(1), word30("ALL"));
  EXPECT_EQ(pickText(2), word30("W1001"));
  EXPECT_EQ(pickText(101), word30("W1100"));
  EXPECT_EQ(pickText(102), word30("ALL"));  // the empty part picks the request text
  EXPECT_EQ(pickText(103), word30(""));
}

class Strip : public testing::MenuTest {
 protected:
  // Pixels of window 2 that are not the strip's face colour, in `rows`
  // pixel rows from the top.
  int inkIn(int top, int bottom) {
    const int width = screenWindowTable().at(kStripWindow).width + 1;
    return display->countOtherThan(handle(kStripWindow), winsys::Rect{0, top, width, bottom}, face());
  }
  winsys::Color face() { return display->pixel(handle(kStripWindow), screenWindowTable().at(kStripWindow).width - 2, 2); }
  int height() { return heightOf(kStripWindow) + 1; }
};

TEST_F(Strip, DefaultLinePromptAndTheSunkenFieldUntilSomethingIsTyped) {
  alternativesRequest("Input file format", {"UNFORMATTED", "FORMATTED"}, 1, "COPY");
  MNUPRO("", 0, kStripSegment);
  const int half = height() / 2;
  EXPECT_GT(inkIn(0, half), 0);          // the default line
  const int withField = inkIn(half, height());
  EXPECT_GT(withField, 0);               // the prompt and its field
  // Once typed, the field is left out: less ink below although more text.
  MNUPRO("F", 1, kStripSegment);
  EXPECT_LT(inkIn(half, height()), withField);
  // MNUEDT always draws the field.
  MNUEDT("COPY", "Input file format?", "F", 1, kStripSegment);
  EXPECT_GT(inkIn(half, height()), withField);
  EXPECT_EQ(deviceTable().current().currentWindow, kStripWindow);
  EXPECT_TRUE(messageLines().empty());
  EXPECT_TRUE(outputLines().empty());
}

TEST_F(Strip, UserTextIsShownLiterallyWithoutGraphicsErrors) {
  // "@Q" would be an illegal control (error 172), "@." would end the text,
  // "@N" would break the line: typed, they show as they stand.
  MNUEDT("", "#", "a@Qb", 4, kStripSegment);
  EXPECT_TRUE(outputLines().empty());
  const int half = height() / 2;
  const int four = inkIn(half, height());
  MNUEDT("", "#", "aXQb", 4, kStripSegment);
  const int plain = inkIn(half, height());
  EXPECT_GT(four, inkIn(0, 1) + plain / 2);  // all four characters drawn
  MNUEDT("", "#", "a@.b@Nc", 7, kStripSegment);
  MNUEDT("@Q", "@Q?", "", 0, kStripSegment);
  MNUHOV("item @Q", 7);
  EXPECT_TRUE(outputLines().empty());
  EXPECT_EQ(literalText("a@Qb@"), "a@@Qb@@");
  // What the graphics core measures is the four characters.
  float length = 0, other = 0;
  int lines = 0;
  DATCXC(literalText("a@Qb"), length, lines);
  CESCAP('~');  // the same four characters with another escape character
  DATCXC("a@Qb", other, lines);
  CESCAP('@');
  EXPECT_FLOAT_EQ(length, other);
  EXPECT_EQ(lines, 1);
}

TEST_F(Strip, HoverTextReplacesTheEarlierOneAndKeepsTheWindow) {
  SELDWI(kPictureAreaWindow);
  MNUHOV("NODE 12", 7);
  EXPECT_EQ(deviceTable().current().currentWindow, kPictureAreaWindow);
  EXPECT_TRUE(segmentStored(kHoverSegment));
  const int width = screenWindowTable().at(kStripWindow).width + 1;
  const winsys::Rect right{3 * width / 4 + 3, 0, width, height()};
  const int withText = display->countOtherThan(handle(kStripWindow), right, face());
  EXPECT_GT(withText, 0);
  MNUHOV(" ", 1);
  EXPECT_EQ(display->countOtherThan(handle(kStripWindow), right, face()), 0);
  EXPECT_TRUE(outputLines().empty());
}

TEST_F(WordList, SegmentsByPurpose) {
  int s = 0;
  const std::vector<std::pair<int, int>> fixed = {{1, 3}, {2, 2}, {3, 5}, {8, 10}, {9, 11}};
  for (const auto& [purpose, segment] : fixed) {
    MNUSEG(purpose, s);
    EXPECT_EQ(s, segment) << purpose;
  }
  MNUSEG(0, s);
  EXPECT_EQ(s, 100);
  MNUSEG(12, s);
  EXPECT_EQ(s, 101);
  restartMenuSegments();
  MNUSEG(12, s);
  EXPECT_EQ(s, 100);
  pickState().pick = 0;
  MNUSEG(8, s);
  EXPECT_EQ(s, 1);
  pickState().pick = 1;
}

}  // namespace
}  // namespace trevan
