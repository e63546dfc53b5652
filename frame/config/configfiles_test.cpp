// Tests of the configuration reader, the keyword answers and the suite home.
#include "frame/config/configfiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "frame/config/namval.h"
#include "frame/testing/scratch.h"
#include "platform/recio.h"

namespace trevan {
namespace {

// The unit number every read in these tests hands to CFGRED.
constexpr int kUnit = 99;

// A configuration record: marker column, ignored column, stored text.
std::string rec(const std::string& text) { return "  " + text + "\n"; }

// Each test starts from an empty recio state, an empty configuration table that counts as never
// read, an empty message pool and a fresh scratch home, so no read or message from one test
// reaches another.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recio::reset();
    resetConfigLinesForTests();
    resetNamedMsgBuffersForTests();
    // A new scratch home for each test; TearDown drops it again.
    home_.emplace();
  }
  void TearDown() override {
    recio::reset();
    home_.reset();
    resetConfigLinesForTests();
    resetNamedMsgBuffersForTests();
  }

  // Names `dir` (below the scratch directory) as the suite home in velkoran.ini.
  void setHome(const std::string& dir) {
    // velkoran.ini is the first profile SuiteHome consults, so this names the home ahead of any
    // tavro.ini; setHome("suite") makes CFGRED look for "<scratch>/suite" followed by
    // "\etc\lconfig.cfg" and "\etc\q47cnfg".
    home_->write("config/velkoran.ini", "[General]\nVELKORAN_HOME=" + home_->path() + "/" + dir + "\n");
  }

  // Reads the configuration and returns the status.
  int read() {
    // Starts at 99 so a test can tell that CFGRED wrote it, as 0 or a negative value.
    int status = 99;
    // Any operation but "GET-STATUS" reads the configuration; "TREVAN" stands for the program
    // name.
    CFGRED(kUnit, "TREVAN", status);
    return status;
  }

  // The stored lines without their trailing blanks.
  static std::vector<std::string> stored() {
    std::vector<std::string> out;
    // Stored lines are always 70 characters wide; cutting the trailing blanks lets the
    // expectations be written as plain text.
    for (const std::string& l : configLinesForTests()) out.emplace_back(trimBlanks(l));
    return out;
  }

  // The messages of the buffer "CFGFIL".
  static std::vector<std::string> messages() {
    // Twenty slots of 132 characters, the width of a buffer entry's text; a twenty-first message
    // would make NAMBUF stop and set status -1.
    std::vector<PaddedText> texts(20, PaddedText(132));
    int count = 0;
    int status = 0;
    // Copies the entries of "CFGFIL" in the order CFGRED appended them.
    NAMBUF("GET", "CFGFIL", texts, 20, count, status);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(texts[i].trimmed());
    return out;
  }

  // Kept in an optional so SetUp and TearDown can create and destroy the scratch home per test.
  std::optional<testing::ScratchHome> home_;
};

TEST_F(ConfigTest, SuiteHomeComesFromTheFirstProfileThatNamesOne) {
  EXPECT_FALSE(SuiteHome().has_value());
  PaddedText blankHome(20);
  blankHome.assign("x");
  // SUITHM blanks the whole text when no home is named, so the "x" is gone and nothing is in use.
  SUITHM(blankHome);
  EXPECT_EQ(blankHome.used(), 0u);

  home_->write("etc/tavro.ini", "[Tavro]\nTAVRO_HOME=/from/etc\n");
  EXPECT_EQ(SuiteHome(), "/from/etc");
  // The user's own file is found before the system one.
  home_->write("config/tavro.ini", "[tavro]\n tavro_home = \"/from/user\" \n");
  EXPECT_EQ(SuiteHome(), "/from/user");
  // velkoran.ini comes first; a value "notfound" counts as missing.
  home_->write("config/velkoran.ini", "[General]\nVELKORAN_HOME=notfound\n");
  EXPECT_EQ(SuiteHome(), "/from/user");
  // A ";" line before the section does not stop the lookup.
  home_->write("config/velkoran.ini", "; suite\n[General]\nVELKORAN_HOME=/v/home\n");
  EXPECT_EQ(SuiteHome(), "/v/home");
  PaddedText home(12);
  SUITHM(home);
  EXPECT_EQ(home.str(), "/v/home     ");
  PaddedText value(8);
  PRFSTR("Tavro", "TAVRO_HOME", "tavro.ini", value);
  // The value "/from/user" of the user's tavro.ini is cut to the 8 characters of the padded text.
  EXPECT_EQ(value.str(), "/from/us");
  PRFSTR("Tavro", "MISSING", "tavro.ini", value);
  EXPECT_EQ(value.used(), 0u);
}

