// Tests of the utility module: the small text and integer routines, the
// program-name store, the standard units, the installation join, the
// fatal-report companions and the stop.
#include "frame/start/utilor.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/recio.h"
#include "platform/testing/test_files.h"

namespace trevan {
namespace {

// TRMLEN and FSTNBL count from 1 and treat NUL like a blank. In "AB\0 " the last kept character B
// is at position 2, and in "\0 Y" the first is Y at 3. UPCASE leaves the byte \xe9 alone and keeps
// the two padding blanks of the 16-column field.
TEST(UtilitySmallRoutines, LengthsAndCase) {
  EXPECT_EQ(TRMLEN("AB  "), 2);
  EXPECT_EQ(TRMLEN(std::string_view("AB\0 ", 4)), 2);
  EXPECT_EQ(TRMLEN("   "), 0);
  EXPECT_EQ(FSTNBL("  X "), 3);
  EXPECT_EQ(FSTNBL(std::string_view("\0 Y", 3)), 3);
  EXPECT_EQ(FSTNBL("   "), -1);
  EXPECT_EQ(FSTNBL(""), -1);
  EXPECT_EQ(UPCHAR('q'), 'Q');
  EXPECT_EQ(UPCHAR('Q'), 'Q');
  EXPECT_EQ(UPCHAR('-'), '-');
  PaddedText text("mixed Case-1 \xe9", 16);
  UPCASE(text);
  EXPECT_EQ(text.str(), "MIXED CASE-1 \xe9  ");
  EXPECT_EQ(UNDINT(), -2147483647);
}

// A letter after any non-blank, a hyphen or a digit included, is lowered, so "COMMAND-FILE" gives
// "Command-file" and "X1Y" gives "X1y". One lower-case letter anywhere, as in "Hello WORLD", keeps
// the whole text as it is.
TEST(UtilitySmallRoutines, CaptxtCapitalisesAnUpperCaseText) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"HELLO WORLD", "Hello World"},    {"Hello WORLD", "Hello WORLD"},
      {"COMMAND-FILE", "Command-file"},  {" AB  CD", " Ab  Cd"},
      {"A", "A"},                        {"X1Y", "X1y"},
      {"", ""},
  };
  for (const auto& c : cases) {
    PaddedText text = PaddedText::of(c.text);
    CAPTXT(text);
    EXPECT_EQ(text.str(), c.expected) << c.text;
  }
}

// Worked cases on a five-column field. 12 needs two columns but 2 to 2 gives one, so one asterisk.
// -100 needs four columns of three. Columns 4 to 7 run past the field, so " 123" is cut to " 1". A
// last column before the first writes nothing.
TEST(UtilitySmallRoutines, IntfldWritesRightJustifiedOrAsterisks) {
  struct Case {
    int first, last, value;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {2, 2, 12, ".*..."},  {1, 5, -42, "  -42"}, {2, 4, 0, ".  0."},
      {1, 3, -100, "***.."}, {4, 7, 123, "... 1"}, {3, 2, 5, "....."},
  };
  for (const auto& c : cases) {
    PaddedText text = PaddedText::of(".....");
    INTFLD(text, c.first, c.last, c.value);
    EXPECT_EQ(text.str(), c.expected) << c.first << "-" << c.last << " " << c.value;
  }
}

// -2147483647 takes 11 characters, more than 8, hence eight asterisks; a zero width yields the
// empty text.
TEST(UtilitySmallRoutines, FormatIntegerField) {
  EXPECT_EQ(formatIntegerField(7, 3), "  7");
  EXPECT_EQ(formatIntegerField(-2147483647, 8), "********");
  EXPECT_EQ(formatIntegerField(12, 0), "");
}

// Both hooks reset, because the program name and StdUnits are process-wide and would otherwise
// carry from one test to the next.
class UtilityStores : public ::testing::Test {
 protected:
  void SetUp() override { resetUtilityModuleForTests(); }
  void TearDown() override { resetUtilityModuleForTests(); }
};

// Only the operation's first letter counts, in either case. The store keeps at most 20 characters,
// as the 25-character name comes back as 20 N's, and a 3-column field gets just the first three.
TEST_F(UtilityStores, ProgramNameIsStoredByPutAndReturnedOtherwise) {
  PaddedText name("trevan", 10);
  PRGNAM("put", name);
  PaddedText got(20);
  PRGNAM("GET", got);
  EXPECT_EQ(got.trimmed(), "trevan");
  PaddedText blank(10);
  PRGNAM("PUT", blank);  // a blank name never replaces the stored one
  PaddedText shortField(3);
  PRGNAM("Anything", shortField);
  EXPECT_EQ(shortField.str(), "tre");
  PaddedText longName(std::string(25, 'N'), 25);
  PRGNAM("P", longName);
  PaddedText wide(30);
  PRGNAM("G", wide);
  EXPECT_EQ(wide.trimmed(), std::string(20, 'N'));
}

