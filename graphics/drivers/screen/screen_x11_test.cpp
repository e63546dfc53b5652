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

#include "graphics/core/colour.h"
#include "graphics/core/devices.h"
#include "graphics/core/fill.h"
#include "graphics/core/protocol.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/drivers/screen/window_table.h"
#include "graphics/testing/core_fixture.h"
#include "graphics/testing/screen_x11_fixture.h"
#include "platform/testing/x11_probe.h"
#include "platform/testing/xvfb.h"
#include "platform/winsys.h"

namespace trevan {
namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;

std::uint32_t real(float v) { return std::bit_cast<std::uint32_t>(v); }

class ScreenDriverX11 : public testing::ScreenOnXTest {
 protected:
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

};

// ---- The orders of the test picture ---------------------------------------------

void point(int function, float x, float y) {
  const std::array<std::uint32_t, 3> d = {real(x), real(y), real(0)};
  ORDDAT(5, function, d, 3);
}
void moveTo(float x, float y) { point(1, x, y); }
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

// The picture, through the public routines in pixel units of the window:
// every line type (LINE's pen codes), new and default colours (COTRGB,
// COTIND), a solid, a hollow and two patterned polygons (POLY; the patterns
// arrive as pixel rows). Markers, widths and device text have no public
// routine on main yet (device text comes with CHARC): they go as the orders
// the core sends for them.
void drawTestPicture() {
  // New colours 30-33.
  const std::array<float, 4> red = {0, 200 / 255.0F, 90 / 255.0F, 30 / 255.0F};
  const std::array<float, 4> green = {128 / 255.0F, 100 / 255.0F, 0, 30 / 255.0F};
  const std::array<float, 4> blue = {128 / 255.0F, 0, 160 / 255.0F, 30 / 255.0F};
  COTRGB(30, red, green, blue, 4);
  // Line types 0 to 11, every second one two pixels wide.
  for (int type = 0; type <= 11; ++type) {
    COTIND(2 + type % 8);
    ORDFUN(8, 2, type % 2 == 0 ? 0U : 141U);
    const float y = kHeight - 20 - 12.0F * type;
    LINE(10, y, 0);
    LINE(150, y, type);
    LINE(170, y - 8, type);
  }
  ORDFUN(8, 2, 0);
  // Markers 0 to 8, 12 pixels across.
  const float s = static_cast<float>(screenWindowTable().at(1).scale);
  const std::array<std::uint32_t, 1> size = {real(12.0F / s)};
  ORDDAT(4, 6, size, 1);
  COTIND(33);
  for (int m = 0; m <= 8; ++m) {
    moveTo(20 + 22.0F * m, 190);
    ORDFUN(8, 0, static_cast<std::uint32_t>(m));
  }
  // A solid triangle, a hollow pentagon, a square of pattern style 5 and a
  // band of pattern style 8.
  COTIND(30);
  const std::array<float, 3> tx = {210, 300, 240}, ty = {230, 250, 340};
  POLY(tx, ty, 3, 1);
  COTIND(31);
  std::array<float, 5> px{}, py{};
  for (int k = 0; k < 5; ++k) {
    px[static_cast<std::size_t>(k)] = 430 + 35 * std::sin(k * 1.2566F);
    py[static_cast<std::size_t>(k)] = 285 - 35 * std::cos(k * 1.2566F);
  }
  POLY(px, py, 5, 2);
  COTIND(3);
  const std::array<float, 4> qx = {320, 400, 400, 320}, qy = {240, 240, 320, 320};
  POLY(qx, qy, 4, 5);
  COTIND(1);
  const std::array<float, 4> bx = {10, 130, 130, 10}, by = {127, 127, 150, 150};
  POLY(bx, by, 4, 8);
  // Device text: upright, climbing, up, upside down; fonts of the face table.
  COTIND(1);
  write("Courier New 0: Hello", 150, 120, 200, 0, 20, 0);
  COTIND(32);
  write("Arial Bold 5", 160, 20, 140, 30, 18, 5);
  COTIND(4);
  write("Times Italic 10", 455, 20, 120, 90, 20, 10);
  COTIND(6);
  write("Upside down", 300, 180, 100, 180, 16, 2);
  ORDFUN(8, 12, 2);
  COTIND(1);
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
  // User coordinates are pixels: the window spans the scale (359) on both axes.
  const float side = static_cast<float>(screenWindowTable().at(1).scale);
  WINDW(0, side, 0, side);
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
  WINDW(0, 1, 0, 1);
  BGNPIC(2);
  COTIND(1);
  LINE(0.1F, 0.1F, 0);
  LINE(0.9F, 0.9F, 1);
  LINE(1.9F, 0.1F, 1);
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