TEST_F(ConfigTest, ProfileWithoutXdgConfigHomeIsLookedForInDotConfig) {
  // With XDG_CONFIG_HOME unset, the profile is found under ".config" of the scratch home.
  unsetenv("XDG_CONFIG_HOME");
  home_->write(".config/tavro.ini", "[Tavro]\nTAVRO_HOME=/dot/config\n");
  EXPECT_EQ(ProfileLookup("Tavro", "TAVRO_HOME", "tavro.ini"), "/dot/config");
}

TEST_F(ConfigTest, GetStatusTellsWhetherTheConfigurationWasRead) {
  int status = 0;
  CFGRED(kUnit, "GET-STATUS", status);
  EXPECT_EQ(status, -1);
  read();
  // The read finds no configuration files at all, yet GET-STATUS reports 1: it tells whether a
  // read happened, not whether it succeeded.
  CFGRED(kUnit, "GET-STATUS", status);
  EXPECT_EQ(status, 1);
}

TEST_F(ConfigTest, LconfigThenTheHomesQ47cnfgAndNotTheDefaultOne) {
  setHome("suite");
  home_->write("suite/etc/lconfig.cfg", rec("FROM-LCONFIG 1"));
  home_->write("suite/etc/q47cnfg", rec("FROM-HOME-Q47 2"));
  home_->write("default/etc/q47cnfg", rec("FROM-DEFAULT 3"));
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(stored(), (std::vector<std::string>{"FROM-LCONFIG 1", "FROM-HOME-Q47 2"}));
  const std::string dir = home_->path() + "/suite";
  // Each file opened leaves one message in "CFGFIL". The path is the home with "\etc\" and the
  // file name appended, and the default home's q47cnfg is never tried.
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            " Configuration file opened: " + dir + "\\etc\\lconfig.cfg",
                            " Configuration file opened: " + dir + "\\etc\\q47cnfg"}));
}

TEST_F(ConfigTest, WithoutHomeFilesTheDefaultQ47cnfgIsRead) {
  setHome("suite");
  home_->write("default/etc/q47cnfg", rec("FROM-DEFAULT 3"));
  EXPECT_EQ(read(), 0);
  EXPECT_EQ(stored(), (std::vector<std::string>{"FROM-DEFAULT 3"}));
  const std::string dir = home_->path() + "/suite";
  // A missing q47cnfg leaves a "failed" message, but the missing lconfig.cfg leaves none. The
  // default home ends in "/", so the path shows "/default/\etc\q47cnfg".
  EXPECT_EQ(messages(), (std::vector<std::string>{
                            " Configuration file failed: " + dir + "\\etc\\q47cnfg",
                            " Configuration file opened: " + home_->path() +
                                "/default/\\etc\\q47cnfg"}));
}

TEST_F(ConfigTest, WithoutProfileTheDefaultHomeIsUsed) {
  home_->write("default/etc/lconfig.cfg", rec("DEFAULT-LCONFIG"));
  home_->write("default/etc/q47cnfg", rec("DEFAULT-Q47"));
  EXPECT_EQ(read(), 0);
  // The default home is both candidate 1 and candidate 2: read once.
  EXPECT_EQ(stored(), (std::vector<std::string>{"DEFAULT-LCONFIG", "DEFAULT-Q47"}));
}

