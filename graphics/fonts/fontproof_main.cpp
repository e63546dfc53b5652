// Proof sheets of the stroke fonts: for each font 0-7 one PNG with the code
// chart (codes 32-255, sixteen a row, the cell and body drawn faintly behind
// each glyph), the twelve national positions of each language 1-11 (fonts
// 0-4) and a few lines of running text. The glyphs are drawn from the points
// the font routines decode, placed as the software characters place them.
//
// Usage: fontproof [OUTPUT_FOLDER]   (default: the working folder)
// Writes font0.png ... font7.png; exit code 1 when a file cannot be written.
#include <cairo.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/fonts/font_tables.h"
#include "graphics/fonts/strokes.h"

namespace {

using namespace trevan;

// Layout of a sheet, in pixels.
constexpr double kMargin = 24;      // border of the sheet
constexpr double kColumn = 88;      // width of a chart column
constexpr double kRow = 92;         // height of a chart row
constexpr double kGlyphW = 48;      // character width W of the chart glyphs
constexpr double kGlyphH = 72;      // character height H of the chart glyphs
constexpr double kLabelW = 9;       // character width of the labels
constexpr double kLabelH = 14;      // character height of the labels
constexpr int kColumns = 16;        // codes per chart row
constexpr double kTextW = 22;       // character width of the running text
constexpr double kTextH = 40;       // character height of the running text

// Face names of fonts 0-7, for the titles.
constexpr const char* kFaceNames[] = {"grid", "simplex", "duplex", "complex", "triplex", "script", "greek", "italic"};

// Draws `text` (Latin-1 bytes) in `font` with its cell origin at (x, y),
// y downwards on the sheet, character width `w` and height `h`.
void drawText(cairo_t* cr, const std::string& text, int font, int language, double x, double y, double w, double h,
              double shear = 0) {
  std::vector<PiecePoint> points;
  const std::vector<unsigned char> codes(text.begin(), text.end());
  pieceStrokes(codes, font, language, points);
  const CharFrame frame{w, h, 0.7, 0.5, shear, 1, 0};
  for (const PiecePoint& p : points) {
    const StrokeOffset o = strokeOffset(frame, font, p);
    if (p.pen) cairo_line_to(cr, x + o.x, y - o.y);
    else cairo_move_to(cr, x + o.x, y - o.y);
  }
  cairo_stroke(cr);
}

// Faint guides behind one chart glyph: the base line, the body and the step
// of the character (font 0: its 4 x 6 grid body; fonts 1-7: the design
// box from depth 5 to height 20, as wide as the step width).
void drawGuides(cairo_t* cr, int font, int code, double x, double y) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  if (font == 0) {
    cairo_set_source_rgb(cr, 0.75, 0.85, 1.0);
    cairo_rectangle(cr, x, y - kGlyphH * 0.5, kGlyphW * 0.7, kGlyphH * 0.5);
    cairo_stroke(cr);
  } else {
    std::vector<StrokePoint> pts;
    int width = 0;
    CHRSTR(code, font, 2, pts, width);
    const double xu = kGlyphW / kDesignHeight, yu = kGlyphH * 0.5 / kDesignHeight;
    cairo_set_source_rgb(cr, 0.75, 0.85, 1.0);
    cairo_rectangle(cr, x, y - 20 * yu, width * xu, 25 * yu);
    cairo_stroke(cr);
  }
  cairo_set_source_rgb(cr, 1.0, 0.75, 0.75);
  cairo_move_to(cr, x - 4, y);
  cairo_line_to(cr, x + kGlyphW + 4, y);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The code chart: codes 32-255, sixteen a row, each with its number.
double drawChart(cairo_t* cr, int font, double top) {
  for (int code = 32; code < 256; ++code) {
    const int i = code - 32;
    const double cx = kMargin + (i % kColumns) * kColumn;
    const double cy = top + (i / kColumns) * kRow;
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_set_line_width(cr, 1);
    drawText(cr, std::to_string(code), 0, 2, cx, cy + kLabelH * 0.5, kLabelW, kLabelH);
    const double ox = cx + 20, base = cy + kRow - 30;
    drawGuides(cr, font, code, ox, base);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1.6);
    drawText(cr, std::string(1, static_cast<char>(code)), font, 2, ox, base, kGlyphW, kGlyphH);
  }
  return top + ((256 - 32) / kColumns) * kRow;
}

// The national positions: per language a row of the twelve characters.
double drawNational(cairo_t* cr, int font, double top) {
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.6);
  cairo_set_line_width(cr, 1.4);
  drawText(cr, "National positions (# $ @ [ \\ ] ^ ` { | } ~) of languages 1-11:", 1, 1, kMargin, top + 24, 12,
           28);
  top += 40;
  for (int lang = 1; lang <= kFontLanguages; ++lang) {
    const double cy = top + (lang - 1) * kRow;
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_set_line_width(cr, 1);
    drawText(cr, "language " + std::to_string(lang), 0, 2, kMargin, cy + kRow - 30, kLabelW, kLabelH);
    for (int k = 0; k < 12; ++k) {
      const double ox = kMargin + (k + 2) * kColumn + 20, base = cy + kRow - 30;
      drawGuides(cr, font, kNationalCodes[k], ox, base);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 1.6);
      drawText(cr, std::string(1, static_cast<char>(kNationalCodes[k])), font, lang, ox, base, kGlyphW, kGlyphH);
    }
  }
  return top + kFontLanguages * kRow;
}

// Lines of running text, the last one sheared.
double drawSamples(cairo_t* cr, int font, double top) {
  const char* lines[] = {
      "The quick brown fox jumps over the lazy dog. 0123456789",
      "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG! (a+b)*c/d = 42%",
      "\xC0 bient\xF4t, na\xEFve fa\xE7" "ade; Stra\xDF" "e, K\xF6ln, \xC5ngstr\xF6m, \xD8re, Espa\xF1" "a",
  };
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1.4);
  double y = top + kTextH;
  for (const char* line : lines) {
    drawText(cr, line, font, 2, kMargin, y, kTextW, kTextH);
    y += kTextH;
  }
  drawText(cr, "Sheared: The quick brown fox jumps over the lazy dog.", font, 2, kMargin, y, kTextW, kTextH, 0.3);
  // The size of menu texts in a window of 1000 x 750 pixels (W 1.25 %, H
  // 2.5 % of the window), thin lines.
  y += kTextH * 0.8;
  cairo_set_line_width(cr, 1);
  drawText(cr, "At menu size: MERGE COPY EXIT HELP  Superelement type number? (1) 0123456789 [ok]", font, 1, kMargin, y,
           12.5, 18.75);
  return y + kTextH * 0.5;
}

// Draws the sheet of `font` and writes it as PNG `file`.
bool writeSheet(int font, const std::string& file) {
  const bool national = font <= kLastNationalFont;
  const double width = 2 * kMargin + kColumns * kColumn;
  const double height = 90 + 14 * kRow + (national ? 40 + kFontLanguages * kRow : 0) + 5.5 * kTextH + 2 * kMargin;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height));
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 2);
  drawText(cr, "Font " + std::to_string(font) + " (" + kFaceNames[font] + ")", 1, 2, kMargin, kMargin + 40, 26, 64);
  double y = drawChart(cr, font, 90);
  if (national) y = drawNational(cr, font, y);
  drawSamples(cr, font, y);

  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "fontproof: cannot write %s\n", file.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  bool ok = true;
  for (int font = 0; font <= 7; ++font) ok = writeSheet(font, folder + "/font" + std::to_string(font) + ".png") && ok;
  return ok ? 0 : 1;
}
