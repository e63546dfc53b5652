// Tests of the window-screen driver's input on a real X server (a private
// Xvfb): a second connection acts as the user through XTEST and as the
// window manager, and the driver's controls 70, 72 and 73 are sent as the
// graphics core sends them.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frame/shell/shell.h"
#include "graphics/core/devices.h"
#include "graphics/core/protocol.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/input.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "graphics/testing/core_fixture.h"
#include "graphics/testing/screen_x11_fixture.h"
#include "platform/testing/window_png.h"
#include "platform/testing/x11_probe.h"
#include "platform/testing/xvfb.h"
#include "platform/winsys.h"

namespace trevan {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;

// Ends the test program when a wait does not come back in time: a wait
// blocks until the user acts, so a lost event would hang the run.
class Watchdog {
 public:
  explicit Watchdog(int seconds)
      : thread_([this, seconds] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stop_; })) {
            std::fprintf(stderr, "a wait for X input did not end within %d s\n", seconds);
            std::_Exit(1);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    done_.notify_one();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool stop_ = false;
  std::thread thread_;
};

class ScreenInputX11 : public testing::ScreenOnXTest {
 protected:
  void SetUp() override {
    ScreenOnXTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Device 72 with window 1 of kWidth x kHeight pixels at (50, 40), light.
    const int top = display_->screen().height - 1 - 40;
    const std::array<int, 10> options = {0, 0, 50, 50 + kWidth, top - kHeight, top, 1, 0, 1, 15};
    NITOPT(options, 10);
    NITDEV(72);
    ASSERT_TRUE(screenWindowTable().exists(1));
    window_ = screenWindowTable().at(1).handle;
    xid_ = display_->nativeHandle(window_);
    display_->sync();
  }
  void TearDown() override {
    setYesNoAnswerForTests({});
    ScreenOnXTest::TearDown();
  }

  static int toolWord(int t) { return t % 100 + 256 * (t / 100); }
  // Control 70 on one tool, as the core sends it; the answer word 3.
  static int wait(int t) {
    const Watchdog dog(30);
    orderBlock().at(1) = static_cast<std::uint32_t>(toolWord(t));
    ControlBlock& cb = controlBlock();
    cb = ControlBlock{};
    cb.word(1) = 1;
    cb.word(2) = 1;
    cb.controlWord = 5 * 256 + 70;
    DRVCTL(5, 70);
    return cb.word(3);
  }
  // Control 72 for n integers and nr reals; the integers then the reals.
  static std::pair<std::vector<int>, std::vector<float>> read(int t, int n, int nr) {
    ControlBlock& cb = controlBlock();
    cb = ControlBlock{};
    cb.word(1) = toolWord(t);
    cb.word(2) = n;
    cb.word(3) = 1;
    cb.word(4) = nr;
    cb.word(5) = 81;
    DRVCTL(5, 72);
    const OrderBlock& ob = orderBlock();
    std::vector<int> ints;
    for (int i = 1; i <= n; ++i) ints.push_back(ob.integer(i));
    std::vector<float> reals;
    for (int j = 0; j < nr; ++j) reals.push_back(ob.real(81 + j));
    return {ints, reals};
  }
  // Control 73 with integers and reals.
  static void write(int t, const std::vector<int>& ints, const std::vector<float>& reals = {}) {
    OrderBlock& ob = orderBlock();
    for (std::size_t i = 0; i < ints.size(); ++i) ob.setInteger(static_cast<int>(i) + 1, ints[i]);
    for (std::size_t j = 0; j < reals.size(); ++j) ob.setReal(81 + static_cast<int>(j), reals[j]);
    ControlBlock& cb = controlBlock();
    cb = ControlBlock{};
    cb.word(1) = toolWord(t);
    cb.word(2) = static_cast<int>(ints.size());
    cb.word(3) = 1;
    cb.word(4) = static_cast<int>(reals.size());
    cb.word(5) = 81;
    DRVCTL(5, 73);
  }

