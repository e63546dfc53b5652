// Tests of the text library's field routines.
#include "frame/text/fields.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "frame/text/edit.h"

namespace trevan {
namespace {

// TXTCNV applied to `text` in a field of its own length.
std::string converted(std::string_view text, std::string_view option) {
  PaddedText field = PaddedText::of(text);
  TXTCNV(field, option);
  return field.str();
}

// LSTNBL gives 0 and FRSNBL gives size plus one when no character is in use, so an all-blank field
// of 5 yields 0 and 6, and an empty one 0 and 1.
TEST(StraktPadded, LengthRoutinesTreatNulAsBlankButNotTab) {
  EXPECT_EQ(LSTNBL("     "), 0);
  EXPECT_EQ(FRSNBL("     "), 6);
  EXPECT_EQ(LSTNBL(""), 0);
  EXPECT_EQ(FRSNBL(""), 1);
  // NUL counts as blank on both ends: "AB\0 \0" ends at position 2 and "\0 AB" starts at position
  // 3, while a tab is kept as a character in use.
  EXPECT_EQ(LSTNBL(std::string_view("AB\0 \0", 5)), 2);
  EXPECT_EQ(FRSNBL(std::string_view("\0 AB", 4)), 3);
  EXPECT_EQ(LSTNBL("A\t  "), 2);
  EXPECT_EQ(FRSNBL("\tA"), 1);
}

TEST(StraktPadded, TxtcnvOptions) {
  struct Case {
    const char* text;
    const char* option;
    const char* expected;
  };
  // Centre on "AB   " has three spare blanks: start is 3 / 2 = 1, giving " AB  ", and a seventh
  // option letter L moves it to 2; with an even spare such as "AB    " the L changes nothing.
  // Initial lowers only texts without any lowercase letter, and only letters preceded by a
  // non-blank, so the hyphen in "WORLD-WIDE" lowers its W. A lone "L" matches neither "LO" nor
  // "LE" and leaves the text as it is.
  const Case cases[] = {
      {"abc Xy-z1", "Upper", "ABC XY-Z1"},
      {"abc Xy-z1", "u", "ABC XY-Z1"},
      {"ABC xY-Z1", "LOWER", "abc xy-z1"},
      {"ABC xY-Z1", "lo", "abc xy-z1"},
      {"HELLO WORLD-WIDE", "Initial", "Hello World-wide"},
      {"Hello world", "Initial", "Hello world"},
      {" A1B C", "I", " A1b C"},
      {"   AB C ", "Left", "AB C    "},
      {"AB C    ", "Left", "AB C    "},
      {"AB   ", "Right", "   AB"},
      {"   AB", "R", "   AB"},
      {"AB   ", "Centre", " AB  "},
      {"AB   ", "CentreL", "  AB "},
      {"AB   ", "centrel", "  AB "},
      {"   AB", "C", " AB  "},
      {"AB    ", "C", "  AB  "},
      {"AB    ", "CentreL", "  AB  "},
      {" A B C ", "+H", " A-B-C "},
      {" A-B-C ", "-H", " A B C "},
      {"-A-B-", "-H", "-A B-"},
      {"A-B_C", "X:-_", "ABC  "},
      {"A B C", "X: ", "ABC  "},
      {"\tA\tB\t", "-Tab", " A B "},
      {"abc", "Q", "abc"},
      {"abc", "", "abc"},
      {"abc", "L", "abc"},
      {"     ", "C", "     "},
      {"     ", "Left", "     "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(converted(c.text, c.option), c.expected)
        << "text '" << c.text << "' option '" << c.option << "'";
  }
}

// The leading NUL counts as blank, so FRSNBL places the text at index 1 and LEFT moves it to index
// 0, blanking the positions it leaves.
TEST(StraktPadded, TxtcnvMovesTextBetweenNuls) {
  PaddedText field(std::string_view("\0AB\0", 4), 4);
  TXTCNV(field, "LEFT");
  EXPECT_EQ(field.trimmed(), "AB");
  EXPECT_EQ(field[0], 'A');
}

TEST(StraktPadded, Quotxt) {
  struct Case {
    const char* text;
    std::size_t outLength;
    const char* expected;
  };
  // A text whose first and last characters in use are apostrophes is copied as it stands; one
  // without a blank is copied too, so "it's" keeps a single apostrophe. Leading blanks are inside
  // the quotes, trailing ones are dropped, and a quoted text longer than out is cut, as with "a b
  // c" in 4 positions.
  const Case cases[] = {
      {"a b", 10, "'a b'     "},
      {"it's me", 12, "'it''s me'  "},
      {"'a b'", 8, "'a b'   "},
      {"abc", 5, "abc  "},
      {"it's", 6, "it's  "},
      {" ab  ", 8, "' ab'   "},
      {"a b c", 4, "'a b"},
      {"    ", 3, "   "},
  };
  for (const Case& c : cases) {
    PaddedText out(c.outLength);
    QUOTXT(c.text, out);
    EXPECT_EQ(out.str(), c.expected) << c.text;
  }
}

TEST(StraktPadded, Swapi4ReversesBytesAlsoInPlace) {
  std::int32_t out = 0;
  SWAPI4(0x01020304, out);
  EXPECT_EQ(out, 0x04030201);
  std::int32_t word = static_cast<std::int32_t>(0x80FF0001u);
  // SWAPI4 takes its input by value, so passing the same variable as input and output reverses it
  // in place.
  SWAPI4(word, word);
  EXPECT_EQ(static_cast<std::uint32_t>(word), 0x0100FF80u);
}

TEST(StraktPadded, Inttxt) {
  struct Case {
    int value;
    const char* justification;
    std::size_t outLength;
    int width;
    const char* expected;
    int length;
  };
  // With "R" the text starts at width minus its size, so 42 in width 4 begins at index 2. "C"
  // starts at (width - size) / 2, giving index 1 for 42 in 5 and index 0 for 123 in 4. INT_MIN is
  // negated in long long, so its ten digits fit the 11 places left after the sign.
  const Case cases[] = {
      {42, "Left", 6, 6, "42    ", 2},
      {-42, "L", 6, 6, "-42   ", 3},
      {42, "Z", 6, 6, "000042", 6},
      {-42, "Zero", 6, 6, "-00042", 6},
      {42, "Right", 6, 6, "    42", 6},
      {42, "R", 8, 4, "  42    ", 4},
      {42, "Centre", 5, 5, " 42  ", 5},
      {42, "C", 6, 6, "  42  ", 6},
      {123, "C", 6, 4, "123   ", 4},
      {0, "Left", 3, 3, "0  ", 1},
      {INT_MIN, "Left", 12, 12, "-2147483648 ", 11},
      {INT_MIN, "Z", 12, 12, "-02147483648", 12},
      // A number wider than the width cannot be shown.
      {12345, "R", 6, 3, "***   ", 3},
      {-1234, "Z", 6, 4, "****  ", 4},
      // The width is limited to the output field.
      {42, "R", 4, 10, "  42", 4},
  };
  for (const Case& c : cases) {
    PaddedText out(c.outLength);
    int length = -1;
    INTTXT(c.value, c.justification, out, c.width, length);
    EXPECT_EQ(out.str(), c.expected) << c.value << " " << c.justification;
    EXPECT_EQ(length, c.length) << c.value << " " << c.justification;
  }
}

// REATXT left-justified into a field of outLength; returns the text in use.
std::string realText(double value, std::string_view mode, int digits, std::size_t outLength,
                     int* length = nullptr) {
  PaddedText out(outLength);
  int n = -1;
  // The width passed is the whole field, and for "Left" the returned length is the text's size, so
  // the returned substring holds just the written number.
  REATXT(value, "Left", mode, digits, out, static_cast<int>(outLength), n);
  if (length) *length = n;
  return std::string(out.view().substr(0, static_cast<std::size_t>(n)));
}

TEST(StraktPadded, ReatxtPretty) {
  struct Case {
    double value;
    int digits;
    std::size_t outLength;
    const char* expected;
  };
  // Needless mantissa zeros are dropped, but one digit after the point stays, so 1.0 keeps "1.0";
  // a mantissa with no digit after the point, such as 1234., keeps just the point. An exponent of
  // "E+00" is removed. For 10000 with 4 digits the fixed test passes at 10**4, but the G
  // descriptor takes the exponent form because the value is not below 10**4.
  const Case cases[] = {
      {2.5, 6, 12, "2.5"},
      {1.0, 6, 12, "1.0"},
      {0.0, 4, 10, "0.0"},
      {0.0, 0, 10, "0.0"},
      {-2.5, 4, 10, "-2.5"},
      {123.456, 4, 10, "123.5"},
      {0.25, 4, 10, "0.25"},
      {0.1, 4, 10, "0.1"},
      {1234.0, 4, 10, "1234."},
      {10000.0, 4, 10, "1.0E+04"},
      {120000.0, 5, 12, "1.2E+05"},
      {0.05, 4, 10, "5.0E-02"},
      {-0.05, 4, 10, "-5.0E-02"},
      {1.5e-7, 4, 12, "1.5E-07"},
      {3.14159265, 0, 12, "3.14159"},
      {3.14159265, 10, 16, "3.14159265"},
      {9.99996, 4, 10, "10.0"},
      {1.0e200, 4, 12, "1.0+200"},
      {-1.0e-200, 4, 12, "-1.0-200"},
      {2.0, 4, 10, "2.0"},
      // The field is wide enough for the digits only when fewer are written.
      {2.5, 0, 6, "2.5"},
      {123456.0, 0, 6, "1.E+05"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(realText(c.value, "Pretty", c.digits, c.outLength), c.expected)
        << c.value << " digits " << c.digits << " field " << c.outLength;
  }
  // Any mode not beginning with "(" gives the pretty form, so a mode of "P" alone works the same.
  EXPECT_EQ(realText(2.5, "P", 0, 12), "2.5");
}

TEST(StraktPadded, ReatxtExplicitFormats) {
  struct Case {
    double value;
    const char* format;
    const char* expected;
  };
  // Without a scale factor the E form puts every digit after the point, as in 0.1235E+05; 1P moves
  // one digit before it. In (F3.2) the width leaves no room for the leading zero.
  const Case cases[] = {
      {3.14159, "(F8.3)", "3.142"},
      {-3.14159, "(f8.3)", "-3.142"},
      {0.5, "(F4.2)", "0.50"},
      {0.5, "(F3.2)", ".50"},
      {120000.0, "(F8.0)", "120000."},
      {1.5, "(1PF8.2)", "15.00"},
      {12345.678, "(1PE12.4)", "1.2346E+04"},
      {12345.678, "(E12.4)", "0.1235E+05"},
      {12345.678, "(1P,E12.4)", "1.2346E+04"},
      {12345.678, "(1PE12.4E3)", "1.2346E+004"},
      {1.5e-3, "(D10.3)", "0.150D-02"},
      {2.5, "(G12.4)", "2.500"},
      {0.0, "(G12.4)", "0.000"},
      {0.05, "(1PG12.4)", "5.0000E-02"},
      {0.0, "(1PE12.4)", "0.0000E+00"},
      {-1.0e120, "(1PE12.4)", "-1.0000+120"},
      {42.0, "( 1P E 12.4 )", "4.2000E+01"},
      // Too narrow for the value: the field of the format is all "*".
      {1.0e10, "(F5.1)", "*****"},
      {-12345.678, "(1PE9.4)", "*********"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(realText(c.value, c.format, 0, 16), c.expected) << c.value << " " << c.format;
  }
}

TEST(StraktPadded, ReatxtFailedWriteFillsWidthWithStars) {
  // (F30.2) is refused because REATXT takes no edit wider than 24 positions; the other formats are
  // not one usable real descriptor.
  const char* unusable[] = {"(I5)", "(A8)", "(F8)", "(F8.3", "(F8.3))", "(2PE12.0)",
                            "(E12.4E0)", "(F30.2)", "()", "(1PX8.2)"};
  for (const char* format : unusable) {
    PaddedText out(10);
    int length = -1;
    REATXT(1.5, "Left", format, 0, out, 6, length);
    // A failed write fills the requested width of 6 with "*" in the field of 10 and reports 6 as
    // the length.
    EXPECT_EQ(out.str(), "******    ") << format;
    EXPECT_EQ(length, 6) << format;
  }
}

TEST(StraktPadded, ReatxtJustification) {
  PaddedText out(10);
  int length = -1;
  REATXT(2.5, "Right", "Pretty", 4, out, 8, length);
  // "Right" puts the 3-character text at 8 - 3 = 5 and "Centre" at (8 - 3) / 2 = 2; both report
  // the full width 8, while "Left" reports the text's own length 4.
  EXPECT_EQ(out.str(), "     2.5  ");
  EXPECT_EQ(length, 8);
  REATXT(2.5, "Centre", "Pretty", 4, out, 8, length);
  EXPECT_EQ(out.str(), "  2.5     ");
  EXPECT_EQ(length, 8);
  REATXT(-2.5, "Left", "Pretty", 4, out, 8, length);
  EXPECT_EQ(out.str(), "-2.5      ");
  EXPECT_EQ(length, 4);
}

TEST(StraktPadded, RealEditParsing) {
  const std::optional<RealEdit> edit = parseRealEdit("(-1pG14.5e3)");
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->kind, 'G');
  EXPECT_EQ(edit->scale, -1);
  EXPECT_EQ(edit->width, 14);
  EXPECT_EQ(edit->digits, 5);
  EXPECT_EQ(edit->expDigits, 3);
  // An exponent width Ee may not follow an F descriptor, and a P without a number before it is no
  // scale factor.
  EXPECT_FALSE(parseRealEdit("(F8.3E2)"));
  EXPECT_FALSE(parseRealEdit("(P F8.3)"));
}

TEST(StraktPadded, ShrtxtShortensLongestWordsFirst) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  // In "ABCDEF GHIJKL" at width 10 the excess is 3 and both words are in one group of two: each
  // loses 3 / 2 = 1 and the later word the one odd character. In "  ALPHA BRAVO" at 11 the excess
  // of 2 is shared as one each.
  const Case cases[] = {
      // Fits already, or a single word: unchanged.
      {"SHORT LABEL", 11, "SHORT LABEL"},
      {"EXTRAORDINARY", 5, "EXTRAORDINARY"},
      // Excess 7: SETTINGS 8->7, then SETTINGS and PROGRAM 7->6, then the three words
      // at 6 share 4 (one each, the last one in the ordering, WINDOW, one more).
      {"PROGRAM-SETTINGS WINDOW", 16, "PROGR-SETTI WIND"},
      // Excess 3 on one word of 10 with next candidate at 6: cut 3.
      {"ABCDEFGHIJ KLMNOP", 14, "ABCDEFG KLMNOP"},
      // Equal lengths share the excess; the later word loses the odd character.
      {"ABCDEF GHIJKL", 10, "ABCDE GHIJ"},
      // Words of four or fewer characters are never cut; result may stay too long.
      {"ABCD EFGH IJKLMN", 8, "ABCD EFGH IJKL"},
      // Leading blanks are separators and are kept.
      {"  ALPHA BRAVO", 11, "  ALPH BRAV"},
  };
  for (const Case& c : cases) {
    // The field is two positions longer than the text, so the trimmed result shows the closed-up
    // words without the blanks left behind.
    PaddedText field(c.text, std::string_view(c.text).size() + 2);
    SHRTXT(field, c.width);
    EXPECT_EQ(field.trimmed(), c.expected) << c.text << " width " << c.width;
  }
}

TEST(StraktPadded, ShrtxtTenthWordRunsToTheEnd) {
  PaddedText field("A B C D E F G H I JJJJJJ KKKKKKK", 40);
  // Ten words at most: the tenth, "JJJJJJ KKKKKKK", is one word of 14 characters, cut
  // to its first 7.
  SHRTXT(field, 25);
  EXPECT_EQ(field.trimmed(), "A B C D E F G H I JJJJJJ");
}

TEST(StraktPadded, StkvrsFillsTheVersionRecord) {
  // update and notes start holding text, so their empty result shows STKVRS blanks them rather
  // than leaving them as they were.
  PaddedText name(20), title(255), version(20), update("x", 20), notes("y", 100), date(20);
  STKVRS(name, title, version, update, notes, date);
  EXPECT_EQ(name.trimmed(), "STRAKT");
  EXPECT_EQ(title.trimmed(), "Text handling routines");
  EXPECT_EQ(version.trimmed(), "2.5-01");
  EXPECT_EQ(update.used(), 0u);
  EXPECT_EQ(notes.used(), 0u);
  EXPECT_EQ(date.trimmed(), "10-FEB-2004");
}

}  // namespace
}  // namespace trevan
