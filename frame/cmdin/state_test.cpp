// Tests of the command input library's line reading and tokens: separators,
// texts, special keys, comment and operating-system lines, command input
// files, the end of the input and the echo of the accepted input.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/cmdin/test_support.h"

namespace trevan::cmdin_test {
namespace {

// Input lines answered to a row of text requests (default "D") and the
// texts the requests get.
struct TokenCase {
  // Becomes the suffix of the test's name through the name generator below, so it must be unique
  // and use only letters, digits and underscores.
  const char* name;
  std::vector<std::string> lines;
  // One entry per text request, in order; "<ABORT>" stands for a request that CHKABT reported as
  // aborted.
  std::vector<std::string> expected;
};

class Tokens : public CommandInput, public ::testing::WithParamInterface<TokenCase> {};

// Each case answers only as many requests as it has expected texts, so tokens left on the line are
// never asked for; "a b;" gives A and B, then ";" makes the third and fourth requests take the
// default D.
TEST_P(Tokens, RequestsGetTheirTokensAndDefaults) {
  const TokenCase& c = GetParam();
  start(c.lines);
  for (std::size_t i = 0; i < c.expected.size(); ++i)
    EXPECT_EQ(text(), c.expected[i]) << c.name << ", request " << i + 1;
}

// Traces: in "a , , b" the blanks around the commas add no tokens, and the empty place between the
// two commas takes one default. In ",,7" the first comma only separates, the second gives one
// default D, and then 7 follows.
INSTANTIATE_TEST_SUITE_P(
    CommandInputLines, Tokens,
    ::testing::Values(
        TokenCase{"blank_separated_then_defaults_key", {"a b;"}, {"A", "B", "D", "D"}},
        TokenCase{"comma_separated", {"a,b"}, {"A", "B"}},
        TokenCase{"commas_with_blanks", {"a , , b"}, {"A", "D", "B"}},
        TokenCase{"empty_line_takes_default", {""}, {"D"}},
        TokenCase{"lone_comma_takes_default", {","}, {"D"}},
        TokenCase{"leading_comma_only_separates", {",,7"}, {"D", "7"}},
        TokenCase{"next_line_when_used_up", {"a", "b"}, {"A", "B"}},
        TokenCase{"blanks_around", {"   a   "}, {"A"}},
        TokenCase{"lower_case_upper_cased", {"merge"}, {"MERGE"}},
        TokenCase{"doubled_apostrophe", {"'it''s here'"}, {"IT'S HERE"}},
        TokenCase{"quoted_text_then_word", {"'a b' c"}, {"A B", "C"}},
        TokenCase{"quoted_separators", {"'a,b;c' d"}, {"A,B;C", "D"}},
        TokenCase{"text_open_to_the_end", {"'abc"}, {"ABC"}},
        TokenCase{"tab_separates", {"a\tb"}, {"A", "B"}},
        TokenCase{"dollar_after_first_apostrophe", {"'a$b'"}, {"A$B"}},
        TokenCase{"dollar_before_first_apostrophe", {"x$ 'a'"}, {"<ABORT>"}},
        TokenCase{"dollar_in_a_word", {"a$b"}, {"<ABORT>"}},
        TokenCase{"point_five_is_a_token", {".5"}, {".5"}},
        TokenCase{"abort_key", {"..5"}, {"<ABORT>"}},
        TokenCase{"quoted_abort_key", {"'..'"}, {".."}},
        TokenCase{"defaults_key_alone", {";"}, {"D", "D"}},
        TokenCase{"defaults_key_ends_the_line", {"a;b"}, {"A", "D", "D"}},
        TokenCase{"long_line_cut_at_512", {std::string(600, 'a')}, {std::string(512, 'A')}},
        TokenCase{"comment_at_the_terminal_skipped", {"% note", "x"}, {"X"}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

// TXTCAS is called before the first text is asked, and the line is read only then, so the INPUT
// option applies to that line.
TEST_F(CommandInput, CaseOptionInputKeepsLetters) {
  start({"Ab cD"});
  TXTCAS("input");
  EXPECT_EQ(text(), "Ab");
  EXPECT_EQ(text(), "cD");
}

// The "!" line is run from the test's temporary directory, where the file must then exist. The
// next line is read after a second prompt, so the prompt appears twice in the log.
TEST_F(CommandInput, OperatingSystemLineRunsAsTypedAndGivesNoToken) {
  start({"!touch Marker_File", "x"});
  EXPECT_EQ(text(), "X");
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/Marker_File"));
  // The prompt was written again for the line after the command.
  EXPECT_NE(logText().find(" Prefix? /D/  Prefix? /D/ "), std::string::npos);
}

// The "%" comment is echoed upper-cased and "%%" is not echoed at all. Once the file ends, the
// input goes back to the terminal, whose "exit" gives the third command.
TEST_F(CommandInput, CommandFileLinesAndCommentsAreEchoed) {
  start({"exit"});
  commandFile("run.jnl", {"% note", "%% quiet", "copy", "'b c'"});
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(text(), "B C");
  EXPECT_EQ(command(), 3);
  const std::string log = logText();
  EXPECT_NE(log.find(" % NOTE\n"), std::string::npos);
  EXPECT_EQ(log.find("QUIET"), std::string::npos);
  EXPECT_NE(log.find(" COPY\n"), std::string::npos);
  EXPECT_NE(log.find(" 'B C'\n"), std::string::npos);
  EXPECT_NE(log.find(" END OF COMMAND INPUT FILE\n"), std::string::npos);
  EXPECT_TRUE(ISTERM());
}

// This SETINP replaces commandFile's large count with one, so only COPY comes from the file before
// the terminal is asked where to go on; that question's " > " prompt must be in the log.
TEST_F(CommandInput, UsedUpCommandCountAsksWhereToGoOn) {
  start({"do-next", "i", "exit"});
  commandFile("run.jnl", {"copy", "merge"});
  SETINP(14, 1);
  EXPECT_EQ(command(), 2);  // one more command from the file
  EXPECT_FALSE(ISTERM());
  EXPECT_EQ(command(), 3);  // INTERACTIVE-INPUT: the terminal again
  EXPECT_TRUE(ISTERM());
  EXPECT_NE(logText().find(" > "), std::string::npos);
}

// From a command file, NEWTRY aborts the command instead of asking again. The file is left, so the
// next command comes from the terminal.
TEST_F(CommandInput, IllegalAnswerInCommandFileAbortsAndReturnsToTerminal) {
  start({"exit"});
  commandFile("run.jnl", {"copy", "x", "copy"});
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(integer(), kAborted);
  EXPECT_TRUE(logHas("    ?X?  ILLEGAL <INTEGER>"));
  EXPECT_TRUE(logHas("      END COMMAND"));
  EXPECT_TRUE(ISTERM());
  EXPECT_EQ(command(), 3);  // from the terminal, not the file's second COPY
}

// With no terminal lines at all, the first command request reports that the input gave up (-1) and
// logs the forced exit.
TEST_F(CommandInput, EndOfTerminalInputEndsAtTheNextCommandRequest) {
  start({});
  EXPECT_EQ(command(), -1);
  EXPECT_TRUE(logHas(" * TERMINATED BY END-OF-FILE OR CONTROL-Z"));
  EXPECT_TRUE(logHas("      * FORCED EXIT FROM PROGRAM"));
}

// The end of input during a text request aborts it. After that, each command request returns -1
// without reading, and the end-of-file message is logged once: its first and last positions in the
// log are equal.
TEST_F(CommandInput, EndOfTerminalInputInsideACommandNeverReadsAgain) {
  start({"merge"});
  EXPECT_EQ(command(), 1);
  EXPECT_EQ(text(), "<ABORT>");
  EXPECT_TRUE(logHas("      END COMMAND"));
  EXPECT_EQ(command(), -1);
  EXPECT_EQ(command(), -1);
  const std::string log = logText();
  const std::string end = "* TERMINATED BY END-OF-FILE";
  EXPECT_EQ(log.find(end), log.rfind(end));  // the input was read to its end once
}

// The echo trace is MERGE and A. The ";" line defaults the two prefixes, logged as ' ' because
// they are blank, and also the format, logged as UNFORMATTED, and the integer, logged as 1. That
// is why no format prompt appears.
TEST_F(CommandInput, EchoHoldsTheCommandAndItsAnswersOnOneLine) {
  start({"merge", "a", ";", "exit"});
  EXPECT_EQ(command(), 1);
  EXPECT_EQ(text("First input file prefix", " "), "A");
  EXPECT_EQ(text("Second input file prefix", " "), "");
  EXPECT_EQ(text("Output file prefix", " "), "");
  EXPECT_EQ(format(), 1);
  EXPECT_EQ(integer(1), 1);
  EXPECT_EQ(command(), 3);
  const std::string log = logText();
  EXPECT_NE(log.find(" # "), std::string::npos);
  EXPECT_NE(log.find(" First input file prefix? // "), std::string::npos);
  // The rest of the line after ";" took the defaults: no further prompts.
  EXPECT_EQ(log.find(" Input file format?"), std::string::npos);
  EXPECT_NE(log.find(" MERGE A ' ' ' ' UNFORMATTED 1\n"), std::string::npos) << log;
}

// "12x" is refused at the terminal and 5 is typed again; the echo must hold only COPY 5.
TEST_F(CommandInput, RetypedAnswerReplacesTheIllegalOneInTheEcho) {
  start({"copy", "12x", "5", "exit"});
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(integer(), 5);
  EXPECT_EQ(command(), 3);
  EXPECT_NE(logText().find(" COPY 5\n"), std::string::npos) << logText();
}

// The echo " MERGE " plus 400 A's is about 407 characters, and adding 401 more passes the
// 512-character log line, so the line is flushed between the two answers.
TEST_F(CommandInput, LongAnswersFlushTheLogLineWhenFull) {
  start({"merge", std::string(400, 'a'), std::string(400, 'b'), "exit"});
  EXPECT_EQ(command(), 1);
  EXPECT_EQ(text(), std::string(400, 'A'));
  EXPECT_EQ(text(), std::string(400, 'B'));
  EXPECT_EQ(command(), 3);
  const std::string log = logText();
  EXPECT_NE(log.find("MERGE " + std::string(400, 'A')), std::string::npos);
  EXPECT_NE(log.find(std::string(400, 'B')), std::string::npos);
}

// With forced exit on, the command request gives EXIT (3) without reading "merge"; the last call
// expects forced exit to be off again.
TEST_F(CommandInput, ForcedExitGivesExitWithoutReading) {
  start({"merge"});
  EXPECT_TRUE(FRCEXT("ON "));
  EXPECT_EQ(command(), 3);
  EXPECT_TRUE(logHas("      PROGRAM EXIT REQUESTED FROM COMMAND LINE"));
  EXPECT_FALSE(FRCEXT("off"));
}

// The file's commands are taken first; only at the file's end does forced exit give EXIT instead
// of reading the terminal's "merge".
TEST_F(CommandInput, ForcedExitAtEndOfCommandFileBetweenCommands) {
  start({"merge"});
  commandFile("run.jnl", {"copy", "b"});
  FRCEXT("ON ");
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(text(), "B");
  EXPECT_EQ(command(), 3);
  EXPECT_TRUE(logHas(" END OF COMMAND INPUT FILE"));
  EXPECT_TRUE(logHas(" PROGRAM EXIT REQUESTED FROM COMMAND LINE"));
}

// The file ends while COPY's integer is still pending; forced exit aborts that value.
TEST_F(CommandInput, ForcedExitAtEndOfCommandFileAbortsAPendingValue) {
  start({"merge"});
  commandFile("run.jnl", {"copy"});
  FRCEXT("ON ");
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(integer(), kAborted);  // not the word EXIT as an answer, no terminal read
  EXPECT_TRUE(logHas("      END COMMAND"));
  EXPECT_EQ(command(), 3);
}

// Blanks around the prompt and the default are dropped: "Number   " and "          42" give
// "Number? /42/ ", 13 characters. A 10-character buffer cuts the prompt and ends it with "***",
// reporting length 10.
TEST_F(CommandInput, BuiltPromptShowsTheDefault) {
  start({});
  PaddedText built(kInputLineLength);
  int length = 0;
  BLDPRM(built, length, "Number   ", "          42");
  EXPECT_EQ(built.view().substr(0, static_cast<std::size_t>(length)), "Number? /42/ ");
  cmdInput().showDefault = 0;
  BLDPRM(built, length, "Number", "42");
  EXPECT_EQ(built.view().substr(0, static_cast<std::size_t>(length)), "Number? ");
  cmdInput().showDefault = 1;
  PaddedText small(10);
  BLDPRM(small, length, "A long prompt", "x");
  EXPECT_EQ(small.view(), "A long ***");
  EXPECT_EQ(length, 10);
}

// Blanks around a value are dropped. A value is quoted when it is blank, holds a blank, "$", ";"
// or an apostrophe, or starts with "..". Inner apostrophes are doubled, and a value already quoted
// is kept as it is.
TEST_F(CommandInput, FullLogQuotesWhatWouldNotReadBack) {
  start({});
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  UNFORMATTED  ", "UNFORMATTED"}, {" ", "' '"},         {"A B", "'A B'"},
      {"A$B", "'A$B'"},                  {"IT'S;", "'IT''S;'"}, {"'A B'", "'A B'"},
      {"..X", "'..X'"}};
  // The log line and its positions are reset for each case, so every result is FULLOG's output
  // alone.
  for (const auto& [in, out] : cases) {
    CmdInputState& s = cmdInput();
    s.logLine.blank();
    s.logPos = 0;
    s.tokenStart = 0;
    s.tokenEnd = 0;
    FULLOG(in);
    EXPECT_EQ(s.logLine.trimmed(), out) << in;
  }
}

// Only the first word is appended, after one blank; an all-blank argument appends nothing.
TEST_F(CommandInput, LogWordAppendsTheFirstWord) {
  start({});
  LOGWRD("  12.5 more");
  EXPECT_EQ(cmdInput().logLine.trimmed(), " 12.5");
  LOGWRD("   ");
  EXPECT_EQ(cmdInput().logLine.trimmed(), " 12.5");
}

TEST_F(CommandInput, NewTryDropsLoggedWordsWithoutARequestBefore) {
  // Positions picked with the pointer are logged as words; when they are
  // refused, NEWTRY takes them off again even though no request took a token.
  start({});
  for (const char* w : {"0.1", "0.2", "0.3", "0.4"}) LOGWRD(w);
  EXPECT_EQ(cmdInput().logLine.trimmed(), " 0.1 0.2 0.3 0.4");
  NEWTRY(4);
  EXPECT_EQ(cmdInput().logLine.trimmed(), "");
  EXPECT_EQ(cmdInput().tokenTaken, 0);
}

// A negative count is stored as 0. SETTRM brings back unit 5, the PICK interface starts off, and
// switching it off leaves prompt writing on.
TEST_F(CommandInput, UnitSwitching) {
  start({});
  EXPECT_TRUE(ISTERM());
  SETINP(14, -3);
  EXPECT_FALSE(ISTERM());
  EXPECT_EQ(cmdInput().commandCount, 0);
  SETTRM();
  EXPECT_TRUE(ISTERM());
  EXPECT_EQ(cmdInput().currentUnit, 5);
  int pick = 1;
  ISPICK(pick);
  EXPECT_EQ(pick, 0);
  PCKSET(0);
  EXPECT_EQ(cmdInput().promptWriting, 1);
}

using CommandInputDeath = CommandInput;

// The second NXTTXT comes with no CHKABT after the first, so it ends the process with exit code 1;
// EXPECT_EXIT runs it in a child process.
TEST_F(CommandInputDeath, RequestWithoutCheckStops) {
  start({"a b"});
  PaddedText value(10);
  int count = 0;
  NXTTXT(value, count, " ", "First");
  EXPECT_EXIT(NXTTXT(value, count, " ", "Second"), ::testing::ExitedWithCode(1), "");
}

// After one NEWTRY, another with no new token ends the process, whether it asks to drop one token
// or none.
TEST_F(CommandInputDeath, RetryTwiceStops) {
  start({"a"});
  int help = 0;
  GETPAR("Prompt", help);
  NEWTRY(1);
  EXPECT_EXIT(NEWTRY(1), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(NEWTRY(0), ::testing::ExitedWithCode(1), "");
}

// "input" in lower case is accepted elsewhere, but "LOWER" is neither UPPER nor INPUT and ends the
// process.
TEST_F(CommandInputDeath, IllegalCaseOptionStops) {
  start({});
  EXPECT_EXIT(TXTCAS("LOWER"), ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace trevan::cmdin_test