  // What the screen shows of window 1 now, compared with its surface.
  std::vector<std::string> screenVersusSurface() {
    display_->sync();
    const auto shot = probe_->capture(xid_);
    if (!shot) return {"no screenshot"};
    const winsys::Rect r = display_->windowRect(window_);
    if (shot->width != r.width() || shot->height != r.height()) return {"screenshot size differs"};
    return testing::differences(*shot, *display_, window_);
  }
  // Every pixel of window 1's surface, row by row.
  std::vector<winsys::Color> surfacePixels() const {
    const winsys::Rect r = display_->surfaceRect(window_);
    std::vector<winsys::Color> v;
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x) v.push_back(display_->pixel(window_, x, y));
    return v;
  }
  // Draws a frame and a diagonal in window 1.
  static void drawPicture() {
    const float side = static_cast<float>(screenWindowTable().at(1).scale);
    WINDW(0, side, 0, side);
    BGNPIC(1);
    LINE(5, 5, 0);
    LINE(kWidth - 6.0F, 5, 1);
    LINE(kWidth - 6.0F, kHeight - 6.0F, 1);
    LINE(5, kHeight - 6.0F, 1);
    LINE(5, 5, 1);
    LINE(kWidth - 6.0F, kHeight - 6.0F, 1);
    ENDPIC();
  }

  winsys::WindowId window_ = 0;          // device window 1
  std::uint64_t xid_ = 0;                // its X window
};

TEST_F(ScreenInputX11, AClickGivesThePickPointWithinOnePixel) {
  probe_->click(xid_, 120, 70);
  probe_->sync();
  ASSERT_EQ(wait(3), 1);
  read(3, 4, 0);  // fresh: -1
  const auto [ints, reals] = read(3, 4, 2);
  EXPECT_EQ(ints, (std::vector<int>{1, kInputButton, 0, 0}));
  const ScreenWindow& w = screenWindowTable().at(1);
  const double px = 1.0 / w.scale;
  EXPECT_NEAR(reals[0], 120 / w.scale, px);
  EXPECT_NEAR(reals[1], (w.height - 70) / w.scale, px);
}

TEST_F(ScreenInputX11, ALetterAndF5ArriveAsCharacterAndFunctionKey) {
  probe_->moveTo(xid_, 30, 30);
  probe_->focus(xid_);
  probe_->type("a");
  probe_->type("F5");
  probe_->type("b", {"Shift_L"});
  probe_->sync();
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(211, 4, 0).first, (std::vector<int>{'a', kInputCharacter, 0, 0}));
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(211, 4, 0).first, (std::vector<int>{5, kInputFunctionKey, 0, 0}));
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(211, 4, 0).first, (std::vector<int>{'B', kInputCharacter, 1, 0}));
}

TEST_F(ScreenInputX11, ShiftEscapeAnsweredYesGivesTwentySeven) {
  std::vector<std::string> asked;
  setYesNoAnswerForTests([&asked](std::string_view caption, std::string_view) {
    asked.emplace_back(caption);
    return true;
  });
  probe_->moveTo(xid_, 30, 30);
  probe_->focus(xid_);
  probe_->type("Escape", {"Shift_L"});
  probe_->sync();
  display_->sync();
  int result = 0;
  CheckAbortKey(result);
  EXPECT_EQ(result, kAbortKeyId);
  EXPECT_EQ(asked, std::vector<std::string>{"Abort command"});
  // Nothing of the key is left as input.
  probe_->type("z");
  probe_->sync();
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(211, 1, 0).first, std::vector<int>{'z'});
}

TEST_F(ScreenInputX11, WindowManagerCloseGivesKindThirteenAndTheWindowStays) {
  write(911, {1});
  probe_->closeWindow(xid_);
  probe_->sync();
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(211, 4, 0).first, (std::vector<int>{1, kInputClosed, 0, 0}));
  EXPECT_TRUE(display_->exists(window_));
  EXPECT_EQ(display_->showState(window_), winsys::ShowState::Normal);
  EXPECT_TRUE(screenVersusSurface().empty());
}

