// Tests of the command-line options: tokens, conversion, storing, the
// argument file, the getters in both text forms, the messages on standard
// output and the rebuild of the command line from an argument vector.
#include "frame/config/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/test_files.h"

namespace trevan {
namespace {

// Fixture for the option tests; the option state it clears is shared by every parse, getter and
// listing call, so each test sees only what it parsed itself.
class OptionsTest : public ::testing::Test {
 protected:
  // Reset before each test because entries, the echo level and the bare-word count otherwise carry
  // over between ParseArgString calls; the reset in TearDown leaves the next suite a clean state
  // too.
  void SetUp() override { resetOptionsForTests(); }
  void TearDown() override { resetOptionsForTests(); }

  // Parses `text` and returns what it printed on standard output.
  std::string parse(std::string_view text, int* errors = nullptr) {
    ::testing::internal::CaptureStdout();
    // The returned count is the number of errors reported; an empty or blank text returns -1
    // instead.
    const int e = ParseArgString(text);
    if (errors != nullptr) *errors = e;
    return ::testing::internal::GetCapturedStdout();
  }

  // The given entry stored under exactly `name`, or null.
  static const GivenArg* entry(std::string_view name) {
    // Exact match on the stored name: known options are stored under their full table name (/HEAD
    // becomes "HEADER"), while unknown ones keep the spelling they were typed with, so "/run-mode"
    // is found only as "run-mode".
    for (const auto& g : givenArgs()) {
      if (g.name == name) return &g;
    }
    return nullptr;
  }
};

// A repeated option replaces its entry in place: INTERFACE keeps slot 0 and takes the integer 0 of
// LINE, and NAME stays in slot 1, so only two entries exist.
TEST_F(OptionsTest, LaterValueOnTheCommandLineReplacesEarlierOne) {
  EXPECT_EQ(parse("/INTERFACE=PICK /NAME=TREVAN /INTERFACE=LINE"), "");
  ASSERT_EQ(givenArgs().size(), 2U);
  EXPECT_EQ(givenArgs()[0].name, "INTERFACE");
  EXPECT_EQ(givenArgs()[0].text, "LINE");
  EXPECT_EQ(givenArgs()[0].integer, 0);
  EXPECT_EQ(givenArgs()[1].name, "NAME");
  EXPECT_EQ(givenArgs()[1].text, "TREVAN");
}

// One option text, the entry it should store (or none) and what it prints.
struct TokenCase {
  // The option text handed to ParseArgString for this case.
  std::string_view text;
  std::string_view name;  // stored entry to check; empty when nothing is stored
  // Empty when the stored entry has no text, as for negated options such as /NOC-F.
  std::optional<std::string_view> value;
  // The integer the entry holds, e.g. 2 for /INTERFACE=p read as PICK and -1 for an unlisted
  // HEADER value such as NARROW.
  int integer;
  int errors;
  std::string_view output;
};

// Each case runs alone on fresh state, so abbreviation, negation, quoting and conversion rules can
// be seen one at a time.
TEST_F(OptionsTest, TokensAndConversions) {
  // Notable cases: a negation beats a value (/NOHEADER=SHORT stores NONE); a switch ignores its
  // value (/FORCED-EXIT=NO stores ON); a doubled apostrophe is no escape, so 'it''s' stores "it"
  // and leaves "'s'" as bare word ARG1; an unquoted value ends at the next slash; and 2D0 converts
  // to 2 while the text is kept.
  const TokenCase cases[] = {
      {"-L", "INTERFACE", "LINE", 0, 0, ""},
      {"-line", "INTERFACE", "LINE", 0, 0, ""},
      {"/NAME=x -L", "INTERFACE", "LINE", 0, 0, ""},
      {"-LINES", "", {}, 0, 1, "Cmd.Line: -LINE must stand by itself.\n"},
      {"-LIN", "", {}, 0, 1, "Cmd.Line: -L must stand by itself.\n"},
      {"-lx/HEAD=N", "", {}, 0, 1, "Cmd.Line: -l must stand by itself.\n"},
      {"/HEAD=n", "HEADER", "NONE", 0, 0, ""},
      {"/HEADER=NARROW", "HEADER", "NARROW", -1, 0, ""},
      {"/NOHEAD", "HEADER", "NONE", 0, 0, ""},
      {"/NOHEADER=SHORT", "HEADER", "NONE", 0, 0, ""},
      {"/HEADER", "", {}, 0, 1, "Cmd.Line: /HEADER must have a value.\n"},
      {"/INTERFACE=p", "INTERFACE", "PICK", 2, 0, ""},
      {"/INTERFACE = 'line'", "INTERFACE", "LINE", 0, 0, ""},
      {"/DISPLAY-DEVICE=SVGA", "", {}, 0, 0, ""},  // ambiguous keyword: dropped silently
      {"/DISPLAY-DEVICE=x-w", "DISPLAY-DEVICE", "X-WINDOW", 19, 0, ""},
      {"/A", "", {}, 0, 1, "Cmd.Line: Ambiguous match: /A has been ignored.\n"},
      {"/C-F=x", "COMMAND-FILE", "x", 0, 0, ""},
      {"/NOC-F", "COMMAND-FILE", {}, 0, 0, ""},
      {"/RUN-MODE=BATCH", "RUN-MODE", "BATCH", 0, 0, ""},
      {"/run-mode", "run-mode", {}, 0, 0, ""},
      {"/TEXT='it''s'", "ARG1", "'s'", 0, 0, ""},
      {"/TEXT='it''s'", "TEXT", "it", 0, 0, ""},
      {"/X=''", "X", "", 0, 0, ""},
      {"/X=\"a b\" /Y", "X", "a b", 0, 0, ""},
      {"/X='no end", "X", "no end", 0, 0, ""},
      {"/X=a/Y=b", "Y", "b", 0, 0, ""},
      {"/X=a/Y=b", "X", "a", 0, 0, ""},
      {"/READ-SUPERELEMENT=1.5",
       "",
       {},
       0,
       1,
       "Cmd.Line: /READ-SUPERELEMENT(=1.5) must have an integer value.\n"},
      {"/READ-SUPERELEMENT",
       "",
       {},
       0,
       1,
       "Cmd.Line: /READ-SUPERELEMENT must have an integer value.\n"},
      {"/READ-SUPERELEMENT=2D0", "READ-SUPERELEMENT", "2D0", 2, 0, ""},
      {"/NOREAD-S", "READ-SUPERELEMENT", {}, 0, 0, ""},
      {"/EYEDIR-X=abc", "", {}, 0, 1, "Cmd.Line: /EYEDIR-X(=abc) must have a numerical value.\n"},
      {"/EYEDIR-X", "", {}, 0, 1, "Cmd.Line: /EYEDIR-X must have a numerical value.\n"},
      {"/FORCED-EXIT=NO", "FORCED-EXIT", "ON", 1, 0, ""},
      {"/NOFORCED", "FORCED-EXIT", "OFF", 0, 0, ""},
      {"/ /X=1", "X", "1", 0, 1, "Cmd.Line: Missing command line argument after / \n"},
      {"/PREFIX= /X", "", {}, 0, 1, "Cmd.Line: Missing value after /PREFIX= \n"},
      {"/PREFIX=/X", "", {}, 0, 1, "Cmd.Line: Missing value after /PREFIX= \n"},
      {"/A /P=1 /X=",
       "",
       {},
       0,
       3,
       "Cmd.Line: Ambiguous match: /A has been ignored.\n"
       "Cmd.Line: Ambiguous match: /P has been ignored.\n"
       "Cmd.Line: Missing value after /X= \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    // Reset per case so that an entry left by an earlier case cannot be replaced by, or mistaken
    // for, this case's entry.
    resetOptionsForTests();
    int errors = 0;
    EXPECT_EQ(parse(c.text, &errors), c.output);
    EXPECT_EQ(errors, c.errors);
    // Failing cases may still store other entries, so the check names the options the cases store
    // rather than asking for an empty list.
    if (c.name.empty()) {
      for (const auto& g : givenArgs()) {
        EXPECT_NE(g.name, "HEADER");
        EXPECT_NE(g.name, "INTERFACE");
        EXPECT_NE(g.name, "READ-SUPERELEMENT");
        EXPECT_NE(g.name, "EYEDIR-X");
        EXPECT_NE(g.name, "X");
      }
      continue;
    }
    const GivenArg* g = entry(c.name);
    ASSERT_NE(g, nullptr);
    // Compare as optionals so that "no text" and "empty text" stay different, as /X='' stores "".
    EXPECT_EQ(g->text, c.value ? std::optional<std::string>(std::string(*c.value)) : std::nullopt);
    EXPECT_EQ(g->integer, c.integer);
  }
}

// -1 marks a text with nothing to parse, which is distinct from a clean parse returning 0.
TEST_F(OptionsTest, EmptyOrBlankTextIsNoText) {
  int errors = 0;
  parse("", &errors);
  EXPECT_EQ(errors, -1);
  parse(" \t ", &errors);
  EXPECT_EQ(errors, -1);
}

// 1.5d1 takes a D exponent, 1.5 × 10 = 15.0; /HEAD=S is widened to SHORT with integer 1.
TEST_F(OptionsTest, TypesOfStoredEntries) {
  parse("/EYEDIR-X=1.5d1 /RUN-MODE=BATCH /FORCED /WINDOW-SIZE=-3 /HEAD=S");
  EXPECT_EQ(entry("EYEDIR-X")->type, ArgType::Real);
  EXPECT_DOUBLE_EQ(entry("EYEDIR-X")->real, 15.0);
  EXPECT_EQ(entry("RUN-MODE")->type, ArgType::Text);
  EXPECT_EQ(entry("FORCED-EXIT")->type, ArgType::Switch);
  EXPECT_EQ(entry("WINDOW-SIZE")->type, ArgType::Integer);
  EXPECT_EQ(entry("WINDOW-SIZE")->integer, -3);
  EXPECT_EQ(entry("HEADER")->text, "SHORT");
  EXPECT_EQ(entry("HEADER")->integer, 1);
}

// Bare words fill ARG1 to ARG3 in order across calls, so "three" becomes ARG3, and "four" and
// "five" are not stored.
TEST_F(OptionsTest, BareWordsAreKeptAsArg1To3AndTheCountIsNeverReset) {
  parse("one two");
  parse("three four five");
  EXPECT_EQ(entry("ARG1")->text, "one");
  EXPECT_EQ(entry("ARG2")->text, "two");
  EXPECT_EQ(entry("ARG3")->text, "three");
  EXPECT_EQ(givenArgs().size(), 3U);
}

// FindKnownArg returns 0 with the row and negation flag for one match, -1 when the name prefixes
// several rows ("A", "EYEDIR"), and -2 when it matches none.
TEST_F(OptionsTest, FindKnownArgMatchesAbbreviationsAndNegatedForms) {
  struct Case {
    std::string_view name;
    int result;
    std::string_view row;
    bool negated;
  };
  const Case cases[] = {
      {"INTERFACE", 0, "INTERFACE", false},
      {"nohead", 0, "HEADER", true},
      {"C-F", 0, "COMMAND-FILE", false},
      {"NOI-F", 0, "INPUT-FILE", true},
      {"NAME", 0, "NAME", false},
      {"A", -1, "", false},
      {"EYEDIR", -1, "", false},
      {"ZZZ", -2, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    int row = -1;
    bool negated = false;
    ASSERT_EQ(FindKnownArg(c.name, row, negated), c.result);
    if (c.result != 0) continue;
    EXPECT_EQ(knownArgTable()[static_cast<std::size_t>(row)].name, c.row);
    EXPECT_EQ(negated, c.negated);
  }
  // The exact row count makes any change to the known-option table show up here.
  EXPECT_EQ(knownArgTable().size(), 34U);
}

// One hundred entries fill the list; the next new name is refused with one error, yet an existing
// name such as X7 can still have its value replaced.
TEST_F(OptionsTest, The101stOptionIsRefused) {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "/X" + std::to_string(i) + "=" + std::to_string(i) + " ";
  int errors = 0;
  EXPECT_EQ(parse(text, &errors), "");
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(givenArgs().size(), 100U);
  EXPECT_EQ(parse("/X101=1 /X7=seven", &errors),
            "Cmd.Line: Too many command line arguments. Max 100 allowed.\n");
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(givenArgs().size(), 100U);
  EXPECT_EQ(entry("X7")->text, "seven");  // a known name can still be replaced
}

// The echo level applies from the point where ARGINFO is parsed: messages printed before
// /ARGINFO=NONE stay, and later ones are silent.
TEST_F(OptionsTest, ArgInfoSetsTheEchoLevel) {
  // NONE hides every message from then on.
  EXPECT_EQ(parse("/A /ARGINFO=NONE /A"), "Cmd.Line: Ambiguous match: /A has been ignored.\n");
  resetOptionsForTests();
  EXPECT_EQ(parse("/NOARGINFO /A"), "");
  resetOptionsForTests();
  // An unlisted ARGINFO value sets level -1, which is as silent as NONE.
  EXPECT_EQ(parse("/ARGINFO=WHATEVER /A"), "");  // unlisted value: level -1
  // ALL echoes every stored entry, the ARGINFO entry itself not yet.
  resetOptionsForTests();
  // ALL echoes each entry stored after it; a negated entry shows "(Not specified)" in place of a
  // value.
  EXPECT_EQ(parse("/ARGINFO=ALL /X=1 /NOINPUT-FILE /A"),
            "     /X = 1\n"
            "     /INPUT-FILE = (Not specified)\n"
            "Cmd.Line: Ambiguous match: /A has been ignored.\n");
}

// ParseArgs adds a summary line after the messages, with "error" or "errors" to match the count it
// returns.
TEST_F(OptionsTest, ParseArgsCountsErrors) {
  const std::vector<std::string> one{"/A"};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ParseArgs(one), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Cmd.Line: Ambiguous match: /A has been ignored.\n"
            "Cmd.Line: 1 error in parsing of command line arguments.\n");
  const std::vector<std::string> two{"-LX", "/HEADER"};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ParseArgs(two), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Cmd.Line: -L must stand by itself.\n"
            "Cmd.Line: /HEADER must have a value.\n"
            "Cmd.Line: 2 errors in parsing of command line arguments.\n");
}

// Names and values of 300 characters and more appear whole in messages, with no fixed-width cut.
TEST_F(OptionsTest, LongNamesAndValuesInMessagesAreNotCut) {
  const std::string longName(300, 'Q');
  const std::string longValue(300, '7');
  EXPECT_EQ(parse("/EYEDIR-Y=" + longValue + "x"),
            "Cmd.Line: /EYEDIR-Y(=" + longValue + "x) must have a numerical value.\n");
  EXPECT_EQ(parse("/" + longName + "="), "Cmd.Line: Missing value after /" + longName + "= \n");
}

// Getters match an asked name as an abbreviation of given names: "IN" prefixes both INPUT-FILE and
// INTERFACE, so it is Ambiguous, and ArgGiven gives 0 for it.
TEST_F(OptionsTest, GettersMatchGivenNamesByAbbreviation) {
  parse(
      "/INPUT-FILE=loads.inp /INTERFACE=LINE /WINDOW-SIZE=12 /EYEDIR-Z=2.5 "
      "/RUN-MODE=BATCH /NUMBER=x7 /BIG=1e300 /NOREAD-S");
  // An entry set by SetIntArg holds only an integer, so GetTextArg reports it NotGiven while the
  // numeric getters find 77.
  SetIntArg("HWND", 77);
  ArgStatus status = ArgStatus::Found;

  EXPECT_EQ(GetTextArg("INPUT", status), "loads.inp");
  EXPECT_EQ(status, ArgStatus::Found);
  EXPECT_EQ(GetTextArg("IN", status), std::nullopt);
  EXPECT_EQ(status, ArgStatus::Ambiguous);
  EXPECT_EQ(GetTextArg("COMMAND-FILE", status), std::nullopt);
  EXPECT_EQ(status, ArgStatus::NotGiven);
  EXPECT_EQ(GetTextArg("run-mode", status), "BATCH");
  EXPECT_EQ(GetTextArg("HWND", status), std::nullopt);
  EXPECT_EQ(status, ArgStatus::NotGiven);

  EXPECT_EQ(GetIntArg("WINDOW", status), 12);
  EXPECT_EQ(status, ArgStatus::Found);
  EXPECT_EQ(GetIntArg("HWND", status), 77);
  EXPECT_EQ(status, ArgStatus::Found);
  // Text that does not convert (x7, or 2.5 asked as an integer) gives 0 with NoConversion rather
  // than a partial number.
  EXPECT_EQ(GetIntArg("NUMBER", status), 0);
  EXPECT_EQ(status, ArgStatus::NoConversion);
  EXPECT_EQ(GetIntArg("EYEDIR-Z", status), 0);
  EXPECT_EQ(status, ArgStatus::NoConversion);
  EXPECT_EQ(GetIntArg("READ-SUPERELEMENT", status), 0);  // negated integer: 0, found
  EXPECT_EQ(status, ArgStatus::Found);
  EXPECT_EQ(GetIntArg("MISSING", status), 0);
  EXPECT_EQ(status, ArgStatus::NotGiven);

  EXPECT_DOUBLE_EQ(GetDoubleArg("EYEDIR-Z", status), 2.5);
  EXPECT_EQ(status, ArgStatus::Found);
  EXPECT_DOUBLE_EQ(GetDoubleArg("HWND", status), 77.0);
  EXPECT_DOUBLE_EQ(GetDoubleArg("BIG", status), 1e300);
  EXPECT_EQ(status, ArgStatus::Found);
  EXPECT_FLOAT_EQ(GetRealArg("EYEDIR-Z", status), 2.5F);
  EXPECT_EQ(status, ArgStatus::Found);
  // 1e300 fits a double but overflows a float, so the single-precision getter refuses it.
  EXPECT_EQ(GetRealArg("BIG", status), 0.0F);  // beyond single precision
  EXPECT_EQ(status, ArgStatus::NoConversion);

  EXPECT_EQ(ArgGiven("INPUT"), 1);
  EXPECT_EQ(ArgGiven("IN"), 0);
  EXPECT_EQ(ArgGiven("PREFIX"), 0);
}

// The padded status codes: 0 found, 1 not given, 2 ambiguous and -4 when the value was cut to fit
// the field, e.g. LANDSCAPE in 4 characters gives LAND.
TEST_F(OptionsTest, PaddedFormsOfTheGetters) {
  parse("/PLOT-ORIENTATION=L /WINDOW-SIZE=640 /EYEDIR-X=0.25 /INPUT-FILE=a /INTERFACE=LINE");
  struct TextCase {
    std::string_view name;
    std::size_t width;
    std::string_view field;
    int status;
  };
  const TextCase cases[] = {
      {"PLOT-ORIENTATION", 4, "LAND", -4},
      {"PLOT-O      ", 12, "LANDSCAPE   ", 0},
      {"PLOT-O", 9, "LANDSCAPE", 0},
      {"HEADER", 5, "     ", 1},
      {"IN", 5, "     ", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    // The field starts full of x's to show that ARGTXT blanks it before filling.
    PaddedText field("xxxxxxxxxxxxxxxx", c.width);
    int status = 99;
    ARGTXT(c.name, field, status);
    EXPECT_EQ(field.view(), c.field);
    EXPECT_EQ(status, c.status);
  }
  int status = 99;
  int i = 0;
  // Trailing blanks on the asked name are dropped before matching.
  ARGINT("WINDOW-SIZE ", i, status);
  EXPECT_EQ(i, 640);
  EXPECT_EQ(status, 0);
  float r = 0;
  ARGREA("EYEDIR-X", r, status);
  EXPECT_FLOAT_EQ(r, 0.25F);
  double d = 0;
  ARGDBL("EYEDIR-X", d, status);
  EXPECT_DOUBLE_EQ(d, 0.25);
  ARGINT("HEADER", i, status);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(status, 1);
}

// The executable and the argument items are joined after two leading blanks; -LINE later on the
// line replaces INTERFACE=PICK, and the executable is stored as an EXECUTABLE entry.
TEST_F(OptionsTest, ParseCmdLineKeepsTheWholeLineAndTheExecutable) {
  const std::vector<std::string> argv{"TREVAN", "/INTERFACE=PICK /NAME=TREVAN -LINE /FORCED"};
  EXPECT_EQ(ParseCmdLine("TREVAN", argv), 0);
  EXPECT_EQ(GetCmdLine(), "  TREVAN /INTERFACE=PICK /NAME=TREVAN -LINE /FORCED");
  PaddedText line(10);
  ARGCML(line);
  // ARGCML cuts the line to the caller's 10-character field.
  EXPECT_EQ(line.view(), "  TREVAN /");
  EXPECT_EQ(entry("EXECUTABLE")->text, "TREVAN");
  EXPECT_EQ(entry("INTERFACE")->text, "LINE");
  EXPECT_EQ(entry("FORCED-EXIT")->text, "ON");
}

// ListArgs prints each given entry and returns their count; a negated entry reads "(no value
// specified)" here, a different wording from the ARGINFO echo.
TEST_F(OptionsTest, ListingOfGivenOptions) {
  parse("/NAME=TREVAN /NOINPUT-FILE");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ListArgs(), 2);
  EXPECT_EQ(ARGLST(), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "     /NAME = TREVAN\n     /INPUT-FILE = (no value specified)\n"
            "     /NAME = TREVAN\n     /INPUT-FILE = (no value specified)\n");
}

// ---- The argument file ------------------------------------------------------------

class ArgFileTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    // Stops the test at once when the temporary directory could not be made, so no file write is
    // attempted.
    ASSERT_TRUE(tmp_.made());
  }
  // Writes `text` (exactly, line ends included) to a file in the test's directory.
  std::string write(std::string_view name, std::string_view text) {
    const std::string path = tmp_.file(name);
    testing::spit(path, text);
    return path;
  }
  // Runs ParseCmdLine with the option text and returns its standard output.
  std::string start(const std::string& options) {
    // The executable item "TREVAN" names the section that ParseCmdLine reads from the argument
    // file.
    const std::vector<std::string> argv{"TREVAN", options};
    ::testing::internal::CaptureStdout();
    ParseCmdLine("TREVAN", argv);
    return ::testing::internal::GetCapturedStdout();
  }
  testing::TempDir tmp_{"trevan-options"};  // the test's directory
  // Declared after tmp_, so the directory exists before its path is read.
  const std::string dir_ = tmp_.path();     // its path
};