TEST_F(ConfigTest, MissingLastCandidateGivesANegativeStatusEvenAfterLconfig) {
  setHome("suite");
  home_->write("suite/etc/lconfig.cfg", rec("ONLY-LCONFIG"));
  const int status = read();
  EXPECT_LT(status, 0);
  // The last candidate, the default home's q47cnfg, is missing, so the status is minus the
  // not-found status even though lconfig.cfg was read and its line kept.
  EXPECT_EQ(status, -recio::kFileNotFound);
  EXPECT_EQ(stored(), (std::vector<std::string>{"ONLY-LCONFIG"}));

  resetConfigLinesForTests();
  // Names the scratch default directory, which has no q47cnfg, as the default home for the second
  // read.
  setDefaultSuiteHomeForTests(home_->path() + "/default/");
  home_->write("suite/etc/lconfig.cfg", "");
  EXPECT_LT(read(), 0);
  EXPECT_TRUE(stored().empty());
}

TEST_F(ConfigTest, RecordsKeepColumnsThreeToSeventyTwoAndDropComments) {
  setHome("suite");
  const std::string longText(80, 'x');
  // "." drops the first record. In "XYKEY value" the X and Y are the two unstored columns. "a" and
  // the empty record become blank lines, and of the 82-character record only columns 3 to 72 are
  // kept, 70 x's.
  home_->write("suite/etc/q47cnfg",
               ".  A COMMENT\n"
               "XYKEY value\n"
               "a\n"
               "\n"
               "  " + longText + "\n");
  EXPECT_EQ(read(), 0);
  const std::vector<std::string> lines = configLinesForTests();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], PaddedText("KEY value", 70).str());
  EXPECT_EQ(lines[1], std::string(70, ' '));
  EXPECT_EQ(lines[2], std::string(70, ' '));
  EXPECT_EQ(lines[3], std::string(70, 'x'));
}

TEST_F(ConfigTest, IncludesAreReadAfterTheirFileInOrderAndFailuresPassedOver) {
  setHome("suite");
  home_->write("inc/a.cfg", rec("A-1") + rec("@inc/nested.cfg") + rec("A-2"));
  home_->write("inc/nested.cfg", rec("NESTED-1"));
  home_->write("inc/b.cfg", rec("B-1"));
  home_->write("suite/etc/lconfig.cfg",
               rec("L-1") + rec("@inc/a.cfg") + rec("@inc/missing.cfg") + rec("@inc/b.cfg") +
                   rec("L-2"));
  home_->write("suite/etc/q47cnfg", rec("Q-1"));
  EXPECT_EQ(read(), 0);
  // Include lines stay stored, and each included file is read after the whole of the file that
  // names it. So nested.cfg, named by a.cfg, comes after b.cfg, which lconfig.cfg names; the
  // missing include stores nothing.
  EXPECT_EQ(stored(), (std::vector<std::string>{"L-1", "@inc/a.cfg", "@inc/missing.cfg",
                                                "@inc/b.cfg", "L-2", "A-1", "@inc/nested.cfg",
                                                "A-2", "B-1", "NESTED-1", "Q-1"}));
  // Failed includes leave no message.
  EXPECT_EQ(messages().size(), 2u);
}

TEST_F(ConfigTest, IncludesOfLconfigAreNotReadAgainWithTheNextCandidate) {
  setHome("suite");
  home_->write("inc/a.cfg", rec("A-1"));
  home_->write("inc/q.cfg", rec("Q-INC"));
  home_->write("suite/etc/lconfig.cfg", rec("L-1") + rec("@inc/a.cfg"));
  home_->write("suite/etc/q47cnfg", rec("Q-1") + rec("@inc/q.cfg"));
  EXPECT_EQ(read(), 0);
  // The includes of lconfig.cfg are finished before q47cnfg is read, so A-1 appears only once.
  EXPECT_EQ(stored(), (std::vector<std::string>{"L-1", "@inc/a.cfg", "A-1", "Q-1", "@inc/q.cfg",
                                                "Q-INC"}));
}

