// Tests of the window-screen driver's open, controls and device windows on
// the in-memory display.
#include "graphics/drivers/screen/window_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "graphics/core/devices.h"
#include "graphics/core/protocol.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/testing/screen_fixture.h"

namespace trevan {
namespace {

using testing::kBlack;
using testing::kRed;
using testing::kWhite;
using testing::word;

class ScreenWindows : public testing::ScreenDriverTest {
 protected:
  // Creates window `number` of `kind` under `parent` with the integer
  // parameters given (the rest 0); returns the pending error.
  int create(int number, int kind, int parent, std::initializer_list<int> parameters,
             std::initializer_list<std::string> texts = {}) {
    options(parameters, texts);
    order(ow(2, 0, number), {word(kind), word(parent)});
    clearDeviceOptions();
    return pendingError();
  }
  // A child of window `parent` at (x, y) pixels from its parent's bottom left, w x h.
  int child(int number, int parent, int x, int y, int w, int h) {
    return create(number, 2, parent, {0, 0, x, x + w, y, y + h, 1});
  }
  // A class-2 order on window `number`; returns the pending error.
  int windowOrder(int function, int number, std::initializer_list<std::uint32_t> data = {}) {
    order(ow(2, function, number), data);
    return pendingError();
  }
  winsys::Rect rectOf(int k) { return display->windowRect(handle(k)); }
};

TEST_F(ScreenWindows, OpenAnswersMakesWindowOneAndAnnouncesIt) {
  const winsys::WindowId main =
      display->createWindow(winsys::WindowRole::Owner, "main", {0, 0, 10, 10}, 0, nullptr);
  options({});
  deviceOptions().integers[13] = main;
  ControlBlock& cb = controlBlock();
  cb = ControlBlock{};
  cb.word(3) = 72 * 256 + 5;
  cb.controlWord = 16 * 256 + 64;
  WINDRV(4, orderBlock(), cb);
  EXPECT_EQ(cb.word(4), 4);
  EXPECT_EQ(cb.word(5), 417);
  EXPECT_EQ(cb.word(6), 35);
  EXPECT_EQ(pendingError(), 0);
  EXPECT_EQ(screenDevice().drawing.nationalSet, 5);
  const ScreenWindowTable& wt = screenWindowTable();
  ASSERT_TRUE(wt.exists(1));
  EXPECT_EQ(wt.at(1).kind, 1);
  EXPECT_TRUE(wt.at(1).blank);
  EXPECT_EQ(wt.current, 1);
  EXPECT_EQ(display->title(handle(1)), "VOPX-F 01");
  EXPECT_EQ(display->groupOf(handle(1)), main);
  EXPECT_EQ(display->showState(handle(1)), winsys::ShowState::Normal);
  // No edges given: the default placement, 40-120 and 0-60 percent of the
  // smaller screen dimension (767 pixels less one).
  EXPECT_EQ(rectOf(1), (winsys::Rect{306, 767 - 460, 920, 767}));
  // The dark scheme with the default colours.
  const DriverColourTable& c = screenDevice().drawing.colours;
  EXPECT_EQ(c.maxIndex, 255);
  EXPECT_EQ(colourOf(c, 0), kBlack);
  EXPECT_EQ(colourOf(c, 1), kWhite);
  EXPECT_EQ(colourOf(c, 2), kRed);
  EXPECT_EQ(colourOf(c, 19), kWhite);
  EXPECT_TRUE(c.palette);
}

TEST_F(ScreenWindows, WindowOneInsideTheMainWindowOnAsking) {
  const winsys::WindowId main =
      display->createWindow(winsys::WindowRole::TopLevel, "main", {0, 0, 400, 300}, 0, nullptr);
  options({0, 0, 0, 50, 0, 50, 0});
  deviceOptions().integers[13] = main;
  deviceOptions().integers[15] = 1;
  control(64, {0, 0, 72 * 256 + 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 15});
  const ScreenWindow& w = screenWindowTable().at(1);
  EXPECT_EQ(w.kind, 3);
  EXPECT_EQ(w.parent, -main);
  EXPECT_EQ(display->parent(w.handle), main);
  // Percent of the smaller dimension of the main window's client area (299).
  EXPECT_EQ(rectOf(1), (winsys::Rect{0, 299 - 149, 149, 299}));
}

TEST_F(ScreenWindows, ColourSchemeFollowsDeviceOption9) {
  open(200, 100, 1);
  EXPECT_FALSE(screenDevice().drawing.colours.darkScheme);
  EXPECT_EQ(colourOf(screenDevice().drawing.colours, 0), kWhite);
  EXPECT_EQ(display->pixel(handle(1), 5, 5), kWhite);  // background colour 0
  open(200, 100, 3, -1);
  EXPECT_TRUE(screenDevice().drawing.colours.darkScheme);
  EXPECT_FALSE(screenDevice().drawing.colours.palette);
}

TEST_F(ScreenWindows, TitlesAndDefaultPlacement) {
  open(400, 300);
  // No title: "VOPX-F" with the window number in two digits.
  ASSERT_EQ(create(5, 1, 0, {1, 0, 0, 100, 0, 100, 1}), 0);
  EXPECT_EQ(display->title(handle(5)), "VOPX-F 05");
  EXPECT_EQ(display->showState(handle(5)), winsys::ShowState::Hidden);
  EXPECT_EQ(screenWindowTable().current, 5);
  ASSERT_EQ(create(12, 1, 0, {0, 0, 0, 100, 0, 100, 1}, {"Results"}), 0);
  EXPECT_EQ(display->title(handle(12)), "Results");
  // Left 50 is not below right 40 (percent): the default placement of a
  // child, 20-80 and 25-75 percent of its parent's smaller dimension (299).
  ASSERT_EQ(create(2, 2, 1, {0, 0, 50, 40, 10, 90, 0}), 0);
  EXPECT_EQ(display->parent(handle(2)), handle(1));
  EXPECT_EQ(rectOf(2), (winsys::Rect{59, 299 - 224, 239, 299 - 224 + 150}));
  // In percent as given.
  ASSERT_EQ(create(3, 2, 1, {0, 0, 10, 50, 20, 60, 0}), 0);
  EXPECT_EQ(rectOf(3), (winsys::Rect{29, 299 - 179, 29 + 120, 299 - 179 + 120}));
  // The window colour is its background; one above the maximum counts as 0.
  ASSERT_EQ(create(4, 2, 1, {0, 2, 0, 10, 0, 10, 1}), 0);
  EXPECT_EQ(display->pixel(handle(4), 3, 3), kRed);
  EXPECT_EQ(screenWindowTable().at(4).colour, 2);
  ASSERT_EQ(create(6, 2, 1, {0, 300, 0, 10, 0, 10, 1}), 0);
  EXPECT_EQ(screenWindowTable().at(6).colour, 0);
  ASSERT_EQ(create(7, 2, 1, {0, -2, 0, 10, 0, 10, 1, 0, 0, 0, 1}), 0);
  EXPECT_EQ(screenWindowTable().at(7).background, -2);
  EXPECT_EQ(display->pixel(handle(7), 3, 3), kWhite);
  EXPECT_TRUE(display->hasBorder(handle(7)));
}

TEST_F(ScreenWindows, DeviceWindowErrors) {
  open(400, 300);
  ASSERT_EQ(child(2, 1, 0, 0, 50, 50), 0);
  const std::uint32_t notWindow = 0x00FFFFFF;  // N = -1 taken as unsigned
  struct Case {
    const char* what;
    int function;
    std::uint32_t number;
    std::vector<std::uint32_t> data;
    int error;
  };
  const std::vector<Case> cases = {
      {"window 31", 0, 31, {word(1), word(0)}, 1051},
      {"window 0", 0, 0, {word(1), word(0)}, 1051},
      {"negative window", 3, notWindow, {}, 1051},
      {"existing window", 0, 2, {word(1), word(0)}, 1011},
      {"kind 2 under window 31", 0, 3, {word(2), word(31)}, 1071},
      {"kind 2 under no window", 0, 3, {word(2), word(9)}, 1071},
      {"kind 3 under no window", 0, 3, {word(3), word(9999)}, 1031},
      {"delete window 1", 1, 1, {}, 1021},
      {"clear a missing window", 2, 9, {}, 1001},
      {"select a missing window", 3, 9, {}, 1001},
      {"unused function on a missing window", 12, 9, {}, 1001},
      {"re-parent window 1", 9, 1, {word(5), word(1)}, 1041},
      {"re-parent to no window", 9, 2, {word(9), word(0)}, 1031},
      {"re-parent to window 40", 9, 2, {word(40), word(0)}, 1031},
  };
  for (const Case& c : cases) {
    orderWith(ow(2, c.function) + 256U * c.number, c.data);
    EXPECT_EQ(pendingError(), c.error) << c.what;
    EXPECT_EQ(pendingError(), 0) << c.what << ": cleared by the first read";
  }
  // Nothing changed.
  EXPECT_EQ(screenWindowTable().current, 2);
  EXPECT_EQ(screenWindowTable().at(2).parent, 1);
  EXPECT_FALSE(screenWindowTable().exists(3));
  // An adopted window cannot be moved or resized.
  const winsys::WindowId foreign =
      display->createWindow(winsys::WindowRole::TopLevel, "other", {0, 0, 80, 60}, 0, nullptr);
  ASSERT_EQ(create(8, 4, foreign, {0, 0}), 0);
  EXPECT_EQ(handle(8), foreign);
  EXPECT_EQ(windowOrder(7, 8, {word(1), word(1), word(1), word(4)}), 1061);
  EXPECT_EQ(windowOrder(8, 8, {word(10), word(10), word(1)}), 1061);
  EXPECT_EQ(display->windowRect(foreign), (winsys::Rect{0, 0, 80, 60}));
  // Deleting it leaves the foreign window alone.
  EXPECT_EQ(windowOrder(1, 8), 0);
  EXPECT_TRUE(display->exists(foreign));
}

TEST_F(ScreenWindows, DeletingAWindowDeletesItsDescendants) {
  open(400, 300);
  ASSERT_EQ(child(2, 1, 0, 0, 200, 200), 0);
  ASSERT_EQ(child(3, 2, 0, 0, 100, 100), 0);
  ASSERT_EQ(child(4, 3, 0, 0, 50, 50), 0);
  ASSERT_EQ(child(5, 1, 250, 0, 50, 50), 0);
  ASSERT_EQ(child(6, 5, 0, 0, 20, 20), 0);
  // Window 6 is given window 3 as its parent in the table only.
  ASSERT_EQ(windowOrder(9, 6, {word(3), word(0)}), 0);
  const winsys::WindowId h2 = handle(2), h4 = handle(4), h6 = handle(6);
  EXPECT_EQ(screenWindowTable().current, 6);
  order(ow(2, 3, 4));  // window 4 becomes current
  ASSERT_EQ(windowOrder(1, 2), 0);
  const ScreenWindowTable& wt = screenWindowTable();
  for (int k : {2, 3, 4, 6}) EXPECT_FALSE(wt.exists(k)) << k;
  EXPECT_TRUE(wt.exists(5));
  EXPECT_FALSE(display->exists(h2));
  EXPECT_FALSE(display->exists(h4));
  EXPECT_FALSE(display->exists(h6));  // not a child of window 2 on the screen, destroyed all the same
  EXPECT_EQ(wt.current, 1);
  EXPECT_EQ(wt.inputWindows, std::vector<int>{1});
}

TEST_F(ScreenWindows, MovesMeasureFromTheNamedCornerOfTheParent) {
  open(400, 300);  // client 400 x 300: pixels less one 399 x 299
  ASSERT_EQ(child(2, 1, 0, 0, 40, 30), 0);
  struct Case {
    int x, y, percent, corner;
    winsys::Rect expected;
  };
  const std::vector<Case> cases = {
      {10, 20, 1, 4, {10, 20, 50, 50}},                          // top-left as given
      {10, 20, 1, 1, {10, 299 - 20 - 30, 50, 299 - 20}},         // from the bottom left
      {10, 20, 1, 2, {399 - 10 - 40, 299 - 20 - 30, 399 - 10, 299 - 20}},
      {10, 20, 1, 3, {399 - 10 - 40, 20, 399 - 10, 50}},         // right edge 10 from the parent's
      {10, 20, 0, 4, {29, 59, 69, 89}},                          // percent of 299
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windowOrder(7, 2, {word(c.x), word(c.y), word(c.percent), word(c.corner)}), 0);
    EXPECT_EQ(rectOf(2), c.expected) << c.corner;
  }
  // Lengths far out of any screen are taken as a million pixels at most.
  EXPECT_EQ(windowOrder(7, 2, {word(INT32_MIN), word(INT32_MAX), word(1), word(2)}), 0);
  EXPECT_EQ(rectOf(2).left, 399 + 1000000 - 40);
  EXPECT_EQ(windowOrder(7, 2, {word(INT32_MAX), word(INT32_MAX), word(0), word(3)}), 0);
  // A top-level window moves on the screen (1023 x 767 less one).
  EXPECT_EQ(windowOrder(7, 1, {word(5), word(6), word(1), word(3)}), 0);
  EXPECT_EQ(rectOf(1), (winsys::Rect{1023 - 5 - 400, 6, 1023 - 5, 306}));
}

TEST_F(ScreenWindows, ResizesKeepTheTopLeftCorner) {
  open(400, 300);
  ASSERT_EQ(child(2, 1, 30, 40, 100, 50), 0);
  const winsys::Rect before = rectOf(2);
  EXPECT_EQ(windowOrder(8, 2, {word(60), word(70), word(1)}), 0);
  EXPECT_EQ(rectOf(2), (winsys::Rect{before.left, before.top, before.left + 60, before.top + 70}));
  EXPECT_EQ(windowOrder(8, 2, {word(10), word(20), word(0)}), 0);  // percent of 299
  EXPECT_EQ(rectOf(2), (winsys::Rect{before.left, before.top, before.left + 29, before.top + 59}));
  // The program's own moves and resizes settle the window state, keeping a close request.
  screenWindowTable().at(2).state = 11;
  EXPECT_EQ(windowOrder(8, 2, {word(10), word(20), word(1)}), 0);
  EXPECT_EQ(screenWindowTable().at(2).state, 10);
}

TEST_F(ScreenWindows, ShowHideMinimiseAndRaise) {
  open(400, 300);
  ASSERT_EQ(child(2, 1, 0, 0, 50, 50), 0);
  ASSERT_EQ(child(3, 1, 60, 0, 50, 50), 0);
  EXPECT_EQ(windowOrder(4, 2, {word(0)}), 0);
  EXPECT_EQ(display->showState(handle(2)), winsys::ShowState::Hidden);
  EXPECT_EQ(windowOrder(4, 1, {word(0)}), 0);
  EXPECT_EQ(display->showState(handle(1)), winsys::ShowState::Minimised);
  EXPECT_EQ(windowOrder(4, 1, {word(1)}), 0);
  EXPECT_EQ(display->showState(handle(1)), winsys::ShowState::Normal);
  EXPECT_EQ(windowOrder(6, 2, {word(1)}), 0);
  EXPECT_EQ(display->stacking(handle(1)).back(), handle(2));
  EXPECT_EQ(windowOrder(6, 3, {word(0)}), 0);  // 0: not raised
  EXPECT_EQ(display->stacking(handle(1)).back(), handle(2));
}

TEST_F(ScreenWindows, AClearOfABlankWindowDoesNothing) {
  open(100, 80);
  ScreenWindow& w = screenWindowTable().at(1);
  // Something on the surface that no order drew: the blank window is left alone.
  display->fillRect(w.handle, {0, 0, 5, 5}, kRed);
  w.state = 12;
  order(ow(2, 2, 1));
  EXPECT_EQ(display->pixel(w.handle, 2, 2), kRed);
  EXPECT_EQ(w.state, 12);
  // After a drawing it clears to the background.
  begin();
  testing::ScreenDriverTest::pixelUnits();
  move(40, 40);
  draw(60, 40);
  end();
  EXPECT_FALSE(w.blank);
  EXPECT_EQ(at(50, 40), kWhite);
  order(ow(2, 2, 1));
  EXPECT_TRUE(w.blank);
  EXPECT_EQ(at(50, 40), kBlack);
  EXPECT_EQ(display->pixel(w.handle, 2, 2), kBlack);
  EXPECT_EQ(w.state, 10);
  // The clear of the device clears every window that is not blank.
  begin();
  move(10, 10);
  draw(20, 10);
  end();
  order(ow(8, 4, 0));
  EXPECT_EQ(at(15, 10), kBlack);
  EXPECT_TRUE(w.blank);
}

TEST_F(ScreenWindows, CharacteristicsOfAFixedScreen) {
  open(121, 81);  // pixels less one: 120 x 80, scale 80
  OrderBlock& ob = orderBlock();
  const ControlBlock cb = control(65, {27, 1, 6, 81});
  (void)cb;
  const std::array<int, 27> expected = {0, 1, 10, 0, 1, 0, 12, 4, 1, 1, 0, 1, 33, 16, 1, 2,
                                        0, 255, 2, 2, 0, 0, 1, 4095, 0, 30, 235};
  for (int i = 0; i < 27; ++i) EXPECT_EQ(ob.integer(i + 1), expected[static_cast<std::size_t>(i)]) << i + 1;
  // The MemoryDisplay screen: 1024 pixels and 271 mm across.
  EXPECT_FLOAT_EQ(ob.real(81), 120.0F / 80.0F);
  EXPECT_FLOAT_EQ(ob.real(82), 1.0F);
  EXPECT_FLOAT_EQ(ob.real(83), 10000.0F);
  EXPECT_FLOAT_EQ(ob.real(84), static_cast<float>(80.0 * 271 / 1023 / 1000));
  EXPECT_FLOAT_EQ(ob.real(85), static_cast<float>(1.0 / 80.1));
  EXPECT_FLOAT_EQ(ob.real(86), 0.1F);
  // The window is selected by the inquiry.
  EXPECT_EQ(screenWindowTable().selected, 1);
  EXPECT_FALSE(screenWindowTable().at(1).blank);
  // Fewer asked, fewer given.
  ob.setInteger(3, -7);
  ob.setReal(82, -7);
  control(65, {2, 1, 1, 81});
  EXPECT_EQ(ob.integer(3), -7);
  EXPECT_EQ(ob.real(82), -7.0F);
}

TEST_F(ScreenWindows, OpeningAgainDestroysTheEarlierWindows) {
  open(200, 100);
  ASSERT_EQ(create(2, 1, 0, {0, 0, 0, 100, 0, 100, 1}), 0);
  EXPECT_EQ(display->windows().size(), 2U);
  control(64, {0, 0, 72 * 256 + 2});
  // Only the new window 1 is left (it may have taken a handle of the old ones).
  EXPECT_FALSE(screenWindowTable().exists(2));
  ASSERT_TRUE(screenWindowTable().exists(1));
  EXPECT_EQ(display->windows(), std::vector<winsys::WindowId>{handle(1)});
}

TEST_F(ScreenWindows, ShutdownClearKeepsTheWindowsAndTheirPictures) {
  openForDrawing();
  move(10, 10);
  draw(30, 10);
  end();
  order(ow(8, 4, 255));
  EXPECT_TRUE(display->exists(handle(1)));
  EXPECT_EQ(at(20, 10), kWhite);
  EXPECT_TRUE(screenWindowTable().exists(1));
}

TEST_F(ScreenWindows, TheCoreReachesTheDriverUnderCode72) {
  NITDEV(72);
  const DeviceSlot& s = deviceTable().slot(1);
  EXPECT_EQ(s.deviceClass, 4);
  EXPECT_EQ(s.capability, 417);
  EXPECT_EQ(s.flags, 35);
  ASSERT_TRUE(screenWindowTable().exists(1));
  std::array<int, 18> ints{};
  std::array<float, 6> reals{};
  DATDEV(ints, 18, reals, 6);
  EXPECT_EQ(ints[17], 255);
  EXPECT_FLOAT_EQ(reals[2], 10000.0F);
  BGNPIC(1);
  ENDPIC();
  // Released, the device takes its windows with it: none stays on the screen, dead.
  const winsys::WindowId first = handle(1);
  RLSDEV(72);
  EXPECT_FALSE(display->exists(first));
  EXPECT_FALSE(screenWindowTable().exists(1));
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace trevan