// Only lines inside the section matching the executable count, whatever its case or indentation,
// an unclosed bracket or text after it; lines before it and in other sections are ignored. File
// values never replace given ones, the first value in the file wins, CRLF ends and a missing final
// line end are accepted, and the leading slash is optional.
TEST_F(ArgFileTest, SectionsAndPrecedence) {
  const std::string path = write("args.txt",
                                 "/BEFORE=1\r\n"
                                 "[OTHER]\r\n"
                                 "INTERFACE=COMMAND\r\n"
                                 "PREFIX=other\r\n"
                                 "  [tavro]\r\n"
                                 "INTERFACE=LINE\r\n"
                                 "  /HEADER=SHORT\r\n"
                                 "HEADER=NONE\r\n"
                                 "\r\n"
                                 "[TREVAN \r\n"
                                 "COMPANY-NAME='Long Name Ltd'\r\n"
                                 "[Trevan]x\n"
                                 "STRUCTURE-TYPE=jacket");
  EXPECT_EQ(start("/INTERFACE=PICK /ARGFILE='" + path + "'"), "");
  ArgStatus status = ArgStatus::Found;
  EXPECT_EQ(GetTextArg("INTERFACE", status), "PICK");
  EXPECT_EQ(GetTextArg("HEADER", status), "SHORT");
  EXPECT_EQ(GetTextArg("COMPANY-NAME", status), "Long Name Ltd");
  EXPECT_EQ(GetTextArg("STRUCTURE-TYPE", status), "jacket");
  EXPECT_EQ(ArgGiven("BEFORE"), 0);
  EXPECT_EQ(ArgGiven("PREFIX"), 0);
  // Replacing is on again after the file.
  parse("/INTERFACE=LINE");
  EXPECT_EQ(GetTextArg("INTERFACE", status), "LINE");
}