TEST_F(ConfigTest, ReadingStopsWhenTheTableIsFull) {
  setHome("suite");
  std::string big;
  for (int i = 0; i < kMaxConfigLines + 50; ++i) big += rec("LINE " + std::to_string(i));
  home_->write("suite/etc/lconfig.cfg", rec("@inc/never.cfg") + big);
  home_->write("inc/never.cfg", rec("NEVER"));
  home_->write("suite/etc/q47cnfg", rec("NEVER-Q"));
  EXPECT_EQ(read(), 0);
  const std::vector<std::string> lines = stored();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMaxConfigLines));
  EXPECT_EQ(lines.back(), "LINE " + std::to_string(kMaxConfigLines - 2));
  EXPECT_EQ(messages().size(), 1u);
}

TEST_F(ConfigTest, ConfigOptionsPrintWritesTheListing) {
  setHome("suite");
  home_->write("suite/etc/lconfig.cfg", rec("CONFIG-OPTIONS PRINT") + rec("TABBED\tVALUE"));
  home_->write("suite/etc/q47cnfg", rec("INSTALLATION ACME"));
  home_->write("config.dbg", "old listing\n");
  EXPECT_EQ(read(), 0);
  EXPECT_TRUE(configListingForTests());
  const std::vector<std::string> dbg = home_->lines("config.dbg");
  ASSERT_EQ(dbg.size(), 5u);
  // The directory is padded to 80 characters and the line count counts every stored line, the
  // options line included; each line follows five blanks, padded to 70.
  EXPECT_EQ(dbg[0], " Config directory : " + PaddedText(home_->path() + "/suite", 80).str());
  EXPECT_EQ(dbg[1], " No of lines      :          3");
  EXPECT_EQ(dbg[2], "     " + PaddedText("CONFIG-OPTIONS PRINT", 70).str());
  // The listing shows the TAB; the stored line has a blank in its place.
  EXPECT_EQ(dbg[3], "     " + PaddedText("TABBED\tVALUE", 70).str());
  EXPECT_EQ(stored()[1], "TABBED VALUE");
  EXPECT_EQ(dbg[4], "     " + PaddedText("INSTALLATION ACME", 70).str());
  // The listing already there is kept as config.dbg.bak before the new one is written.
  EXPECT_EQ(home_->read("config.dbg.bak"), "old listing\n");
}

TEST_F(ConfigTest, NoprintWinsAndAFailedLastCandidateWritesNoListing) {
  setHome("suite");
  // The words are applied in order, so NOPRINT after PRINT switches the listing off.
  home_->write("suite/etc/lconfig.cfg", rec("CONFIG-OPTIONS PRINT NOPRINT"));
  home_->write("suite/etc/q47cnfg", rec("X"));
  read();
  EXPECT_FALSE(configListingForTests());
  EXPECT_FALSE(home_->read("config.dbg").has_value());

  resetConfigLinesForTests();
  setDefaultSuiteHomeForTests(home_->path() + "/default/");
  // Two blanks between the words still read as PRINT.
  home_->write("suite/etc/lconfig.cfg", rec("CONFIG-OPTIONS  PRINT"));
  std::filesystem::remove(home_->path() + "/suite/etc/q47cnfg");
  EXPECT_LT(read(), 0);
  EXPECT_TRUE(configListingForTests());
  // The listing is switched on, but the failed last candidate leaves no config.dbg.
  EXPECT_FALSE(home_->read("config.dbg").has_value());
}

// One CFGKEY question and its expected answer.
struct KeyCase {
  const char* operation;
  std::string key;
  // Slots passed to CFGKEY; one more slot is allocated to catch writes past it.
  int max;
  // The count CFGKEY must give.
  int count;
  // The expected contents of the first `max` slots.
  std::vector<std::string> values;
};

