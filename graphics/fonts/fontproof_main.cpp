// Proof sheets of the stroke fonts, drawn as the program draws its texts:
// through the graphics system's public routines (CHARC for every glyph and
// label, LINE for the guides) into a window of the screen driver (device
// 72) on the in-memory display, whose surface is then written as a PNG.
//
// For each font 0-7 one sheet: the code chart (codes 32-255, sixteen a row,
// behind each glyph the box DATCBX gives for it and its base line), the
// twelve national positions of each language 1-11 (fonts 0-4) and a few
// lines of running text, one sheared and one at the size of the menus.
//
// Usage: fontproof [OUTPUT_FOLDER]   (default: the working folder)
// Writes font0.png ... font7.png; exit code 1 when a file cannot be written.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "graphics/core/characters.h"
#include "graphics/core/colour.h"
#include "graphics/core/devices.h"
#include "graphics/core/entry.h"
#include "graphics/core/transform.h"
#include "graphics/drivers/screen/window_table.h"
#include "graphics/fonts/font_tables.h"
#include "platform/winsys.h"

namespace {

using namespace trevan;

// Layout of a sheet, in pixels (y downwards, as on the PNG).
constexpr double kMargin = 24;      // border of the sheet
constexpr double kColumn = 88;      // width of a chart column
constexpr double kRow = 92;         // height of a chart row
constexpr float kGlyphW = 48;       // character width W of the chart glyphs
constexpr float kGlyphH = 72;       // character height H of the chart glyphs
constexpr float kLabelW = 9;        // character width of the labels
constexpr float kLabelH = 14;       // character height of the labels
constexpr int kColumns = 16;        // codes per chart row
constexpr float kTextW = 22;        // character width of the running text
constexpr float kTextH = 40;        // character height of the running text

// Colour indices of the sheet (the light scheme: 0 white, 1 black).
constexpr int kInk = 1;
constexpr int kBox = 2;
constexpr int kBase = 3;
constexpr int kLabel = 4;
constexpr int kHeading = 5;

// Face names of fonts 0-7, for the titles.
constexpr const char* kFaceNames[] = {"grid", "simplex", "duplex", "complex", "triplex", "script", "greek", "italic"};

// The sheet being drawn: its height in pixels, for turning y downwards
// into the window's y upwards.
double gSheetHeight = 0;

// `text` with the escape character doubled, so that CHARC writes it as it stands.
std::string literal(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '*') out += c;
  }
  return out;
}

// Writes `text` in `font` and `language` with its start at (x, y) of the
// sheet, character width `w` and height `h`, in colour `colour`.
void write(std::string_view text, int font, int language, double x, double y, float w, float h,
           int colour = kInk) {
  COTIND(colour);
  CFONT(font);
  CLANG(language);
  CSIZES(w, h);
  LINE(static_cast<float>(x), static_cast<float>(gSheetHeight - y), 0);
  CHARC(literal(text));
}

// Draws a line on the sheet from (x0, y0) to (x1, y1) in `colour`.
void rule(double x0, double y0, double x1, double y1, int colour) {
  COTIND(colour);
  LINE(static_cast<float>(x0), static_cast<float>(gSheetHeight - y0), 0);
  LINE(static_cast<float>(x1), static_cast<float>(gSheetHeight - y1), 1);
}

// One glyph with its guides: the box DATCBX gives for it (from the length
// DATCXC measures) and its base line.
void glyph(int code, int font, int language, double x, double y) {
  const std::string text = literal(std::string(1, static_cast<char>(code)));
  CFONT(font);
  CLANG(language);
  CSIZES(kGlyphW, kGlyphH);
  float length = 0;
  int lines = 0;
  DATCXC(text, length, lines);
  float xo = 0, yo = 0;
  std::array<float, 4> cx{}, cy{};
  const float base = static_cast<float>(gSheetHeight - y);
  DATCBX(static_cast<float>(x), base, length, lines, xo, yo, cx, cy);
  COTIND(kBox);
  LINE(cx[3], cy[3], 0);
  for (int k = 0; k < 4; ++k) LINE(cx[k], cy[k], 1);
  rule(x - 4, y, x + kGlyphW + 4, y, kBase);
  write(std::string(1, static_cast<char>(code)), font, language, x, y, kGlyphW, kGlyphH);
}

