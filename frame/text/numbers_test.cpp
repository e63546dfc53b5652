// Tests of the text library's number and date conversions.
#include "frame/text/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/testing/test_files.h"
#include "platform/testing/tools.h"

namespace trevan {
namespace {

// Each good text must give 1 and exactly its value: D works as an exponent mark like E, trailing
// white space is allowed, and a leading sign, a point with no digits on one side, leading zeros
// and an underflow such as 1e-400 (read as 0) are all accepted.
TEST(StraktNumbers, TextToDoubleAcceptsOnlyPlainDecimalNumbers) {
  struct Good {
    const char* text;
    double value;
  };
  const Good good[] = {
      {"1.5", 1.5},   {"1.5 ", 1.5},    {"1.5\t\n", 1.5}, {"-2d-1", -0.2},  {"1.5D3", 1500.0},
      {"+7", 7.0},    {".5", 0.5},      {"5.", 5.0},      {"1e5", 1e5},     {"1E+05", 1e5},
      {"-0", -0.0},   {"007", 7.0},     {"1e-400", 0.0},  {"2.5e-3", 0.0025},
  };
  for (const Good& g : good) {
    double value = -99.0;
    EXPECT_EQ(TextToDouble(g.text, value), 1) << g.text;
    EXPECT_DOUBLE_EQ(value, g.value) << g.text;
  }
  // Each bad text must give 0 and leave the -99 sentinel untouched: leading white space, blank
  // text, trailing non-space, hexadecimal, infinities, NaN, an overflow like 1e400, a comma
  // decimal mark and two numbers are refused.
  const char* bad[] = {" 1",   "",      "   ",   "1.5x",  "x",    ".",     "+",    "-",
                       "1e",   "1e+",   "1.5 x", "0x10",  "inf",  "-inf",  "nan",  "1e400",
                       "--1",  "1..2",  "e5",    "1,5",   "1.5e3.2", "+.e1", "\t1", "1 2"};
  for (const char* text : bad) {
    double value = -99.0;
    EXPECT_EQ(TextToDouble(text, value), 0) << text;
    EXPECT_EQ(value, -99.0) << text;
  }
  double value = -99.0;
  // A null text is refused like an empty one.
  EXPECT_EQ(TextToDouble(nullptr, value), 0);
}

// Puts the process's LC_NUMERIC back when it goes.
class NumericLocale {
 public:
  // The LC_NUMERIC name is copied into a string because the pointer setlocale returns may be
  // overwritten by a later setlocale call; a null answer is saved as C.
  NumericLocale() {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = old ? old : "C";
  }
  ~NumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  NumericLocale(const NumericLocale&) = delete;
  NumericLocale& operator=(const NumericLocale&) = delete;

  // Switches LC_NUMERIC to a locale whose decimal mark is a comma: an
  // installed one, else one built with localedef into `dir` (through
  // LOCPATH, kept in `locpath`). Whether that worked.
  bool useCommaDecimal(const testing::TempDir& dir, std::optional<testing::EnvSetting>& locpath) {
    // An installed locale is tried first; only when it is missing is one built, which needs the
    // temporary directory and a successful localedef run.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) return true;
    if (!dir.made()) return false;
    const std::string command = "localedef -i de_DE -f UTF-8 '" + dir.file("de_DE.UTF-8") +
                                "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    // LOCPATH points setlocale at the directory localedef wrote into, and locpath keeps that
    // setting alive for the rest of the test.
    locpath.emplace("LOCPATH", dir.path());
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }

