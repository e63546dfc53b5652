// Fill state of the graphics core: how polygons of the hatch and pattern
// styles 3-10 are filled, the hatch angles and the cell patterns of those
// styles. Which definitions have been sent to a device is kept per device
// slot in the device table (protocol.h).
#pragma once

#include <array>
#include <initializer_list>
#include <numbers>

namespace trevan {

// Number of styles with a hatch angle and a cell pattern (styles 3-10).
inline constexpr int kFillStyles = 8;

// A cell pattern of at most 16 x 16 cells, row after row from row 1.
struct CellPattern {
  int width = 0;                   // cells per row W
  int height = 0;                  // rows H
  std::array<int, 256> cells{};    // cell (row - 1) * W + column is cells[that - 1]
};

// The default cell pattern of styles 3-10: W x H and the cells set to 1
// (style 5 holds the values 1-4 instead).
constexpr std::array<CellPattern, kFillStyles> defaultPatterns() {
  std::array<CellPattern, kFillStyles> p{};
  auto set = [&](int style, int w, int h, std::initializer_list<int> ones) {
    CellPattern& c = p[style - 3];
    c.width = w;
    c.height = h;
    for (int cell : ones) c.cells[cell - 1] = 1;
  };
  set(3, 2, 2, {2, 3});
  set(4, 2, 2, {2, 4});
  set(5, 2, 2, {});
  for (int i = 0; i < 4; ++i) p[2].cells[i] = i + 1;
  set(6, 4, 4, {1, 6, 8, 11});
  set(7, 4, 4, {1, 6, 11, 14});
  set(8, 4, 4, {3, 7, 9, 10, 11, 12, 15});
  set(9, 4, 4, {1, 11});
  set(10, 4, 4, {6, 9, 10, 11, 14});
  return p;
}

// The fill state.
struct FillState {
  int fillMode = 1;                    // 0 device fills; software 1 in projection, 2 in the plane
  float hatchSpacing = 0.01F;          // distance between hatch lines
  std::array<float, 2> origin{};       // point the hatch lines (and mode-2 pattern grid) pass
  std::array<float, 2> tileSize = {0.01F, 0.01F};  // width and height of one whole pattern (mode 2)
  int currentStyle = 0;                // decoded style of the polygon being filled
  std::array<float, kFillStyles> hatchAngles = {   // radians from the x axis, styles 3-10
      3 * std::numbers::pi_v<float> / 4, std::numbers::pi_v<float> / 2,
      std::numbers::pi_v<float> / 4,     0.0F,
      7 * std::numbers::pi_v<float> / 8, 5 * std::numbers::pi_v<float> / 8,
      3 * std::numbers::pi_v<float> / 8, std::numbers::pi_v<float> / 8};
  std::array<CellPattern, kFillStyles> patterns = defaultPatterns();  // styles 3-10
};

// The fill state of the run.
FillState& fillState();
// Puts it back to its defaults. For tests.
void resetFillStateForTests();

}  // namespace trevan
