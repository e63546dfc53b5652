// Tests of the X adapter under a private Xvfb server: what the screen shows
// equals the window's surface pixel for pixel (also after the window was
// covered and uncovered, without the program reading an event), input
// injected through XTEST arrives as events, the user's resize and close,
// the inverted echo, the clipboard, child windows, recorded errors and the
// fatal end of a lost connection.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/x11_probe.h"
#include "platform/winsys.h"

namespace trevan::winsys {
namespace {

constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kBlack = rgb(0, 0, 0);

class WinsysX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testing::Xvfb>();
    if (testing::xvfbMissing(server_.get())) return;
    display_ = openX11Display();
    ASSERT_NE(display_, nullptr);
    probe_ = std::make_unique<testing::XProbe>(server_->display());
    ASSERT_TRUE(probe_->ok()) << "no XTEST extension";
  }
  void TearDown() override {
    probe_.reset();
    display_.reset();
    server_.reset();
  }

  // A shown top-level window.
  WindowId window(Rect client, Color background = kWhite) {
    const WindowId w = display_->createWindow(WindowRole::TopLevel, "x11 test", client,
                                              background, nullptr);
    display_->show(w, ShowState::Normal);
    return w;
  }

  // Takes events until one that `match` accepts came (true) or the time (2 s) passed.
  bool waitFor(const std::function<bool(const Event&)>& match, Event* found = nullptr,
               int milliseconds = 2000) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    Event e;
    while (std::chrono::steady_clock::now() < deadline) {
      display_->sync();
      while (display_->nextEvent(e, false)) {
        if (match(e)) {
          if (found) *found = e;
          return true;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // What the screen shows of the window now, compared with its surface.
  std::vector<std::string> screenVersusSurface(WindowId w) {
    display_->sync();
    const auto shot = probe_->capture(display_->nativeHandle(w));
    if (!shot) return {"no screenshot"};
    const Rect r = display_->windowRect(w);
    if (shot->width != r.width() || shot->height != r.height()) return {"screenshot size differs"};
    return testing::differences(*shot, *display_, w);
  }

  std::unique_ptr<testing::Xvfb> server_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<testing::XProbe> probe_;
};

// Draws a test picture with every primitive.
void drawPicture(Display& d, WindowId w) {
  d.fillRect(w, Rect{0, 0, 320, 200}, kWhite);
  d.fillRect(w, Rect{10, 10, 60, 50}, rgb(255, 0, 0));
  d.fillPolygon(w, std::vector<Point>{{80, 10}, {140, 60}, {70, 70}}, rgb(0, 128, 0));
  d.drawLines(w, std::vector<Point>{{10, 100}, {150, 130}, {200, 20}}, rgb(0, 0, 255), 1,
              LineStyle::Solid);
  d.drawLines(w, std::vector<Point>{{10, 150}, {300, 150}}, kBlack, 3, LineStyle::Dash);
  for (int escapement : {0, 300, 900}) {
    const FontId f = d.openFont(FontSpec{"Times New Roman", 18, false, false, false, escapement});
    d.drawText(w, f, 180 + escapement / 10, 190, "Text \xc6gir", rgb(128, 0, 128));
    d.closeFont(f);
  }
}

TEST_F(WinsysX11, ScreenEqualsTheSurfaceAlsoAfterBeingCoveredAndUncovered) {
  Display& d = *display_;
  EXPECT_TRUE(d.isScreen());
  EXPECT_EQ(d.screen().width, 1024);
  EXPECT_EQ(d.screen().depth, 24);
  EXPECT_GT(d.screen().widthMm, 0);
  const WindowId w = window(Rect{50, 60, 370, 260});
  drawPicture(d, w);
  d.present(w);
  EXPECT_EQ(d.windowRect(w), (Rect{50, 60, 370, 260}));
  EXPECT_EQ(screenVersusSurface(w), std::vector<std::string>{});
  // Another client's window covers part of it and goes; nobody reads our
  // events meanwhile, and the server repaints from the presented picture.
  probe_->cover(Rect{100, 100, 300, 200});
  auto shot = probe_->capture(d.nativeHandle(w));
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->at(100, 80), kBlack);  // covered
  probe_->uncover();
  EXPECT_EQ(screenVersusSurface(w), std::vector<std::string>{});
  const std::string proofs = std::string(TREVAN_BINARY_DIR) + "/proofs";
  std::filesystem::create_directories(proofs);
  EXPECT_TRUE(d.writePng(w, proofs + "/x11_window_picture.png"));
  // A present of a part shows only that part.
  d.fillRect(w, Rect{0, 0, 320, 200}, kBlack);
  d.present(w, Rect{0, 0, 10, 10});
  d.sync();
  shot = probe_->capture(d.nativeHandle(w));
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->at(5, 5), kBlack);
  EXPECT_EQ(shot->at(20, 20), rgb(255, 0, 0));
}

TEST_F(WinsysX11, ChildWindowsShowTheirOwnSurfaces) {
  Display& d = *display_;
  const WindowId top = window(Rect{10, 10, 210, 160});
  WindowSpec spec;
  spec.parent = top;
  spec.client = Rect{20, 30, 120, 90};
  spec.background = rgb(0, 0, 255);
  spec.border = true;
  const WindowId child = d.createWindow(spec, nullptr);
  ASSERT_NE(child, 0);
  d.show(child, ShowState::Normal);
  d.drawLines(child, std::vector<Point>{{0, 0}, {99, 59}}, kWhite, 1, LineStyle::Solid);
  d.present(child);
  d.present(top);
  EXPECT_EQ(d.windowRect(child), (Rect{20, 30, 120, 90}));
  EXPECT_EQ(screenVersusSurface(child), std::vector<std::string>{});
  // The border lies around the client area, in the parent.
  auto shot = probe_->capture(d.nativeHandle(top));
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->at(19, 50), kBlack);
  EXPECT_EQ(shot->at(18, 50), kWhite);
  d.destroyWindow(top);
  EXPECT_FALSE(d.exists(child));
  EXPECT_TRUE(d.takeErrors().empty());
}

