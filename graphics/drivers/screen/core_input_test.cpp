// Tests of the window-screen driver's input through the graphics core's
// input routines (INWAIT, REATOL, WRITOL, READWI, SMPLOC, SMPBUT, SMPHIT),
// on the in-memory display.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/input.h"
#include "graphics/drivers/screen/input.h"
#include "graphics/drivers/screen/window_table.h"
#include "graphics/testing/screen_fixture.h"

namespace trevan {
namespace {

class CoreInput : public testing::ScreenDriverTest {
 protected:
  void SetUp() override {
    ScreenDriverTest::SetUp();
    // Device 72 through the core, window 1 of 200 x 100 pixels.
    const int top = display->screen().height - 21;
    const std::array<int, 7> options = {0, 0, 10, 210, top - 100, top, 1};
    NITOPT(options, 7);
    NITDEV(72);
    ASSERT_TRUE(screenWindowTable().exists(1));
  }
  // A scripted user event on device window 1.
  void user(winsys::EventKind kind, int x = 0, int y = 0, int button = 0, int ch = 0) {
    winsys::Event e;
    e.kind = kind;
    e.window = handle(1);
    e.x = x;
    e.y = y;
    e.button = button;
    e.ch = ch;
    display->script(e);
  }
};

TEST_F(CoreInput, InwaitAnswersTheLocatorThatFiredWithItsData) {
  user(winsys::EventKind::Char, 0, 0, 0, 'g');
  const std::array<int, 2> tools = {201, -1};
  std::array<int, 4> ints{};
  std::array<float, 2> reals{};
  EXPECT_EQ(INWAIT(-1.0F, tools, ints, 4, reals, 2), 1);
  EXPECT_EQ(ints, (std::array<int, 4>{'g' | 0x20202000, kInputCharacter, 0, 0}));
  int window = 0;
  READWI(window);
  EXPECT_EQ(window, 1);
  REATOL(211, ints, 2, reals, 0);
  EXPECT_EQ(ints[0], 'g');
  EXPECT_TRUE(logLines().empty());
}

TEST_F(CoreInput, APickThroughTheCoreIsReportedOnRelease) {
  user(winsys::EventKind::ButtonPress, 50, 40, 1);
  user(winsys::EventKind::ButtonRelease, 60, 30, 1);
  const std::array<int, 2> tools = {3, -1};
  std::array<int, 4> ints{};
  std::array<float, 2> reals{};
  EXPECT_EQ(INWAIT(-1.0F, tools, ints, 4, reals, 2), 1);
  EXPECT_EQ(ints, (std::array<int, 4>{-1, -1, -1, -1}));  // fresh
  REATOL(3, ints, 4, reals, 2);
  EXPECT_EQ(ints, (std::array<int, 4>{1, kInputButton, 0, 0}));
  EXPECT_FLOAT_EQ(reals[0], 60 / 99.0F);
  EXPECT_FLOAT_EQ(reals[1], 69 / 99.0F);
  // An unknown tool is a warning with the driver's code.
  REATOL(999, ints, 1, reals, 0);
  EXPECT_FALSE(logLines().empty());
}

TEST_F(CoreInput, SampledLocatorButtonAndPick) {
  display->setPointer(winsys::PointerState{handle(1), 33, 66, 0});
  float x = 0, y = 0;
  SMPLOC(201, x, y);
  EXPECT_FLOAT_EQ(x, 33 / 99.0F);
  EXPECT_FLOAT_EQ(y, 33 / 99.0F);
  int tool = 0, state = -1;
  SMPBUT(401, tool, state);
  EXPECT_EQ(state, 0);
  // The driver answers -1: the core looks for hits in the (empty) picture itself.
  std::array<int, 10> names{};
  int number = -1;
  SMPHIT(3, 3, names, number);
  EXPECT_EQ(number, 0);
  int window = 0;
  READWI(window);
  EXPECT_EQ(window, 1);
}

}  // namespace
}  // namespace trevan
