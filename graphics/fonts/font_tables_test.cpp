// Tests of the generated font tables: their sizes and blocks, the national
// markers, and font 0's byte programs, whose subroutine calls must all end.
#include "graphics/fonts/font_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "graphics/fonts/strokes.h"

namespace trevan {
namespace {

bool isNationalCode(int code) {
  return std::find(kNationalCodes.begin(), kNationalCodes.end(), code) != kNationalCodes.end();
}

TEST(FontTables, SizesAndBlocks) {
  EXPECT_EQ(fontWidths().size(), 1124u);
  EXPECT_EQ(fontStarts().size(), 1124u);
  ASSERT_EQ(strokeBases().size(), 8u);
  EXPECT_EQ(strokeBases()[0], 0);
  EXPECT_TRUE(std::is_sorted(strokeBases().begin(), strokeBases().end()));
  EXPECT_EQ(static_cast<std::size_t>(strokeBases()[7]), strokeWords().size());
  EXPECT_EQ(font0Index().size(), 256u);
  EXPECT_EQ(font0National().size(), 11u * 12u);
  EXPECT_EQ(nationalWidths().size(), 4u * 11u * 12u);
  EXPECT_EQ(nationalStarts().size(), 4u * 11u * 12u);

  // Each block starts with the blank, ends with the font's highest code at
  // the entry before the next block; font 7 has two spare entries after
  // code 127.
  const int blockEnd[] = {192, 384, 576, 768, 864, 1026, 1122};
  for (int font = 1; font <= 7; ++font) {
    SCOPED_TRACE("font " + std::to_string(font));
    EXPECT_EQ(fontEntry(font, 32), kFontBlockStarts[font - 1]);
    EXPECT_EQ(fontEntry(font, kFontHighestCodes[font - 1]), blockEnd[font - 1]);
    EXPECT_EQ(fontEntry(font, 31), 0);
    EXPECT_EQ(fontEntry(font, kFontHighestCodes[font - 1] + 1), 0);
  }
  EXPECT_EQ(fontEntry(1, 127), 96);
  EXPECT_EQ(fontEntry(1, 128), 0);
  EXPECT_EQ(fontEntry(1, 159), 0);
  EXPECT_EQ(fontEntry(1, 160), 97);
  EXPECT_EQ(fontEntry(6, 175), 865 + 143);
  EXPECT_EQ(fontEntry(6, 176), 0);
  EXPECT_EQ(fontEntry(6, 223), 0);
  EXPECT_EQ(fontEntry(6, 224), 865 + 144);
  EXPECT_EQ(fontEntry(0, 65), 0);
  EXPECT_EQ(fontEntry(8, 65), 0);
  for (int spare : {1123, 1124}) {
    EXPECT_EQ(fontWidths()[spare - 1], 0);
    const int start = strokeBases()[6] + fontStarts()[spare - 1];
    EXPECT_EQ(strokeWords()[start], 0) << "a spare entry draws nothing";
  }
}

TEST(FontTables, NationalMarkersOnlyInFontsZeroToFour) {
  for (int code = 0; code < 256; ++code) {
    const int start = font0Index()[code];
    if (isNationalCode(code)) {
      EXPECT_LT(start, 0) << code;
    } else {
      EXPECT_GE(start, 0) << code;
    }
  }
  for (int font = 1; font <= 7; ++font)
    for (int code = 32; code <= kFontHighestCodes[font - 1]; ++code) {
      const int entry = fontEntry(font, code);
      if (entry == 0) continue;
      const int width = fontWidths()[entry - 1], start = fontStarts()[entry - 1];
      if (font <= 4 && isNationalCode(code)) {
        const int marker = -1 - static_cast<int>(std::find(kNationalCodes.begin(), kNationalCodes.end(), code) -
                                                 kNationalCodes.begin());
        EXPECT_EQ(width, marker) << font << " " << code;
        EXPECT_EQ(start, marker) << font << " " << code;
      } else {
        EXPECT_GE(width, 0) << font << " " << code;
        EXPECT_GE(start, 0) << font << " " << code;
        EXPECT_LT(start, strokeBases()[font] - strokeBases()[font - 1]) << font << " " << code;
      }
    }
}

// Follows font 0's program at `address` byte by byte, calls included; a
// program must end inside the stream, call only addresses below 4096 where
// a program starts, and never call a program that is still running.
void walkFont0(int address, std::set<int>& running, const std::set<int>& starts, int depth) {
  ASSERT_LT(depth, 8) << "calls nested too deep";
  ASSERT_TRUE(running.insert(address).second) << "program at " << address << " calls itself";
  const int size = static_cast<int>(font0Words().size()) * 2;
  for (int at = address;;) {
    ASSERT_LT(at, size) << "program at " << address << " runs past the stream";
    const int r = CHRBYT(at++);
    if (r < 32) break;
    if (r >= 128) {
      const int target = (r % 16) * 256 + CHRBYT(at++);
      ASSERT_TRUE(starts.count(target)) << "call into the middle of a program: " << target;
      walkFont0(target, running, starts, depth + 1);
    } else if (r >= 96) {
      ++at;
    }
  }
  running.erase(address);
}

TEST(FontTables, FontZeroProgramsEndAndTheirCallsEnd) {
  std::set<int> starts;
  for (int code = 0; code < 256; ++code)
    if (font0Index()[code] >= 0) starts.insert(font0Index()[code]);
  for (const int s : font0National()) starts.insert(s);
  // Subroutines are reached only through calls: take every call target too.
  const int size = static_cast<int>(font0Words().size()) * 2;
  std::set<int> targets;
  for (int s : starts)
    for (int at = s; at < size;) {
      const int r = CHRBYT(at++);
      if (r < 32) break;
      if (r >= 128) targets.insert((r % 16) * 256 + CHRBYT(at++));
      else if (r >= 96) ++at;
    }
  EXPECT_FALSE(targets.empty()) << "font 0 uses subroutines for shared strokes";
  starts.insert(targets.begin(), targets.end());
  for (int s : starts) {
    std::set<int> running;
    walkFont0(s, running, starts, 0);
  }
}

}  // namespace
}  // namespace trevan