TEST_F(ScreenInputX11, AUserResizeIsKindElevenTheProgramsOwnIsNot) {
  drawPicture();
  write(911, {1});
  // The program's own resize (RSZDWI) is no user resize: the key typed after it comes first.
  OrderBlock& ob = orderBlock();
  ob.orderWord() = makeOrderWord(2, 8, 1);
  ob.data(1) = kWidth + 20;
  ob.data(2) = kHeight + 10;
  ob.data(3) = 1;
  ob.count = 4;
  DRVORD();
  display_->sync();
  probe_->moveTo(xid_, 30, 30);
  probe_->focus(xid_);
  probe_->type("x");
  probe_->sync();
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(211, 2, 0).first, (std::vector<int>{'x', kInputCharacter}));
  EXPECT_EQ(screenWindowTable().at(1).state, 0);
  // The user's: wider and lower.
  probe_->resizeWindow(xid_, kWidth + 80, kHeight - 50);
  probe_->sync();
  ASSERT_EQ(wait(201), 1);
  EXPECT_EQ(read(211, 2, 0).first, (std::vector<int>{1, kInputResized}));
  const winsys::Rect surface = display_->surfaceRect(window_);
  EXPECT_EQ(surface.width(), kWidth + 80);
  EXPECT_EQ(surface.height(), kHeight + 10);  // the larger of old and new
  EXPECT_EQ(screenVersusSurface(), std::vector<std::string>{});
}

TEST_F(ScreenInputX11, PastedTextArrivesOneCharacterPerWait) {
  probe_->offerClipboard("ok");
  probe_->moveTo(xid_, 30, 30);
  probe_->focus(xid_);
  probe_->type("v", {"Control_L"});
  probe_->sync();
  std::string got;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(wait(201), 1);
    got += static_cast<char>(read(211, 1, 0).first[0]);
  }
  EXPECT_EQ(got, "ok");
}

// The rubber band shows on the screen, inverted over the picture, while the
// user drags; after the release it is gone and the surface never held it.
TEST_F(ScreenInputX11, RubberBandIsShownInvertedWhileDraggedAndNeverInTheSurface) {
  drawPicture();
  const std::vector<winsys::Color> before = surfacePixels();
  ASSERT_EQ(screenVersusSurface(), std::vector<std::string>{});
  write(201, {8});  // a rubber rectangle from the pointer
  std::optional<testing::Screenshot> during;
  std::thread user([&] {
    // The user's side runs while the driver waits: press, drag, look, release.
    probe_->moveTo(xid_, 40, 30);
    probe_->button(1, true);
    probe_->moveTo(xid_, 200, 150);
    probe_->sync();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      during = probe_->capture(xid_);
      // The rectangle's bottom edge inverts the white background to black.
      if (during && during->at(120, 150) == winsys::rgb(0, 0, 0)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    probe_->button(1, false);
    probe_->sync();
  });
  const int answer = wait(201);
  user.join();
  ASSERT_EQ(answer, 1);
  ASSERT_TRUE(during.has_value());
  EXPECT_EQ(during->at(120, 150), winsys::rgb(0, 0, 0));  // bottom edge, over white
  EXPECT_EQ(during->at(40, 90), winsys::rgb(0, 0, 0));    // left edge
  EXPECT_EQ(during->at(120, 90), winsys::rgb(255, 255, 255));  // inside: untouched
  // Where the right edge crosses the picture's black diagonal it turns white.
  int crossings = 0;
  for (int y = 31; y < 150; ++y) {
    if (display_->pixel(window_, 200, y) != winsys::rgb(0, 0, 0)) continue;
    EXPECT_EQ(during->at(200, y), winsys::rgb(255, 255, 255)) << y;
    ++crossings;
  }
  EXPECT_GT(crossings, 0);
  EXPECT_EQ(display_->overlay(window_).kind, winsys::OverlayKind::None);
  EXPECT_EQ(surfacePixels(), before);
  EXPECT_EQ(screenVersusSurface(), std::vector<std::string>{});
  const auto [ints, reals] = read(201, 2, 4);
  EXPECT_EQ(ints[1], kInputButton);
  const double scale = screenWindowTable().at(1).scale;
  EXPECT_NEAR(reals[0], 200 / scale, 1.0 / scale);
  EXPECT_NEAR(reals[2], 40 / scale, 1.0 / scale);
  const std::string proofs = std::string(TREVAN_BINARY_DIR) + "/proofs";
  std::filesystem::create_directories(proofs);
  if (during) {
    // The screenshot during the drag, for review.
    EXPECT_TRUE(testing::writeRgbPng(during->width, during->height, during->rgb,
                                    proofs + "/screen_rubber_band.png"));
  }
}

}  // namespace
}  // namespace trevan
