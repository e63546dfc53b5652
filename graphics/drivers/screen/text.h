// Device text of the drivers that draw with cairo: the font faces of the
// font numbers, the national character sets, the placement of a text along
// its base vector (escapement as a rotation, alignment, continuation after
// the previous text) and its measurement for the text-extent control.
//
// A text order brings its characters and leaves the geometry to two points
// set before it: the base point (where the text runs to from the current
// point) and the height point (the top of its characters). The font's cell
// height follows from the two vectors and the character height factor; a
// text whose font would be less than a pixel high is not drawn. Faces are
// found through fontconfig, which gives the metric-compatible faces for
// "Courier New", "Arial" and "Times New Roman".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "graphics/core/protocol.h"
#include "graphics/drivers/screen/drawing.h"
#include "platform/winsys.h"

namespace trevan {

// FontFaceTable: the face names of font numbers 0-15; fonts 8 to 15 are italic.
inline constexpr std::array<std::string_view, 16> kFontFaceTable = {
    "Courier New",           "Arial",
    "Times New Roman",       "Times New Roman",
    "Courier New Bold",      "Arial Bold",
    "Times New Roman Bold",  "Times New Roman Bold",
    "Courier New Italic",    "Arial Italic",
    "Times New Roman Italic", "Times New Roman Italic",
    "Courier New Bold Italic", "Arial Bold Italic",
    "Times New Roman Bold Italic", "Times New Roman Bold Italic",
};

// The twelve characters the national character sets replace, in table order.
inline constexpr std::array<unsigned char, 12> kNationalPositions = {
    '#', '$', '@', '[', '\\', ']', '^', '`', '{', '|', '}', '~'};

// NationalCharacterSets: the Latin-1 codes of sets 2 to 11 for the twelve
// positions (sets 0 and 1 change nothing).
inline constexpr std::array<std::array<unsigned char, 12>, 10> kNationalCharacterSets = {{
    {35, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 175},     // 2
    {35, 164, 64, 196, 214, 197, 94, 96, 228, 246, 229, 175},    // 3
    {35, 36, 167, 196, 214, 220, 94, 96, 228, 246, 252, 223},    // 4
    {163, 36, 224, 176, 231, 167, 94, 96, 233, 249, 232, 168},   // 5
    {163, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 175},       // 6
    {163, 36, 167, 176, 231, 233, 94, 249, 224, 242, 232, 236},  // 7
    {163, 36, 167, 161, 209, 191, 94, 96, 176, 241, 231, 126},   // 8
    {35, 36, 167, 195, 199, 213, 94, 96, 227, 231, 245, 176},    // 9
    {167, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 126},    // 10
    {35, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252}, // 11
}};

// What fontconfig is asked for font number `number` (0-15; others count as
// 0) with a cell height of `height` pixels and `escapement` tenths of a
// degree: the table's face with "Bold" and "Italic" taken as its style.
winsys::FontSpec fontSpecOf(int number, int height, int escapement);
// `text` with the twelve positions replaced through national set `set`
// (sets below 2 change nothing; sets above 11 count as 11).
std::string applyNationalSet(std::string text, int set);
// The characters of a text order: N of them, two per data word, the first
// in bits 8-15.
std::string textOfOrder(const OrderBlock& order, int count);

// Draws the text of a class-7 function-1 order, `count` characters (its N),
// at the current point.
void drawDeviceText(DrawingState& state, const DrawingTarget& target, const OrderBlock& order,
                    int count);
// The width in pixels of `text` written along the base vector (bx, by)
// with the height vector (hx, hy), both in pixels, as the text order would
// write it; 0 when it would be too small to draw. Draws nothing.
int measureDeviceText(DrawingState& state, const DrawingTarget& target, std::string_view text,
                      double bx, double by, double hx, double hy);

}  // namespace trevan
