// Characters of the graphics core: the character attributes, the routines
// that set them, the output of character strings (CHARC) and the extent
// routines the picture library lays its texts out with (DATCXC, DATCBX).
//
// A string is drawn at the current point, one piece of at most 80
// characters after the other. By default (SOFCHA 1) the core draws the
// characters itself as strokes of the stroke fonts (graphics/fonts), each
// stroke a relative step through the point pipeline, so characters are
// transformed and clipped like lines. With SOFCHA 0 a piece goes to the
// device as device text: the set, font and proportions as orders when they
// changed, two placement points (the height point, then the base point at
// the end of the run) and the characters two to a word.
//
// Escape sequences in a string, after the escape character ("*" unless
// CESCAP changed it): "N" new line, "C" back to the line start, "L" lower
// case, "U" case as given, "S" upper half (128 added) for the next
// character, "." end of the string, "P" nothing, the escape character twice
// itself. Text codes are Latin-1 bytes, read unsigned.
//
// The files: characters.cpp (the state, the attribute routines, DATCBX),
// text_scan.cpp (the scanner and DATCXC), text_output.cpp (CHARC and the
// software and device output of pieces).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace trevan {

// Error code of an illegal escape sequence or three NULs in a row (error
// number * 10 + severity).
inline constexpr int kErrIllegalControl = 172;

// Most character codes in one piece of a string.
inline constexpr int kPieceCodes = 80;

// Statuses of the string scanner.
inline constexpr int kScanFull = 1;       // the piece holds 80 codes; more follow
inline constexpr int kScanEnd = 2;        // the end of the string
inline constexpr int kScanLineStart = 3;  // back to the start of the line
inline constexpr int kScanNewLine = 4;    // on to the start of the next line
inline constexpr int kScanError = 6;      // illegal escape or three NULs: the rest is dropped

// Capability bits of a device that the character code reads.
inline constexpr int kCapabilityDeviceStrokes = 2;  // bit 1: draws font-0 strokes from a matrix
inline constexpr int kCapabilityTextExtent = 256;   // bit 8: measures text (control 74)

// The character state.
struct CharacterState {
  float width = 0.0125F;          // width W in window units (follows the window until CSIZES)
  float height = 0.025F;          // height H in window units
  float bodyWidth = 0.7F;         // proportion P1: part of W the character body takes
  float bodyHeight = 0.5F;        // proportion P2: part of H the character body takes
  float shear = 0.0F;             // shear S: x offset per unit of height
  float directionX = 1.0F;        // direction cosine DX
  float directionY = 0.0F;        // direction sine DY
  int escape = '*';               // escape character of strings (32-127)
  int software = 1;               // 1 software (stroke) characters, 0 device text
  int languageAsked = 2;          // character set asked by CLANG
  int languageInUse = 2;          // character set in use
  int fontAsked = 0;              // font asked by CFONT
  int fontInUse = 0;              // font in use
  bool sizeSet = false;           // CSIZES has set the size: the window no longer sets it
  int fontSetup = 0;              // set and font: 1 send before next device text, 0 sent, 2 held
  int proportionSetup = 0;        // proportions: as fontSetup
  int justificationSetup = 0;     // justification: as fontSetup
  float justifyX = 0.0F;          // horizontal justification fraction
  float justifyY = 0.0F;          // vertical justification fraction
};

// The character state of the run.
CharacterState& characterState();
// Puts it back to its defaults. For tests.
void resetCharacterStateForTests();

// ---- Public routines -------------------------------------------------------------

// Writes `text` at the current point (needs an open segment).
void CHARC(std::string_view text);
// Chooses software characters (1) or device text (0).
void SOFCHA(int flag);
// Makes the low 8 bits of `code` (32-127) the escape character of strings.
void CESCAP(int code);
// Chooses the character set (language) 0-127: 0 is 2, above 11 draws as 2.
void CLANG(int language);
// Chooses the font 0-127: above 7 draws as font 0.
void CFONT(int font);
// Sets the character width and height, which then no longer follow the window.
void CSIZES(float width, float height);
// Sets the parts P1 of the width and P2 of the height the character body takes.
void CSIZEL(float p1, float p2);
// Sets the shear: the x offset per unit of height.
void CSHEA(float shear);
// The length of the longest line of `text` and its number of lines.
void DATCXC(std::string_view text, float& length, int& lines);
// The box that `lines` lines of length `length` take when written from (x,
// y): its corners from the lower left counter-clockwise, and the point where
// writing would continue.
void DATCBX(float x, float y, float length, int lines, float& xOut, float& yOut,
            std::span<float, 4> cornerX, std::span<float, 4> cornerY);