// The code chart: codes 32-255, sixteen a row, each with its number.
double drawChart(int font, double top) {
  for (int code = 32; code < 256; ++code) {
    const int i = code - 32;
    const double cx = kMargin + (i % kColumns) * kColumn;
    const double cy = top + (i / kColumns) * kRow;
    write(std::to_string(code), 0, 2, cx, cy + kLabelH * 0.5, kLabelW, kLabelH, kLabel);
    glyph(code, font, 2, cx + 20, cy + kRow - 30);
  }
  return top + ((256 - 32) / kColumns) * kRow;
}

// The national positions: per language a row of the twelve characters.
double drawNational(int font, double top) {
  write("National positions (# $ @ [ \\ ] ^ ` { | } ~) of languages 1-11:", 1, 1, kMargin, top + 24, 12, 28,
        kHeading);
  top += 40;
  for (int lang = 1; lang <= kFontLanguages; ++lang) {
    const double cy = top + (lang - 1) * kRow;
    write("language " + std::to_string(lang), 0, 2, kMargin, cy + kRow - 30, kLabelW, kLabelH, kLabel);
    for (int k = 0; k < 12; ++k) glyph(kNationalCodes[k], font, lang, kMargin + (k + 2) * kColumn + 20, cy + kRow - 30);
  }
  return top + kFontLanguages * kRow;
}

// Lines of running text, one sheared, and one at the size of the menus.
void drawSamples(int font, double top) {
  const char* lines[] = {
      "The quick brown fox jumps over the lazy dog. 0123456789",
      "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! (a+b)*c/d = 42%",
      "\xC0 bient\xF4t, na\xEFve fa\xE7" "ade; Stra\xDF" "e, K\xF6ln, \xC5ngstr\xF6m, \xD8re, Espa\xF1" "a",
  };
  double y = top + kTextH;
  for (const char* line : lines) {
    write(line, font, 2, kMargin, y, kTextW, kTextH);
    y += kTextH;
  }
  CSHEA(0.3F);
  write("Sheared: The quick brown fox jumps over the lazy dog.", font, 2, kMargin, y, kTextW, kTextH);
  CSHEA(0);
  // The size of menu texts in a window of 1000 x 750 pixels (W 1.25 %, H
  // 2.5 % of the window).
  y += kTextH * 0.8;
  write("At menu size: MERGE COPY EXIT HELP  Superelement type number? (1) 0123456789 [ok]", font, 1, kMargin, y,
        12.5F, 18.75F);
}

// Opens device 72 with one window of `width` x `height` pixels in the light
// colour scheme, sets the sheet's colours and a window of pixel units.
void openSheet(int width, int height) {
  const std::array<int, 10> options = {1, 0, 0, width, 0, height, 1, 0, 1, 15};
  NITOPT(options, 10);
  NITDEV(72);
  const std::array<float, 5> red = {0, 0.75F, 1.0F, 0.5F, 0.2F};
  const std::array<float, 5> green = {0, 0.85F, 0.75F, 0.5F, 0.2F};
  const std::array<float, 5> blue = {0, 1.0F, 0.75F, 0.5F, 0.6F};
  COTRGB(kInk, red, green, blue, 5);
  BGNPIC(1);
  const auto s = static_cast<float>(screenWindowTable().at(1).scale);
  WINDW(0, s, 0, s);
}

// Draws the sheet of `font` and writes it as PNG `file`.
bool writeSheet(int font, const std::string& file) {
  const bool national = font <= kLastNationalFont;
  const int width = static_cast<int>(2 * kMargin + kColumns * kColumn);
  const int height =
      static_cast<int>(90 + 14 * kRow + (national ? 40 + kFontLanguages * kRow : 0) + 5.5 * kTextH + 2 * kMargin);
  gSheetHeight = height - 1;
  openSheet(width, height);
  write("Font " + std::to_string(font) + " (" + kFaceNames[font] + ")", 1, 2, kMargin, kMargin + 40, 26, 64);
  double y = drawChart(font, 90);
  if (national) y = drawNational(font, y);
  drawSamples(font, y);
  ENDPIC();
  const bool ok = winsys::openDisplay(false).writePng(screenWindowTable().at(1).handle, file);
  RLSDEV(72);
  if (!ok) std::fprintf(stderr, "fontproof: cannot write %s\n", file.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  // The in-memory display: the sheets are drawn without a screen.
  winsys::openDisplay(false);
  VOPX();
  bool ok = true;
  for (int font = 0; font <= 7; ++font) ok = writeSheet(font, folder + "/font" + std::to_string(font) + ".png") && ok;
  return ok ? 0 : 1;
}
