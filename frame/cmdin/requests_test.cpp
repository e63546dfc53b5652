// Tests of the command input library's requests: abbreviations, commands,
// alternatives, texts, integers and reals, short help, illegal answers and
// the number readers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frame/cmdin/test_support.h"

namespace trevan::cmdin_test {
namespace {

// Each hyphen-separated part of the typed word must begin the matching part of the full word, in
// order, ignoring case. So "c--f" passes because its empty middle part matches INPUT, while "C-F"
// fails because F must begin INPUT and "c-i-f-x" fails because it has one part too many. Trailing
// blanks in the full word are ignored, and an all-blank word matches nothing.
TEST(CommandInputWords, Abbreviations) {
  struct Case {
    const char* typed;
    const char* full;
    int matches;
  };
  const Case cases[] = {
      {"C-I-F", "COMMAND-INPUT-FILE", 1}, {"co-i", "COMMAND-INPUT-FILE", 1},
      {"COMM", "COMMAND-INPUT-FILE", 1},  {"c--f", "COMMAND-INPUT-FILE", 1},
      {"C-F", "COMMAND-INPUT-FILE", 0},   {"CIF", "COMMAND-INPUT-FILE", 0},
      {"c-i-f-x", "COMMAND-INPUT-FILE", 0}, {"mergex", "MERGE", 0},
      {"m", "MERGE   ", 1},               {"  ", "MERGE", 0},
      {"merge", "MERGE", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ABBONE(c.typed, c.full), c.matches) << c.typed;

  const std::array<std::string_view, 4> table = {"COPY", "COPY-ALL", "CLEAR", "merge"};
  EXPECT_EQ(ABBTAB("copy", table, 10), 1);  // exact match wins
  EXPECT_EQ(ABBTAB("COPY-", table, 10), 2);
  // "co" begins both COPY and COPY-ALL, so the result is minus two; "c" also begins CLEAR, which
  // gives minus three.
  EXPECT_EQ(ABBTAB("co", table, 10), -2);  // ambiguous
  EXPECT_EQ(ABBTAB("c", table, 10), -3);
  // The table entry "merge" is lower-case, so case is ignored on both sides.
  EXPECT_EQ(ABBTAB("MER", table, 10), 4);
  EXPECT_EQ(ABBTAB("x", table, 10), 0);
  // At width 6, COPY-ALL is cut to COPY-A, so the typed word becomes an exact match of entry 2
  // instead of an abbreviation.
  EXPECT_EQ(ABBTAB("COPY-A", table, 6), 2);  // entries taken in the given width
}

// 64 is the status for any text outside the grammar, including overflow, hexadecimal, inf and nan.
// A tab or other control character gives -3 instead, even after digits. Underflow such as 1e-400
// is read as zero without error, and non-ASCII bytes count as illegal rather than as control
// characters.
TEST(CommandInputNumbers, StrictDecimalGrammar) {
  struct Case {
    const char* text;
    int status;
    double value;
  };
  const Case cases[] = {
      {"", 0, 0.0},          {"   ", 0, 0.0},       {"12", 0, 12.0},     {"-12", 0, -12.0},
      {"+12", 0, 12.0},      {"1.5", 0, 1.5},       {".5", 0, 0.5},      {"5.", 0, 5.0},
      {"-.5", 0, -0.5},      {"1E3", 0, 1000.0},    {"1e3", 0, 1000.0},  {"1D2", 0, 100.0},
      {"2.5E-1", 0, 0.25},   {"1E+2", 0, 100.0},    {" 7", 0, 7.0},      {"7  ", 0, 7.0},
      {"1e-400", 0, 0.0},    {"1e400", 64, 0.0},    {"0x10", 64, 0.0},   {"inf", 64, 0.0},
      {"nan", 64, 0.0},      {"INFINITY", 64, 0.0}, {"1e", 64, 0.0},     {"e5", 64, 0.0},
      {".", 64, 0.0},        {"-", 64, 0.0},        {"--1", 64, 0.0},    {"1 2", 64, 0.0},
      {"1,5", 64, 0.0},      {"12x", 64, 0.0},      {"1.2.3", 64, 0.0},  {"1+2", 64, 0.0},
      {"1\t", -3, 0.0},      {"\x01", -3, 0.0},     {"\xc3\xa9", 64, 0.0},
  };
  for (const Case& c : cases) {
    // The status starts at 99 so that a reader that never writes it fails the check.
    int status = 99;
    const double v = TXTNUM(c.text, status);
    EXPECT_EQ(status, c.status) << "'" << c.text << "'";
    if (c.status == 0) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

TEST(CommandInputNumbers, IntegerLimitAndFraction) {
  // The limit applies to the magnitude: -1E20 comes back as minus the limit with status -1.
  resetCommandInputForTests();  // integer limit 99999999
  int status = 0;
  EXPECT_EQ(TXTINT("99999999", status), 99999999);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(TXTINT("123456789", status), 99999999);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(TXTINT("-1E20", status), -99999999);
  EXPECT_EQ(status, -1);
  // -1.5 is cut toward zero to -1 with status -2, but 1.0 has no fraction, so its status is 0.
  EXPECT_EQ(TXTINT("-1.5", status), -1);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(TXTINT("1.0", status), 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(TXTINT("1E3", status), 1000);
  EXPECT_EQ(status, 0);
}

// Whole values keep a trailing point, as in 2. for 2.0. Beyond seven digits the text switches to
// exponent form: 12345678 rounds to 1.234568 with exponent +07, written with a sign and two
// digits.
TEST(CommandInputNumbers, RealAsShortText) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0."},           {1.5, "1.5"},          {-2.25, "-2.25"},
      {2.0, "2."},           {0.1, "0.1"},          {1234567.0, "1234567."},
      {1.0e10, "1.E+10"},    {12345678.0, "1.234568E+07"}, {1.25e-5, "1.25E-05"},
  };
  for (const auto& [value, expected] : cases) {
    PaddedText text(24);
    RTOTXT(value, text);
    EXPECT_EQ(text.trimmed(), expected) << value;
  }
}

// The fixture's command table holds MERGE as entry 1 and EXIT as entry 3. EXIT refuses the
// abbreviation "e", and command() gives 0 when a request ends without a command.
TEST_F(CommandInput, CommandPromptAnswers) {
  start({"m", "e", "x", "exit"});
  EXPECT_EQ(command(), 1);
  EXPECT_EQ(command(), 0);
  EXPECT_TRUE(logHas("     * EXIT command may not be abbreviated"));
  EXPECT_EQ(command(), 0);
  EXPECT_TRUE(logHas("    ?X?  ILLEGAL COMMAND"));
  EXPECT_EQ(command(), 3);
  // The echo of the first command holds its full name.
  EXPECT_NE(logText().find(" MERGE\n"), std::string::npos);
}

// A bare "?" lists every command, HELP included. "c?" lists only commands that "c" abbreviates, so
// COPY appears exactly once and MERGE not at all. "x?" names no command.
TEST_F(CommandInput, CommandHelpListings) {
  start({"?", "c?", "x?", "exit"});
  EXPECT_EQ(command(), 0);
  for (const char* name : {"      MERGE", "      COPY", "      EXIT", "      HELP"})
    EXPECT_TRUE(logHas(name)) << name;
  // Only log lines written after this point are checked for the filtered listing.
  const std::size_t before = logLines().size();
  EXPECT_EQ(command(), 0);
  const std::vector<std::string> after = logLines();
  int listed = 0;
  for (std::size_t i = before; i < after.size(); ++i) {
    if (after[i].ends_with("      COPY")) ++listed;
    EXPECT_FALSE(after[i].ends_with("      MERGE"));
  }
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(command(), 0);
  EXPECT_EQ(command(), 3);
}

TEST_F(CommandInput, AmbiguousCommandAndHelpCommand) {
  // "c" names both COPY and CLEAR, so the first request is aborted.
  start({"c", "help", "..", "exit"});
  const std::array<std::string_view, 3> table = {"COPY", "CLEAR", "EXIT"};
  int index = 0;
  NXTCOM(index, "#", table, 5);
  EXPECT_EQ(CHKABT(), 1);
  EXPECT_TRUE(logHas("    ?C?  NOT UNIQUE COMMAND"));
  // HELP runs the menu (left with the abort key), then the command is asked
  // again: EXIT comes within two command requests.
  for (int round = 0; round < 2; ++round) {
    NXTCOM(index, "#", table, 5);
    if (CHKABT() == 0) break;
  }
  EXPECT_EQ(index, 3);
}

TEST_F(CommandInput, AlternativeAnswers) {
  // The answer after a help listing belongs to the same request. Here "u" picks entry 1 and "f"
  // picks entry 2, while ".." makes format() give 0 and returns to the command prompt.
  start({"f?", "u", "", "x", "f", "..", "exit"});
  EXPECT_EQ(format(), 1);  // after the help listing, "u"
  EXPECT_TRUE(logHas("    GIVE"));
  EXPECT_TRUE(logHas("        FORMATTED"));
  EXPECT_FALSE(logHas("        UNFORMATTED"));
  EXPECT_EQ(format(2), 2);  // empty line: the default
  EXPECT_EQ(format(), 2);   // "x" illegal, then "f"
  EXPECT_TRUE(logHas("    ?X?  ILLEGAL ALTERNATIVE"));
  EXPECT_EQ(format(), 0);   // ".." aborts
  EXPECT_EQ(command(), 3);
}

TEST_F(CommandInput, AlternativeHelpWithoutMatchAndAmbiguity) {
  // "z?" abbreviates no alternative, so help shows only the generic <ALTERNATIVE> line. "form"
  // begins both entries, so it is refused as not unique and the next answer, "form-b", is taken.
  start({"z?", "form", "form-b"});
  const std::array<std::string_view, 2> table = {"FORM-A", "FORM-B"};
  int index = 0;
  NXTALT(index, 5, "Which", table, 6);  // the default index is reduced to the entries
  // Refused answers are asked again within the request, so the request is not aborted.
  EXPECT_EQ(CHKABT(), 0);
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(logHas("        <ALTERNATIVE>"));
  EXPECT_TRUE(logHas("    ?FORM?  NOT UNIQUE ALTERNATIVE"));
}

// An answer to an integer request and what follows it in the log.
struct IntegerCase {
  const char* answer;
  const char* message;  // the illegal-answer line, or "" when accepted
  int value;
};

class IntegerAnswers : public CommandInput, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerAnswers, AcceptedOrExplained) {
  const IntegerCase& c = GetParam();
  // Each answer is followed by "5", so a refused or help answer still ends with 5 being accepted.
  // The default is 7, which an empty answer takes.
  start({c.answer, "5"});
  const long long got = integer(7);
  if (std::string(c.message).empty()) {
    EXPECT_EQ(got, c.value);
  } else {
    EXPECT_EQ(got, 5);
    EXPECT_TRUE(logHas(c.message)) << logText();
  }
}

// The answer is echoed upper-cased between question marks. "1.5" gets the real-not-integer reason
// because TXTINT reports a fraction, and "123456789" is refused because it exceeds the limit of
// 99999999.
INSTANTIATE_TEST_SUITE_P(
    CommandInputRequests, IntegerAnswers,
    ::testing::Values(IntegerCase{"42", "", 42}, IntegerCase{"-42", "", -42},
                      IntegerCase{"1E3", "", 1000}, IntegerCase{"", "", 7},
                      IntegerCase{"99999999", "", 99999999},
                      IntegerCase{"12x", "    ?12X?  ILLEGAL <INTEGER>", 0},
                      IntegerCase{"1.5", "    ?1.5?  IS <REAL>, NOT <INTEGER>", 0},
                      IntegerCase{"123456789", "    ?123456789?  TOO LARGE <INTEGER>", 0},
                      IntegerCase{"0x1f", "    ?0X1F?  ILLEGAL <INTEGER>", 0},
                      IntegerCase{"nan", "    ?NAN?  ILLEGAL <INTEGER>", 0},
                      IntegerCase{"?", "        <INTEGER>", 0}));

TEST_F(CommandInput, RealAnswers) {
  // 1.5E400 overflows and is refused, so the same request takes -1D-2. In the third request, "?"
  // shows help and the empty line then takes the default, which the prompt shows as "3.".
  start({"2.5", "1.5E400", "-1D-2", "?", ""});
  double v = 0.0;
  NXTREA(v, 3.0, "Factor");
  EXPECT_EQ(CHKABT(), 0);
  EXPECT_DOUBLE_EQ(v, 2.5);
  NXTREA(v, 3.0, "Factor");
  EXPECT_EQ(CHKABT(), 0);
  EXPECT_DOUBLE_EQ(v, -0.01);
  EXPECT_TRUE(logHas("    ?1.5E400?  ILLEGAL <REAL>"));
  NXTREA(v, 3.0, "Factor");
  EXPECT_EQ(CHKABT(), 0);
  EXPECT_DOUBLE_EQ(v, 3.0);
  EXPECT_TRUE(logHas("        <REAL>"));
  EXPECT_NE(logText().find(" Factor? /3./ "), std::string::npos);
}

// Ten illegal answers in a row abort the request. Only the first nine are explained; the tenth
// ends the command with END COMMAND instead.
TEST_F(CommandInput, TenIllegalAnswersEndTheCommand) {
  std::vector<std::string> lines(10, "x");
  lines.push_back("exit");
  start(lines);
  EXPECT_EQ(integer(), kAborted);
  int explained = 0;
  for (const std::string& l : logLines())
    if (l.ends_with("    ?X?  ILLEGAL <INTEGER>")) ++explained;
  EXPECT_EQ(explained, 9);
  EXPECT_TRUE(logHas("      END COMMAND"));
  EXPECT_EQ(command(), 3);
}

TEST_F(CommandInput, HelpDoesNotCountAsATry) {
  // Nine "x" lines with "?" inserted as the fourth line. If help counted as a try, ten tries would
  // abort the request before "8" is read.
  std::vector<std::string> lines(9, "x");
  lines.insert(lines.begin() + 3, "?");
  lines.push_back("8");
  start(lines);
  EXPECT_EQ(integer(), 8);
}

TEST_F(CommandInput, AbortKeyReturnsToTheCommandPrompt) {
  // Both tokens on the line "a .." are used: "a" answers the first text request, and ".." aborts
  // the second.
  start({"merge", "a ..", "copy"});
  EXPECT_EQ(command(), 1);
  EXPECT_EQ(text(), "A");
  EXPECT_EQ(text(), "<ABORT>");
  EXPECT_TRUE(logHas("      END COMMAND"));
  EXPECT_EQ(command(), 2);
}

TEST_F(CommandInput, TextLongerThanTheFieldIsAskedAgain) {
  // All input is upper-cased, even text between apostrophes. The quoted "abc  " is accepted
  // although it holds five characters, so its trailing blanks do not count against the maximum of
  // 4.
  start({"abcdef", "'abc  '", "xyz", "xy"});
  EXPECT_EQ(text("Prefix", " ", 4), "ABC");
  EXPECT_TRUE(logHas("    ?ABCDEF?  TOO LONG TEXT, MAX 4 CHARACTERS"));
  PaddedText value(10);
  int count = 2;  // the caller takes at most 2 characters
  NXTTXT(value, count, "'q r'", "Prefix");
  EXPECT_EQ(CHKABT(), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(value.trimmed(), "XY");
  EXPECT_TRUE(logHas("    ?XYZ?  TOO LONG TEXT, MAX 2 CHARACTERS"));
}

TEST_F(CommandInput, TextDefaultIsReturnedWithoutQuotes) {
  // The prompt shows the default wrapped in apostrophes, but the value comes back as written: not
  // upper-cased, with count 3.
  start({""});
  PaddedText value(10);
  int count = 0;
  NXTTXT(value, count, "a b", "Title");
  EXPECT_EQ(CHKABT(), 0);
  EXPECT_EQ(value.trimmed(), "a b");
  EXPECT_EQ(count, 3);
  EXPECT_NE(logText().find(" Title? /'a b'/ "), std::string::npos);
}

TEST_F(CommandInput, IllegalDefaultIndexStops) {
  // A default index of 0 stops the process with exit code 1 rather than being adjusted.
  start({""});
  int index = 0;
  EXPECT_EXIT(NXTALT(index, 0, "Which", kFormats, 11), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace trevan::cmdin_test
