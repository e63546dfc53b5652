// Tests of the HELP menu: installing entries, the menu at the command
// prompt, and the texts of its four entries.
#include "frame/cmdin/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/cmdin/test_support.h"
#include "frame/config/configfiles.h"
#include "frame/callout/invokr.h"
#include "frame/config/sysid.h"
#include "frame/testing/scratch.h"
#include "frame/testing/versions.h"
#include "platform/sysinfo.h"

namespace trevan::cmdin_test {
namespace {

// The version record of a program under test.
void testProgramVersion(PaddedText& name, PaddedText& title, PaddedText& version,
                        PaddedText& update, PaddedText& notes, PaddedText& date) {
  // The empty implementation update counts as none, so the SUPPORT text shows "Impl. update :
  // None" for this program.
  testing::fillVersion({"TESTPROG", "A Program Under Test", "3.2-01", "", "", "18-JAN-2011"},
                       name, title, version, update, notes, date);
}

// A library whose implementation update is "None" (shown blank).
void libraryWithoutUpdate(PaddedText& name, PaddedText& title, PaddedText& version,
                          PaddedText& update, PaddedText& notes, PaddedText& date) {
  // An update of "None" is written blank in the library table, leaving its last column empty.
  testing::fillVersion({"PLAINLIB", "Plain Library", "1.0-00", "None", "", "01-JAN-2001"}, name,
                       title, version, update, notes, date);
}

// A library with an implementation update.
void libraryWithUpdate(PaddedText& name, PaddedText& title, PaddedText& version,
                       PaddedText& update, PaddedText& notes, PaddedText& date) {
  // This update is not none, so "LNX-3" fills the table's last column.
  testing::fillVersion({"PATCHLIB", "Patched Library", "2.4-07", "LNX-3", "", "29-FEB-2008"},
                       name, title, version, update, notes, date);
}

// The entry names the own test entry was called with.
std::vector<std::string>& ownEntryCalls() {
  // The calls are kept in a function-local static because the entry is a plain routine with no
  // object to record into; SetUp clears it.
  static std::vector<std::string> calls;
  return calls;
}

// An entry of the test's own.
void ownEntry(PaddedText& entry) { ownEntryCalls().emplace_back(entry.trimmed()); }

// SetUp resets the routine registry, the HELP menu, the configuration lines and the system
// identity, and installs a fixed fake system, so that the SUPPORT text is the same on every run.
class HelpMenu : public CommandInput {
 protected:
  void SetUp() override {
    CommandInput::SetUp();
    resetCallOutForTests();
    resetHelpMenuForTests();
    resetConfigLinesForTests();
    resetSystemIdentityForTests();
    sysinfo::useFakeSystemForTests(testing::fixedSystem());
    ownEntryCalls().clear();
  }
  void TearDown() override {
    sysinfo::resetSysInfoForTests();
    resetSystemIdentityForTests();
    resetCallOutForTests();
    resetHelpMenuForTests();
    CommandInput::TearDown();
  }

  // Registers the program's and the libraries' version routines as the
  // program's start does.
  static void registerVersions() {
    // The expected SUPPORT text treats the first record as the program (VERSION_0) and the rest as
    // VERSION_1 to VERSION_3, listed in this order.
    REGVRS(testProgramVersion);
    REGVRS(KORVRS);
    REGVRS(libraryWithoutUpdate);
    REGVRS(libraryWithUpdate);
  }

  // The log from the record after the last one that ends with `marker`.
  std::string logAfter(std::string_view marker) {
    // Each match moves the start past it, so the last match wins; with no match the whole log is
    // returned.
    const std::vector<std::string> lines = logLines();
    std::size_t from = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].ends_with(marker)) from = i + 1;
    std::string text;
    for (std::size_t i = from; i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
  }