TEST_F(WinsysX11, InjectedInputArrivesAsEvents) {
  Display& d = *display_;
  const WindowId w = window(Rect{100, 100, 300, 250});
  d.present(w);
  const std::uint64_t xw = d.nativeHandle(w);
  probe_->click(xw, 40, 30, 1);
  Event e;
  ASSERT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::ButtonPress; }, &e));
  EXPECT_EQ(e.window, w);
  EXPECT_EQ(e.button, 1);
  EXPECT_EQ(e.x, 40);
  EXPECT_EQ(e.y, 30);
  ASSERT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::ButtonRelease; }, &e));
  probe_->click(xw, 5, 6, 3);
  ASSERT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::ButtonPress; }, &e));
  EXPECT_EQ(e.button, 2);  // the right button
  const PointerState p = d.pointer();
  EXPECT_EQ(p.window, w);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);

  probe_->focus(xw);
  probe_->type("a");
  ASSERT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::Char; }, &e));
  EXPECT_EQ(e.ch, 'a');
  probe_->type("F5");
  ASSERT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::Key; }, &e));
  EXPECT_EQ(e.key, kKeyF1 + 4);
  probe_->type("Next");
  ASSERT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::Key; }, &e));
  EXPECT_EQ(e.key, kKeyPageDown);
  probe_->type("Escape", {"Shift_L"});
  ASSERT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::Key; }, &e));
  EXPECT_EQ(e.key, kKeyEscape);
  EXPECT_EQ(e.modifiers & (kShift | kControl), kShift);
  probe_->type("v", {"Control_L"});
  // (Escape also typed the character 27, which comes first.)
  ASSERT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::Char && x.ch != 27; }, &e));
  EXPECT_EQ(e.ch, 22);
  EXPECT_EQ(e.modifiers & kControl, kControl);
  probe_->type("adiaeresis");  // a Latin-1 letter the keyboard map may lack is skipped
}

TEST_F(WinsysX11, UserResizeAndCloseAreEventsButTheProgramsOwnGeometryIsNot) {
  Display& d = *display_;
  const WindowId w = window(Rect{30, 40, 230, 140});
  d.fillRect(w, Rect{150, 50, 200, 100}, rgb(255, 0, 0));
  d.present(w);
  d.moveWindow(w, Rect{30, 40, 330, 190});  // the program's own resize
  d.moveWindow(w, Rect{60, 40, 260, 140});  // and back, moved
  EXPECT_FALSE(waitFor([](const Event& x) { return x.kind == EventKind::Resize; }));
  EXPECT_EQ(d.windowRect(w), (Rect{60, 40, 260, 140}));
  // The user makes it narrower and higher: a resize, and the surface keeps
  // the picture the narrower window no longer shows.
  probe_->resizeWindow(d.nativeHandle(w), 120, 160);
  Event e;
  ASSERT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::Resize; }, &e));
  EXPECT_EQ(e.width, 120);
  EXPECT_EQ(e.height, 160);
  EXPECT_EQ(d.windowRect(w).width(), 120);
  EXPECT_EQ(d.surfaceRect(w), (Rect{0, 0, 300, 160}));
  EXPECT_EQ(d.pixel(w, 160, 60), rgb(255, 0, 0));
  d.present(w);
  EXPECT_EQ(screenVersusSurface(w), std::vector<std::string>{});
  // Closing from the window manager asks; the window stays.
  probe_->closeWindow(d.nativeHandle(w));
  ASSERT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::CloseRequest; }, &e));
  EXPECT_EQ(e.window, w);
  EXPECT_TRUE(d.exists(w));
}

