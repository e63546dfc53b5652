// Tests of the message library: wrapping, value fields, issuing at
// severities and levels, the log, and the fatal reports.
#include "frame/messages/notixa.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/start/outcome.h"
#include "frame/start/utilor.h"
#include "platform/recio.h"
#include "platform/testing/test_files.h"

namespace trevan {
namespace {

// The log and report units are opened by SetUp on files in the test's own directory, so each test
// reads back only what it caused itself.
constexpr int kLogUnit = 20;
constexpr int kReportUnit = 21;

using testing::slurpLines;

// A started library whose log goes to log.txt and whose reports (the
// standard output unit) go to report.txt, in a fresh temporary directory.
class MessageLibrary : public ::testing::Test {
 protected:
  // The resets come first, so that units, a started library or a counted outcome left over from an
  // earlier test do not leak in. The units are opened before STDUNT and NOTIXA, because the
  // library keeps the answer of its first write to the log unit.
  void SetUp() override {
    ASSERT_TRUE(tmp_.made());
    recio::reset();
    resetMessageLibraryForTests();
    resetUtilityModuleForTests();
    resetRunOutcomeForTests();
    ASSERT_EQ(recio::open(kLogUnit, dir_ + "/log.txt", recio::Disposition::New,
                          recio::Form::Formatted),
              0);
    ASSERT_EQ(recio::open(kReportUnit, dir_ + "/report.txt", recio::Disposition::New,
                          recio::Form::Formatted),
              0);
    int input = 5;
    int output = kReportUnit;
    // Makes the report unit the standard output unit, which is where MSGILL writes. Illegal-use
    // reports can then be read back from report.txt.
    STDUNT(1, input, output);
    int nstars = 5;
    int mstaru = 5;
    NOTIXA(kLogUnit, nstars, mstaru);
    // Default level 2 is why severity -1 messages carry two asterisks in the tests below.
    MSGDSU(2);
  }
  // Resets again, so that a test which restarts the library on another unit or reopens units
  // leaves nothing behind.
  void TearDown() override {
    recio::reset();
    resetMessageLibraryForTests();
    resetUtilityModuleForTests();
    resetRunOutcomeForTests();
  }
  std::vector<std::string> log() {
    // The unit is flushed before the file is read, so that records written so far are in it.
    recio::flush(kLogUnit);
    return slurpLines(dir_ + "/log.txt");
  }
  std::vector<std::string> report() {
    recio::flush(kReportUnit);
    return slurpLines(dir_ + "/report.txt");
  }
  // Whether some report line contains `text`.
  bool reported(const std::string& text) {
    // A substring match lets tests check a report line without knowing its position or what
    // precedes it.
    for (const auto& line : report())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  testing::TempDir tmp_{"notixa_test"};  // the test's directory
  // This relies on tmp_ being declared before dir_; members are constructed in declaration order,
  // so swapping them would read a TempDir not yet constructed.
  const std::string dir_ = tmp_.path();  // its path
};

// `text` blank-padded to a buffer line.
std::string line80(const std::string& text) {
  std::string s = text;
  // messageBufferLines gives 80-character lines, so expected texts are padded to match; resize
  // also cuts texts longer than 80.
  s.resize(kMsgLineWidth, ' ');
  return s;
}

// A text of n characters "0123456789012..." that shows where it was cut.
std::string digits(int n) {
  std::string s;
  // Character i is '0' + i % 10. In digits(81), a cut after 78 characters ends the first piece in
  // "7", and the rest reads "890".
  for (int i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

TEST_F(MessageLibrary, LongTextsWrapWithContinuationMarks) {
  const std::string t80 = digits(80), t81 = digits(81), t200 = digits(200);
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // 80 characters fit a line, and trailing blanks are dropped. A longer text keeps 78 characters
  // plus " &" on the first line; each continuation starts with "& " and holds at most 76 more. For
  // 200 characters: 78 + 76 = 154, leaving 46 for the third line.
  const std::vector<Case> cases = {
      {t80, {t80}},
      {t80 + "   ", {t80}},
      {t81, {t81.substr(0, 78) + " &", "& " + t81.substr(78)}},
      {t200,
       {t200.substr(0, 78) + " &", "& " + t200.substr(78, 76) + " &", "& " + t200.substr(154)}},
  };
  for (const auto& c : cases) {
    MSGCLR();
    MSGPUT(c.text);
    std::vector<std::string> expected;
    for (const auto& l : c.lines) expected.push_back(line80(l));
    EXPECT_EQ(messageBufferLines(), expected) << c.text.size() << " characters";
  }
}

TEST_F(MessageLibrary, FullBufferIsReportedAndClearedBeforeTheNextLine) {
  // The 25th line finds the buffer full. MSGPUT reports the illegal use, clears the buffer and
  // carries on, so only "NEW" remains. The report lists all 24 old lines, indented six blanks, and
  // then a blank record.
  for (int i = 1; i <= kMsgBufferLines; ++i) MSGPUT("LINE " + std::to_string(i));
  MSGPUT("NEW");
  EXPECT_EQ(messageBufferLines(), std::vector<std::string>{line80("NEW")});
  const auto r = report();
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[0], "***** ILLEGAL USE OF \"NOTIXA\" MODULE *****");
  EXPECT_EQ(r[1], "      SUBROUTINE: MSGPUT");
  EXPECT_EQ(r[2], "      CLEARING BUFFER: TOO MANY LINES IN BUFFER:       24");
  EXPECT_EQ(r[3], "      CONTENTS OF MESSAGE BUFFER:");
  EXPECT_EQ(r[4], "      LINE 1");
  EXPECT_EQ(r[27], "      LINE 24");
  EXPECT_EQ(r[28], " ");
}

TEST_F(MessageLibrary, WrappedTextStopsSilentlyWhenTheBufferFills) {
  // With one line free, only the first wrapped piece (78 characters plus " &") fits. The rest is
  // dropped, and unlike a plain 25th line nothing is reported.
  for (int i = 1; i <= 23; ++i) MSGPUT("LINE");
  MSGPUT(digits(200));
  const auto lines = messageBufferLines();
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[23], line80(digits(78) + " &"));
  EXPECT_TRUE(report().empty());
}

TEST_F(MessageLibrary, FindlcLocatesFieldsOfEveryKind) {
  struct Case {
    std::string text;
    int column, width, decimals;
    char kind;
  };
  // A field's width counts its markers. "X$$.$$ " has width 5, with 2 decimals after the dot. A
  // field may begin with a marker ("Y G$$" at column 3, "N.$" at column 2). Markers standing apart
  // from any "$" are not fields, so in "EGF $" only the lone "$" at column 5 is found, as kind I.
  const std::vector<Case> cases = {
      {"A $$$$ B", 3, 4, 0, 'I'},  {"X$$.$$ ", 2, 5, 2, 'F'}, {"$E$$", 1, 4, 2, 'E'},
      {"$$F$", 1, 4, 1, 'F'},       {"$$G$$$", 1, 6, 3, 'G'},  {"Y G$$", 3, 3, 2, 'G'},
      {"N.$", 2, 2, 1, 'F'},        {"$$.", 1, 3, 0, 'F'},     {"EGF $", 5, 1, 0, 'I'},
  };
  for (const auto& c : cases) {
    MSGCLR();
    MSGPUT(c.text);
    int line = 0, column = 0, width = 0, decimals = 0;
    char kind = ' ';
    FINDLC(line, column, width, decimals, kind);
    EXPECT_EQ(line, 1) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(decimals, c.decimals) << c.text;
    EXPECT_EQ(kind, c.kind) << c.text;
  }
}

TEST_F(MessageLibrary, ValuesFillFieldsRightOrLeftJustifiedOrWithAsterisks) {
  struct Case {
    std::string text;
    bool integer;
    int value;
    std::string chars;
    std::string expected;
  };
  // Integers are right-justified and texts left-justified with blank fill; a value too wide fills
  // the field with asterisks. -12 fits three columns with its sign, but -123 needs four. The whole
  // integer 12345 exactly fills the five-column F field. Trailing blanks of "ABCD    " are
  // ignored, so it fits four columns.
  const std::vector<Case> cases = {
      {"N= $$$ END", true, 7, "", "N=   7 END"},
      {"N= $$$ END", true, 12345, "", "N= *** END"},
      {"N= $$$ END", true, -12, "", "N= -12 END"},
      {"N= $$$ END", true, -123, "", "N= *** END"},
      {"R= $$.$$", true, 12345, "", "R= 12345"},
      {"NAME $$$$ OK", false, 0, "AB", "NAME AB   OK"},
      {"NAME $$$$ OK", false, 0, "ABCDE", "NAME **** OK"},
      {"NAME $$$$ OK", false, 0, "ABCD    ", "NAME ABCD OK"},
  };
  for (const auto& c : cases) {
    MSGCLR();
    MSGPUT(c.text);
    if (c.integer)
      MSGINT(c.value);
    else
      MSGCHR(c.chars);
    EXPECT_EQ(messageBufferLines(), std::vector<std::string>{line80(c.expected)}) << c.text;
  }
}

TEST_F(MessageLibrary, SuccessiveValuesFillFieldsInReadingOrderAcrossLines) {
  // 1 goes right-justified into "$$", "XY" left-justified into "$$$", and 42 into the next line's
  // "$$$$".
  MSGPUT("A $$ B $$$");
  MSGPUT("C $$$$");
  MSGINT(1);
  MSGCHR("XY");
  MSGINT(42);
  EXPECT_EQ(messageBufferLines(),
            (std::vector<std::string>{line80("A  1 B XY "), line80("C   42")}));
  MSGUSE(-1);
  // The search starts again at the first field of the next message.
  MSGPUT("D $$");
  MSGINT(5);
  EXPECT_EQ(messageBufferLines(), std::vector<std::string>{line80("D  5")});
}

TEST_F(MessageLibrary, ValueWithoutFieldIsAppendedAndReported) {
  // With no field left, each value is appended after one blank and the missing field is reported;
  // the program goes on.
  MSGPUT("COUNT");
  MSGINT(42);
  MSGCHR("DONE");
  EXPECT_EQ(messageBufferLines(), std::vector<std::string>{line80("COUNT 42 DONE")});
  EXPECT_TRUE(reported("      $$ FIELD NOT FOUND, J=     1921"));
}

TEST_F(MessageLibrary, VacatedLinesNeverReceiveValues) {
  // A field in a popped line must not catch a later value.
  MSGPUT("OLD $$$");
  // The popped line's length in use is 7, the characters of "OLD $$$".
  PaddedText text(80);
  int length = 0;
  MSGPOP(text, length);
  EXPECT_EQ(length, 7);
  MSGPUT("NEW");
  MSGINT(9);
  EXPECT_EQ(messageBufferLines(), std::vector<std::string>{line80("NEW 9")});
  // Nor a field in a line of a message that was cleared.
  MSGCLR();
  MSGPUT("A $$");
  MSGPUT("B $$");
  MSGUSE(-1);
  MSGPUT("C");
  MSGINT(3);
  EXPECT_EQ(messageBufferLines(), std::vector<std::string>{line80("C 3")});
}

TEST_F(MessageLibrary, FieldEndingInASecondMarkerStops) {
  // The second "." ends the field with a second marker. Filling it is illegal use, which stops the
  // program.
  MSGPUT("COST $$.$$.");
  EXPECT_EXIT(MSGINT(1), ::testing::ExitedWithCode(1), "");
}

TEST_F(MessageLibrary, PopTakesLinesFromTheTop) {
  PaddedText text(5);
  int length = 0;
  // On an empty buffer, length is -1 and the text is left all blank.
  MSGPOP(text, length);
  EXPECT_EQ(length, -1);
  EXPECT_EQ(text.str(), "     ");
  MSGPUT("FIRST LINE");
  MSGPUT(" ");
  // The five-character text gets the line cut to "FIRST", but length still reports the line's 10
  // characters in use. A line of only blanks has length 0.
  MSGPOP(text, length);
  EXPECT_EQ(text.str(), "FIRST");
  EXPECT_EQ(length, 10);
  MSGPOP(text, length);
  EXPECT_EQ(length, 0);
  MSGPOP(text, length);
  EXPECT_EQ(length, -1);
}

TEST_F(MessageLibrary, AppendedTextsJoinTheLastLineOrBreakAtABlank) {
  struct Case {
    std::string start;  // last line before; "" for an empty buffer
    int blanks;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::string l70 = digits(70);
  // Negative blanks add none. On an empty buffer the text starts a new line after its blanks, and
  // an all-blank text adds nothing. A text that does not fit the last line is broken at a blank,
  // leaving the words before it when they fit. Otherwise it goes whole to a new line without its
  // leading blanks, as "Q" does after five blanks.
  const std::vector<Case> cases = {
      {"ABC", 1, "DEF", {"ABC DEF"}},
      {"ABC", -3, "DEF", {"ABCDEF"}},
      {"", 2, "X", {"  X"}},
      {"ABC", 1, "   ", {"ABC"}},
      {l70, 1, "A BBBB", {l70 + " A", "BBBB"}},
      {l70, 1, "XX YY", {l70, "XX YY"}},
      {l70, 1, "AB", {l70 + " AB"}},
      {l70, 5, "Q", {l70, "Q"}},
  };
  for (const auto& c : cases) {
    MSGCLR();
    if (!c.start.empty()) MSGPUT(c.start);
    MSGADD(c.blanks, c.text);
    std::vector<std::string> expected;
    for (const auto& l : c.lines) expected.push_back(line80(l));
    EXPECT_EQ(messageBufferLines(), expected) << c.start << "|" << c.text;
  }
  MSGCLR();
  MSGPUT("N=");
  MSGADI(1, -15);
  EXPECT_EQ(messageBufferLines(), std::vector<std::string>{line80("N= -15")});
}

TEST_F(MessageLibrary, SeveritiesGiveLevelsAndEndCodes) {
  struct Case {
    int isev, level, endCode;
  };
  // Severity -1 takes the default level 2 with end code 1. -5 is illegal, reported, and treated as
  // -1. With the default thresholds, severities 0 and 1 end with 0, 2 and 3 with 1, and 4 and
  // above with 2, levels being capped at 5. From 99 up, severity s behaves as s - 100 with 100
  // added to the end code: 104 acts as 4, giving level 4 and end code 102.
  const std::vector<Case> cases = {
      {-100, 0, 110}, {-5, 2, 1},  {-1, 2, 1},  {0, 0, 0},      {1, 1, 0},
      {2, 2, 1},      {3, 3, 1},   {4, 4, 2},   {7, 5, 2},      {98, 5, 2},
      {99, 2, 101},   {100, 0, 100}, {102, 2, 101}, {104, 4, 102}, {150, 5, 102},
  };
  for (const auto& c : cases) {
    int level = -1, endCode = -1;
    messageSeverityLevel(c.isev, level, endCode);
    EXPECT_EQ(level, c.level) << c.isev;
    EXPECT_EQ(endCode, c.endCode) << c.isev;
  }
  EXPECT_TRUE(reported("      ILLEGAL VALUE OF ISEV=       -5"));
}

TEST_F(MessageLibrary, IssuedLinesCarryTheLevelMarkAndIndent) {
  struct Case {
    int isev;
    std::string first;
  };
  // Log records start with one blank, then a mark of nstars columns with the level's asterisks
  // right-aligned, then a blank. At level 2 that is "    ** ", four blanks before the asterisks.
  // Further lines are indented by the same seven columns.
  const std::vector<Case> cases = {
      {-100, "       TEXT"}, {0, "       TEXT"}, {-1, "    ** TEXT"},
      {4, "  **** TEXT"},    {7, " ***** TEXT"}, {101, "     * TEXT"},
  };
  for (const auto& c : cases) {
    MSGPUT("TEXT");
    MSGPUT("MORE");
    MSGUSE(c.isev);
    EXPECT_TRUE(messageBufferLines().empty());
    const auto l = log();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 2], c.first) << c.isev;
    EXPECT_EQ(l[l.size() - 1], "       MORE") << c.isev;
  }
}

TEST_F(MessageLibrary, EmptyBufferOrSwitchedOffLevelPutsOutNothing) {
  // Issuing an empty buffer writes no record.
  MSGUSE(2);
  EXPECT_TRUE(log().empty());
  // Switching off level 2 covers levels 0 to 2. A severity 2 message is then dropped, and the
  // buffer is still emptied. Level 3 stays on.
  MSGLVL("OFF", 2);
  MSGPUT("HIDDEN");
  MSGUSE(2);
  EXPECT_TRUE(messageBufferLines().empty());
  EXPECT_TRUE(log().empty());
  MSGPUT("SHOWN");
  MSGUSE(3);
  EXPECT_EQ(log(), std::vector<std::string>{"   *** SHOWN"});
  MSGLVL("ON", 2);
  MSGPUT("AGAIN");
  MSGUSE(2);
  EXPECT_EQ(log().back(), "    ** AGAIN");
  // A second "ON" is illegal but the program goes on.
  MSGLVL("ON", 1);
  EXPECT_TRUE(reported("      ILLEGAL \"ON: CALL. LEVEL=        1"));
  MSGLVL("OFF", 3);
  // RESET switches every level on again, even the ones still switched off.
  MSGLVL("RESET", 0);
  MSGPUT("RESET");
  MSGUSE(3);
  EXPECT_EQ(log().back(), "   *** RESET");
}

TEST_F(MessageLibrary, LogSplitsAtLineFeeds) {
  struct Case {
    std::string text;
    std::vector<std::string> records;
  };
  // Each piece gets a leading blank, and trailing blanks are trimmed. A final line feed adds no
  // record. An empty text, a blank text, or an empty piece between two line feeds gives a record
  // of two blanks.
  const std::vector<Case> cases = {
      {"A\nB", {" A", " B"}}, {"\nA", {"  ", " A"}},        {"A\n", {" A"}},
      {"A\n\nB", {" A", "  ", " B"}}, {"   ", {"  "}},        {"", {"  "}},
      {"TEXT   ", {" TEXT"}},
  };
  for (const auto& c : cases) {
    const std::size_t before = log().size();
    MSGLOG(c.text);
    const auto l = log();
    EXPECT_EQ(std::vector<std::string>(l.begin() + before, l.end()), c.records);
  }
}

TEST_F(MessageLibrary, LogUnitThatIsNotOpenIsNeverWritten) {
  // This drops the units opened by SetUp and restarts the library on unit 33, which is not open at
  // its first write.
  recio::reset();
  resetMessageLibraryForTests();
  int nstars = 5, mstaru = 5;
  NOTIXA(33, nstars, mstaru);
  MSGLOG("LOST");
  // The answer of the first write is kept: a unit opened later is not seen.
  ASSERT_EQ(recio::open(33, dir_ + "/late.txt", recio::Disposition::New,
                        recio::Form::Formatted),
            0);
  MSGLOG("STILL LOST");
  recio::flush(33);
  EXPECT_TRUE(slurpLines(dir_ + "/late.txt").empty());
}

TEST_F(MessageLibrary, WithoutMessageWindowLinesAlsoGoToStandardOutput) {
  ::testing::internal::CaptureStdout();
  MSGPUT("HELLO");
  MSGUSE(-1);
  // Standard output lacks the log's leading blank: three blanks, two asterisks, a blank.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "   ** HELLO\n");
  // A log unit already copied to standard output is not repeated there.
  recio::setMirror(kLogUnit, true);
  ::testing::internal::CaptureStdout();
  MSGPUT("ONCE");
  MSGUSE(-1);
  // The log unit is flushed before the capture ends, so that any mirrored copy reaches standard
  // output. The check allows zero or one copy.
  recio::flush(kLogUnit);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::size_t first = out.find("ONCE");
  EXPECT_TRUE(first == std::string::npos || out.find("ONCE", first + 1) == std::string::npos)
      << out;
}

TEST_F(MessageLibrary, OnlyErrorClassMessagesMakeTheRunFail) {
  // Severities -1 to 3 stay below the error level, so the exit code stays 0. Severity 4 must leave
  // one error and the failed-run exit code.
  for (const int severity : {-1, 0, 1, 2, 3}) {
    MSGPUT("NOT AN ERROR");
    MSGUSE(severity);
  }
  EXPECT_EQ(normalExitCode(), 0);
  MSGPUT("AN ERROR");
  MSGUSE(4);  // the error level
  EXPECT_EQ(runOutcome().errors, 1);
  EXPECT_EQ(normalExitCode(), kFailedRunExitCode);
}

TEST_F(MessageLibrary, StartCorrectsIncompatibleSettings) {
  int nstars = 3;
  int mstaru = 12;
  // mstaru 12 is above the maximum and becomes 10; nstars 3 cannot mark ten levels and becomes 10.
  // Both are reported without stopping, and level 10 then prints ten asterisks.
  NOTIXA(kLogUnit, nstars, mstaru);
  EXPECT_EQ(mstaru, 10);
  EXPECT_EQ(nstars, 10);
  EXPECT_TRUE(reported("      MSTARU TOO LARGE. MAX VALUE USED:       10"));
  EXPECT_TRUE(reported("      NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:       10"));
  MSGPUT("DEEP");
  MSGUSE(10);
  EXPECT_EQ(log().back(), " ********** DEEP");
}

TEST_F(MessageLibrary, IllegalSettingsAreReportedWithoutStopping) {
  // 9 is above the highest level 5, so 5 is used and severity -1 gets five asterisks. MSGSEV(2, 2)
  // is ignored, so severity 3 keeps end code 1.
  MSGDSU(9);
  EXPECT_TRUE(reported("      ILLEGAL VALUE OF LSTARU. USING:        5"));
  MSGPUT("DEFAULT");
  MSGUSE(-1);
  EXPECT_EQ(log().back(), " ***** DEFAULT");
  MSGSEV(2, 2);
  EXPECT_TRUE(reported("      CALL IGNORED: IWAR MUST BE < IERR. IERR:        2"));
  int level = 0, endCode = 0;
  messageSeverityLevel(3, level, endCode);
  EXPECT_EQ(endCode, 1);
}

TEST_F(MessageLibrary, IllegalLevelOptionStops) {
  EXPECT_EXIT(MSGLVL("SOMETIMES", 1), ::testing::ExitedWithCode(1), "");
}

TEST_F(MessageLibrary, UseBeforeStartStops) {
  // The reset leaves the library unstarted. Each call below stops, each run in its own death-test
  // process.
  resetMessageLibraryForTests();
  EXPECT_EXIT(MSGPUT("X"), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(MSGADD(1, "X"), ::testing::ExitedWithCode(1), "");
  EXPECT_EXIT(MSGICK(1), ::testing::ExitedWithCode(1), "");
}

TEST_F(MessageLibrary, NoAbortLetsOnlyTheNextReportGoOn) {
  MSGPUT("KEPT");
  // The first report also lists the buffer and returns with the buffer untouched. The next report
  // stops the program, because the flag is used up.
  MSGILL("NO ABORT", " ", 0);
  MSGILL("CALLER", "FIRST REPORT", 3);
  EXPECT_EQ(messageBufferLines(), std::vector<std::string>{line80("KEPT")});
  EXPECT_TRUE(reported("      FIRST REPORT        3"));
  EXPECT_TRUE(reported("      CONTENTS OF MESSAGE BUFFER:"));
  EXPECT_EXIT(MSGILL("CALLER", "SECOND REPORT", 4), ::testing::ExitedWithCode(1), "");
}

TEST_F(MessageLibrary, SystemErrorWritesItsReportToTheLogAndStops) {
  MSGPUT("WHAT WENT WRONG");
  // Both units are flushed before the death test, so that pending records are not written again by
  // the child and the log holds only SYSERR's lines: its heading, the buffer indented seven
  // blanks, and a blank record.
  recio::flush(kLogUnit);
  recio::flush(kReportUnit);
  EXPECT_EXIT(SYSERR("MYRTN"), ::testing::ExitedWithCode(1), "");
  const auto l = log();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], " ***** SYSTEM ERROR IN ROUTINE: MYRTN *****");
  EXPECT_EQ(l[1], "       WHAT WENT WRONG");
  EXPECT_EQ(l[2], "  ");
  const auto r = report();
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r[0], " ***** WINDUP DUMMY ROUTINE CALLED");
}