  // How often `text` occurs in the log.
  std::size_t logCount(std::string_view text) {
    const std::string log = logText();
    std::size_t n = 0;
    // Searching again from one past each hit also counts overlapping occurrences.
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  // The installation text of the system identity, as SYSIDN works it out.
  static std::string installationText() {
    // The field sizes are those HLPSUP uses, so the trimmed text equals the one it writes.
    PaddedText installation(50), processor(50), os(80);
    int cpuId = 0;
    int letterCase = 0;
    SYSIDN(installation, processor, os, cpuId, letterCase);
    return std::string(installation.trimmed());
  }

  // Calls the entry routine `routine` with the entry name `entry`.
  static void show(TextRoutine routine, std::string_view entry) {
    // The name is padded to the entry width, as HLPCMD passes it.
    PaddedText name(entry, kHelpEntryWidth);
    routine(name);
  }
};

TEST_F(HelpMenu, GeneralSyntaxText) {
  start({});
  show(HLPSYN, "GENERAL-SYNTAX");
  // The keys in parentheses come from the state in the order abort-line, abort, defaults; each
  // MSGADD(1, ...) piece is joined with one blank.
  EXPECT_EQ(logText(),
            "  \n"
            "       -------------------- Selection between alternatives --------------------\n"
            "  \n"
            "       Matching is case insensitive and the alternative can be abbreviated up\n"
            "       to each hyphen (-) as long as the abbreviation is unique.\n"
            "  \n"
            "       COMMAND-INPUT-FILE may eg. be abbreviated as C-I-F or COMM or co-i\n"
            "  \n"
            "       ------------------------------ Text input ------------------------------\n"
            "  \n"
            "       Text must be given in single quotes ('') if it contains blanks or\n"
            "       special keys ( $ .. ; ). To insert a quote in a text, type it twice.\n"
            "       In most or all cases, text input will be converted to upper case.\n"
            "  \n"
            "       ---------------------- See also HELP SPECIAL-KEYS ----------------------\n"
            "  \n");
}

TEST_F(HelpMenu, SpecialKeysText) {
  start({});
  show(HLPKEY, "SPECIAL-KEYS");
  // The key field of each line has two places, so ".." fits beside the one-character keys.
  EXPECT_EQ(logText(),
            "  \n"
            "       KEY(S)   Function\n"
            "       ------   ------------------------------------------\n"
            "         ?      Give short help text\n"
            "         !      Prefix operating system command\n"
            "         ;      Accept as many defaults as possible\n"
            "         ,      Accept one default\n"
            "         ..     Abort the command\n"
            "         $      Abort input on command line\n"
            "  \n");
}

TEST_F(HelpMenu, SupportText) {
  start({});
  registerVersions();
  // The installation text comes from the configuration and the computer name.
  const std::string site = installationText();
  show(HLPSUP, "SUPPORT");
  // Name and version are joined by two blanks (MSGADD(2, ...)), date and time by one; KORDIN's
  // date starts with a blank, so it sits one place to the right.
  EXPECT_EQ(logText(),
            "       Please enclose the following information at a support request:\n"
            "  \n"
            "       Program          :  TESTPROG  3.2-01\n"
            "       Impl. update     :  None\n"
            "       Program date     :  18-JAN-2011\n"
            "       Access time      :  07-MAR-2024 09:05:03\n"
            "       Installation     :  " + site + "\n"
            "       Operating system :  Linux 6.8 [12]\n"
            "       Computer         :  8664\n"
            "       CPU id           :  873625686\n"
            "  \n"
            "       Library      Version      Date               Implementation update\n"
            "       KORDIN       7.1-02        2-DEC-2005\n"
            "       PLAINLIB     1.0-00       01-JAN-2001\n"
            "       PATCHLIB     2.4-07       29-FEB-2008        LNX-3\n"
            "  \n");
}

TEST_F(HelpMenu, TextsAreWrittenOnlyForTheirOwnEntry) {
  start({});
  registerVersions();
  // Each routine compares the whole entry name, so a wrong entry or the abbreviation "SPECIAL"
  // writes nothing.
  show(HLPSUP, "GENERAL-SYNTAX");
  show(HLPSYN, "SUPPORT");
  show(HLPKEY, "SPECIAL");
  EXPECT_EQ(logText(), "");
  // Without a program version routine SUPPORT has nothing to tell.
  resetCallOutForTests();
  // The installation text comes from the configuration and the computer name.
  const std::string site = installationText();
  show(HLPSUP, "SUPPORT");
  EXPECT_EQ(logText(), "");
}

TEST_F(HelpMenu, StartUpInstallsTheFourEntriesOnce) {
  start({});
  EXPECT_EQ(helpMenuEntryCount(), 4);
  // A second start-up begins with an empty menu again: no complaints.
  KORINI(10, 99999999, 5, 6);
  EXPECT_EQ(helpMenuEntryCount(), 4);
  EXPECT_EQ(logText(), "");
  EXPECT_EQ(RoutineKind("HELP MENU SPECIAL-KEYS"), 1);
}

TEST_F(HelpMenu, InstallingAnEntryTwiceIsRefused) {
  start({});
  int status = 0;
  HLPINS("support", HLPSUP, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(logText(),
            "     * SUPPORT command already exists in HELP menu\n"
            "       Cannot install SUPPORT in HELP menu\n");
  EXPECT_EQ(helpMenuEntryCount(), 4);
}

TEST_F(HelpMenu, TwentyFirstEntryIsRefused) {
  start({});
  int status = -1;
  // Four entries are already installed, so 5 to 20 fill the menu to its most of 20.
  for (int i = 5; i <= 20; ++i) {
    HLPINS("EXTRA-" + std::to_string(i), ownEntry, status);
    ASSERT_EQ(status, 0) << i;
  }
  HLPINS("EXTRA-21", ownEntry, status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(helpMenuEntryCount(), 20);
  EXPECT_EQ(logText(),
            "     * Too many commands in HELP menu. Max 20 allowed\n"
            "       Cannot install EXTRA-21 in HELP menu\n");
  // A full menu is refused before REGRUT, so no routine is registered under the refused name.
  EXPECT_EQ(RoutineKind("HELP MENU EXTRA-21"), 0);
}

TEST_F(HelpMenu, ChosenEntryBecomesTheNextDefault) {
  // "g" is a unique abbreviation of GENERAL-SYNTAX; the empty answer to the second HELP takes the
  // default, which is now entry 2, so the same text is shown twice.
  start({"help", "g", "help", "", "exit"});
  registerVersions();
  EXPECT_EQ(command(), 3);
  EXPECT_EQ(logCount("Selection between alternatives"), 2u);
  EXPECT_EQ(logCount("Help? /SUPPORT/"), 1u);
  EXPECT_EQ(logCount("Help? /GENERAL-SYNTAX/"), 1u);
  // Each HELP is echoed after its text, with the entry in full.
  EXPECT_EQ(logCount(" HELP GENERAL-SYNTAX\n"), 2u);
}

TEST_F(HelpMenu, StatusListIsOfferedOnlyWithAProgramVersion) {
  // "?" lists the offered entries and ".." aborts; "x" is then an illegal command, giving 0.
  // STATUS-LIST appears only in the listing made after registerVersions.
  start({"help", "?", "..", "x", "help", "?", "..", "exit"});
  EXPECT_EQ(command(), 0);  // the X after the aborted HELP
  const std::string without = logText();
  EXPECT_NE(without.find("       SPECIAL-KEYS\n"), std::string::npos);
  EXPECT_EQ(without.find("       STATUS-LIST\n"), std::string::npos);
  registerVersions();
  EXPECT_EQ(command(), 3);
  EXPECT_NE(logAfter("?X?  ILLEGAL COMMAND").find("       STATUS-LIST\n"), std::string::npos);
}

TEST_F(HelpMenu, AbortAtTheHelpPromptReturnsToTheCommandPrompt) {
  // Aborting makes CHKABT nonzero, so HLPCMD returns before calling any entry; the command prompt
  // is written once more.
  start({"help", "..", "merge"});
  registerVersions();
  EXPECT_EQ(command(), 1);
  EXPECT_TRUE(logHas("      END COMMAND"));
  EXPECT_EQ(logCount("Please enclose"), 0u);
  EXPECT_EQ(logCount(" # "), 2u);  // the command prompt, written again after HELP
}

TEST_F(HelpMenu, OwnEntryIsCalledWithItsName) {
  start({"help", "mine", "exit"});
  int status = -1;
  // The name is upper-cased when installed, so the routine receives "MINE".
  HLPINS("Mine", ownEntry, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(command(), 3);
  EXPECT_EQ(ownEntryCalls(), std::vector<std::string>{"MINE"});
}

TEST_F(HelpMenu, EntryMissingFromTheRegistryIsReported) {
  start({"help", "mine", "exit"});
  int status = -1;
  HLPINS("MINE", ownEntry, status);
  // Clearing the registry after installing leaves the entry in the menu, but its routine can no
  // longer be called by name.
  resetCallOutForTests();
  EXPECT_EQ(command(), 3);
  EXPECT_TRUE(logHas("     * Cannot execute callback routine for HELP command: MINE"));
  EXPECT_TRUE(ownEntryCalls().empty());
}

// HLPSUP's library loop ends on a failed call of a version routine; HELP still sees only the
// status of its own call, so nothing is reported.
TEST_F(HelpMenu, SupportThroughTheMenuIsNotReportedAsFailed) {
  start({"help", "support", "exit"});
  registerVersions();
  EXPECT_EQ(command(), 3);
  EXPECT_EQ(logCount("Please enclose"), 1u);
  EXPECT_EQ(logCount("Cannot execute"), 0u);
}

TEST_F(HelpMenu, EmptyMenuOffersNoHelp) {
  start({"help", "exit"});
  // An emptied menu makes "help" an illegal command, so command() returns 0.
  clearHelpMenu();
  EXPECT_EQ(command(), 0);
  EXPECT_TRUE(logHas("?HELP?  ILLEGAL COMMAND"));
}

}  // namespace
}  // namespace trevan::cmdin_test
