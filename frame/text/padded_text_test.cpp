/*
 * Checks that PaddedText cuts long texts to its length, blank-pads short ones and writes at a
 * position without passing its end, and that the length in use treats NUL like a blank, as
 * toCString and fromCString rely on.
 */
#include "frame/text/padded_text.h"

#include <gtest/gtest.h>

namespace trevan {
namespace {

TEST(PaddedText, CutsPadsAndMeasures) {
  PaddedText f("ABCDEF", 4);
  EXPECT_EQ(f.view(), "ABCD");
  f.assign("X");
  EXPECT_EQ(f.view(), "X   ");
  EXPECT_EQ(f.used(), 1u);
  EXPECT_EQ(f.trimmed(), "X");
  f.put(2, "YZW");
  EXPECT_EQ(f.view(), "X YZ");
  f.put(9, "Q");  // past the end: nothing
  EXPECT_EQ(f.view(), "X YZ");
}

TEST(PaddedText, NulCountsAsBlankForLengthInUse) {
  EXPECT_EQ(usedLength(std::string_view("AB\0\0 ", 5)), 2u);
  EXPECT_EQ(usedLength("    "), 0u);
  EXPECT_EQ(toCString("AB  "), "AB");
  PaddedText f(3);
  fromCString("ABCD", f);
  EXPECT_EQ(f.view(), "ABC");
}

}  // namespace
}  // namespace trevan
