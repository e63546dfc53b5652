// Tests of the window-system layer: the in-memory display (window table,
// drawing, clipping, the event queue) and the X11 display under a private
// Xvfb server (windows on the screen, close requests, a screenshot).
#include "platform/winsys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/test_files.h"
#include "platform/winsys_memory.h"
#include "platform/testing/xvfb.h"

namespace trevan::winsys {
namespace {

constexpr Color kRed = rgb(255, 0, 0);
constexpr Color kWhite = rgb(255, 255, 255);

TEST(WinsysMemory, HandlesAreSmallIntegersReusedAfterDestroy) {
  MemoryDisplay d;
  const WindowId a = d.createWindow(WindowRole::TopLevel, "a", Rect{0, 0, 10, 10}, kWhite, nullptr);
  const WindowId b = d.createWindow(WindowRole::TopLevel, "b", Rect{0, 0, 10, 10}, kWhite, nullptr);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  d.destroyWindow(a);
  EXPECT_FALSE(d.exists(a));
  EXPECT_EQ(d.title(a), "");
  const WindowId c = d.createWindow(WindowRole::Tooltip, "c", Rect{0, 0, 5, 5}, kWhite, nullptr);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(d.role(c), WindowRole::Tooltip);
  EXPECT_EQ(d.windows(), (std::vector<WindowId>{1, 2}));
}

TEST(WinsysMemory, MovingKeepsTheTopLeftPictureAndFillsTheRest) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{5, 5, 15, 15}, kWhite, nullptr);
  d.fillRect(w, Rect{0, 0, 10, 10}, kRed);
  d.moveWindow(w, Rect{100, 100, 120, 120});
  EXPECT_EQ(d.windowRect(w), (Rect{100, 100, 120, 120}));
  EXPECT_EQ(d.pixel(w, 9, 9), kRed);
  EXPECT_EQ(d.pixel(w, 15, 15), kWhite);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 20, 20}, kWhite), 100);
}

TEST(WinsysMemory, AWindowNeverDrawnOnReadsAsItsBackgroundAtAnySize) {
  // The backing store is made on the first drawing; before that, and across
  // a resize, the window reads as its background.
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 10, 10}, kWhite, nullptr);
  EXPECT_EQ(d.pixel(w, 3, 3), kWhite);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 10, 10}, kWhite), 0);
  EXPECT_EQ(d.countOtherThan(w, Rect{-5, -5, 4, 30}, kRed), 40);
  d.moveWindow(w, Rect{0, 0, 30, 20});
  d.fillRect(w, Rect{25, 15, 30, 20}, kRed);
  EXPECT_EQ(d.pixel(w, 29, 19), kRed);
  EXPECT_EQ(d.pixel(w, 0, 0), kWhite);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 30, 20}, kWhite), 25);
}

TEST(WinsysMemory, ClipLimitsDrawingUntilCleared) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 20, 20}, kWhite, nullptr);
  d.setClip(w, Rect{0, 0, 5, 5});
  d.fillRect(w, Rect{0, 0, 20, 20}, kRed);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 20, 20}, kWhite), 25);
  d.clearClip(w);
  d.drawLines(w, std::vector<Point>{{0, 10}, {19, 10}}, kRed, 1, LineStyle::Solid);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 10, 20, 11}, kWhite), 20);
}

TEST(WinsysMemory, PolygonFillCoversItsInside) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 20, 20}, kWhite, nullptr);
  d.fillPolygon(w, std::vector<Point>{{2, 2}, {12, 2}, {12, 12}, {2, 12}}, kRed);
  EXPECT_EQ(d.countOtherThan(w, Rect{0, 0, 20, 20}, kWhite), 100);
  EXPECT_EQ(d.pixel(w, 2, 2), kRed);
  EXPECT_EQ(d.pixel(w, 12, 12), kWhite);
}

TEST(WinsysMemory, FontsHaveFixedMetrics) {
  MemoryDisplay d;
  const FontId f = d.openFont(FontSpec{"Courier New", 11, true, false, false, 0});
  const FontMetrics m = d.metrics(f);
  EXPECT_EQ(m.height, 11);
  EXPECT_EQ(m.ascent + m.descent, 11);
  EXPECT_EQ(m.averageWidth, 6);
  EXPECT_EQ(d.textWidth(f, "abcd"), 24);
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 40, 20}, kWhite, nullptr);
  d.drawText(w, f, 0, 12, "a b", kRed);
  EXPECT_GT(d.countOtherThan(w, Rect{0, 0, 6, 20}, kWhite), 0);   // "a"
  EXPECT_EQ(d.countOtherThan(w, Rect{6, 0, 12, 20}, kWhite), 0);  // the blank
  EXPECT_GT(d.countOtherThan(w, Rect{12, 0, 18, 20}, kWhite), 0); // "b"
}

