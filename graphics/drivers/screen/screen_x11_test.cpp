// Tests of the window-screen driver on a real X server (a private Xvfb): a
// test picture drawn through the graphics system on device 72 shows on the
// screen exactly as the window's surface holds it, also after the window
// was covered and uncovered; the picture is written as a PNG for review.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/core/devices.h"
#include "graphics/core/protocol.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "graphics/testing/core_fixture.h"
#include "platform/testing/x11_probe.h"
#include "platform/winsys.h"
#include "platform/xvfb_test_support.h"

namespace trevan {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;

std::uint32_t real(float v) { return std::bit_cast<std::uint32_t>(v); }

class ScreenDriverX11 : public testing::GraphicsCoreTest {
 protected:
  void SetUp() override {
    GraphicsCoreTest::SetUp();
    resetScreenDriverForTests();
    winsys::resetWindowSystemForTests();
    server_ = std::make_unique<testing::Xvfb>();
    if (testing::xvfbMissing(server_.get())) GTEST_SKIP() << "no Xvfb";
    std::unique_ptr<winsys::Display> x = winsys::openX11Display();
    ASSERT_NE(x, nullptr);
    display_ = x.get();
    winsys::useDisplayForTests(std::move(x));
    probe_ = std::make_unique<testing::XProbe>(server_->display());
    ASSERT_TRUE(probe_->ok()) << "no XTEST extension";
  }
  void TearDown() override {
    resetScreenDriverForTests();
    probe_.reset();
    winsys::resetWindowSystemForTests();
    server_.reset();
    GraphicsCoreTest::TearDown();
  }

  // Opens device 72 with window 1 of kWidth x kHeight pixels at (40, 30)
  // of the screen, in the light colour scheme.
  void openDevice() {
    const int top = display_->screen().height - 1 - 30;
    const std::array<int, 10> options = {0, 0, 40, 40 + kWidth, top - kHeight, top, 1, 0, 1, 15};
    NITOPT(options, 10);
    const std::array<std::string_view, 1> title = {"Screen driver test"};
    DEVOPT({}, 0, {}, 0, title, 1);
    NITDEV(72);
  }

  // What the screen shows of device window k now, compared with its surface.
  std::vector<std::string> screenVersusSurface(int k) {
    display_->sync();
    const winsys::WindowId w = screenWindowTable().at(k).handle;
    const auto shot = probe_->capture(display_->nativeHandle(w));
    if (!shot) return {"no screenshot"};
    const winsys::Rect r = display_->windowRect(w);
    if (shot->width != r.width() || shot->height != r.height()) return {"screenshot size differs"};
    return testing::differences(*shot, *display_, w);
  }

