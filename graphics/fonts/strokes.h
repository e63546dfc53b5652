// Stroke characters from the font tables: the table-level routines that turn
// character codes into move/draw points in the units of a character cell,
// before any transformation.
//
// Font 0 points are on its grid (x unit W * P1 / 4, y unit H * P2 / 6, the
// origin at the cell's lower left on the base line). Points of fonts 1-7 are
// in design units (x unit W * P1 / (21 * 0.7), y unit H * P2 / 21), measured
// from the cell's left edge and the base line (the stroke words' x - 10 and
// y - 11). A piece of text is laid out as cells one after the other along
// the writing direction: font 0 cells are W apart, cells of fonts 1-7 their
// character's step width * W / 21. The software-character output then only
// has to place each point with strokeOffset() and send it through the point
// pipeline, pen 1 draw and 0 move.
#pragma once

#include <span>
#include <vector>

namespace trevan {

// One pen step of a character.
struct StrokePoint {
  int pen = 0;  // 1 draw to the point, 0 move to it
  int x = 0;    // grid (font 0) or design (fonts 1-7) units right of the cell's origin
  int y = 0;    // grid or design units above the base line
  bool operator==(const StrokePoint&) const = default;
};

// One pen step of a piece of text.
struct PiecePoint {
  int pen = 0;      // 1 draw, 0 move
  double cell = 0;  // distance of the character's cell origin from the piece start, in character widths W
  int x = 0;        // point in the cell, as StrokePoint
  int y = 0;        // point in the cell, as StrokePoint
};

// The character attributes that place stroke points (window units).
struct CharFrame {
  double width = 1;   // character width W
  double height = 1;  // character height H
  double p1 = 0.7;    // part of W the character body takes
  double p2 = 0.5;    // part of H the character body takes
  double shear = 0;   // x offset per unit of height
  double dx = 1;      // writing direction
  double dy = 0;
};

// An offset in window units.
struct StrokeOffset {
  double x = 0;
  double y = 0;
};

// The language whose national variants are drawn for `language`: itself for
// 1-11, else language 2.
int fontLanguage(int language);

// Font 0: the start address of the program of character `code` (0-255;
// other values as a blank) in `language`.
int CHRIDX(int code, int language);
// Font 0: byte `address` of the byte stream; 0 (end of program) outside it.
int CHRBYT(int address);
// Font 0: appends the strokes of character `code` in `language` to
// `points`, starting from the cell origin. False when the program breaks
// off (calls nested more than 8 deep or more than 4096 bytes read); the
// points decoded until then stay.
bool CHRF0(int code, int language, std::vector<StrokePoint>& points);

// The 1-based entry of the width and start tables that holds `code` in font
// 1-7, or 0 when the font does not carry the code.
int fontEntry(int font, int code);
// Fonts 1-7: appends the strokes of character `code` in `language` to
// `points` and sets `width` to its step width in design units; a code the
// font does not carry is drawn as its blank. False for a font outside 1-7
// or a broken stroke program (calls nested more than 8 deep, an address
// outside the font, more than 4096 words read).
bool CHRSTR(int code, int font, int language, std::vector<StrokePoint>& points, int& width);
// Fonts 1-7: the sum of the step widths of `codes`, in design units.
int FNTADV(std::span<const unsigned char> codes, int font, int language);
// Fonts 1-7: appends the points of a piece of text: a move to the first
// cell's origin (the piece start), then each character's strokes in its
// cell, each followed by a move to the next cell's origin (the last one
// ends the piece). Returns the sum of the step widths in design units.
int STRFNT(std::span<const unsigned char> codes, int font, int language, std::vector<PiecePoint>& points);

// Any font 0-7 (others as font 0): the points of a piece as STRFNT gives
// them, font 0 through CHRF0 with cells W apart. Returns the piece's length
// in character widths W (the step vector A is that times W * (DX, DY)).
double pieceStrokes(std::span<const unsigned char> codes, int font, int language, std::vector<PiecePoint>& points);
// Where a piece point lies, from the piece start, in window units: the cell
// origin W * cell along the direction, plus the point sheared and turned
// into the direction (v = x + y * shear along it, y across it).
StrokeOffset strokeOffset(const CharFrame& frame, int font, const PiecePoint& point);

}  // namespace trevan
