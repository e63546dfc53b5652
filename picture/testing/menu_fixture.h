// Test support: the picture menu opened on the in-memory display as the
// program's start-up opens it, with helpers that put requests into the
// menu, pick a row of a panel or of the word list through the pick tool
// (SMPHIT at the row's centre, as a user's click), and write the whole
// menu window as one PNG.
//
// Rows are those of MNUBUT: row r of a window whose height is dh spans
// from dh - (r - 1) h down to dh - r h, h the window's row height.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/core/devwindows.h"
#include "graphics/core/input.h"
#include "graphics/core/protocol.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "picture/buttons/buttons.h"
#include "picture/devices/devices.h"
#include "picture/devices/windows.h"
#include "picture/menu_draw/menu_draw.h"
#include "picture/pick_hooks/pick_hooks.h"
#include "picture/testing/picture_display.h"
#include "picture/testing/program_start.h"
#include "platform/testing/window_png.h"
#include "platform/winsys_memory.h"

namespace trevan::testing {

// What a pick hit: the segment, then the names outermost first; empty for nothing.
using Names = std::vector<int>;

// The fixture.
class MenuTest : public PictureDisplayTest {
 protected:
  // Rows of a panel's or the word list's height.
  static constexpr float kRowsPerWindow = 35;

  void SetUp() override {
    PictureDisplayTest::SetUp();
    openMenu();
  }

  // Starts the picture library as the program does and switches PICK on.
  static void openMenu() {
    trevan::testing::startPictureLibraryAsTheProgram();
    MNUMOD(1);
  }

  // The command request of the program's prompt: `commands` (HELP among
  // them as the library adds it), sorted, no default.
  static void commandRequest(const std::vector<std::string_view>& commands) {
    MNUPRM("#", " ", " ");
    MNUALT(5, commands, 60, static_cast<int>(commands.size()), " ", -1, 0, 1);
  }
  // An alternatives request as NXTALT makes it.
  static void alternativesRequest(std::string_view prompt,
                                  const std::vector<std::string_view>& table, int defaultIndex,
                                  std::string_view logLine = "") {
    MNUPRM(prompt, "?", logLine);
    MNUALT(5, table, 30, static_cast<int>(table.size()), std::string(80, ' '), defaultIndex, 0,
           1);
  }
  // A value request as NXTTXT, NXTINT or NXTREA makes it: `echo` offered
  // as the default (`defaultFlag` 0), or "?" with -1.
  static void valueRequest(std::string_view prompt, std::string_view kind, std::string_view echo,
                           int defaultFlag) {
    MNUPRM(prompt, "?", "");
    MNUTXT(5, defaultFlag == 0 ? echo : "?", defaultFlag, kind);
  }
  // Draws the menu of the request as the event loop does before it waits.
  static void drawMenu() {
    MNUPAN();
    MNUPRO("", 0, kStripSegment);
    MNUINP();
  }

  // Height of device window k in pixels less one.
  static int heightOf(int k) { return screenWindowTable().at(k).height; }

  // DWIEXT of device window k: dw, dh, ds, px, py.
  static std::array<float, 5> extentOf(int k) {
    const int previous = deviceTable().current().currentWindow;
    SELDWI(k);
    std::array<float, 5> e{};
    DWIEXT(e[0], e[1], e[2], e[3], e[4]);
    SELDWI(previous);
    return e;
  }
  // The pixel (column, row from the top) at normalised (x, y) of window k.
  static std::array<int, 2> pixelAt(int k, float x, float y) {
    const std::array<float, 5> e = extentOf(k);
    return {static_cast<int>(std::lround(x / e[3])),
            heightOf(k) - static_cast<int>(std::lround(y / e[4]))};
  }
  // The centre of row `row` of window k (rows of height dh / rows).
  static std::array<int, 2> rowCentre(int k, int row, float rows = kRowsPerWindow) {
    const std::array<float, 5> e = extentOf(k);
    const float h = e[1] / rows;
    return pixelAt(k, e[0] / 2, e[1] - (static_cast<float>(row) - 0.5F) * h);
  }
  // Picks with the pointer at pixel (x, y) of window k, as the event loop
  // does: aperture one pixel; the segment and names hit.
  Names pickAt(int k, int x, int y) {
    display->setPointer(winsys::PointerState{handle(k), x, y, 0});
    const std::array<float, 5> e = extentOf(k);
    const std::array<int, 2> setUp = {5, 1};
    const std::array<float, 2> aperture = {e[3], e[4]};
    WRITOL(3, setUp, 2, aperture, 2);
    std::array<int, 10> names{};
    int number = 0;
    SMPHIT(3, 8, names, number);
    return {names.begin(), names.begin() + std::max(number, 0)};
  }
  // Picks the centre of row `row` of window k.
  Names pickRow(int k, int row, float rows = kRowsPerWindow) {
    const std::array<int, 2> p = rowCentre(k, row, rows);
    return pickAt(k, p[0], p[1]);
  }

  // Writes the main window with the menu windows over it as a PNG.
  bool writeMenuPng(const std::string& path) { return writeWindowTreePng(*display, handle(1), path); }
};

}  // namespace trevan::testing