  std::unique_ptr<testing::Xvfb> server_;
  winsys::Display* display_ = nullptr;  // owned by the window-system layer
  std::unique_ptr<testing::XProbe> probe_;
};

// ---- The orders of the test picture ---------------------------------------------

void point(int function, float x, float y) {
  const std::array<std::uint32_t, 3> d = {real(x), real(y), real(0)};
  ORDDAT(5, function, d, 3);
}
void moveTo(float x, float y) { point(1, x, y); }
void drawTo(float x, float y) { point(3, x, y); }
void colour(int index) {
  const std::array<std::uint32_t, 1> d = {static_cast<std::uint32_t>(index)};
  ORDDAT(11, 0, d, 1);
}
// A text order: N = the number of characters, two to a data word.
void text(std::string_view s) {
  OrderBlock& ob = orderBlock();
  int k = 0;
  for (std::size_t i = 0; i < s.size(); i += 2, ++k) {
    std::uint32_t w = static_cast<unsigned char>(s[i]) << 8;
    if (i + 1 < s.size()) w |= static_cast<unsigned char>(s[i + 1]);
    ob.data(k + 1) = w;
  }
  ob.orderWord() = makeOrderWord(7, 1, static_cast<std::uint32_t>(s.size()));
  ob.count = k + 1;
  DRVORD();
}
// Writes `s` from (x, y) along a base vector of `length` pixels turned by
// `degrees`, `height` pixels high, in font `font`.
void write(std::string_view s, float x, float y, float length, float degrees, float height,
           int font) {
  const float a = degrees * 3.14159265F / 180;
  ORDFUN(8, 13, static_cast<std::uint32_t>(font));
  moveTo(x, y);
  point(9, x - height * std::sin(a), y + height * std::cos(a));
  point(5, x + length * std::cos(a), y + length * std::sin(a));
  text(s);
}

// The picture: every line type, widths, markers, polygons, pixel rows,
// colours of the table and of new entries, device text at several
// escapements and national characters, in pixel units of the window.
void drawTestPicture() {
  const float s = static_cast<float>(screenWindowTable().at(1).scale);
  const std::array<std::uint32_t, 6> window = {real(s), real(s / 2), real(s), real(s / 2),
                                               real(1), real(0.5F)};
  ORDDAT(4, 11, window, 6);
  // New colours 30-33.
  const std::array<std::uint32_t, 13> entries = {30, 0, 128, 128, 200, 100, 0, 90, 0, 160, 30, 30, 30};
  ORDDAT(11, 1, entries, 13);
  // Line types 0 to 11, in turn one and two pixels wide.
  for (int type = 0; type <= 11; ++type) {
    colour(2 + type % 8);
    ORDFUN(8, 1, static_cast<std::uint32_t>(type));
    ORDFUN(8, 2, type % 2 == 0 ? 0U : 141U);
    const float y = kHeight - 20 - 12.0F * type;
    moveTo(10, y);
    drawTo(150, y);
    drawTo(170, y - 8);
  }
  ORDFUN(8, 1, 1);
  ORDFUN(8, 2, 0);
  // Markers 0 to 8.
  const std::array<std::uint32_t, 1> size = {real(12.0F / s)};
  ORDDAT(4, 6, size, 1);
  colour(33);
  for (int m = 0; m <= 8; ++m) {
    moveTo(20 + 22.0F * m, 190);
    ORDFUN(8, 0, static_cast<std::uint32_t>(m));
  }
  // A solid triangle, a patterned square and a hollow pentagon.
  colour(30);
  ORDFUN(8, 11, 1);
  moveTo(210, 230);
  drawTo(300, 250);
  drawTo(240, 340);
  drawTo(210, 230);
  ORDFUN(8, 11, 0);
  ORDFUN(8, 11, 128 + 24 * 3 + 9);
  moveTo(320, 240);
  drawTo(400, 240);
  drawTo(400, 320);
  drawTo(320, 320);
  drawTo(320, 240);
  ORDFUN(8, 11, 0);
  colour(31);
  moveTo(430, 250);
  for (int k = 1; k <= 5; ++k)
    drawTo(430 + 35 * std::sin(k * 1.2566F), 285 + 35 * std::cos(k * 1.2566F + 3.14159F));
  // Pixel rows: a band of the first twenty colours.
  for (int row = 0; row < 24; ++row) {
    std::vector<std::uint32_t> d = {10, static_cast<std::uint32_t>(150 - row)};
    for (int i = 0; i < 120; ++i) d.push_back(static_cast<std::uint32_t>((i / 6 + row / 8) % 20));
    ORDDAT(11, 6, d, static_cast<int>(d.size()));
  }
  // Device text: upright, climbing, up, upside down; fonts of the face table.
  colour(1);
  write("Courier New 0: Hello", 150, 120, 200, 0, 20, 0);
  colour(32);
  write("Arial Bold 5", 160, 20, 140, 30, 18, 5);
  colour(4);
  write("Times Italic 10", 455, 20, 120, 90, 20, 10);
  colour(6);
  write("Upside down", 300, 180, 100, 180, 16, 2);
  ORDFUN(8, 12, 2);
  colour(1);
  write("National: [\\]{|}", 150, 90, 150, 0, 18, 1);
  ORDFUN(8, 12, 0);
}

TEST_F(ScreenDriverX11, TestPictureOnTheScreenEqualsTheSurface) {
  openDevice();
  ASSERT_TRUE(logLines().empty());
  ASSERT_TRUE(screenWindowTable().exists(1));
  const winsys::WindowId w = screenWindowTable().at(1).handle;
  EXPECT_EQ(display_->title(w), "Screen driver test");
  EXPECT_EQ(display_->windowRect(w).width(), kWidth);
  BGNPIC(1);
  drawTestPicture();
  ENDPIC();
  EXPECT_TRUE(logLines().empty());
  EXPECT_EQ(screenVersusSurface(1), std::vector<std::string>{});
  // The surface holds the picture: light background, something of every part.
  EXPECT_EQ(display_->pixel(w, 2, 2), winsys::rgb(255, 255, 255));
  EXPECT_GT(display_->countOtherThan(w, {0, 0, kWidth, kHeight}, winsys::rgb(255, 255, 255)), 10000);
  const std::string proofs = std::string(TREVAN_BINARY_DIR) + "/proofs";
  std::filesystem::create_directories(proofs);
  EXPECT_TRUE(display_->writePng(w, proofs + "/screen_driver_picture.png"));

  // Covered by another client's window and uncovered, with nobody reading events.
  const winsys::Rect place = probe_->placeOf(display_->nativeHandle(w));
  probe_->cover(winsys::Rect{place.left + 100, place.top + 50, place.left + 400, place.top + 300});
  const auto covered = probe_->capture(display_->nativeHandle(w));
  ASSERT_TRUE(covered.has_value());
  EXPECT_EQ(covered->at(200, 150), winsys::rgb(0, 0, 0));
  probe_->uncover();
  EXPECT_EQ(screenVersusSurface(1), std::vector<std::string>{});

  // A child device window with a picture of its own.
  const std::array<int, 11> child = {0, 3, 250, 450, 10, 110, 1, 0, 0, 0, 1};
  DEVOPT(child, 11, {}, 0, {}, 0);
  OrderBlock& ob = orderBlock();
  ob.orderWord() = makeOrderWord(2, 0, 2);
  ob.data(1) = 2;  // kind: child of a device window
  ob.data(2) = 1;  // of window 1
  ob.count = 3;
  DRVORD();
  clearDeviceOptions();
  ASSERT_TRUE(screenWindowTable().exists(2));
  BGNPIC(2);
  const std::array<std::uint32_t, 6> unit = {real(1), real(0.5F), real(1), real(0.5F), real(1),
                                             real(0.5F)};
  ORDDAT(4, 11, unit, 6);
  colour(1);
  moveTo(0.1F, 0.1F);
  drawTo(0.9F, 0.9F);
  drawTo(1.9F, 0.1F);
  ENDPIC();
  EXPECT_EQ(screenVersusSurface(2), std::vector<std::string>{});
  EXPECT_TRUE(display_->writePng(screenWindowTable().at(2).handle,
                                 proofs + "/screen_driver_child.png"));
  // Deleted, it leaves window 1 as it was; a clear shows the blank window at once.
  ob.orderWord() = makeOrderWord(2, 1, 2);
  ob.count = 1;
  DRVORD();
  EXPECT_FALSE(screenWindowTable().exists(2));
  EXPECT_EQ(screenVersusSurface(1), std::vector<std::string>{});
  CLRDEV(72, 0);
  EXPECT_EQ(screenVersusSurface(1), std::vector<std::string>{});
  EXPECT_EQ(display_->countOtherThan(w, {0, 0, kWidth, kHeight}, winsys::rgb(255, 255, 255)), 0);
  RLSDEV(72);
  EXPECT_TRUE(logLines().empty());
}

}  // namespace
}  // namespace trevan
