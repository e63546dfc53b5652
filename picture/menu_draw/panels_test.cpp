// Tests of the button panels on the in-memory display: the headers alone
// for an empty button table, and test-defined buttons of every type in
// their window and row, each picked at its row's centre through the pick
// tool; buttons for commands only are dimmed while something else is asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/drivers/screen/window_table.h"
#include "picture/buttons/buttons.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/testing/menu_definitions.h"
#include "picture/testing/menu_fixture.h"

namespace trevan {
namespace {

using testing::Names;

constexpr int kLeftSegment = 10;
constexpr int kRightSegment = 11;

class Panels : public testing::MenuTest {
 protected:
  // Pixels of row `row` of window k, inside the window's frame, that are
  // not `colour`.
  int inkOfRow(int k, int row, winsys::Color colour) {
    const std::array<float, 5> e = extentOf(k);
    const float h = e[1] / kRowsPerWindow;
    const int top = pixelAt(k, 0, e[1] - static_cast<float>(row - 1) * h)[1] + 1;
    const int bottom = pixelAt(k, 0, e[1] - static_cast<float>(row) * h)[1] - 1;
    const int width = screenWindowTable().at(k).width + 1;
    return display->countOtherThan(handle(k), winsys::Rect{8, top, width - 8, bottom}, colour);
  }
  // The panel's face: a pixel just inside the frame at the bottom.
  winsys::Color face(int k) { return display->pixel(handle(k), 4, heightOf(k) - 4); }
  // Pixels of the whole window inside its frame that are not the face.
  int inkOf(int k) {
    const int width = screenWindowTable().at(k).width + 1;
    return display->countOtherThan(handle(k), winsys::Rect{3, 3, width - 3, heightOf(k) - 2},
                                   face(k));
  }
};

TEST_F(Panels, AnEmptyTableShowsViewAloneAndABareRightPanel) {
  commandRequest({"MERGE", "COPY", "EXIT", "HELP"});
  MNUPAN();
  EXPECT_GT(inkOfRow(kLeftPanelWindow, 1, face(kLeftPanelWindow)), 0);
  // Nothing from the middle of row 2 down.
  const int width = screenWindowTable().at(kLeftPanelWindow).width + 1;
  const int below = rowCentre(kLeftPanelWindow, 2)[1];
  EXPECT_EQ(display->countOtherThan(handle(kLeftPanelWindow),
                                    winsys::Rect{3, below, width - 3, heightOf(kLeftPanelWindow) - 2},
                                    face(kLeftPanelWindow)),
            0);
  EXPECT_EQ(inkOf(kRightPanelWindow), 0);
  EXPECT_EQ(pickRow(kLeftPanelWindow, 1), Names{});
  EXPECT_EQ(pickRow(kRightPanelWindow, 1), Names{});
  EXPECT_EQ(deviceTable().current().currentWindow, kPictureAreaWindow);
  EXPECT_TRUE(messageLines().empty());
  EXPECT_TRUE(outputLines().empty());
}

TEST_F(Panels, EveryButtonTypeInItsWindowAndRowPicksItsCodeAndNumber) {
  using testing::defineButton;
  const int fit = defineButton(1, 4090, "FIT");
  const int zoom = defineButton(-1, 4089, "ZOOM-IN");
  const int rotate = defineButton(11, 4087, "ROTATE");
  const int tools = defineButton(7, 0, "TOOLS");
  const int draw = defineButton(5, 4075, "DRAW");
  defineButton(4, 0, "");
  const int print = defineButton(6, 4084, "PRINT");
  const int learn = defineButton(1, 4086, "LEARN");
  const int rightLearned = defineButton(3, 4093, "SAVED");
  defineButton(8, 0, "MORE");
  const int redraw = defineButton(1, 4092, "REDRAW");
  const int selectAll = defineButton(10, 4083, "ALL");
  const std::vector<PaddedText> lines = {PaddedText("COPY", 80)};
  ASSERT_TRUE(MNUADD("MINE", lines, 1));
  const int mine = buttonTable().count;
  testing::defineSelectItem("NODES", 1, 1);
  testing::defineSelectItem("ELEMENTS", 0, 0);
  (void)tools;
  commandRequest({"MERGE", "COPY", "EXIT"});
  MNUPAN();

  struct Expect {
    int window;
    int row;
    Names names;
  };
  const std::vector<Expect> expected = {
      {kLeftPanelWindow, 1, {}},  // View:
      {kLeftPanelWindow, 2, {kLeftSegment, 4090, fit}},
      {kLeftPanelWindow, 3, {kLeftSegment, 4089, zoom}},
      {kLeftPanelWindow, 4, {kLeftSegment, 4087, rotate}},
      {kLeftPanelWindow, 5, {}},  // separator
      {kLeftPanelWindow, 6, {}},  // Misc:
      {kLeftPanelWindow, 7, {kLeftSegment, 4086, learn}},
      {kLeftPanelWindow, 8, {kLeftSegment, 4092, redraw}},
      {kLeftPanelWindow, 9, {kLeftSegment, 4093, mine}},
      {kLeftPanelWindow, 10, {}},  // separator
      {kLeftPanelWindow, 11, {}},  // Select:
      {kLeftPanelWindow, 12, {kLeftSegment, 4083, selectAll}},
      {kLeftPanelWindow, 13, {kLeftSegment, kCodeSelectItem, 1}},
      {kLeftPanelWindow, 14, {kLeftSegment, kCodeSelectItem, 2}},
      {kLeftPanelWindow, 15, {}},
      {kRightPanelWindow, 1, {}},  // TOOLS
      {kRightPanelWindow, 2, {kRightSegment, 4075, draw}},
      {kRightPanelWindow, 3, {kRightSegment, 4084, print}},
      {kRightPanelWindow, 4, {kRightSegment, 4093, rightLearned}},
      {kRightPanelWindow, 5, {}},  // MORE
      {kRightPanelWindow, 6, {}},
  };
  for (const Expect& x : expected)
    EXPECT_EQ(pickRow(x.window, x.row), x.names) << x.window << " row " << x.row;
  // Headers have ink, the rows after the last are empty.
  EXPECT_GT(inkOfRow(kRightPanelWindow, 5, face(kRightPanelWindow)), 0);
  EXPECT_EQ(inkOfRow(kRightPanelWindow, 6, face(kRightPanelWindow)), 0);
  EXPECT_TRUE(outputLines().empty());

  const std::string proofs = std::string(TREVAN_BINARY_DIR) + "/proofs";
  std::filesystem::create_directories(proofs);
  MNUPRO("", 0, kStripSegment);
  MNUINP();
  EXPECT_TRUE(writeMenuPng(proofs + "/menu_panels.png"));
}

TEST_F(Panels, ButtonsForCommandsOnlyAreDimmedWhileAValueIsAsked) {
  testing::defineButton(11, 4087, "ROTATE");
  testing::defineButton(5, 4075, "DRAW");
  testing::defineButton(1, 4090, "FIT");
  // The text colour of the labels: the pixels of an ordinary button's row
  // that are neither face nor edge colours are the text's.
  const auto inkColours = [this](int k, int row) {
    std::vector<winsys::Color> seen;
    const std::array<int, 2> c = rowCentre(k, row);
    const int width = screenWindowTable().at(k).width + 1;
    for (int y = c[1] - 2; y <= c[1] + 2; ++y)
      for (int x = 10; x < width - 10; ++x) {
        const winsys::Color p = display->pixel(handle(k), x, y);
        if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
      }
    std::sort(seen.begin(), seen.end());
    return seen;
  };
  commandRequest({"MERGE"});
  MNUPAN();
  const std::vector<winsys::Color> fit = inkColours(kLeftPanelWindow, 3);
  EXPECT_EQ(inkColours(kLeftPanelWindow, 2), fit);   // ROTATE as FIT
  EXPECT_EQ(inkColours(kRightPanelWindow, 1), fit);  // DRAW as FIT
  valueRequest("Number", "Integer", "", -1);
  MNUPAN();
  EXPECT_EQ(inkColours(kLeftPanelWindow, 3), fit);
  EXPECT_NE(inkColours(kLeftPanelWindow, 2), fit);
  EXPECT_NE(inkColours(kRightPanelWindow, 1), fit);
  // Dimmed buttons can still be picked: the event loop decides.
  EXPECT_EQ(pickRow(kLeftPanelWindow, 2), (Names{kLeftSegment, 4087, 1}));
}

}  // namespace
}  // namespace trevan