TEST(WinsysMemory, PeekLeavesEventsQueuedAndTakePicksTheMatch) {
  MemoryDisplay d;
  std::vector<EventKind> seen;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 10, 10}, kWhite,
                                    [&seen](const Event& e) { seen.push_back(e.kind); });
  Event move{EventKind::PointerMove, w};
  Event press{EventKind::ButtonPress, w, 3, 4, 1};
  d.postEvent(move);
  d.postEvent(press);
  auto isPress = [](const Event& e) { return e.kind == EventKind::ButtonPress; };
  Event found;
  ASSERT_TRUE(d.peekEvent(isPress, found));
  EXPECT_EQ(found.x, 3);
  ASSERT_TRUE(d.peekEvent(isPress, found));  // still there
  ASSERT_TRUE(d.takeEvent(isPress, found));
  EXPECT_FALSE(d.peekEvent(isPress, found));
  Event next;
  ASSERT_TRUE(d.nextEvent(next, false));
  EXPECT_EQ(next.kind, EventKind::PointerMove);
  d.dispatch(next);
  EXPECT_EQ(seen, std::vector<EventKind>{EventKind::PointerMove});
  // Nothing can arrive by waiting on memory: the wait gives up instead of hanging.
  EXPECT_FALSE(d.nextEvent(next, true));
}

TEST(WinsysMemory, CloseRequestArrivesThroughTheQueueAndDestroyDropsQueuedEvents) {
  MemoryDisplay d;
  const WindowId w = d.createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 10, 10}, kWhite, nullptr);
  d.requestClose(w);
  Event e;
  ASSERT_TRUE(d.nextEvent(e, false));
  EXPECT_EQ(e.kind, EventKind::CloseRequest);
  EXPECT_EQ(e.window, w);
  d.requestClose(w);
  d.destroyWindow(w);
  EXPECT_FALSE(d.nextEvent(e, false));
}

TEST(WinsysMemory, BoxesAndBeepsAreJournalledInOrder) {
  MemoryDisplay d;
  d.beep(440, 100);
  d.messageBox("Error", "text", BoxIcon::Stop);
  EXPECT_EQ(d.journal(), (std::vector<std::string>{"beep 440 100", "box Error|text|3"}));
}

TEST(Winsys, OpenDisplayWithoutScreenWantedIsInMemory) {
  resetWindowSystemForTests();
  Display& d = openDisplay(false);
  EXPECT_FALSE(d.isScreen());
  EXPECT_EQ(&d, currentDisplay());
  EXPECT_EQ(&openDisplay(true), &d);  // one display per run
  resetWindowSystemForTests();
  EXPECT_EQ(currentDisplay(), nullptr);
}

// ---- X11 under Xvfb -------------------------------------------------------

class WinsysX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::onPath("Xvfb")) return testing::skipForMissing("Xvfb is not installed");
    server_ = std::make_unique<testing::Xvfb>();
    if (!server_->running()) return testing::skipForMissing("Xvfb did not start");
    display_ = openX11Display();
    if (!display_) return testing::skipForMissing("no X support in this build");
  }
  void TearDown() override {
    display_.reset();
    server_.reset();
  }
  std::unique_ptr<testing::Xvfb> server_;
  std::unique_ptr<Display> display_;
};

TEST_F(WinsysX11, WindowShowsItsBackingStoreAndKeepsItsPlace) {
  Display& d = *display_;
  EXPECT_TRUE(d.isScreen());
  EXPECT_EQ(d.desktop(), (Rect{0, 0, 1024, 768}));
  const WindowId w =
      d.createWindow(WindowRole::TopLevel, "winsys test", Rect{50, 60, 250, 160}, kWhite, nullptr);
  ASSERT_NE(w, 0);
  d.fillRect(w, Rect{0, 0, 100, 100}, kRed);
  const FontId f = d.openFont(FontSpec{"Courier New", 14, true, false, false, 0});
  ASSERT_NE(f, 0);
  EXPECT_GT(d.textWidth(f, "hello"), 0);
  EXPECT_GT(d.metrics(f).height, 0);
  d.drawText(w, f, 110, 50, "hello", rgb(0, 0, 0));
  d.show(w, ShowState::Normal);
  d.present(w);
  EXPECT_EQ(d.windowRect(w), (Rect{50, 60, 250, 160}));
  EXPECT_EQ(d.title(w), "winsys test");

  const testing::TempDir shots("winsys");
  const auto shot =
      testing::takeScreenshot(server_->display(), "winsys test", shots.file("shot.xwd"));
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->width, 200);
  EXPECT_EQ(shot->height, 100);
  EXPECT_EQ(shot->at(10, 10), kRed);
  EXPECT_EQ(shot->at(190, 90), kWhite);
  int dark = 0;
  for (int y = 30; y < 60; ++y)
    for (int x = 105; x < 200; ++x)
      if (shot->at(x, y) != kWhite) ++dark;
  EXPECT_GT(dark, 20);  // the text was drawn
}

TEST_F(WinsysX11, CloseRequestComesBackAsAnEvent) {
  Display& d = *display_;
  const WindowId w =
      d.createWindow(WindowRole::TopLevel, "close me", Rect{10, 10, 60, 60}, kWhite, nullptr);
  d.show(w, ShowState::Normal);
  d.requestClose(w);
  Event e;
  bool closed = false;
  for (int i = 0; i < 50 && !closed; ++i)
    if (d.nextEvent(e, true) && e.kind == EventKind::CloseRequest && e.window == w) closed = true;
  EXPECT_TRUE(closed);
  d.moveWindow(w, Rect{20, 30, 120, 90});
  EXPECT_EQ(d.windowRect(w), (Rect{20, 30, 120, 90}));
  d.destroyWindow(w);
  EXPECT_FALSE(d.exists(w));
}

}  // namespace
}  // namespace trevan::winsys
