// End-to-end test of retained segments on the window-screen driver (device
// 72) on the in-memory display: segments drawn with LINE are recorded as
// picture code, appear on the window's surface when they are closed, vanish
// when made invisible, and come back when the window is cleared and redrawn
// from the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "graphics/core/characters.h"
#include "graphics/core/colour.h"
#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/protocol.h"
#include "graphics/core/segroutines.h"
#include "graphics/core/transform.h"
#include "graphics/testing/screen_fixture.h"

namespace trevan {
namespace {

using testing::kBlack;
using testing::kRed;
using testing::kWhite;

class ScreenRedraw : public testing::ScreenDriverTest {
 protected:
  // Draws a polyline through `points` (pixels) in colour `colour` as segment `s`.
  static void polyline(int s, int colour, std::initializer_list<std::pair<float, float>> points) {
    BGNPIC(s);
    COTIND(colour);
    int pen = 0;
    for (const auto& [x, y] : points) {
      LINE(x, y, pen);
      pen = 1;
    }
    ENDPIC();
  }
};

TEST_F(ScreenRedraw, ClosedSegmentsAppearAndComeBackAfterAClear) {
  openRetained();
  ASSERT_EQ(screenWindowTable().at(1).width, 199);
  EXPECT_TRUE(marked().empty());
  // An L of white and a red diagonal crossing it.
  polyline(1, 1, {{20, 20}, {120, 20}, {120, 80}});
  EXPECT_EQ(at(70, 20), kWhite);
  EXPECT_EQ(at(120, 50), kWhite);
  polyline(2, 2, {{40, 10}, {140, 90}});
  EXPECT_EQ(at(90, 50), kRed);
  const std::vector<std::string> picture = marked();
  EXPECT_GT(picture.size(), 200U);

  // The window cleared (the device-window clear order) and redrawn from the store.
  ORDFUN(2, 2, 1);
  EXPECT_TRUE(marked().empty());
  RDRDWI(1);
  EXPECT_EQ(marked(), picture);

  // Made invisible, the L is drawn over in the window colour; the diagonal stays.
  VISPIC(1, 0);
  EXPECT_EQ(at(70, 20), kBlack);
  EXPECT_EQ(at(90, 50), kRed);
  ORDFUN(2, 2, 1);
  RDRDWI(1);
  EXPECT_EQ(at(70, 20), kBlack);
  EXPECT_EQ(at(90, 50), kRed);
  VISPIC(1, 1);
  EXPECT_EQ(at(70, 20), kWhite);
  // Drawn last, the L now lies over the diagonal where they cross.
  EXPECT_EQ(marked(), picture);

  const std::string proofs = std::string(TREVAN_BINARY_DIR) + "/proofs";
  std::filesystem::create_directories(proofs);
  EXPECT_TRUE(display->writePng(handle(1), proofs + "/screen_redraw.png"));

  // Deleted, the L is gone for good.
  DELPIC(1);
  EXPECT_EQ(at(70, 20), kBlack);
  ORDFUN(2, 2, 1);
  RDRDWI(1);
  EXPECT_EQ(at(70, 20), kBlack);
  EXPECT_EQ(at(90, 50), kRed);
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ScreenRedraw, TextOfRetainedSegmentsIsRedrawnAsItWasDrawn) {
  openRetained();
  // Stroke text, then device text (text orders kept in the picture code).
  BGNPIC(1);
  CSIZES(6, 12);
  LINE(10, 60, 0);
  CHARC("Stroke 123");
  ENDPIC();
  BGNPIC(2);
  SOFCHA(0);
  COTIND(3);
  LINE(10, 20, 0);
  CHARC("Device text");
  ENDPIC();
  const std::vector<std::string> picture = marked();
  EXPECT_GT(picture.size(), 100U);
  ORDFUN(2, 2, 1);
  RDRDWI(1);
  EXPECT_EQ(marked(), picture);
  const std::string proofs = std::string(TREVAN_BINARY_DIR) + "/proofs";
  std::filesystem::create_directories(proofs);
  EXPECT_TRUE(display->writePng(handle(1), proofs + "/screen_redraw_text.png"));
  EXPECT_TRUE(logLines().empty());
}

TEST_F(ScreenRedraw, DeferredSegmentsAppearAtTheNextRedraw) {
  openRetained();
  polyline(1, 1, {{20, 20}, {120, 20}});
  UPDORD(2);
  polyline(2, 2, {{20, 60}, {120, 60}});
  EXPECT_EQ(at(70, 20), kWhite);
  EXPECT_EQ(at(70, 60), kBlack);
  REDRAW();
  EXPECT_EQ(at(70, 20), kWhite);
  EXPECT_EQ(at(70, 60), kRed);
}

}  // namespace
}  // namespace trevan