TEST_F(ConfigTest, KeywordAnswers) {
  setHome("suite");
  home_->write("suite/etc/q47cnfg",
               rec("INSTALLATION ACME  Offshore") +
               rec("  Yard , 7") +
               rec("") +
               rec(" more") +
               rec("LETTER-CASE UPPER") +
               rec("LOCAL-ADDRESSES") +
               rec("MAIL:  post office box") +
               rec("HOST:alpha beta") +
               rec("EMPTYTAIL:") +
               rec("INSTALLATION SECOND") +
               rec("INSTALL-X y") +
               rec(std::string(69, 'Z') + ":"));
  EXPECT_EQ(read(), 0);
  const std::vector<KeyCase> cases{
      {"GET", "INSTALLATION", 8, 6, {"ACME", "Offshore", "Yard", ",", "7", "more", ",", ","}},
      {"GET", "INSTALLATION", 2, 2, {"ACME", "Offshore"}},
      {"GET", "LETTER-CASE", 1, 1, {"UPPER"}},
      {"GET", "LOCAL-ADDRESSES", 3, 0, {",", ",", ","}},
      {"GET", "NOT-THERE", 2, 0, {",", ","}},
      {"GET", "INSTALL", 2, 0, {",", ","}},
      {"GET-TAIL", "MAIL", 2, 1, {"  post office box", ","}},
      {"GET-TAIL", "HOST", 1, 1, {"alpha"}},
      {"GET-TAIL", "EMPTYTAIL", 1, 1, {","}},
      {"GET-TAIL", std::string(69, 'Z'), 1, 0, {","}},
      {"IDENTS", "INSTALL", 5, 3, {"INSTALLATION ", "INSTALLATION ", "INSTALL-X ", ",", ","}},
      {"IDENTS", "INSTALL", 2, 2, {"INSTALLATION ", "INSTALLATION "}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.key + " max " + std::to_string(c.max));
    std::vector<PaddedText> values(static_cast<std::size_t>(c.max) + 1, PaddedText(20));
    values.back().assign("untouched");
    // Starts at -5 so each case shows CFGKEY set the count.
    int count = -5;
    CFGKEY(c.operation, c.key, values, c.max, count);
    EXPECT_EQ(count, c.count);
    for (int i = 0; i < c.max; ++i) EXPECT_EQ(values[i].view(), PaddedText(c.values[i], 20).view());
    EXPECT_EQ(values.back().trimmed(), "untouched");
  }
}

TEST_F(ConfigTest, KeywordsWithoutConfigurationGiveCommas) {
  std::vector<PaddedText> values(3, PaddedText(5));
  int count = 7;
  // Nothing has been read, so every slot becomes "," padded to 5 and the count is 0.
  CFGKEY("GET", "INSTALLATION", values, 3, count);
  EXPECT_EQ(count, 0);
  for (const PaddedText& v : values) EXPECT_EQ(v.str(), ",    ");
}

TEST(NthWordTest, GetAndPut) {
  PaddedText line("KEY one  two three", 40);
  PaddedText word(6);
  // Words are counted after the keyword, and a run of blanks separates like one blank, so word 2
  // is "two".
  NTHWRD("GET", line, 2, word);
  EXPECT_EQ(word.str(), "two   ");
  NTHWRD("GET", line, 4, word);
  EXPECT_EQ(word.str(), "      ");
  PaddedText cont("  first second", 20);
  // A line that begins with a blank has no keyword, so its first word is word 1.
  NTHWRD("GET", cont, 1, word);
  EXPECT_EQ(word.trimmed(), "first");

  PaddedText value("NEW", 3);
  // PUT drops "three" along with word 2, and the double blank before the new word stays.
  NTHWRD("PUT", line, 2, value);
  EXPECT_EQ(line.trimmed(), "KEY one  NEW");
  NTHWRD("PUT", line, 4, value);
  // The line had two words after the keyword, so "," fills word 3 before word 4.
  EXPECT_EQ(line.trimmed(), "KEY one  NEW , NEW");
  PaddedText empty(20);
  NTHWRD("PUT", empty, 1, value);
  // An empty line gets a leading blank before word 1, so it keeps no keyword.
  EXPECT_EQ(empty.trimmed(), " NEW");
}

}  // namespace
}  // namespace trevan
