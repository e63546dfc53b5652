// Tests of the command input files named by the options INPUT-FILE and
// COMMAND-FILE, and of the journal.
#include "frame/cmdin/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/cmdin/test_support.h"
#include "frame/config/options.h"
#include "frame/files/recfiles.h"

namespace trevan::cmdin_test {
namespace {

class CommandFiles : public CommandInput {
 protected:
  void SetUp() override {
    CommandInput::SetUp();
    resetOptionsForTests();
  }
  void TearDown() override {
    resetOptionsForTests();
    CommandInput::TearDown();
  }

  // Starts the libraries with the terminal input `terminal`, gives the
  // options `options` and opens the command input they name.
  void startWith(const std::vector<std::string>& terminal, const std::string& options) {
    start(terminal);
    ParseArgString(options);
    OPNCMD(14, ".JNL");
  }

  // Whether some log record holds `text`.
  bool logContains(std::string_view text) { return logText().find(text) != std::string::npos; }
};

// A command file named as given in the option, the file that exists, and the
// name the program reports.
struct NamingCase {
  const char* option;
  const char* file;
  const char* reported;
};

class CommandFileNames : public CommandFiles, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(CommandFileNames, ExtensionIsAddedOnlyWhenTheNameLacksIt) {
  const NamingCase& c = GetParam();
  writeFile(c.file, {"copy"});
  // A file with the extension twice would be a wrong choice; it holds another command.
  writeFile(std::string(c.file) + ".JNL", {"merge"});
  startWith({"exit"}, std::string("/COMMAND-FILE=") + c.option);
  EXPECT_TRUE(logHas(std::string("  READING COMMAND INPUT FILE: ") + c.reported));
  EXPECT_FALSE(ISTERM());
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(command(), 3);  // the file's end: back to the terminal
}

INSTANTIATE_TEST_SUITE_P(
    Names, CommandFileNames,
    ::testing::Values(NamingCase{"run", "RUN.JNL", "run.JNL"},
                      NamingCase{"run.jnl", "run.jnl", "run.jnl"},
                      NamingCase{"RUN.JNL", "RUN.JNL", "RUN.JNL"},
                      NamingCase{"Run.Jnl", "Run.Jnl", "Run.Jnl"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(CommandFiles, MissingCommandFileIsReportedAndTheTerminalRead) {
  startWith({"merge"}, "/COMMAND-FILE=nofile");
  EXPECT_TRUE(logHas("   ** COMMAND INPUT FILE NOT FOUND: nofile.JNL"));
  EXPECT_TRUE(ISTERM());
  EXPECT_EQ(command(), 1);
}

TEST_F(CommandFiles, CommandFileWithoutValueOpensNothing) {
  startWith({"merge"}, "/COMMAND-FILE");
  EXPECT_EQ(logText().find("COMMAND INPUT FILE"), std::string::npos);
  EXPECT_EQ(command(), 1);
}

TEST_F(CommandFiles, EndOfCommandFileReturnsToTheTerminal) {
  writeFile("run.jnl", {"copy", "b"});
  startWith({"merge", "exit"}, "/COMMAND-FILE=run");
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(text(), "B");
  EXPECT_EQ(command(), 1);
  // After the file's end the terminal's prompt is written again.
  const std::vector<std::string> log = logLines();
  std::size_t end = 0;
  while (end < log.size() && !log[end].ends_with(" END OF COMMAND INPUT FILE")) ++end;
  ASSERT_LT(end + 1, log.size());
  EXPECT_TRUE(log[end + 1].starts_with(" # ")) << log[end + 1];
  EXPECT_EQ(command(), 3);
}

TEST_F(CommandFiles, EndOfCommandFileWithForcedExitEndsWithoutReadingTheTerminal) {
  writeFile("run.jnl", {"copy", "b"});
  startWith({"merge"}, "/COMMAND-FILE=run /FORCED-EXIT");
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(text(), "B");
  EXPECT_EQ(command(), 3);
  EXPECT_TRUE(logHas(" END OF COMMAND INPUT FILE"));
  EXPECT_TRUE(logHas(" PROGRAM EXIT REQUESTED FROM COMMAND LINE"));
}

TEST_F(CommandFiles, InputFileReplacesTheTerminalAndSwitchesForcedExitAndPickOff) {
  writeFile("cmds.inp", {"copy", "b"});
  start({"merge"});
  PCKSET(1);  // the PICK interface was on
  ParseArgString("/INPUT-FILE=cmds.inp /FORCED-EXIT /COMMAND-FILE=run");
  writeFile("run.jnl", {"exit"});
  OPNCMD(14, ".JNL");
  EXPECT_TRUE(logHas("  INPUT FILE FOUND: cmds.inp"));
  EXPECT_FALSE(logContains("COMMAND INPUT FILE"));  // COMMAND-FILE is not looked at
  EXPECT_FALSE(FRCEXT(" "));
  EXPECT_EQ(cmdInput().promptWriting, 1);
  EXPECT_TRUE(ISTERM());
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(text(), "B");
  // Its end is the end of the terminal input: the program ends.
  EXPECT_EQ(command(), -1);
  EXPECT_TRUE(logHas("* TERMINATED BY END-OF-FILE OR CONTROL-Z"));
}

TEST_F(CommandFiles, MissingInputFileKeepsTheTerminal) {
  startWith({"merge"}, "/INPUT-FILE=none.inp /FORCED-EXIT");
  EXPECT_TRUE(logHas("   ** INPUT FILE NOT FOUND: none.inp"));
  EXPECT_TRUE(FRCEXT(" "));
  FRCEXT("OFF");
  EXPECT_EQ(command(), 1);  // read from the terminal as before
}

TEST_F(CommandFiles, InputFileThatIsADirectoryKeepsTheTerminal) {
  std::filesystem::create_directory("adir");
  startWith({"merge"}, "/INPUT-FILE=adir");
  EXPECT_TRUE(logHas("   ** INPUT FILE NOT FOUND: adir"));
  EXPECT_EQ(command(), 1);
}

TEST_F(CommandFiles, LongInputFileNameIsNotCut) {
  const std::string name(300, 'a');
  start({"merge"});
  ParseArgString("/INPUT-FILE=" + name);
  OPNCMD(14, ".JNL");
  // The message holds the whole name (wrapped over lines), never a shorter one.
  std::string joined;
  for (const std::string& l : logLines()) joined += l;
  EXPECT_NE(joined.find("INPUT FILE NOT FOUND: aaaa"), std::string::npos);
  std::size_t count = 0;
  for (char ch : joined) count += ch == 'a' ? 1 : 0;
  EXPECT_EQ(count, name.size());
  EXPECT_EQ(command(), 1);
}

// The journal: opened here as a program would, with its header.
class Journal : public CommandFiles {
 protected:
  void openJournal() {
    int iostat = 0;
    OPNHDR(20, "", "session", ".JNL", "NEW", iostat);
    ASSERT_EQ(iostat, 0);
    setJournal(20, 1, 1);
  }
  std::vector<std::string> journal() {
    recio::flush(20);
    return testing::slurpLines(dir_ + "/session.JNL");
  }
};

TEST_F(Journal, AcceptedInputAndMessageLinesAreWritten) {
  start({"copy b", "% a note", "%% silent", "exit"});
  openJournal();
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(text(), "B");
  LOGMSG(1, "A WARNING LINE");
  LOGMSG(2, std::string(90, 'x'));
  LOGMSG(0, "PLAIN");
  EXPECT_EQ(command(), 3);
  const std::vector<std::string> j = journal();
  ASSERT_GE(j.size(), 3u);
  EXPECT_EQ(j[0], "%%");
  EXPECT_TRUE(j[1].starts_with("%% OPENED DATE: "));
  const std::vector<std::string> body(j.begin() + 3, j.end());
  const std::vector<std::string> expected{
      " COPY B", "%  A WARNING LINE", "%% " + std::string(77, 'x'), "PLAIN", "% A NOTE"};
  EXPECT_EQ(body, expected);
}

TEST_F(Journal, FullBufferIsWrittenBeforeTheNextLine) {
  start({"exit"});
  openJournal();
  for (int i = 1; i <= 6; ++i) LOGMSG(1, "LINE " + std::to_string(i));
  EXPECT_EQ(journalLines().size(), 1u);  // five written, the sixth pending
  EXPECT_EQ(journal().size(), 3u + 5u);
}

TEST_F(Journal, NothingIsKeptWhileClosed) {
  start({"exit"});
  LOGMSG(1, "LINE");
  EXPECT_TRUE(journalLines().empty());
}

TEST_F(Journal, FailedWriteIsEchoedAndClosesTheJournal) {
  start({"copy b", "exit"});
  openJournal();
  EXPECT_EQ(command(), 2);
  EXPECT_EQ(text(), "B");
  recio::close(20);  // the journal's file goes away under it
  EXPECT_EQ(command(), 3);
  EXPECT_TRUE(logHas("      FAILED TO WRITE ON LOG FILE"));
  EXPECT_EQ(journalUnit(), -1);
  LOGMSG(0, "AFTER");
  EXPECT_TRUE(journalLines().empty());
}

TEST_F(Journal, LogOffClosesIt) {
  start({"exit"});
  openJournal();
  LOGOFF();
  EXPECT_EQ(journalUnit(), -1);
}

}  // namespace
}  // namespace trevan::cmdin_test
