// Tests of the 16-column number fields: the reader's grammar and rounding,
// the writer against the C library's "%16.8E", and the round trip.
#include "combine/cardnum.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace trevan {
namespace {

// One expected outcome of the reader: the field text, the status it must return and the value it
// must leave, compared later by bit pattern.
struct ParseCase {
  const char* field;
  int status;
  float value;
};

TEST(CardNumParse, AcceptsTheFortranFieldForms) {
  const ParseCase cases[] = {
      {"                ", 0, 0.0f},
      {"", 0, 0.0f},
      {"  7.20000000E+01", 0, 72.0f},
      {" -5.00000000E-01", 0, -0.5f},
      {"1.5+02", 0, 150.0f},
      {"1.5-02", 0, 0.015f},
      {"1.5D+02", 0, 150.0f},
      {"1.5d2", 0, 150.0f},
      {"1.5e-2", 0, 0.015f},
      {"   1 . 5 E + 0 2", 0, 150.0f},
      {"       100000000", 0, 1.0f},      // eight implied decimals
      {"              25", 0, 25e-8f},
      {"     -150000000", 0, -1.5f},
      {"1E2", 0, 1e-6f},                 // implied decimals, then exponent
      {"+3.", 0, 3.0f},
      {".25", 0, 0.25f},
      {"-0.0", 0, -0.0f},
      {"0.1", 0, 0.1f},
      {"3.4028235E+38", 0, 3.4028235e38f},
      {"1.0E-50", 0, 0.0f},
      {"1.4E-45", 0, 1.4e-45f},
      {"abc", 64, 0.0f},
      {"1.5E", 64, 0.0f},
      {"1.5E+", 64, 0.0f},
      {"+", 64, 0.0f},
      {".", 64, 0.0f},
      {"1.2.3", 64, 0.0f},
      {"--1", 64, 0.0f},
      {"1.0E+50", 64, 0.0f},             // beyond single precision
      {"0x10", 64, 0.0f},
      {"inf", 64, 0.0f},
      {"nan", 64, 0.0f},
      {"1,5", 64, 0.0f},
      {"1.5\t", 64, 0.0f},
      {"1.5E2x", 64, 0.0f},
      {"E5", 64, 0.0f},
  };
  for (const ParseCase& c : cases) {
    // The value starts at 99 so that a reader which leaves it untouched fails the check, on
    // success and on error alike.
    float v = 99.0f;
    const int status = parseCardReal(c.field, v);
    EXPECT_EQ(status, c.status) << "field '" << c.field << "'";
    // Comparing bit patterns rather than floats tells -0.0f from 0.0f, so the "-0.0" case checks
    // that the sign is kept.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(c.value))
        << "field '" << c.field << "' gave " << v;
  }
}

// Random fields of a sign, 1 to 12 digits, an explicit point and an exponent from -48 to 40,
// compared with strtof as the correctly rounding reference; because every field has a point, the
// eight implied decimals never apply and both readers see the same number.
TEST(CardNumParse, RoundsLikeStrtofOnRandomDecimals) {
  std::mt19937_64 rng(12345);
  std::uniform_int_distribution<int> digitCount(1, 12);
  std::uniform_int_distribution<int> expDist(-48, 40);
  for (int iter = 0; iter < 200000; ++iter) {
    std::string digits;
    const int nd = digitCount(rng);
    for (int i = 0; i < nd; ++i) digits += static_cast<char>('0' + rng() % 10);
    // The point may go anywhere from before the first digit (0) to after the last (nd), so "12."
    // and ".12" both occur.
    const int point = static_cast<int>(rng() % (nd + 1));
    // rng() % 2 gives either no minus sign or one.
    std::string field(rng() % 2, '-');
    field.append(digits, 0, static_cast<std::size_t>(point)).append(1, '.');
    field.append(digits, static_cast<std::size_t>(point)).append(1, 'E');
    field.append(std::to_string(expDist(rng)));
    float ours = 0.0f;
    const int status = parseCardReal(field, ours);
    const float ref = std::strtof(field.c_str(), nullptr);
    // Where strtof overflows to infinity the reader must report 64; underflow to zero or to a
    // subnormal is still compared bit for bit.
    if (std::isinf(ref)) {
      EXPECT_EQ(status, 64) << field;
      continue;
    }
    ASSERT_EQ(status, 0) << field;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(ours), std::bit_cast<std::uint32_t>(ref)) << field;
  }
}

// Random bit patterns cover every exponent, including subnormals; non-finite ones are skipped here
// and checked separately.
TEST(CardNumFormat, MatchesPrintfOnRandomFloats) {
  std::mt19937 rng(777);
  char ours[17] = {};
  char ref[64];
  for (int iter = 0; iter < 1000000; ++iter) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    if (!std::isfinite(f)) continue;
    formatCardReal(f, ours);
    // Widening float to double is exact, so the C library prints the same decimal value the writer
    // must produce.
    std::snprintf(ref, sizeof ref, "%16.8E", static_cast<double>(f));
    // Only the 16 written characters are compared; out[16] stays the zero from its initialiser.
    ASSERT_EQ(std::string(ours, 16), std::string(ref)) << std::bit_cast<std::uint32_t>(f);
  }
}