TEST(MessageLibraryVersion, NamesTheLibrary) {
  PaddedText name(20), title(255), version(20), update(20), notes(100), date(20);
  // The update and notes texts are left with nothing in use.
  NTXVRS(name, title, version, update, notes, date);
  EXPECT_EQ(name.trimmed(), "NOTIXA");
  EXPECT_EQ(title.trimmed(), "Message and simple error handling");
  EXPECT_EQ(version.trimmed(), "6.1-06");
  EXPECT_EQ(update.used(), 0u);
  EXPECT_EQ(notes.used(), 0u);
  EXPECT_EQ(date.trimmed(), "18-MAR-2005");
}

// Level switches beyond the highest level in use: "ON" walks every level
// from 0 up to the one asked for.
class MessageLevels : public MessageLibrary {};

TEST_F(MessageLevels, OnAboveTheHighestLevelStopsAtTheFirstLevelAlreadyOn) {
  // Levels 0 to 5 go off. ON 7 switches them back and is reported on reaching a level that was
  // never off, with the routine and the level asked for on the second and third report lines.
  MSGLVL("OFF", 5);
  MSGLVL("ON", 7);
  const auto reportLines = report();
  ASSERT_GE(reportLines.size(), 3u);
  EXPECT_EQ(reportLines[1], "      SUBROUTINE: MSGLVL");
  EXPECT_EQ(reportLines[2], "      ILLEGAL \"ON: CALL. LEVEL=        7");
  // Levels 0 to 5 were switched on again before the report.
  MSGPUT("BACK");
  MSGUSE(2);
  EXPECT_EQ(log(), std::vector<std::string>{"    ** BACK"});
}

TEST_F(MessageLevels, OffAndOnAboveTheHighestLevelBalance) {
  // OFF and ON of the same level cover the same levels, so nothing is reported and level 5 shows
  // again.
  MSGLVL("OFF", 7);
  MSGLVL("ON", 7);
  EXPECT_TRUE(report().empty());
  MSGPUT("SHOWN");
  MSGUSE(5);
  EXPECT_EQ(log(), std::vector<std::string>{" ***** SHOWN"});
}

}  // namespace
}  // namespace trevan
