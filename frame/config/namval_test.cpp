// Tests of the name/value store and the named message buffers.
#include "frame/config/namval.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/testing/scratch.h"
#include "frame/start/utilor.h"
#include "platform/recio.h"

namespace trevan {
namespace {

// Each test starts and ends with an empty store, so values stored by one test never show up in
// another.
class NamValTest : public ::testing::Test {
 protected:
  void SetUp() override { resetNameValueStoreForTests(); }
  void TearDown() override { resetNameValueStoreForTests(); }

  // The field is pre-filled with "junk", so the expected empty result proves that GET clears the
  // field for a name that was never stored.
  static std::string get(std::string_view name) {
    PaddedText value(100);
    value.assign("junk");
    NAMVAL("GET", name, value);
    return std::string(value.trimmed());
  }
  static void put(std::string_view name, std::string_view value) {
    PaddedText v = PaddedText::of(value);
    NAMVAL("PUT", name, v);
  }
};

// Names match with letter case kept, but trailing blanks are ignored. A second PUT of a name
// replaces its value in place, so the store still holds two names and the first one stays at index
// 0.
TEST_F(NamValTest, PutGetReplaceAndExactNames) {
  EXPECT_EQ(get("OUTNAME"), "");
  put("OUTNAME", "run.log");
  put("outname", "other");
  EXPECT_EQ(get("OUTNAME   "), "run.log");
  EXPECT_EQ(get("outname"), "other");
  put("OUTNAME", "second.log");
  EXPECT_EQ(get("OUTNAME"), "second.log");
  EXPECT_EQ(namedValuesForTests().size(), 2u);
  EXPECT_EQ(namedValuesForTests()[0].first, "OUTNAME");

  // An unknown action such as "DELETE" changes neither the passed field nor the stored value.
  PaddedText untouched("keep", 4);
  NAMVAL("DELETE", "OUTNAME", untouched);
  EXPECT_EQ(untouched.str(), "keep");
  EXPECT_EQ(get("OUTNAME"), "second.log");
}

// The 94-character name is kept as its first 90 characters, so asking for the 90 N's finds it. The
// 95-character value likewise comes back as 90 characters.
TEST_F(NamValTest, NamesAndValuesAreCutAtNinetyCharacters) {
  const std::string longName = std::string(90, 'N') + "TAIL";
  put(longName, std::string(95, 'v'));
  EXPECT_EQ(get(std::string(90, 'N')), std::string(90, 'v'));
}

// Once kMaxNamedValues names are stored, a further new name is dropped without error, but names
// already stored can still be replaced.
TEST_F(NamValTest, TheHundredAndFirstNameIsDropped) {
  for (int i = 0; i < kMaxNamedValues; ++i) put("NAME" + std::to_string(i), std::to_string(i));
  put("ONE-TOO-MANY", "x");
  EXPECT_EQ(get("ONE-TOO-MANY"), "");
  EXPECT_EQ(namedValuesForTests().size(), static_cast<std::size_t>(kMaxNamedValues));
  // A stored name still takes a new value.
  put("NAME7", "changed");
  EXPECT_EQ(get("NAME7"), "changed");
}

class NamBufTest : public ::testing::Test {
 protected:
  void SetUp() override { resetNamedMsgBuffersForTests(); }
  void TearDown() override { resetNamedMsgBuffersForTests(); }

