// Tests of device text: faces, national characters, placement, escapement
// and the text extent, checked on pixels and against the fonts' own measures.
#include "graphics/drivers/screen/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/drivers/screen/screen_driver.h"
#include "graphics/testing/screen_fixture.h"
#include "platform/fonts.h"

namespace trevan {
namespace {

using testing::kBlack;
using testing::word;

// The rectangle (driver coordinates) of a window's pixels that are not black.
struct Box {
  int left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
  bool empty() const { return right < left; }
};

class ScreenText : public testing::ScreenDriverTest {
 protected:
  void SetUp() override {
    ScreenDriverTest::SetUp();
    openForDrawing(300, 200);
  }
  // Writes `text` from (x, y) along (bx, by) with the height vector (hx, hy), in pixels.
  static void write(const std::string& text, float x, float y, float bx, float by, float hx,
                    float hy, bool moveFirst = true) {
    if (moveFirst) move(x, y);
    order(ow(5, 9), {word(x + hx), word(y + hy), word(0.0F)});
    order(ow(5, 5), {word(x + bx), word(y + by), word(0.0F)});
    std::vector<std::uint32_t> words;
    for (std::size_t i = 0; i < text.size(); i += 2) {
      std::uint32_t w = static_cast<unsigned char>(text[i]) << 8;
      if (i + 1 < text.size()) w |= static_cast<unsigned char>(text[i + 1]);
      words.push_back(w);
    }
    orderWith(ow(7, 1, static_cast<int>(text.size())), words);
  }
  Box box() const {
    Box b;
    const ScreenWindow& w = screenWindowTable().at(1);
    for (int y = 0; y <= w.height; ++y)
      for (int x = 0; x <= w.width; ++x)
        if (at(x, y) != kBlack) {
          b.left = std::min(b.left, x);
          b.right = std::max(b.right, x);
          b.bottom = std::min(b.bottom, y);
          b.top = std::max(b.top, y);
        }
    return b;
  }
  void clear() {
    order(ow(8, 4, 0));
    begin();
  }
  // The extent control 74 answers for `text` with the vectors in normalised units.
  static float extent(const std::string& text, float bx, float by, float hx, float hy) {
    OrderBlock& ob = orderBlock();
    for (std::size_t i = 0; i < text.size(); ++i)
      ob.setInteger(static_cast<int>(i) + 1, static_cast<unsigned char>(text[i]));
    ControlBlock& cb = controlBlock();
    cb = ControlBlock{};
    cb.word(1) = -static_cast<int>(text.size());
    cb.setReal(2, bx);
    cb.setReal(3, by);
    cb.setReal(4, hx);
    cb.setReal(5, hy);
    cb.controlWord = 5 * 256 + 74;
    WINDRV(4, ob, cb);
    EXPECT_EQ(cb.real(3), 0.0F);
    return cb.real(2);
  }
  // What the font of number 0 with a cell height and escapement measures.
  static int advance(const std::string& text, int height, int escapement) {
    const fonts::ScaledFont f(fontSpecOf(0, height, escapement), fonts::Target::Screen);
    return static_cast<int>(std::lround(f.advance(text)));
  }
};

TEST(NationalCharacterSets, ReplaceTheTwelvePositions) {
  EXPECT_EQ(applyNationalSet("a[b]c{|}", 2), "a\xC6" "b\xC5" "c\xE6\xF8\xE5");
  EXPECT_EQ(applyNationalSet("#$@[\\]^`{|}~", 11),
            "#\xA4\xC9\xC4\xD6\xC5\xDC\xE9\xE4\xF6\xE5\xFC");
  EXPECT_EQ(applyNationalSet("#@~", 5), "\xA3\xE0\xA8");
  EXPECT_EQ(applyNationalSet("[x]", 0), "[x]");
  EXPECT_EQ(applyNationalSet("[x]", 1), "[x]");
  EXPECT_EQ(applyNationalSet("[x]", -4), "[x]");
  EXPECT_EQ(applyNationalSet("[", 40), "\xC4");  // above 11 counts as 11
}

TEST(FontFaceTable, FacesStylesAndFolding) {
  struct Case {
    int number;
    const char* face;
    bool bold, italic;
  };
  for (const Case c : {Case{0, "Courier New", false, false}, Case{1, "Arial", false, false},
                       Case{3, "Times New Roman", false, false}, Case{5, "Arial", true, false},
                       Case{8, "Courier New", false, true}, Case{10, "Times New Roman", false, true},
                       Case{13, "Arial", true, true}, Case{15, "Times New Roman", true, true},
                       Case{-3, "Courier New", false, false}, Case{16, "Courier New", false, false}}) {
    const winsys::FontSpec s = fontSpecOf(c.number, 20, 300);
    EXPECT_EQ(s.face, c.face) << c.number;
    EXPECT_EQ(s.bold, c.bold) << c.number;
    EXPECT_EQ(s.italic, c.italic) << c.number;
    EXPECT_TRUE(s.cellHeight);
    EXPECT_EQ(s.pixelHeight, 20);
    EXPECT_EQ(s.escapement, 300);
  }
}

TEST_F(ScreenText, FontOrdersFoldOutOfRangeNumbers) {
  for (const auto& [n, font] : {std::pair{7, 7}, {15, 15}, {16, 0}, {-3, 0}}) {
    order(ow(8, 13, n));
    EXPECT_EQ(screenDevice().drawing.font, font) << n;
  }
  order(ow(8, 12, 30));
  EXPECT_EQ(screenDevice().drawing.nationalSet, 11);
}

TEST_F(ScreenText, NationalSetTwoWritesAeForABracket) {
  order(ow(8, 12, 2));
  write("[", 50, 50, 40, 0, 0, 40);
  const std::vector<std::string> national = marked();
  ASSERT_FALSE(national.empty());
  clear();
  order(ow(8, 12, 0));
  write("\xC6", 50, 50, 40, 0, 0, 40);
  EXPECT_EQ(marked(), national);
  clear();
  write("[", 50, 50, 40, 0, 0, 40);
  EXPECT_NE(marked(), national);
}

TEST_F(ScreenText, UprightAndTurnedText) {
  // Upright: the cell (height 2 x trunc(40 x 0.5) = 40) runs to the right of
  // the reference point; its baseline is the reference row.
  write("HELLO", 40, 60, 100, 0, 0, 40);
  Box b = box();
  ASSERT_FALSE(b.empty());
  EXPECT_GE(b.left, 40);
  EXPECT_LE(b.left, 44);
  EXPECT_EQ(b.right - b.left + 1 > 2 * (b.top - b.bottom + 1), true);
  EXPECT_GE(b.bottom, 60);
  EXPECT_LE(b.bottom, 61);
  EXPECT_LE(b.right, 40 + advance("HELLO", 40, 0));
  // Escapement 90 degrees: up the window, the letters' tops to the left.
  clear();
  write("HELLO", 150, 40, 0, 100, -40, 0);
  b = box();
  ASSERT_FALSE(b.empty());
  EXPECT_GT(b.top - b.bottom, 2 * (b.right - b.left));
  EXPECT_LE(b.right, 151);
  EXPECT_GE(b.right, 148);
  EXPECT_GE(b.bottom, 40);
  EXPECT_LE(b.bottom, 44);
  // Escapement 30 degrees: the text climbs to the right.
  clear();
  write("HELLO", 40, 40, 86.6F, 50, -20, 34.64F);
  b = box();
  ASSERT_FALSE(b.empty());
  EXPECT_GT(b.top - b.bottom, 40);
  EXPECT_GT(b.right - b.left, 60);
}

TEST_F(ScreenText, ContinuationAndAlignment) {
  // With alignment 0 the next text goes on where the last one ended.
  write("AB", 30, 60, 60, 0, 0, 30);
  write("CD", 90, 60, 60, 0, 0, 30, false);  // the current point is the base point
  const std::vector<std::string> inTwo = marked();
  clear();
  write("ABCD", 30, 60, 120, 0, 0, 30);
  EXPECT_EQ(marked(), inTwo);
  // A move starts afresh.
  EXPECT_EQ(screenDevice().drawing.pointState, 1);
  move(10, 10);
  EXPECT_EQ(screenDevice().drawing.pointState, 2);
  // Alignment 0.5 centres the text on its reference point: the current
  // point moved half along the base vector, less half the text.
  clear();
  order(ow(4, 4, 2), {word(0.5F), word(0.0F)});
  order(ow(4, 7, 2), {word(1.0F), word(0.5F)});
  write("ABCD", 100, 60, 60, 0, 0, 30);
  const Box b = box();
  EXPECT_NEAR((b.left + b.right) / 2.0, 130, 3);
  EXPECT_EQ(screenDevice().drawing.pointState, 2);
}

TEST_F(ScreenText, TextTooSmallToDrawIsNotDrawn) {
  write("ABC", 40, 40, 100, 0, 0, 1.5F);  // font height below one pixel
  EXPECT_TRUE(marked().empty());
  EXPECT_EQ(screenDevice().drawing.pointState, 2);
  EXPECT_NEAR(screenDevice().drawing.x, 140.5, 1e-3);
  write("ABC", 40, 40, 0, 100, 30, 0);  // height vector on the wrong side
  EXPECT_TRUE(marked().empty());
}

TEST_F(ScreenText, ExtentIsMeasuredWithTheFont) {
  const double s = 199;  // pixels per normalised unit of the 300 x 200 window
  // Base 59.7 and height 39.8 pixels: cell height 2 x trunc(39.8 x 0.5) = 38.
  EXPECT_FLOAT_EQ(extent("ABC", 0.3F, 0, 0, 0.2F), static_cast<float>(advance("ABC", 38, 0) / s));
  // A base vector shorter than a pixel (0.796) counts as 1 long: cell height
  // 2 x trunc(0.796 x 79.6 / 1 x 0.5) = 62, direction -1 degree.
  EXPECT_FLOAT_EQ(extent("ABC", 0.004F, 0, 0, 0.4F),
                  static_cast<float>(advance("ABC", 62, -10) / s));
  // National characters are measured as they would be written.
  order(ow(8, 12, 2));
  EXPECT_FLOAT_EQ(extent("[", 0.3F, 0, 0, 0.2F), static_cast<float>(advance("\xC6", 38, 0) / s));
  // Too small to draw: 0.
  EXPECT_EQ(extent("ABC", 0.3F, 0, 0, 0.001F), 0.0F);
  // A positive count does nothing.
  ControlBlock& cb = controlBlock();
  cb = ControlBlock{};
  cb.word(1) = 3;
  cb.word(2) = 77;
  cb.controlWord = 5 * 256 + 74;
  WINDRV(4, orderBlock(), cb);
  EXPECT_EQ(cb.word(2), 77);
}

}  // namespace
}  // namespace trevan