// A file value is used when the command line lacks the option, and a 400-character line is read
// whole.
TEST_F(ArgFileTest, FileValueIsUsedWhenNotGivenAndLongLinesAreWhole) {
  const std::string name(400, 'n');
  const std::string path = write("a", "[TREVAN]\nINTERFACE=LINE\nCOMPANY-NAME=" + name + "\n");
  start("/ARGFILE='" + path + "'");
  ArgStatus status = ArgStatus::Found;
  EXPECT_EQ(GetTextArg("INTERFACE", status), "LINE");
  EXPECT_EQ(GetTextArg("COMPANY-NAME", status), name);
}

// Each line that fails gets its own messages and then a "Cannot interpret" line, yet the valid
// options on that line, such as HEADER, are still stored.
TEST_F(ArgFileTest, LinesThatFailAreReported) {
  const std::string path = write("a", "[TAVRO]\n  A\n/HEADER=NONE /EYEDIR-X=q\n");
  EXPECT_EQ(start("/ARGFILE='" + path + "'"),
            "Cmd.Line: Ambiguous match: /A has been ignored.\n"
            "Cmd.Line: Cannot interpret: A\n"
            "Cmd.Line: /EYEDIR-X(=q) must have a numerical value.\n"
            "Cmd.Line: Cannot interpret: /HEADER=NONE /EYEDIR-X=q\n");
  ArgStatus status = ArgStatus::Found;
  EXPECT_EQ(GetTextArg("HEADER", status), "NONE");
  resetOptionsForTests();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(ParseArgString("/ARGFILE='" + path + "'"), 0);
  // Called on its own, ReadArgFile returns the number of failing lines, here 2.
  EXPECT_EQ(ReadArgFile("TREVAN"), 2);
  ::testing::internal::GetCapturedStdout();
}