  // Status starts at 99, so each test sees the value NAMBUF actually wrote.
  static int append(std::string_view buffer, std::vector<std::string> lines) {
    std::vector<PaddedText> texts;
    for (const auto& l : lines) texts.push_back(PaddedText::of(l));
    int count = 0;
    int status = 99;
    NAMBUF("APPEND", buffer, texts, static_cast<int>(texts.size()), count, status);
    return status;
  }
  // Only the first `count` fields are read back. The lower-case action "get" shows that action
  // words match without regard to case.
  static std::vector<std::string> get(std::string_view buffer, int n, int* statusOut = nullptr) {
    std::vector<PaddedText> texts(static_cast<std::size_t>(n), PaddedText(140));
    int count = -1;
    int status = 99;
    NAMBUF("get", buffer, texts, n, count, status);
    if (statusOut != nullptr) *statusOut = status;
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(texts[i].trimmed());
    return out;
  }
};

// An empty buffer name selects every buffer, in the order the entries were appended.
TEST_F(NamBufTest, AppendGetAndClearByName) {
  EXPECT_EQ(append("CFGFIL", {"one", "two"}), 0);
  EXPECT_EQ(append("OTHER", {"x"}), 0);
  EXPECT_EQ(append("CFGFIL", {"three"}), 0);
  EXPECT_EQ(get("CFGFIL", 10), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(get("", 10), (std::vector<std::string>{"one", "two", "x", "three"}));
  int status = 0;
  // CFGFIL holds three entries, but only two fields are offered, so the first two come back and
  // the status is -1.
  EXPECT_EQ(get("CFGFIL", 2, &status), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(status, -1);

  int count = 0;
  std::vector<PaddedText> none;
  NAMBUF("CLEAR", "OTHER", none, 0, count, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(get("", 10), (std::vector<std::string>{"one", "two", "three"}));
  // CLEAR with an empty name removes the entries of every buffer.
  NAMBUF("clear", "", none, 0, count, status);
  EXPECT_TRUE(get("", 10).empty());
}

// The buffer name is cut to eight characters, "LONGBUFN". The 140-character text is cut to 132,
// which still fits the 140-wide fields that get offers.
TEST_F(NamBufTest, NamesAreCutAtEightAndTextsAt132) {
  EXPECT_EQ(append("LONGBUFNAME", {std::string(140, 't')}), 0);
  EXPECT_EQ(get("LONGBUFN", 2), (std::vector<std::string>{std::string(132, 't')}));
}

// After kMaxBufferEntries - 1 appends, one entry is left. Appending three texts stores only "a"
// and returns -1, and any later append also returns -1.
TEST_F(NamBufTest, APoolOf119TakesOneOfThreeAndSaysSo) {
  for (int i = 0; i < kMaxBufferEntries - 1; ++i) ASSERT_EQ(append("FILL", {"f"}), 0);
  EXPECT_EQ(append("NEW", {"a", "b", "c"}), -1);
  EXPECT_EQ(get("NEW", 5), (std::vector<std::string>{"a"}));
  EXPECT_EQ(append("NEW", {"d"}), -1);
}

// Named buffers printed on an output unit of the utility module; the units
// and the module are put back when the test ends.
class NamBufPrintTest : public NamBufTest {
 protected:
  // Setup runs in the order buffers, record units, utility module, and teardown undoes them in
  // reverse.
  void SetUp() override {
    NamBufTest::SetUp();
    recio::reset();
    resetUtilityModuleForTests();
  }
  void TearDown() override {
    resetUtilityModuleForTests();
    recio::reset();
    NamBufTest::TearDown();
  }
};

// After STDUNT sets the units, PRINT writes to unit 41, which is opened on a scratch file.
TEST_F(NamBufPrintTest, PrintWritesEachEntryAfterOneBlankOnTheOutputUnit) {
  testing::ScratchHome home;
  int in = 5;
  int out = 41;
  STDUNT(1, in, out);
  ASSERT_EQ(recio::open(41, "printed.txt", recio::Disposition::New, recio::Form::Formatted), 0);
  append("CFGFIL", {"first", ""});
  append("OTHER", {"skip"});
  std::vector<PaddedText> none;
  int count = 0;
  int status = 0;
  NAMBUF("PRINT", "CFGFIL", none, 0, count, status);
  recio::close(41);
  // Each CFGFIL entry is printed behind one blank, so the empty entry becomes a line holding one
  // blank, and OTHER's entry is left out.
  EXPECT_EQ(home.lines("printed.txt"), (std::vector<std::string>{" first", " "}));
}

}  // namespace
}  // namespace trevan
