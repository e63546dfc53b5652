// The tables of the stroke fonts 0-7, as the build generates them from the
// font sources (font0.txt, national.txt and the Hershey font files); see
// fontgen_main.cpp for how they are made.
//
// Font 0 is a byte code: per character code a start address in a byte
// stream kept as 16-bit words, two bytes a word, the high byte first.
// Fonts 1-7 are 16-bit stroke words (top four bits: 0 end or return, 1 call
// of a signed 12-bit address relative to the font's first word, 2 draw to,
// 3 move to the point x = bits 6-11, y = bits 0-5, both signed 6-bit) with
// a width table and a start table of 1124 entries, one block of entries per
// font. At the twelve national positions fonts 0-4 hold -1 to -12 in place
// of a start, which the national tables resolve per language.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace trevan {

// Entries of the width and start tables (all fonts 1-7 together).
inline constexpr int kFontTableEntries = 1124;
// First entry (1-based) of each font's block, fonts 1-7.
inline constexpr std::array<int, 7> kFontBlockStarts = {1, 193, 385, 577, 769, 865, 1027};
// Highest character code of each font, fonts 1-7.
inline constexpr std::array<int, 7> kFontHighestCodes = {255, 255, 255, 255, 127, 241, 127};
// The character codes of the twelve national positions, in table order.
inline constexpr std::array<int, 12> kNationalCodes = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
// Languages of the national tables (1-11).
inline constexpr int kFontLanguages = 11;
// The language used for 0 and for numbers above 11.
inline constexpr int kDefaultLanguage = 2;
// Fonts that have national variants: 0 to this one.
inline constexpr int kLastNationalFont = 4;
// Design height of fonts 1-7 (the body height P2 * H), and their origin in
// the stroke words: the cell's left edge at x = 10, the base line at y = 11.
inline constexpr int kDesignHeight = 21;
inline constexpr int kDesignLeftEdge = 10;
inline constexpr int kDesignBaseLine = 11;

// Font 0's byte stream, two bytes a word, the high byte first.
std::span<const std::uint16_t> font0Words();
// Font 0's start address by character code 0-255; -1 to -12 at the national
// positions.
std::span<const std::int16_t> font0Index();
// Font 0's start address per language and national position:
// [(language - 1) * 12 + position].
std::span<const std::uint16_t> font0National();
// The stroke words of fonts 1-7, one font after the other.
std::span<const std::uint16_t> strokeWords();
// Index of each font's first stroke word, fonts 1-7, and the end of the
// last: font f's words are [strokeBases()[f - 1], strokeBases()[f]).
std::span<const std::int32_t> strokeBases();
// Step width of each entry in design units; entry e (1-based) at [e - 1];
// -1 to -12 at the national positions of fonts 1-4.
std::span<const std::int16_t> fontWidths();
// Start of each entry's strokes, relative to the font's first word; entry e
// at [e - 1]; -1 to -12 at the national positions of fonts 1-4.
std::span<const std::int16_t> fontStarts();
// Width and start per font 1-4, language and national position:
// [((font - 1) * 11 + language - 1) * 12 + position].
std::span<const std::int16_t> nationalWidths();
std::span<const std::int16_t> nationalStarts();

}  // namespace trevan