TEST_F(WinsysX11, TheEchoIsInvertedOnTheScreenAndNeverInTheSurface) {
  Display& d = *display_;
  const WindowId w = window(Rect{200, 200, 400, 350});
  d.fillRect(w, Rect{0, 0, 100, 150}, rgb(255, 0, 0));
  d.present(w);
  d.setOverlay(w, Overlay{OverlayKind::Line, Point{10, 40}, Point{190, 40}});
  d.setOverlay(w, Overlay{OverlayKind::Rectangle, Point{20, 20}, Point{150, 100}});
  d.sync();
  auto shot = probe_->capture(d.nativeHandle(w));
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->at(60, 20), rgb(0, 255, 255));  // red inverted, on the top edge
  EXPECT_EQ(shot->at(120, 100), kBlack);          // white inverted, on the bottom edge
  EXPECT_EQ(shot->at(150, 60), kBlack);           // right edge
  EXPECT_EQ(shot->at(60, 40), rgb(255, 0, 0));    // the earlier line is gone
  EXPECT_EQ(shot->at(60, 60), rgb(255, 0, 0));    // inside: untouched
  EXPECT_EQ(d.pixel(w, 60, 20), rgb(255, 0, 0));  // the surface never changed
  // Covered and uncovered, the echo comes back once our events are read.
  probe_->cover(Rect{150, 150, 450, 400});
  probe_->uncover();
  Event e;
  EXPECT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::Expose; }, &e));
  waitFor([](const Event&) { return false; }, nullptr, 200);
  shot = probe_->capture(d.nativeHandle(w));
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->at(60, 20), rgb(0, 255, 255));
  EXPECT_EQ(shot->at(120, 100), kBlack);
  d.setOverlay(w, Overlay{});
  EXPECT_EQ(screenVersusSurface(w), std::vector<std::string>{});
}

TEST_F(WinsysX11, ClipboardTextIsPastedAsLatin1) {
  Display& d = *display_;
  window(Rect{0, 0, 50, 50});
  EXPECT_FALSE(d.clipboardText().has_value());  // nobody owns it
  probe_->offerClipboard("ab\xc3\xa6\xe2\x82\xac");  // "ab", ae ligature, euro sign
  EXPECT_EQ(d.clipboardText(), std::optional<std::string>("ab\xe6?"));
}

TEST_F(WinsysX11, CursorBellAndErrorsOfRequestsOnAWindowGoneFromOutside) {
  Display& d = *display_;
  const WindowId w = window(Rect{0, 0, 50, 50});
  d.setCursor(w, CursorShape::Cross);
  EXPECT_EQ(d.cursor(w), CursorShape::Cross);
  d.beep(0, 0);
  d.beep(440, 100);
  EXPECT_TRUE(d.takeErrors().empty());
  // Another client destroys the window; a request sent before we hear of it
  // fails, and the error is recorded for the program to fetch.
  probe_->destroyWindow(d.nativeHandle(w));
  d.raise(w);
  const std::vector<WindowSystemError> errors = d.takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code, 3);  // BadWindow
  EXPECT_NE(errors[0].text, "");
  Event e;
  ASSERT_TRUE(waitFor([](const Event& x) { return x.kind == EventKind::Destroyed; }, &e));
  EXPECT_EQ(e.window, w);
  EXPECT_FALSE(d.exists(w));
}

TEST(WinsysX11Lost, ALostDisplayEndsTheRunWithAFatalReport) {
  if (!testing::onPath("Xvfb")) return testing::skipForMissing("Xvfb is not installed");
  EXPECT_EXIT(
      {
        setFatalErrorHook([](std::string_view report) {
          std::fprintf(stderr, "FATAL REPORT: %.*s\n", static_cast<int>(report.size()),
                       report.data());
          std::fflush(stderr);
          std::_Exit(1);
        });
        auto server = std::make_unique<testing::Xvfb>();
        std::unique_ptr<Display> d = openX11Display();
        if (!d) std::_Exit(3);
        const WindowId w = d->createWindow(WindowRole::TopLevel, "t", Rect{0, 0, 10, 10}, kWhite,
                                           nullptr);
        d->show(w, ShowState::Normal);
        server.reset();  // the server goes away
        for (int i = 0; i < 100; ++i) {
          d->sync();
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(1), "FATAL REPORT: Lost the connection to the X display :");
}

}  // namespace
}  // namespace trevan::winsys