// ---- Strings in pieces -------------------------------------------------------------

// A step in user coordinates.
struct TextVector {
  float x = 0;
  float y = 0;
};

// One piece of a string: the character codes taken by the scanner.
struct TextPiece {
  std::array<unsigned char, kPieceCodes> codes{};  // the codes, blanks for control codes
  int count = 0;                                   // codes in use

  // The codes in use.
  std::span<const unsigned char> view() const { return std::span(codes).first(count); }
};

// The work on one string: the scanner's place and modes, the piece it took
// last and the way back to the start of the current line.
struct StringWork {
  std::string_view text;      // the string
  std::size_t position = 0;   // next character to take (0-based)
  bool lowerCase = false;     // "L" escape: letters A-Z and [\] become lower case
  bool upperHalf = false;     // "S" escape: 128 is added to the next character
  int nulRun = 0;             // NULs taken in a row
  int status = 0;             // status of the last scan
  TextPiece piece;            // the piece taken last
  TextVector lineOffset;      // the step back to the start of the current line
};

// Where a piece goes: its step and up vectors and how it lies in the window.
struct PieceBox {
  TextVector step;  // step vector A: from the piece's start to where the next begins
  TextVector up;    // up vector U: one character height up, sheared
  int clip = 0;     // 0 inside the window or clipping off, 1 partly, 4 wholly outside
};

// ---- Internal routines -------------------------------------------------------------

// Takes the next piece of `work.text` into `work.piece`; answers the status
// (kScan...). Reports error code 172 for an illegal escape and for three
// NULs in a row.
int STRSCN(StringWork& work);
// Body of CHARC: writes `text` piece by piece.
void STRTXT(std::string_view text);
// Writes the piece of `work` as software characters.
void STRSOF(StringWork& work);
// Writes the piece of `work` as device text.
void STRDEV(StringWork& work);
// The step and up vectors of the piece of `work` and, with clipping on, how
// it lies in the window; moves the line-start offset back by the step.
PieceBox STRBOX(StringWork& work);
// How the parallelogram from the last point plus `from`, spanned by `along`
// and `up`, lies in the window: 0 inside, 4 wholly beyond one boundary, 1
// otherwise.
int CELCLP(TextVector from, TextVector along, TextVector up);
// The outcode of the corner at the step `v` from the last point,
// transformed and divided by its w; every boundary's bit when w is too small.
int CELPNT(TextVector v);
// Sends order class 7 `function` with `codes`, two to a word, the first in
// the high byte.
void TXTORD(int function, std::span<const unsigned char> codes);
// Body of DATCXC.
void TXTEXT(std::string_view text, float& length, int& lines);
// Sends one point through the pipeline with `pen`. Mode 0: the point (x, y,
// z); mode 1: the step (x, y, z) from the current point; modes 2 and 3: a
// placement point for device text at the step (x, y, z) from the user
// current point (2 the base point at the end, 3 the height point). The user
// current point follows in modes 0-2.
void RELPNT(float x, float y, float z, int pen, int mode);
// Sends one stroke step (x, y) from the current point with `pen`, without
// touching the user current point.
void STRPNT(float x, float y, int pen);

// The length of `codes` written with the current attributes: W per
// character, for software characters of fonts 1-7 each character's width.
double pieceLength(std::span<const unsigned char> codes);
// The step vector of `codes`: their length along the writing direction.
TextVector pieceStep(std::span<const unsigned char> codes);
// The up vector U: one character height across the writing direction, sheared.
TextVector upVector();
// Sends the set and font (class 8 functions 12, 13) when they are to be sent.
void sendFontSetup();
// Sends the proportions P1, P2 (class 4 function 7) when they are to be sent.
void sendProportionSetup();
// Sends the justification fractions (class 4 function 4) when they are to be sent.
void sendJustificationSetup();

}  // namespace trevan