TEST_F(ArgFileTest, ArgInfoAllReportsTheFile) {
  const std::string path = write("a", "[TREVAN]\nARGINFO=NONE\nA\n");
  // ARGINFO=NONE inside the file takes effect before the next line, so the bad "A" prints nothing.
  EXPECT_EQ(start("/ARGINFO=ALL /ARGFILE='" + path + "'"),
            "     /ARGFILE = " + path + "\n" + "Reading arg. file:  " + path + " \n");
  resetOptionsForTests();
  // A missing path and a directory are both reported as not found, and only at level ALL.
  EXPECT_EQ(start("/ARGINFO=ALL /ARGFILE='" + dir_ + "/none'"),
            "     /ARGFILE = " + dir_ + "/none\n" + "Arg. file :  " + dir_ + "/none not found\n");
  resetOptionsForTests();
  EXPECT_EQ(start("/ARGINFO=ALL /ARGFILE='" + dir_ + "'"),
            "     /ARGFILE = " + dir_ + "\n" + "Arg. file :  " + dir_ + " not found\n");
  resetOptionsForTests();
  EXPECT_EQ(start("/ARGFILE='" + dir_ + "/none'"), "");
  // -1 when the file is missing, when no ARGFILE was given, or when it was negated.
  EXPECT_EQ(ReadArgFile("TREVAN"), -1);
  resetOptionsForTests();
  EXPECT_EQ(ReadArgFile("TREVAN"), -1);
  start("/NOARGFILE");
  EXPECT_EQ(ReadArgFile("TREVAN"), -1);
}

