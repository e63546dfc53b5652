// End to end: software characters drawn with CHARC through the graphics
// core into a window of the screen driver on the in-memory display stay
// inside the box that DATCXC and DATCBX give for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/core/characters.h"
#include "graphics/core/devices.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/window_table.h"
#include "graphics/testing/screen_fixture.h"

namespace trevan {
namespace {

// Window 1 in pixels.
constexpr int kWidth = 900;
constexpr int kHeight = 200;

class StrokeTextOnScreen : public testing::ScreenDriverTest {
 protected:
  // Opens device 72 in the light scheme (white background, colour 1
  // black), begins segment 1 and sets a window in millimetres of the
  // screen; returns the millimetres of one normalised unit.
  float openInMillimetres() {
    const int top = display->screen().height - 1 - 20;
    const std::array<int, 10> options = {0, 0, 10, 10 + kWidth, top - kHeight, top, 1, 0, 1, 15};
    NITOPT(options, 10);
    NITDEV(72);
    std::array<int, 1> integers{};
    std::array<float, 6> reals{};
    DATDEV(integers, 0, reals, 6);
    const float mm = reals[3] * 1000;
    BGNPIC(1);
    WINDW(0, mm, 0, mm);
    return mm;
  }
  // The inked pixels of window 1 as (x, y) in window units, y up.
  std::vector<std::array<float, 2>> ink(float unitsPerPixel) const {
    const ScreenWindow& w = screenWindowTable().at(1);
    std::vector<std::array<float, 2>> out;
    for (int y = 0; y <= w.height; ++y)
      for (int x = 0; x <= w.width; ++x)
        if (at(x, y) != testing::kWhite)
          out.push_back({static_cast<float>(x) * unitsPerPixel, static_cast<float>(y) * unitsPerPixel});
    return out;
  }
};

TEST_F(StrokeTextOnScreen, StrokeTextStaysInsideItsBox) {
  const std::string text = "Superelement type? (1) gjpqy \xC4\xD6\xDC \xE4\xF6\xFC\xDF [ok]";
  for (const float height : {2.5F, 10.0F}) {
    SCOPED_TRACE("height " + std::to_string(height) + " mm");
    const float mm = openInMillimetres();
    const float unitsPerPixel = mm / static_cast<float>(screenWindowTable().at(1).scale);
    CFONT(1);
    CSIZES(height / 2, height);
    const float x = 5, y = 20;
    LINE(x, y, 0);
    CHARC(text);
    ENDPIC();
    float length = 0;
    int lines = 0;
    DATCXC(text, length, lines);
    float xo = 0, yo = 0;
    std::array<float, 4> cx{}, cy{};
    DATCBX(x, y, length, lines, xo, yo, cx, cy);
    ASSERT_EQ(lines, 1);
    // A pixel is inked when a stroke passes within it: the box grows by one pixel.
    const float left = cx[0] - unitsPerPixel, right = cx[1] + unitsPerPixel;
    const float bottom = cy[0] - unitsPerPixel, top = cy[2] + unitsPerPixel;
    const auto inked = ink(unitsPerPixel);
    ASSERT_GT(inked.size(), 40U);
    int outside = 0;
    for (const auto& p : inked)
      if (p[0] < left || p[0] > right || p[1] < bottom || p[1] > top) ++outside;
    EXPECT_EQ(outside, 0) << "box " << cx[0] << ".." << cx[1] << " x " << cy[0] << ".." << cy[2];
    // The ink fills the box: it reaches near each side.
    float minX = 1e9F, maxX = -1e9F, minY = 1e9F, maxY = -1e9F;
    for (const auto& p : inked) {
      minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
      minY = std::min(minY, p[1]), maxY = std::max(maxY, p[1]);
    }
    const float slack = 0.2F * height + 2 * unitsPerPixel;
    EXPECT_LT(minX - cx[0], slack);
    EXPECT_LT(cx[1] - maxX, slack);
    EXPECT_LT(minY - cy[0], slack);
    EXPECT_LT(cy[2] - maxY, slack);
    RLSDEV(72);
  }
}

}  // namespace
}  // namespace trevan
