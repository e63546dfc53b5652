// Tests of the stroke routines: every printable character of fonts 0 and 1
// draws inside its cell and body, every national entry resolves, the
// decoders stop on what they cannot read, and pieces are laid out and
// placed as the software characters need them.
#include "graphics/fonts/strokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/fonts/font_tables.h"

namespace trevan {
namespace {

// Printable codes: 33-126 and 161-255.
std::vector<int> printableCodes() {
  std::vector<int> codes;
  for (int c = 33; c <= 126; ++c) codes.push_back(c);
  for (int c = 161; c <= 255; ++c) codes.push_back(c);
  return codes;
}

bool isNationalCode(int code) {
  return std::find(kNationalCodes.begin(), kNationalCodes.end(), code) != kNationalCodes.end();
}

// Whether the points draw at least one line.
bool draws(const std::vector<StrokePoint>& pts) {
  return std::any_of(pts.begin(), pts.end(), [](const StrokePoint& p) { return p.pen == 1; });
}

std::vector<StrokePoint> font0(int code, int language = 2) {
  std::vector<StrokePoint> pts;
  EXPECT_TRUE(CHRF0(code, language, pts)) << code;
  return pts;
}

std::vector<StrokePoint> stroked(int code, int font, int language, int* width = nullptr) {
  std::vector<StrokePoint> pts;
  int w = -1;
  EXPECT_TRUE(CHRSTR(code, font, language, pts, w)) << font << " " << code;
  if (width) *width = w;
  return pts;
}

TEST(FontZero, LetterAIsTheDocumentedProgram) {
  const std::vector<StrokePoint> want = {{1, 2, 6}, {1, 4, 0}, {0, 3, 3}, {1, 1, 3}};
  EXPECT_EQ(font0('A'), want);
}

TEST(FontZero, EveryPrintableCodeDrawsInsideItsCellAndBody) {
  // The body is 4 x 6 grid units; descenders reach 2 below the base line,
  // accents of capitals 2 above the body.
  for (int lang = 1; lang <= kFontLanguages; ++lang)
    for (int code : printableCodes()) {
      if (lang != 2 && !isNationalCode(code)) continue;
      const auto pts = font0(code, lang);
      EXPECT_TRUE(draws(pts)) << "code " << code << " language " << lang;
      for (const StrokePoint& p : pts) {
        EXPECT_TRUE(p.x >= 0 && p.x <= 4 && p.y >= -2 && p.y <= 8)
            << "code " << code << " language " << lang << " point " << p.x << "," << p.y;
      }
    }
  EXPECT_FALSE(draws(font0(' ')));
  EXPECT_FALSE(draws(font0(160)));
  for (int code : {0, 31, 127, 128, 159}) EXPECT_EQ(font0(code), font0(' ')) << code;
}

TEST(FontOne, EveryPrintableCodeDrawsInsideItsCellAndBody) {
  // Ink within the step width, from the text box's depth (a quarter of the
  // body height: 5 units) to the body height (20 of the design's 21).
  for (int lang = 1; lang <= kFontLanguages; ++lang)
    for (int code : printableCodes()) {
      if (lang != 2 && !isNationalCode(code)) continue;
      int width = 0;
      const auto pts = stroked(code, 1, lang, &width);
      EXPECT_TRUE(draws(pts)) << "code " << code << " language " << lang;
      EXPECT_GT(width, 0) << code;
      for (const StrokePoint& p : pts) {
        EXPECT_TRUE(p.x >= 0 && p.x <= width && p.y >= -5 && p.y <= 20)
            << "code " << code << " language " << lang << " point " << p.x << "," << p.y << " width " << width;
      }
    }
}

TEST(StrokeFonts, EveryCarriedCodeOfFontsOneToSevenDecodes) {
  for (int font = 1; font <= 7; ++font)
    for (int code = 32; code <= kFontHighestCodes[font - 1]; ++code) {
      if (fontEntry(font, code) == 0) continue;
      int width = 0;
      const auto pts = stroked(code, font, 2, &width);
      EXPECT_GE(width, 0);
      // The blanks: space, DEL and the Latin-1 no-break space (160 is a
      // Greek letter in font 6).
      const bool blank = code == 32 || code == 127 || (code == 160 && font <= 4);
      EXPECT_EQ(draws(pts), !blank) << "font " << font << " code " << code;
    }
}

TEST(StrokeFonts, EveryNationalEntryResolvesToTheCharacterOfItsLanguage) {
  // Language 4 puts the German letters at [ \ ] { | } ~ and the section
  // sign at @; language 9 the Danish and Norwegian ones; languages 1 and 2
  // keep ASCII.
  struct Case {
    int language;
    int code;
    int drawnAs;
  };
  const Case cases[] = {{4, '[', 196}, {4, '~', 223}, {4, '@', 167}, {9, '\\', 216}, {9, '}', 229},
                        {3, '#', 163}, {8, '$', 164},  {3, '~', 175}, {7, ']', 191},  {11, '^', 238}};
  for (int font = 0; font <= kLastNationalFont; ++font) {
    auto glyph = [&](int code, int lang) { return font == 0 ? font0(code, lang) : stroked(code, font, lang); };
    for (int lang = 1; lang <= kFontLanguages; ++lang)
      for (int code : kNationalCodes) EXPECT_TRUE(draws(glyph(code, lang))) << font << " " << lang << " " << code;
    for (const Case& c : cases) EXPECT_EQ(glyph(c.code, c.language), glyph(c.drawnAs, 2)) << font << " " << c.code;
    // Languages 1 and 2 draw the ASCII characters, which are not the
    // Latin-1 letters of the other languages.
    EXPECT_EQ(glyph('[', 1), glyph('[', 2));
    EXPECT_NE(glyph('[', 2), glyph(196, 2));
    // Language 0 and numbers above 11 mean language 2.
    for (int code : kNationalCodes) {
      EXPECT_EQ(glyph(code, 0), glyph(code, 2));
      EXPECT_EQ(glyph(code, 12), glyph(code, 2));
    }
  }
  // Fonts 5-7 have no national variants.
  std::vector<StrokePoint> a, b;
  int wa = 0, wb = 0;
  CHRSTR('[', 5, 4, a, wa);
  CHRSTR('[', 5, 2, b, wb);
  EXPECT_EQ(a, b);
}

TEST(StrokeFonts, CodesAFontLacksAreBlanksAndBadFontsAreRefused) {
  int width = 0, blank = 0;
  std::vector<StrokePoint> pts;
  CHRSTR(' ', 5, 2, pts, blank);
  EXPECT_TRUE(CHRSTR(200, 5, 2, pts, width));
  EXPECT_TRUE(pts.empty());
  EXPECT_EQ(width, blank);
  EXPECT_TRUE(CHRSTR(200, 6, 2, pts, width));
  EXPECT_TRUE(pts.empty());
  EXPECT_FALSE(CHRSTR('A', 0, 2, pts, width));
  EXPECT_FALSE(CHRSTR('A', 8, 2, pts, width));
  EXPECT_EQ(CHRBYT(-1), 0);
  EXPECT_EQ(CHRBYT(static_cast<int>(font0Words().size()) * 2), 0);
  EXPECT_EQ(CHRIDX(300, 2), CHRIDX(' ', 2));
}

TEST(StrokeFonts, AccentedLettersShareTheirBaseLetter) {
  // The accented letter draws its base letter's strokes and more.
  for (int font = 0; font <= 4; ++font) {
    auto glyph = [&](int code) { return font == 0 ? font0(code) : stroked(code, font, 2); };
    const auto e = glyph('e'), eAcute = glyph(233);
    ASSERT_GT(eAcute.size(), e.size()) << font;
    EXPECT_TRUE(std::equal(e.begin(), e.end(), eAcute.begin())) << font;
  }
}

TEST(Pieces, FontsOneToSevenStepByTheirWidths) {
  const std::string text = "Wij";
  const std::vector<unsigned char> codes(text.begin(), text.end());
  for (int font = 1; font <= 7; ++font) {
    int sum = 0;
    for (unsigned char c : codes) {
      int w = 0;
      std::vector<StrokePoint> pts;
      CHRSTR(c, font, 2, pts, w);
      sum += w;
    }
    EXPECT_EQ(FNTADV(codes, font, 2), sum);
    std::vector<PiecePoint> pts;
    EXPECT_EQ(STRFNT(codes, font, 2, pts), sum);
    ASSERT_FALSE(pts.empty());
    EXPECT_EQ(pts.back().pen, 0);
    EXPECT_DOUBLE_EQ(pts.back().cell, sum / 21.0);
    EXPECT_EQ(pts.back().x, 0);
    EXPECT_EQ(pts.back().y, 0);
    std::vector<PiecePoint> same;
    EXPECT_DOUBLE_EQ(pieceStrokes(codes, font, 2, same), sum / 21.0);
    EXPECT_EQ(same.size(), pts.size());
  }
  EXPECT_EQ(FNTADV(codes, 0, 2), 0);
}

TEST(Pieces, FontZeroCellsAreOneWidthApart) {
  const std::vector<unsigned char> codes = {'A', 'B'};
  std::vector<PiecePoint> pts;
  EXPECT_DOUBLE_EQ(pieceStrokes(codes, 0, 2, pts), 2.0);
  const auto a = font0('A'), b = font0('B');
  // A move to the piece start, A's strokes, a move to the next cell, B's
  // strokes, a move to the piece end.
  ASSERT_EQ(pts.size(), a.size() + b.size() + 3);
  EXPECT_EQ(pts[0].pen, 0);
  EXPECT_EQ(pts[0].cell, 0);
  EXPECT_EQ(pts[0].x, 0);
  EXPECT_EQ(pts[1].pen, 1) << "A starts by drawing from the cell origin";
  EXPECT_EQ(pts[1].cell, 0);
  EXPECT_EQ(pts[a.size() + 1].pen, 0);
  EXPECT_EQ(pts[a.size() + 1].cell, 1);
  EXPECT_EQ(pts[a.size() + 2].cell, 1);
  EXPECT_EQ(pts[a.size() + 2].x, b[0].x);
  EXPECT_EQ(pts.back().cell, 2);
}

TEST(Pieces, OffsetsFollowUnitsShearAndDirection) {
  struct Case {
    int font;
    PiecePoint point;
    CharFrame frame;
    double x, y;
  };
  const CharFrame plain{1, 1, 0.7, 0.5, 0, 1, 0};
  const Case cases[] = {
      // Font 0: the body's top right corner is P1 * W across, P2 * H up.
      {0, {1, 0, 4, 6}, plain, 0.7, 0.5},
      {0, {1, 2, 4, 6}, plain, 2.7, 0.5},
      // Shear moves a point along the direction by shear * height.
      {0, {1, 0, 4, 6}, {1, 1, 0.7, 0.5, 1.0, 1, 0}, 1.2, 0.5},
      // Writing upwards turns the cell a quarter left.
      {0, {1, 1, 4, 6}, {1, 1, 0.7, 0.5, 0, 0, 1}, -0.5, 1.7},
      // Fonts 1-7: 21 design units are one W * P1 / 0.7 across, P2 * H up.
      {1, {1, 0, 21, 21}, {2, 4, 0.7, 0.5, 0, 1, 0}, 2.0, 2.0},
      {3, {1, 1, 21, -21}, {2, 4, 0.35, 0.25, 0, 1, 0}, 3.0, -1.0},
  };
  for (const Case& c : cases) {
    const StrokeOffset o = strokeOffset(c.frame, c.font, c.point);
    EXPECT_NEAR(o.x, c.x, 1e-12);
    EXPECT_NEAR(o.y, c.y, 1e-12);
  }
}

}  // namespace
}  // namespace trevan