 private:
  std::string saved_;  // LC_NUMERIC before the test
};

TEST(StraktNumbers, TextToDoubleIgnoresTheProcessLocale) {
  testing::TempDir dir{"trevan-locale"};
  std::optional<testing::EnvSetting> locpath;
  // numeric is declared after dir and locpath, so it is destroyed first: LC_NUMERIC is restored
  // before LOCPATH is reset and the directory goes.
  NumericLocale numeric;
  if (!numeric.useCommaDecimal(dir, locpath))
    return testing::skipForMissing("no comma-decimal locale: localedef or the de_DE sources missing");
  // Confirms the switch really gave a comma decimal mark, so the checks below test independence
  // from the locale and not the C locale again.
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  double value = 0.0;
  EXPECT_EQ(TextToDouble("1.25", value), 1);
  EXPECT_DOUBLE_EQ(value, 1.25);
  // Under the comma locale the comma form is still refused: the grammar stays that of the C
  // locale.
  EXPECT_EQ(TextToDouble("1,25", value), 0);
}

TEST(StraktNumbers, TextToDoubleLimits) {
  double value = 0.0;
  // The upper limit is exclusive: the greatest finite double and a text that rounds to it are
  // refused, while the next double below it is accepted.
  EXPECT_EQ(TextToDouble("1.7976931348623157e308", value), 0);  // the greatest is excluded
  EXPECT_EQ(TextToDouble("1.7976931348623158e308", value), 0);  // rounds to it
  EXPECT_EQ(TextToDouble("1.7976931348623155e308", value), 1);  // the one below it
  EXPECT_EQ(TextToDouble("-1.79769313486231e308", value), 1);
}

TEST(StraktNumbers, TextToRealAndInt) {
  float real = 0.0f;
  // 3.4028234e38 lies just below the greatest float and is accepted; 3.4028235e38 lies above it
  // and -3.5e38 beyond the negative end, so both are refused.
  EXPECT_EQ(TextToReal("3.4028234e38", real), 1);
  EXPECT_EQ(TextToReal("3.4028235e38", real), 0);
  EXPECT_EQ(TextToReal("-3.5e38", real), 0);
  EXPECT_EQ(TextToReal("0.1", real), 1);
  // The accepted value is the parsed double rounded to float, so it equals the literal 0.1f.
  EXPECT_EQ(real, 0.1f);

  struct Case {
    const char* text;
    int ok;
    int value;
  };
  // Each failing case expects value to stay 0: 3.5 is not whole, both bounds 2147483647 and
  // -2147483647 are excluded, 4e10 is out of range and a leading blank is refused, while 1e3 and
  // 1d2 give the whole numbers 1000 and 100.
  const Case cases[] = {
      {"3.0", 1, 3},          {"3.5", 0, 0},           {"2147483647", 0, 0},
      {"2147483646", 1, 2147483646}, {"-2147483647", 0, 0}, {"-2147483646", 1, -2147483646},
      {"1e3", 1, 1000},       {"-42", 1, -42},         {"42 ", 1, 42},
      {" 42", 0, 0},          {"4e10", 0, 0},          {"1d2", 1, 100},
  };
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(TextToInt(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(StraktNumbers, ParseDate) {
  struct Case {
    const char* text;
    int ok;
    int day;
    int month;
    int year;
  };
  // Month names match by their start, the earlier month winning: J gives January, MA March, JU
  // June, and MART, maj and okt match Danish names; JANUARYX starts no name and fails. The day is
  // not range-checked and text after the year is ignored, so 45.DEC.1999 extra succeeds. Each
  // failure, including a day too large for an int, leaves the zeros unchanged.
  const Case cases[] = {
      {"18-JAN-2011", 1, 18, 1, 2011},
      {"5 maj 2004", 1, 5, 5, 2004},
      {"  5 maj 2004  ", 1, 5, 5, 2004},
      {"1/13/2000", 0, 0, 0, 0},
      {"1/12/2000", 1, 1, 12, 2000},
      {"1-J-2000", 1, 1, 1, 2000},
      {"1-MA-2000", 1, 1, 3, 2000},
      {"1-JU-2000", 1, 1, 6, 2000},
      {"1-JUL-2000", 1, 1, 7, 2000},
      {"1-MART-2000", 1, 1, 3, 2000},
      {"1-okt-1999", 1, 1, 10, 1999},
      {"1-JANUARYX-2000", 0, 0, 0, 0},
      {"45.DEC.1999 extra", 1, 45, 12, 1999},
      {"1-0-2000", 0, 0, 0, 0},
      {"JAN-1-2000", 0, 0, 0, 0},
      {"1-JAN", 0, 0, 0, 0},
      {"1-JAN-", 0, 0, 0, 0},
      {"1-JAN-X", 0, 0, 0, 0},
      {"1--2000", 0, 0, 0, 0},
      {"1", 0, 0, 0, 0},
      {"99999999999-JAN-2000", 0, 0, 0, 0},
      {"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    int day = 0, month = 0, year = 0;
    EXPECT_EQ(ParseDate(c.text, day, month, year), c.ok) << c.text;
    EXPECT_EQ(day, c.day) << c.text;
    EXPECT_EQ(month, c.month) << c.text;
    EXPECT_EQ(year, c.year) << c.text;
  }
}

TEST(StraktNumbers, DateAndIntegerTexts) {
  // The day is padded to two digits, the month becomes an upper-case three-letter name and a year
  // of more than four digits is written in full; parts out of range give a null CString, which
  // tests false.
  EXPECT_EQ(DateText(31, 12, 1999), "31-DEC-1999");
  EXPECT_EQ(DateText(5, 3, 2004), "05-MAR-2004");
  EXPECT_EQ(DateText(1, 1, 12345), "01-JAN-12345");
  EXPECT_FALSE(DateText(0, 1, 2000));
  EXPECT_FALSE(DateText(32, 1, 2000));
  EXPECT_FALSE(DateText(1, 13, 2000));
  EXPECT_FALSE(DateText(1, 1, 0));
  EXPECT_EQ(IntToText(-42), "-42");
  EXPECT_EQ(IntToText(0), "0");
}

TEST(StraktNumbers, TidyNumberText) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // An all-zero exponent is dropped (2.5e+00 gives 2.5), trailing zeros go down to one after the
  // point, and an empty text becomes .0.
  const Case cases[] = {
      {"1.2300000", "1.23"}, {"12", "12.0"},       {"1e+05", "1.0e+05"}, {"2.5e+00", "2.5"},
      {"100", "100.0"},      {"1.000", "1.0"},     {"-3.", "-3.0"},      {"1.50E-10", "1.5E-10"},
      {"0", "0.0"},          {"1.0e-00", "1.0"},   {"", ".0"},
  };
  for (const Case& c : cases) EXPECT_EQ(TidyNumberText(c.text), c.expected) << c.text;
  // A null text gives a null result.
  EXPECT_FALSE(TidyNumberText(nullptr));
}

// A format set by one call stays in force for later calls, so each test starts from and leaves
// behind the unset defaults.
class StraktNumberFormats : public ::testing::Test {
 protected:
  void SetUp() override { resetNumberFormatsForTests(); }
  void TearDown() override { resetNumberFormatsForTests(); }
};

TEST_F(StraktNumberFormats, DefaultFormatIsFourteenSignificantDigits) {
  // %.14g gives fourteen threes for one third; 1e5 prints as 100000 and gains .0, while 1.5e20
  // makes %g switch to exponent form.
  EXPECT_EQ(DoubleToText(1.0 / 3.0), "0.33333333333333");
  EXPECT_EQ(RealToText(12.0), "12.0");
  EXPECT_EQ(DoubleToText(1.0e5), "100000.0");
  EXPECT_EQ(DoubleToText(1.5e20), "1.5e+20");
  EXPECT_EQ(DoubleToText(-0.25), "-0.25");
}

TEST_F(StraktNumberFormats, FormatsAreSetPerPrecision) {
  SetRealFormat("%.3g");
  // Setting the single-precision format leaves DoubleToText on its default.
  EXPECT_EQ(RealToText(1.0 / 3.0), "0.333");
  EXPECT_EQ(DoubleToText(1.0 / 3.0), "0.33333333333333");
  SetDoubleFormat("%10.2f");
  // %10.2f writes 2.00 in ten columns; tidying drops one zero and leaves nine characters, so the
  // width is not kept.
  EXPECT_EQ(DoubleToText(2.0), "      2.0");
  SetDoubleFormat("%E");
  EXPECT_EQ(DoubleToText(2.5e7), "2.5E+07");
  SetDoubleFormat("%E");
  // %E writes 2.500000E+00; the needless zeros and the all-zero exponent go, leaving 2.5.
  EXPECT_EQ(DoubleToText(2.5), "2.5");
  SetRealFormat(nullptr);
  // A null format returns the single-precision format to %.14g.
  EXPECT_EQ(RealToText(1.0 / 3.0), "0.33333333333333");
}

TEST_F(StraktNumberFormats, FormatsThatAreNotOneRealConversionAreRefused) {
  // Each of these falls back to %.14g, so 0.5 still prints as 0.5: a string or integer conversion,
  // two conversions, %n, a star width, a long double length and a conversion with no letter.
  const char* refused[] = {"%s", "%d", "%g %g", "%n", "%*g", "no conversion", "%Lg", "%.3"};
  for (const char* format : refused) {
    SetDoubleFormat(format);
    EXPECT_EQ(DoubleToText(0.5), "0.5") << format;
  }
}

}  // namespace
}  // namespace trevan