// In the tie cases the ninth digit is an exact 5: 1234567.125 becomes 1.23456712, keeping the even
// 2, and 1234567.375 becomes 1.23456738. 999999999.0f is stored as 1e9, so it prints as
// 1.00000000E+09.
TEST(CardNumFormat, HandlesSpecialValuesAndTies) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {72.0f, "  7.20000000E+01"},
      {-0.5f, " -5.00000000E-01"},
      {0.0f, "  0.00000000E+00"},
      {-0.0f, " -0.00000000E+00"},
      {1234567.125f, "  1.23456712E+06"},   // exact tie, to even
      {1234567.375f, "  1.23456738E+06"},   // exact tie, to even
      {999999999.0f, "  1.00000000E+09"},
      {3.4028235e38f, "  3.40282347E+38"},
      {1.4e-45f, "  1.40129846E-45"},
      {std::nanf(""), "             NaN"},
      {INFINITY, "        Infinity"},
      {-INFINITY, "       -Infinity"},
  };
  char out[17] = {};
  for (const Case& c : cases) {
    formatCardReal(c.value, out);
    EXPECT_EQ(std::string(out, 16), c.text);
  }
}

// Whatever the writer writes, the reader must return the same bits, for subnormals and negative
// zero included.
TEST(CardNumFormat, EveryWrittenValueReadsBackExactly) {
  std::mt19937 rng(4242);
  char out[17] = {};
  for (int iter = 0; iter < 300000; ++iter) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    if (!std::isfinite(f)) continue;
    formatCardReal(f, out);
    float back = 0.0f;
    ASSERT_EQ(parseCardReal(std::string_view(out, 16), back), 0) << out;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << out;
  }
}

// Builds fields that are exactly 16 columns: a blank, a blank or minus, a digit, a point, eight
// digits, E and a signed two-digit exponent. Every 7th and 5th iteration zeroes the last decimals.
// Whenever parseCardField claims write-back, the writer must reproduce the field exactly.
TEST(CardNumParse, CanonicalFieldsRoundLikeStrtofAndKnowWhenTheyWriteBack) {
  std::mt19937_64 rng(99);
  std::uniform_int_distribution<int> lead(0, 9);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> expDist(-46, 38);
  char out[17] = {};
  int writesBackCount = 0;
  for (int iter = 0; iter < 500000; ++iter) {
    char field[40];
    const int e = expDist(rng);
    // A lead digit of 0 gives fields such as "0.12345678E+03" that the writer never produces, so
    // these must not be flagged as writing back.
    std::snprintf(field, sizeof field, " %c%d.%d%d%d%d%d%d%d%dE%c%02d", rng() % 2 ? '-' : ' ',
                  lead(rng), digit(rng), digit(rng), digit(rng), digit(rng), digit(rng),
                  digit(rng), iter % 7 == 0 ? 0 : digit(rng), iter % 5 == 0 ? 0 : digit(rng),
                  e < 0 ? '-' : '+', e < 0 ? -e : e);
    float ours = 0.0f;
    bool writesBack = false;
    const int status = parseCardField(std::string_view(field, 16), ours, writesBack);
    // strtof stops at a blank inside the field, so all blanks are removed before the reference is
    // read.
    std::string clean;
    for (char c : std::string_view(field, 16))
      if (c != ' ') clean += c;
    const float ref = std::strtof(clean.c_str(), nullptr);
    if (std::isinf(ref)) {
      EXPECT_EQ(status, 64) << field;
      continue;
    }
    ASSERT_EQ(status, 0) << field;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(ours), std::bit_cast<std::uint32_t>(ref)) << field;
    formatCardReal(ours, out);
    if (writesBack) {
      ++writesBackCount;
      ASSERT_EQ(std::string(out, 16), std::string(field, 16)) << field;
    }
  }
  // Makes sure the write-back claim is made often enough for the check above to mean something.
  EXPECT_GT(writesBackCount, 1000);
  // What the writer writes is nearly always known to write back (not at
  // powers of ten and exact ties, where the reader leaves it to the writer).
  std::mt19937 frng(5);
  int written = 0;
  int known = 0;
  for (int iter = 0; iter < 200000; ++iter) {
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(frng()));
    // Magnitudes under 1e-37 are left out of this count.
    if (!std::isfinite(f) || std::fabs(f) < 1e-37f) continue;
    formatCardReal(f, out);
    float back = 0.0f;
    bool writesBack = false;
    ASSERT_EQ(parseCardField(std::string_view(out, 16), back, writesBack), 0);
    ++written;
    if (writesBack) ++known;
  }
  // At least 99% of the written fields must be known to write back: with 150000 written, more than
  // 148500.
  EXPECT_GT(known, written - written / 100);
}

}  // namespace
}  // namespace trevan