// Operation 3 writes nothing back, so the zeros survive; operation 2 then returns what operation 1
// stored.
TEST_F(UtilityStores, StandardUnitsAreSetAndReturned) {
  int in = 0, out = 0;
  STDUNT(2, in, out);
  EXPECT_EQ(in, 5);
  EXPECT_EQ(out, 6);
  in = 15;
  out = 16;
  STDUNT(1, in, out);
  in = out = 0;
  STDUNT(3, in, out);
  EXPECT_EQ(in, 0);
  EXPECT_EQ(out, 0);
  STDUNT(2, in, out);
  EXPECT_EQ(in, 15);
  EXPECT_EQ(out, 16);
}

// Worked joins. 78 A's plus 2 is 80, so a blank and the X of XYZ fit before the cut at column 80.
// With 79 A's, 81 exceeds 80 and every later value is skipped. The count, not the list size,
// limits the join.
TEST(UtilityInstallation, ValuesAreJoinedByOneBlankWithinEightyColumns) {
  auto join = [](std::vector<std::string> texts, int count) {
    std::vector<PaddedText> values;
    for (const auto& t : texts) values.emplace_back(t, 132);
    return std::string(joinInstallationValues(values, count).trimmed());
  };
  EXPECT_EQ(join({"ACME", "WORKS", ","}, 2), "ACME WORKS");
  EXPECT_EQ(join({","}, 0), "");
  EXPECT_EQ(join({std::string(90, 'A'), "B"}, 2), std::string(80, 'A'));
  EXPECT_EQ(join({std::string(78, 'A'), "XYZ"}, 2), std::string(78, 'A') + " X");
  EXPECT_EQ(join({std::string(79, 'A'), "XYZ", "Q"}, 3), std::string(79, 'A'));
}

TEST(UtilityVersion, NamesTheModule) {
  PaddedText name(20), title(255), version(20), update(20), notes(100), date(20);
  UTLVRS(name, title, version, update, notes, date);
  EXPECT_EQ(name.trimmed(), "UTILOR");
  EXPECT_EQ(title.trimmed(), "Utility module");
  EXPECT_EQ(version.trimmed(), "8.2-02");
  EXPECT_EQ(update.used(), 0u);
  EXPECT_EQ(notes.used(), 0u);
  EXPECT_EQ(date.trimmed(), " 3-NOV-2010");
}

// The output unit and a stop in a fresh temporary directory.
class UtilityOutput : public ::testing::Test {
 protected:
  // Unit 31 is opened on a new file and stored as the standard output unit, so WINDUP, WALK and
  // PRGSTP write into the file that lines() reads.
  void SetUp() override {
    ASSERT_TRUE(tmp_.made());
    recio::reset();
    resetUtilityModuleForTests();
    ASSERT_EQ(recio::open(31, dir_ + "/out.txt", recio::Disposition::New,
                          recio::Form::Formatted),
              0);
    int in = 5, out = 31;
    STDUNT(1, in, out);
  }
  void TearDown() override {
    recio::reset();
    resetUtilityModuleForTests();
  }
  std::vector<std::string> lines() {
    // Flushing first makes records still buffered on unit 31 reach the file before it is read.
    recio::flush(31);
    return testing::slurpLines(dir_ + "/out.txt");
  }
  testing::TempDir tmp_{"utilor_test"};  // the test's directory
  const std::string dir_ = tmp_.path();  // its path
};

TEST_F(UtilityOutput, WindupAndWalkWriteTheirReports) {
  WINDUP();
  WALK();
  const std::vector<std::string> expected = {
      " ***** WINDUP DUMMY ROUTINE CALLED",
      "        ",
      "        ",
      " %PROGRAM WALKBACK BY UTILOR:WALK:",
      std::string(1, ' ').append(33, '_'),
      "        ",
      " %NOT IMPLEMENTED",
  };
  EXPECT_EQ(lines(), expected);
}

TEST_F(UtilityOutput, StopFlushesEveryUnitAndExitsWithItsCode) {
  // The death test runs the block in a child process. Emptying the buffer here leaves the child as
  // the only writer, so the single LAST WORDS record found afterwards shows that PRGSTP flushed
  // before exiting with 3.
  recio::flush(31);
  EXPECT_EXIT(
      {
        (void)recio::write(31, "LAST WORDS");
        PRGSTP(3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(lines(), std::vector<std::string>{"LAST WORDS"});
}

}  // namespace
}  // namespace trevan