// ---- Rebuilding the command line from an argument vector -----------------------------

TEST(CommandTailTest, ItemsReadBackAsTheWordsTheyWere) {
  struct Case {
    std::vector<std::string> items;
    std::string_view tail;
  };
  const Case cases[] = {
      {{}, ""},
      {{"/HEADER=NONE", "-LINE", "/FORCED-EXIT"}, "/HEADER=NONE -LINE /FORCED-EXIT"},
      {{"/INPUT-FILE=my loads.inp"}, "/INPUT-FILE=\"my loads.inp\""},
      {{"/INPUT-FILE=/tmp/a.inp"}, "/INPUT-FILE=\"/tmp/a.inp\""},
      {{"/TEXT=say \"hi\""}, "/TEXT='say \"hi\"'"},
      {{"/X='a b'"}, "/X='a b'"},
      {{"/PREFIX="}, "/PREFIX="},
      {{"two words", "w"}, "\"two words\" w"},
      {{"", "-L"}, "\"\" -L"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(buildCommandTail(c.items), c.tail);
  }
}

// The rebuilt tail parses to the original values, including a path with blanks and slashes, and
// its -LINE replaces the earlier PICK.
TEST_F(OptionsTest, RebuiltTailParsesAsTypedOnOneLine) {
  const std::vector<std::string> items{"/INPUT-FILE=my loads.inp", "-LINE",
                                       "/COMMAND-FILE=/tmp/x y/run.jnl", "/HEADER=NONE"};
  EXPECT_EQ(parse("/INTERFACE=PICK /NAME=TREVAN " + buildCommandTail(items)), "");
  EXPECT_EQ(entry("INPUT-FILE")->text, "my loads.inp");
  EXPECT_EQ(entry("COMMAND-FILE")->text, "/tmp/x y/run.jnl");
  EXPECT_EQ(entry("INTERFACE")->text, "LINE");
  EXPECT_EQ(entry("HEADER")->text, "NONE");
}

}  // namespace
}  // namespace trevan
