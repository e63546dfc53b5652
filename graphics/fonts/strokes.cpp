// Stroke characters from the font tables: national variants, the font-0
// byte programs, the stroke words of fonts 1-7 and the layout of a piece of
// text in cells.
#include "graphics/fonts/strokes.h"

#include <array>
#include <cstdint>

#include "graphics/fonts/font_tables.h"

namespace trevan {

namespace {

// Deepest nesting of subroutine calls a character may make.
constexpr int kMaxCallDepth = 8;
// Most bytes (font 0) or words (fonts 1-7) one character may read.
constexpr int kMaxSteps = 4096;

// A grid value m of font 0: 0-10 as is, 11-15 as -1 to -5.
int gridValue(int m) { return m <= 10 ? m : 10 - m; }

// A signed 6-bit field.
int signed6(int v) { return (v & 32) ? (v & 63) - 64 : (v & 63); }

// A signed 12-bit field.
int signed12(int v) { return (v & 0x800) ? (v & 0xFFF) - 0x1000 : (v & 0xFFF); }

}  // namespace

int fontLanguage(int language) { return language >= 1 && language <= kFontLanguages ? language : kDefaultLanguage; }

// The index holds a start address, or -k-1 for national position k, which is looked up in twelve
// entries per language; e.g. -3 in language 4 reads entry (4-1)*12+2 = 38.
int CHRIDX(int code, int language) {
  const auto index = font0Index();
  if (code < 0 || code > 255) code = ' ';
  const int start = index[code];
  if (start >= 0) return start;
  return font0National()[(fontLanguage(language) - 1) * 12 + (-start - 1)];
}

// Two bytes per word, the even address the high byte: address 5 is the low byte of word 2. The 0
// returned outside the stream reads as an end of program, so a stray address stops the decoder.
int CHRBYT(int address) {
  const auto words = font0Words();
  if (address < 0 || address >= static_cast<int>(words.size()) * 2) return 0;
  const std::uint16_t w = words[address / 2];
  return address % 2 == 0 ? w >> 8 : w & 0xFF;
}

// Bytes below 32 end the character or return from a call. Bytes from 128 call the address formed
// from the low nibble and the next byte. Others set x (kind 1), y (kind 2), or y and then x from
// the next byte (kind 3), with bit 4 as the pen. E.g. 82 is kind 2, value 2, pen 1: draw to y 2
// with x unchanged.
bool CHRF0(int code, int language, std::vector<StrokePoint>& points) {
  std::array<int, kMaxCallDepth> returns{};
  int depth = 0;
  int at = CHRIDX(code, language);
  int x = 0, y = 0;
  for (int steps = 0; steps < kMaxSteps; ++steps) {
    const int r = CHRBYT(at++);
    if (r < 32) {
      if (depth == 0) return true;
      at = returns[--depth];
    } else if (r >= 128) {
      // The target is read before the depth check: 0x83 followed by 16 gives 3*256+16 = 784.
      const int target = (r % 16) * 256 + CHRBYT(at++);
      if (depth == kMaxCallDepth) return false;
      returns[depth++] = at;
      at = target;
    } else {
      const int kind = r / 32;
      const int value = gridValue(r % 16);
      if (kind == 1) {
        x = value;
      } else {
        y = value;
        if (kind == 3) x = gridValue(CHRBYT(at++) % 16);
      }
      points.push_back({(r >> 4) & 1, x, y});
    }
  }
  return false;
}

// Codes 32-127 are contiguous in every font. Fonts 1-4 continue with 160 upwards after 96 entries,
// so 128-159 give 0. Font 6 runs 32-175 contiguously, then 224 upwards after 144 entries: code 230
// gives block+150.
int fontEntry(int font, int code) {
  if (font < 1 || font > 7 || code < 32 || code > kFontHighestCodes[font - 1]) return 0;
  const int block = kFontBlockStarts[font - 1];
  if (code < 128) return block + code - 32;
  if (font <= 4) return code >= 160 ? block + 96 + code - 160 : 0;
  if (font == 6) {
    if (code <= 175) return block + code - 32;
    return code >= 224 ? block + 144 + code - 224 : 0;
  }
  return 0;
}

namespace {

// Width and start (relative to the font's first word) of `code` in font
// 1-7, the national variant resolved, a code the font lacks as its blank.
std::pair<int, int> resolveEntry(int code, int font, int language) {
  int entry = fontEntry(font, code);
  // A code the font lacks takes the space's entry; the tables are 1-based, hence entry - 1.
  if (entry == 0) entry = fontEntry(font, ' ');
  int width = fontWidths()[entry - 1];
  int start = fontStarts()[entry - 1];
  // A negative start marks a national position. The national tables hold eleven languages of
  // twelve per font: font 2, language 4, position 0 is ((1*11)+3)*12 = 168.
  if (start < 0 && font <= kLastNationalFont) {
    const int at = ((font - 1) * kFontLanguages + fontLanguage(language) - 1) * 12 + (-start - 1);
    width = nationalWidths()[at];
    start = nationalStarts()[at];
  }
  return {width, start};
}

}  // namespace

// The top nibble of a word is 0 to end or return, 1 to call base plus a signed 12-bit offset, 2 to
// draw and 3 to move. Bits 6-11 carry signed x and bits 0-5 signed y. Each read is kept within
// this font's own words.
bool CHRSTR(int code, int font, int language, std::vector<StrokePoint>& points, int& width) {
  width = 0;
  if (font < 1 || font > 7) return false;
  const auto [w, start] = resolveEntry(code, font, language);
  width = w;
  const auto words = strokeWords();
  const int base = strokeBases()[font - 1];
  const int end = strokeBases()[font];
  std::array<int, kMaxCallDepth> returns{};
  int depth = 0;
  int at = base + start;
  for (int steps = 0; steps < kMaxSteps; ++steps) {
    if (at < base || at >= end) return false;
    const std::uint16_t word = words[at++];
    switch (word >> 12) {
      case 0:
        if (depth == 0) return true;
        at = returns[--depth];
        break;
      case 1:
        if (depth == kMaxCallDepth) return false;
        returns[depth++] = at;
        at = base + signed12(word);
        break;
      case 2:
      case 3:
        points.push_back({(word >> 12) == 2 ? 1 : 0, signed6(word >> 6) - kDesignLeftEdge,
                          signed6(word) - kDesignBaseLine});
        break;
      default:
        return false;
    }
  }
  return false;
}

int FNTADV(std::span<const unsigned char> codes, int font, int language) {
  if (font < 1 || font > 7) return 0;
  int sum = 0;
  for (const unsigned char c : codes) sum += resolveEntry(c, font, language).first;
  return sum;
}

// Each cell starts at the sum of the preceding widths over kDesignHeight, in W: after widths 20
// and 10 the third cell is at 30/21. Whatever points and width CHRSTR leaves are used as they
// stand.
int STRFNT(std::span<const unsigned char> codes, int font, int language, std::vector<PiecePoint>& points) {
  int sum = 0;
  std::vector<StrokePoint> strokes;
  points.push_back({0, 0, 0, 0});
  for (const unsigned char c : codes) {
    strokes.clear();
    int width = 0;
    CHRSTR(c, font, language, strokes, width);
    const double cell = static_cast<double>(sum) / kDesignHeight;
    for (const StrokePoint& p : strokes) points.push_back({p.pen, cell, p.x, p.y});
    sum += width;
    points.push_back({0, static_cast<double>(sum) / kDesignHeight, 0, 0});
  }
  return sum;
}

// Font 0 has no widths: each character takes exactly one cell, so the length is the character
// count.
double pieceStrokes(std::span<const unsigned char> codes, int font, int language, std::vector<PiecePoint>& points) {
  if (font >= 1 && font <= 7) return static_cast<double>(STRFNT(codes, font, language, points)) / kDesignHeight;
  std::vector<StrokePoint> strokes;
  int cell = 0;
  points.push_back({0, 0, 0, 0});
  for (const unsigned char c : codes) {
    strokes.clear();
    CHRF0(c, language, strokes);
    for (const StrokePoint& p : strokes) points.push_back({p.pen, static_cast<double>(cell), p.x, p.y});
    ++cell;
    points.push_back({0, static_cast<double>(cell), 0, 0});
  }
  return cell;
}

// Font 0 steps are W*P1/4 across and H*P2/6 up. The sheared point is then turned by (dx, dy). E.g.
// cell 1, point (4,6), P1 0.7, P2 0.5, W and H 1, direction (0,1): up 0.5, along 1.7, offset
// (-0.5, 1.7).
StrokeOffset strokeOffset(const CharFrame& f, int font, const PiecePoint& p) {
  const bool grid = font < 1 || font > 7;
  const double xUnit = grid ? f.width * f.p1 / 4 : f.width * f.p1 / (kDesignHeight * 0.7);
  const double yUnit = grid ? f.height * f.p2 / 6 : f.height * f.p2 / kDesignHeight;
  const double up = p.y * yUnit;
  const double along = p.cell * f.width + p.x * xUnit + up * f.shear;
  return {along * f.dx - up * f.dy, along * f.dy + up * f.dx};
}

}  // namespace trevan
