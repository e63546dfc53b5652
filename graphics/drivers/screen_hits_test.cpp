// End-to-end test of hits on the window-screen driver (device 72) on the
// in-memory display: segments drawn through the core are recorded as
// picture code and picked by the pseudo-driver, which asks the screen for
// the extent of device text (control 74, one character to a word) so that
// a text is hit where the screen drew it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "graphics/core/characters.h"
#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/input.h"
#include "graphics/core/piccode.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/testing/screen_fixture.h"

namespace trevan {
namespace {

class ScreenHits : public testing::ScreenDriverTest {
 protected:
  // Samples a hit at pixel (x, y) with an aperture of 2 x 2 pixels: the
  // segment number hit, 0 for none.
  int pickAt(float x, float y) const {
    OrderBlock& ob = orderBlock();
    ob.setInteger(1, 1);
    ob.setReal(81, x / side);
    ob.setReal(82, y / side);
    ob.setReal(83, 2 / side);
    ob.setReal(84, 2 / side);
    PICDRV(5);
    return ob.integer(1);
  }

  float side = 1;  // pixels of a normalised unit
};

TEST_F(ScreenHits, DeviceTextIsHitWhereTheScreenDrewIt) {
  side = openRetained();
  // Ten characters of 6 x 14 pixels from (20, 40).
  BGNPIC(1);
  BGNNAM(7);
  SOFCHA(0);
  CSIZES(6, 14);
  LINE(20, 40, 0);
  CHARC("MMMMMMMMMM");
  ENDNAM();
  ENDPIC();
  LPSPIC(1, 1);
  // The columns the text covers on the window.
  int right = 0;
  for (const std::string& p : marked()) right = std::max(right, std::stoi(p.substr(0, p.find(','))));
  ASSERT_GT(right, 60);

  EXPECT_EQ(pickAt(30, 45), 1);
  EXPECT_EQ(pickAt(static_cast<float>(right) - 2, 45), 1);
  EXPECT_EQ(pickAt(static_cast<float>(right) + 6, 45), 0);
  EXPECT_EQ(pickAt(30, 70), 0);  // above it
  EXPECT_EQ(pickAt(16, 45), 0);  // before it
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ScreenHits, TheHigherPriorityOfTwoCrossingLinesComesFirst) {
  side = openRetained();
  for (const int s : {1, 2}) {
    BGNPIC(s);
    BGNNAM(s * 10);
    LINE(10, 10, 0);
    LINE(190, s == 1 ? 90.0F : 10.0F, 1);
    ENDNAM();
    ENDPIC();
    LPSPIC(s, 1);
  }
  PRIPIC(2, 3);
  EXPECT_EQ(pickAt(10, 10), 2);
  OrderBlock& ob = orderBlock();
  ob.setInteger(1, -1);
  PICDRV(7);
  EXPECT_EQ(ob.integer(1), 1);
  EXPECT_EQ(ob.integer(2), 10);
  PICDRV(7);
  EXPECT_EQ(ob.integer(1), -1);
}

TEST_F(ScreenHits, SampledPickUnderThePointerThroughTheCore) {
  side = openRetained();
  // Two crossing lines of two names and a short line apart.
  BGNPIC(1);
  BGNNAM(5);
  LINE(20, 20, 0);
  LINE(180, 80, 1);
  BGNNAM(6);
  LINE(20, 80, 0);
  LINE(180, 20, 1);
  ENDNAM();
  ENDNAM();
  BGNNAM(7);
  LINE(185, 50, 0);
  LINE(195, 50, 1);
  ENDNAM();
  ENDPIC();
  LPSPIC(1, 1);
  const auto sampleAt = [this](int x, int y, int n) {
    // The pointer in pixels of the window, rows counted from its top.
    display->setPointer(winsys::PointerState{handle(1), x, 99 - y, 0});
    std::array<int, 10> names{};
    int number = -1;
    SMPHIT(3, n, names, number);
    return std::vector<int>(names.begin(), names.begin() + std::max(number, 0));
  };
  EXPECT_EQ(sampleAt(100, 50, 10), (std::vector<int>{1, 5}));
  std::array<int, 10> names{};
  int number = 0;
  NXTHIT(10, names, number);
  EXPECT_EQ(std::vector<int>(names.begin(), names.begin() + number), (std::vector<int>{1, 5, 6}));
  NXTHIT(10, names, number);
  EXPECT_EQ(number, -1);
  EXPECT_EQ(sampleAt(190, 50, 1), (std::vector<int>{1}));
  EXPECT_EQ(sampleAt(100, 90, 10), std::vector<int>{});

  // A hit polygon (a square of 30 pixels around the pointer) in touch mode
  // (pick set-up 8) finds the short line 10 pixels away, which the pick's
  // aperture of 3 millimetres does not reach.
  const float u = 1 / side;
  const std::array<float, 4> px = {-15 * u, 15 * u, 15 * u, -15 * u};
  const std::array<float, 4> py = {-15 * u, -15 * u, 15 * u, 15 * u};
  HITPOL(px, py, 4);
  EXPECT_EQ(sampleAt(190, 60, 10), std::vector<int>{});
  const std::array<int, 1> touch = {8};
  WRITOL(3, touch, 1, {}, 0);
  EXPECT_EQ(sampleAt(190, 60, 10), (std::vector<int>{1, 7}));
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace trevan
