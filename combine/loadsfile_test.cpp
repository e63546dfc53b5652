// Tests of the loads interface file routines: every card kind written and
// read back in both forms, the exact records of the writer, the reader's
// look-ahead across files, pieces of long cards, and damaged files.
#include "combine/loadsfile.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/filecalls.h"
#include "platform/recio.h"
#include "platform/testing/test_files.h"

namespace trevan {
namespace {

// Each file a test opens goes through this one unit, so a test closes one file before it opens the
// next; SetUp and TearDown reset the record layer so no unit stays open between tests.
constexpr int kUnit = 21;

// A fresh temporary directory, removed at the end of the test.
class LoadsFileTest : public ::testing::Test {
 protected:
  // A failed temporary directory stops the test here. Clearing the card look-ahead makes sure no
  // card held from an earlier test is handed to this one.
  void SetUp() override {
    ASSERT_TRUE(tmp_.made());
    recio::reset();
    resetCardLookaheadForTests();
  }
  // Puts back the file calls a test may have replaced, as FullDiskIsAWriteErrorAndACloseError does
  // with write, and then drops the record layer's units.
  void TearDown() override {
    platform::resetFileCallsForTests();
    recio::reset();
  }
  std::string path(const std::string& name) const { return tmp_.file(name); }

  // Writes `cards` to a new file; returns the record counter.
  int writeCards(const std::string& file, bool formatted, std::vector<LoadsCard> cards) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void, and this one returns the record counter.
    EXPECT_EQ(recio::open(kUnit, path(file), recio::Disposition::New,
                          formatted ? recio::Form::Formatted : recio::Form::Unformatted),
              0);
    int records = 0;
    for (LoadsCard& card : cards) {
      // Preset to a non-zero value so the check proves IFWRIT set the status to 0, not that it
      // left it alone.
      int iostat = -5;
      IFWRIT(kUnit, formatted, card, records, iostat);
      EXPECT_EQ(iostat, 0);
    }
    int iostat = -5;
    // The close status is checked too, since a write failure can still show when the file is
    // closed.
    IFCLOS(kUnit, iostat);
    EXPECT_EQ(iostat, 0);
    // The counter IFWRIT advanced across all cards. For example, a TEXT card of three lines and
    // six values plus a six-value card counts 1 + 3 + 1 + 1 + 1 = 7 records.
    return records;
  }

  // Result of reading a whole file.
  struct ReadResult {
    std::vector<LoadsCard> cards;  // cards after the dropped first one
    std::vector<int> complete;     // complete flag of each card
    int records = 0;               // record counter at the end
    int iostat = 0;                // status of the last read
  };

  // Reads a file to its end (or its first failure) the way the command loop
  // does: one priming read whose card is dropped, then card by card.
  ReadResult readCards(const std::string& file, bool formatted, int capacity = 1000) {
    ReadResult result;
    EXPECT_EQ(recio::open(kUnit, path(file), recio::Disposition::Old,
                          formatted ? recio::Form::Formatted : recio::Form::Unformatted),
              0);
    // Detaching before the priming read keeps a card held from an earlier file from becoming this
    // file's first card; HeldCardOfAnotherFileTakesNothingFromTheNext depends on this.
    detachCardLookahead();
    LoadsCard card;
    int eof = 0, complete = 0;
    // Each call returns the card read ahead by the call before it. So this first call returns the
    // card held before the file, and that card is dropped.
    IFREAD(kUnit, formatted, card, capacity, eof, complete, result.records, result.iostat);
    // The read that meets the end sets eof but still returns a valid card, which is kept before
    // the loop stops. That is why the last card of a file, such as IEND, is included.
    while (eof == 0 && result.iostat == 0) {
      IFREAD(kUnit, formatted, card, capacity, eof, complete, result.records, result.iostat);
      // A failing read's card is not kept, and result.records is left at the counter of the
      // failing read. The damage cases check that counter.
      if (result.iostat != 0) break;
      LoadsCard copy = card;
      // The values buffer can be longer than count, so the copy is trimmed. Comparisons and
      // write-backs then see exactly count values.
      copy.values.resize(static_cast<std::size_t>(card.count));
      result.cards.push_back(copy);
      result.complete.push_back(complete);
    }
    int iostat = 0;
    // The close status is ignored here; only the read results are compared.
    IFCLOS(kUnit, iostat);
    return result;
  }

  // The records of a file as the record layer gives them.
  std::vector<std::string> recordsOf(const std::string& file, bool formatted) {
    // Goes below the card layer, so the tests can check the writer's exact record bytes. For an
    // unformatted file each string is the record's payload, for example 24 bytes for a header.
    std::vector<std::string> out;
    EXPECT_EQ(recio::open(kUnit, path(file), recio::Disposition::Old,
                          formatted ? recio::Form::Formatted : recio::Form::Unformatted),
              0);
    std::string rec;
    while (recio::read(kUnit, rec) == 0) out.push_back(rec);
    recio::close(kUnit);
    return out;
  }

  void writeBytes(const std::string& file, const std::string& bytes) {
    // Writes raw bytes, bypassing the card writer, to build damaged, hand-laid or foreign files.
    testing::spit(path(file), bytes);
  }

  testing::TempDir tmp_{"loadsfile_test"};  // the test's directory
};

// A card of `name` with `values` and text lines.
LoadsCard makeCard(std::string_view name, std::vector<float> values,
                   std::vector<std::string> lines = {}) {
  // count is taken from the number of values given. Each line is resized to kCardLineLength, which
  // pads short lines with blanks and cuts longer ones.
  LoadsCard card;
  card.name.assign(name);
  card.count = static_cast<int>(values.size());
  card.values = std::move(values);
  for (std::string& line : lines) {
    line.resize(kCardLineLength, ' ');
    card.lines.push_back(line);
  }
  return card;
}

// A text line of 72 characters: `text` then blanks.
std::string line72(std::string_view text) {
  // The form in which the reader returns a stored text line, used as the expected value.
  std::string s(text);
  s.resize(kCardLineLength, ' ');
  return s;
}

// An unformatted record framed by its length.
std::string frame(const std::string& payload) {
  // The same 4-byte length, in the host's byte order, goes before and after the payload. For
  // example "abc" becomes 4 + 3 + 4 = 11 bytes.
  std::string out;
  const std::uint32_t n = static_cast<std::uint32_t>(payload.size());
  out.append(reinterpret_cast<const char*>(&n), 4);
  out += payload;
  out.append(reinterpret_cast<const char*>(&n), 4);
  return out;
}

// An unformatted header record payload.
std::string headerBytes(std::string_view name, float a, float b, float c, float d) {
  // The name is padded or cut to 8 characters and followed by four host floats: 8 + 16 = 24 bytes,
  // the header size UnformattedRecordsOfTdAndLongCards expects.
  std::string s(name);
  s.resize(8, ' ');
  const float v[4] = {a, b, c, d};
  s.append(reinterpret_cast<const char*>(v), sizeof v);
  return s;
}

// One card kind: the card written and what reading it back must give in each form. The counts
// differ by form when value padding differs.
struct KindCase {
  const char* what;
  LoadsCard card;
  int formattedCount;                      // value count read back from a formatted file
  int unformattedCount;                    // ... from an unformatted file
  std::vector<std::string> formattedLines;    // text lines read back, formatted
  std::vector<std::string> unformattedLines;  // text lines read back, unformatted
};

// Each case's expected count shows the padding rule. Non-long cards are padded to a multiple of
// four in both forms, while long-record cards keep their declared count only when unformatted.
std::vector<KindCase> kindCases() {
  const std::string longLine(72, 'x');
  std::vector<KindCase> cases;
  cases.push_back({"IDENT", makeCard("IDENT", {0.0f, 1.0f, 0.0f, 0.0f}), 4, 4, {}, {}});
  // The header holds four values and a continuation holds the other two plus two zero pads, so 8
  // values come back in both forms.
  cases.push_back({"six values", makeCard("BNLOAD", {7, 12, 1.5f, -2.25f, 1e-3f, 3e7f}), 8, 8,
                   {}, {}});
  // V3 = 3 lines and V4 = 10, so the third line of 16 characters comes back as its first 10; the
  // writer cuts it, as recs[3] of WriterLaysOutRecordsInCardOrder shows.
  cases.push_back({"TEXT 3 lines V4=10",
                   makeCard("TEXT", {0, 0, 3, 10}, {"FIRST LINE", longLine, "0123456789ABCDEF"}),
                   4, 4, {line72("FIRST LINE"), longLine, line72("0123456789")},
                   {line72("FIRST LINE"), longLine, line72("0123456789")}});
  std::vector<std::string> seven;
  for (int i = 1; i <= 7; ++i) seven.push_back("LINE " + std::to_string(i));
  std::vector<std::string> sevenRead;
  for (const std::string& s : seven) sevenRead.push_back(line72(s));
  cases.push_back({"TEXT 7 lines", makeCard("TEXT", {0, 0, 7, 72}, seven), 4, 4, sevenRead,
                   sevenRead});
  // With V4 = 20 the fifth line keeps its first 20 characters, up to and including the bar; the
  // shorter first four lines are unchanged.
  std::vector<std::string> five = {"L1", "L2", "L3", "L4", "FIFTH LINE CUT HERE|NOT KEPT"};
  std::vector<std::string> fiveRead = {line72("L1"), line72("L2"), line72("L3"), line72("L4"),
                                       line72("FIFTH LINE CUT HERE|")};
  cases.push_back({"TEXT 5 lines V4=20", makeCard("TEXT", {0, 0, 5, 20}, five), 4, 4, fiveRead,
                   fiveRead});
  // The two values past the header's four travel in a continuation after the line, and are padded
  // to 8.
  cases.push_back({"TEXT with values after the header",
                   makeCard("TEXT", {0, 0, 1, 72, 5, 6}, {"A LINE"}), 8, 8, {line72("A LINE")},
                   {line72("A LINE")}});
  // V3 = 140, V4 = 210: one line of 40 characters, two of 10.
  cases.push_back({"TD 1+2 lines",
                   makeCard("TDLOAD", {1, 5, 140, 210}, {longLine, longLine, longLine}), 4, 4,
                   {line72(longLine.substr(0, 64)), line72(longLine.substr(0, 64)),
                    line72(longLine.substr(0, 64))},
                   {line72(longLine.substr(0, 40)), line72(longLine.substr(0, 10)),
                    line72(longLine.substr(0, 10))}});
  // A first group of two lines travels whole.
  cases.push_back({"TD 2+1 lines", makeCard("TDLOAD", {1, 5, 212, 105}, {"AAAAAAAAAAAAAAA", "BBBBBBBBBBBBBBB", "CCCCCCCCCC"}),
                   4, 4, {line72("AAAAAAAAAAAAAAA"), line72("BBBBBBBBBBBBBBB"), line72("CCCCCCCCCC")},
                   {line72("AAAAAAAAAAAA"), line72("BBBBBBBBBBBB"), line72("CCCCC")}});
  // Lines of 70 characters in an unformatted TD card are read back whole.
  cases.push_back({"TD 70 characters", makeCard("TDX", {0, 0, 170, 0}, {longLine}), 4, 4,
                   {line72(longLine.substr(0, 64))}, {line72(longLine.substr(0, 70))}});
  // With V3 = 2 and V4 = 3, the count is (2 + 1) * 3 + 4 = 13 values. That is 13 unformatted, or
  // 16 when padded to records of four in a formatted file.
  std::vector<float> bnwalo = {3, 1, 2, 3};
  for (int i = 0; i < 9; ++i) bnwalo.push_back(static_cast<float>(i) * 0.5f);
  cases.push_back({"BNWALO A=2 B=3", makeCard("BNWALO", bnwalo), 16, 13, {}, {}});
  std::vector<float> bewalo = {4, 1, 1, 2};  // (3*1+4)*2+5 = 19 values
  for (int i = 0; i < 15; ++i) bewalo.push_back(static_cast<float>(i) - 7.0f);
  // Nineteen values, padded to 20 in a formatted file.
  cases.push_back({"BEWALO1 A=1 B=2", makeCard("BEWALO1", bewalo), 20, 19, {}, {}});
  cases.push_back({"IEND", makeCard("IEND", {0, 0, 0, 0}), 4, 4, {}, {}});
  return cases;
}

// Both forms run the same cases, each written as one file and read back whole. The look-ahead is
// cleared between writing and reading.
TEST_F(LoadsFileTest, EveryCardKindReadsBackInBothForms) {
  for (bool formatted : {true, false}) {
    std::vector<KindCase> cases = kindCases();
    std::vector<LoadsCard> cards;
    for (const KindCase& c : cases) cards.push_back(c.card);
    const std::string file = formatted ? "kinds.fmt" : "kinds.unf";
    writeCards(file, formatted, cards);
    resetCardLookaheadForTests();
    ReadResult r = readCards(file, formatted);
    ASSERT_EQ(r.iostat, 0);
    // Equal sizes show that only the priming card was dropped and that the IEND card, read along
    // with end of file, was kept.
    ASSERT_EQ(r.cards.size(), cases.size()) << (formatted ? "formatted" : "unformatted");
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const KindCase& c = cases[i];
      const LoadsCard& got = r.cards[i];
      SCOPED_TRACE(std::string(c.what) + (formatted ? " formatted" : " unformatted"));
      EXPECT_EQ(got.name.view(), c.card.name.view());
      const int expected = formatted ? c.formattedCount : c.unformattedCount;
      ASSERT_EQ(got.count, expected);
      for (int v = 0; v < expected; ++v) {
        // Positions past the written values must come back as the zero padding.
        const float want = v < c.card.count ? c.card.values[static_cast<std::size_t>(v)] : 0.0f;
        EXPECT_EQ(got.values[static_cast<std::size_t>(v)], want) << "value " << v + 1;
      }
      EXPECT_EQ(got.lines, formatted ? c.formattedLines : c.unformattedLines);
    }
  }
}

TEST_F(LoadsFileTest, WriterLaysOutRecordsInCardOrder) {
  // V3 = 3 and V4 = 10, with two values after the header's four. That gives a header, three lines,
  // and one continuation carrying 9 and 8.
  LoadsCard text = makeCard("TEXT", {0, 0, 3, 10, 9, 8}, {"ONE", "TWO", "THREE IS LONGER"});
  LoadsCard six = makeCard("BNLOAD", {1, 2, 3, 4, 5, 6});
  const int written = writeCards("order.fmt", true, {text, six});
  EXPECT_EQ(written, 1 + 3 + 1 + 1 + 1);
  const std::vector<std::string> recs = recordsOf("order.fmt", true);
  ASSERT_EQ(recs.size(), 7u);
  EXPECT_EQ(recs[0],
            "TEXT      0.00000000E+00  0.00000000E+00  3.00000000E+00  1.00000000E+01");
  EXPECT_EQ(recs[1], line72("ONE"));
  EXPECT_EQ(recs[3], line72("THREE IS L"));
  // A continuation has a blank name field and is padded with zeros to four fields.
  EXPECT_EQ(recs[4],
            "          9.00000000E+00  8.00000000E+00  0.00000000E+00  0.00000000E+00");
  EXPECT_EQ(recs[6],
            "          5.00000000E+00  6.00000000E+00  0.00000000E+00  0.00000000E+00");
}

// The TD card's V3 = 140 and V4 = 210 give line records of 40, 10 and 10 bytes. The BNWALO card
// writes its header and then one record of the 13 - 4 = 9 values after it.
TEST_F(LoadsFileTest, UnformattedRecordsOfTdAndLongCards) {
  LoadsCard td = makeCard("TDLOAD", {1, 5, 140, 210}, {"A", "B", "C"});
  std::vector<float> v = {3, 1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  LoadsCard bnwalo = makeCard("BNWALO", v);
  const int written = writeCards("recs.unf", false, {td, bnwalo});
  EXPECT_EQ(written, 1 + 3 + 1);  // the long record is not counted
  const std::vector<std::string> recs = recordsOf("recs.unf", false);
  ASSERT_EQ(recs.size(), 6u);
  EXPECT_EQ(recs[0].size(), 24u);
  EXPECT_EQ(recs[1].size(), 40u);
  EXPECT_EQ(recs[2].size(), 10u);
  EXPECT_EQ(recs[3].size(), 10u);
  EXPECT_EQ(recs[5].size(), 9 * sizeof(float));
  float last = 0;
  // The ninth float of the long record sits at byte offset 8 * 4 = 32.
  std::memcpy(&last, recs[5].data() + 8 * sizeof(float), sizeof last);
  EXPECT_EQ(last, 9.0f);
}

// In this hand-made formatted file V4 is 0, so it declares just the one empty line. The
// unformatted card declares all three lines.
TEST_F(LoadsFileTest, TdLinesOfNoCharactersReadAndWriteInBothForms) {
  // V3 = 100: one line of length 0 in the first group; V4 = 203: two lines
  // of 3 characters in the second. The empty line is an empty record in an
  // unformatted file and an empty line in a formatted one.
  const std::string formatted =
      "IDENT     1.00000000E+00  1.00000000E+00  0.00000000E+00  0.00000000E+00\n"
      "TDLOAD    8.00000000E+00  1.00000000E+00  1.00000000E+02  0.00000000E+00\n"
      "\n"
      "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
  writeBytes("zero.fmt", formatted);
  const LoadsCard td = makeCard("TDLOAD", {8, 1, 100, 203}, {"", "abc", "def"});
  const LoadsCard iend = makeCard("IEND", {0, 0, 0, 0});
  writeCards("zero.unf", false, {makeCard("IDENT", {1, 1, 0, 0}), td, iend});
  // Record 0 is the IDENT header, record 1 the TDLOAD header, and record 2 the line of length 0.
  EXPECT_EQ(recordsOf("zero.unf", false)[2], "") << "the line of no characters";
  for (const bool form : {true, false}) {
    const std::string file = form ? "zero.fmt" : "zero.unf";
    resetCardLookaheadForTests();
    const ReadResult r = readCards(file, form);
    ASSERT_EQ(r.iostat, 0) << file;
    ASSERT_EQ(r.cards.size(), 3u) << file;
    const LoadsCard& got = r.cards[1];
    EXPECT_EQ(got.name.trimmed(), "TDLOAD");
    ASSERT_EQ(got.lines.size(), form ? 1u : 3u) << file;
    // A line of no characters comes back as a full line of blanks in both forms.
    EXPECT_EQ(got.lines[0], std::string(kCardLineLength, ' ')) << file;
    // Written back in both forms and read again, the card is the same.
    for (const bool out : {true, false}) {
      const std::string copy = std::string("copy-") + (out ? "f" : "u");
      // The cards just read, lines included, are written in each form and then read again, so both
      // conversions are covered.
      writeCards(copy, out, r.cards);
      resetCardLookaheadForTests();
      const ReadResult again = readCards(copy, out);
      ASSERT_EQ(again.iostat, 0) << file << " to " << copy;
      ASSERT_EQ(again.cards.size(), 3u);
      EXPECT_EQ(again.cards[1].lines, got.lines) << file << " to " << copy;
    }
  }
}

TEST_F(LoadsFileTest, OwnDateCard) {
  int records = 0, iostat = -1;
  ASSERT_EQ(recio::open(kUnit, path("date.fmt"), recio::Disposition::New,
                        recio::Form::Formatted),
            0);
  // Writes a DATE header followed by four text lines, which is 5 records.
  IFDATE(kUnit, true, "Trevan", "5.4-09", "18-JAN-2011", records, iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_EQ(records, 5);
  IFCLOS(kUnit, iostat);
  const std::vector<std::string> recs = recordsOf("date.fmt", true);
  ASSERT_EQ(recs.size(), 5u);
  // The header declares V3 = 4 lines of V4 = 72 characters.
  EXPECT_EQ(recs[0],
            "DATE      1.00000000E+00  0.00000000E+00  4.00000000E+00  7.20000000E+01");
  for (std::size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(recs[i].size(), 72u);
    EXPECT_EQ(recs[i].substr(0, 8), "        ");
    // No line may hold a lowercase letter, so the mixed-case arguments must be written in upper
    // case.
    for (char c : recs[i]) EXPECT_FALSE(c >= 'a' && c <= 'z') << recs[i];
  }
  // Each line carries two labelled fields, one starting at column 8 and one at column 38.
  EXPECT_EQ(recs[1].substr(8, 10), "DATE:     ");
  EXPECT_EQ(recs[1].substr(38, 14), "TIME:         ");
  EXPECT_EQ(recs[2].substr(8, 30), "PROGRAM:  TAVRO TREVAN        ");
  EXPECT_EQ(recs[2].substr(38, 34), "VERSION:      5.4-09 18-JAN-2011  ");
  EXPECT_EQ(recs[3].substr(8, 10), "COMPUTER: ");
  EXPECT_EQ(recs[3].substr(38, 14), "INSTALLATION: ");
  EXPECT_EQ(recs[4].substr(8, 10), "USER:     ");
  EXPECT_EQ(recs[4].substr(38, 14), "ACCOUNT:      ");
}

TEST_F(LoadsFileTest, DateLinesNeedFourLinesOf72) {
  // With 3 as the count argument, fewer lines than the four a date needs, each line that came in
  // holding junk must come back with nothing used.
  std::vector<PaddedText> lines(3, PaddedText("junk", 72));
  DATHDR("TREVAN", "1", "2", 3, lines);
  for (const PaddedText& l : lines) EXPECT_EQ(l.used(), 0u);
}

TEST_F(LoadsFileTest, EmptyFileGivesTheHeldCardAndEndOfFile) {
  writeBytes("empty.fmt", "");
  ASSERT_EQ(recio::open(kUnit, path("empty.fmt"), recio::Disposition::Old,
                        recio::Form::Formatted),
            0);
  LoadsCard card;
  int eof = 0, complete = 0, records = 0, iostat = -1;
  // The one read of an empty file returns the held card and reports end of file at once. After
  // SetUp's reset that card is unnamed, with four values, the first of them 1, and no record
  // counted.
  IFREAD(kUnit, true, card, 1000, eof, complete, records, iostat);
  EXPECT_EQ(eof, 1);
  EXPECT_EQ(iostat, 0);
  EXPECT_EQ(complete, 1);
  EXPECT_EQ(card.name.used(), 0u);
  EXPECT_EQ(card.count, 4);
  EXPECT_EQ(card.values[0], 1.0f);
  EXPECT_EQ(records, 0);
}

TEST_F(LoadsFileTest, LongCardsComeBackInPiecesAndWriteBackTheSame) {
  std::vector<float> v;
  // 2003 values, while readCards' capacity is 1000.
  for (int i = 0; i < 2003; ++i) v.push_back(static_cast<float>(i + 1));
  for (bool formatted : {true, false}) {
    const std::string in = formatted ? "long.fmt" : "long.unf";
    const std::string out = formatted ? "long2.fmt" : "long2.unf";
    writeCards(in, formatted, {makeCard("BNLOAD", v), makeCard("IEND", {0, 0, 0, 0})});
    resetCardLookaheadForTests();
    ReadResult r = readCards(in, formatted);
    // The 2003 values, padded to 2004, come back in pieces of 1000, 1000 and 4. IEND follows,
    // making 4 cards; only the last piece is marked complete.
    ASSERT_EQ(r.cards.size(), 4u);
    EXPECT_EQ(r.cards[0].count, 1000);
    EXPECT_EQ(r.complete[0], 0);
    // The pieces after the first have no name, so writing them back makes continuations rather
    // than new cards.
    EXPECT_EQ(r.cards[1].name.used(), 0u);
    EXPECT_EQ(r.cards[1].count, 1000);
    EXPECT_EQ(r.cards[1].values[0], 1001.0f);
    EXPECT_EQ(r.cards[2].count, 4);  // 2003 values padded to 2004
    EXPECT_EQ(r.cards[2].values[2], 2003.0f);
    EXPECT_EQ(r.complete[2], 1);
    writeCards(out, formatted, r.cards);
    // Writing the pieces back must give the original records byte for byte.
    EXPECT_EQ(recordsOf(in, formatted), recordsOf(out, formatted));
  }
}

TEST_F(LoadsFileTest, LongRecordBeyondTheCapacityIsReadWhole) {
  // BNWALO with A = 99, B = 20: (99 + 1) * 20 + 4 = 2004 values.
  std::vector<float> v = {1, 1, 99, 20};
  for (int i = 0; i < 2000; ++i) v.push_back(static_cast<float>(i));
  writeCards("big.unf", false, {makeCard("BNWALO", v), makeCard("IEND", {0, 0, 0, 0})});
  // Unformatted, the long record is read whole even though the capacity is 1000.
  ReadResult r = readCards("big.unf", false);
  ASSERT_EQ(r.iostat, 0);
  ASSERT_EQ(r.cards.size(), 2u);
  EXPECT_EQ(r.cards[0].count, 2004);
  EXPECT_EQ(r.cards[0].values[2003], 1999.0f);
  EXPECT_EQ(r.cards[1].name.trimmed(), "IEND");
  // Only the two headers count as records; the long record does not.
  EXPECT_EQ(r.records, 2);
}

TEST_F(LoadsFileTest, HeldCardOfAnotherFileTakesNothingFromTheNext) {
  // The first file ends with a TEXT header whose lines never came.
  writeCards("a.fmt", true, {makeCard("IDENT", {0, 1, 0, 0})});
  {
    // The header is appended by hand, so the file ends before any of its three declared lines.
    std::ofstream f(path("a.fmt"), std::ios::app);
    f << "TEXT      0.00000000E+00  0.00000000E+00  3.00000000E+00  7.20000000E+01\n";
  }
  writeCards("b.fmt", true,
             {makeCard("IDENT", {0, 1, 0, 0}), makeCard("BNLOAD", {1, 0, 0, 0}),
              makeCard("IEND", {0, 0, 0, 0})});
  ReadResult a = readCards("a.fmt", true);
  ASSERT_EQ(a.cards.size(), 2u);
  EXPECT_EQ(a.cards[1].name.trimmed(), "TEXT");
  // No look-ahead reset here: readCards' detach alone must keep the unfinished TEXT card from
  // taking lines of b.fmt.
  ReadResult b = readCards("b.fmt", true);
  ASSERT_EQ(b.cards.size(), 3u);
  EXPECT_EQ(b.cards[0].name.trimmed(), "IDENT");
  EXPECT_EQ(b.cards[2].name.trimmed(), "IEND");
}

struct DamageCase {
  const char* what;
  bool formatted;
  std::string bytes;
  int status;   // I/O status of the failing read
  int records;  // record counter: the failing record
};

TEST_F(LoadsFileTest, DamagedFilesAreReadErrorsNamingTheRecord) {
  const std::string ident = "IDENT     0.00000000E+00  1.00000000E+00\n";
  const std::string uident = frame(headerBytes("IDENT", 0, 1, 0, 0));
  // The expected counter names the failing record. In the continuation case IDENT is record 1,
  // BNLOAD 2 and the bad continuation 3. In the short TD line case V3 = 150 declares one line of
  // 50, and "abc" is record 3. A failing long record reports its header's number, 2, since long
  // records are not counted.
  std::vector<DamageCase> cases = {
      {"field not a number", true, ident + "BNLOAD    1.0000000XE+00\n", 64, 2},
      {"letters in a field", true, ident + "BNLOAD          ABC\n", 64, 2},
      {"continuation not a number", true,
       ident + "BNLOAD    1.0\n        1.0 2.0\n", 64, 3},
      {"truncated frame", false, uident + uident.substr(0, 10), recio::kBadUnformatted, 2},
      {"short header", false, uident + frame("BNLOAD  1234"), kShortRecordStatus, 2},
      {"short text line", false,
       frame(headerBytes("TEXT", 0, 0, 1, 72)) + frame(std::string(40, 'a')),
       kShortRecordStatus, 2},
      {"short long record", false,
       uident + frame(headerBytes("BNWALO", 1, 1, 2, 3)) + frame(std::string(20, '\0')),
       kShortRecordStatus, 2},
      {"huge long record", false,
       uident + frame(headerBytes("BEWALO1", 1, 1, 3e9f, 3e9f)) + frame(std::string(8, '\0')),
       kShortRecordStatus, 2},
      {"short TD line", false,
       uident + frame(headerBytes("TDLOAD", 1, 1, 150, 0)) + frame("abc"), kShortRecordStatus,
       3},
      {"absurd line count", true,
       "TEXT                 0.0             0.0         1.0E+06            72.0\n",
       kShortRecordStatus, 1},
      // Wall-load cards whose values are not the count V3 and V4 declare
      // (BNWALO 1, 2: eight values) are damaged at their header's line.
      {"formatted wall-load card of four values", true,
       ident + "BNWALO    1.0             1.0             1.0             2.0\n"
               "BNLOAD    3.0\nIEND\n",
       kShortRecordStatus, 2},
      {"formatted wall-load card of twelve values", true,
       ident + "BNWALO    1.0             1.0             1.0             2.0\n"
               "          5.0\n          9.0\nIEND\n",
       kShortRecordStatus, 2},
      {"long record longer than declared", false,
       uident + frame(headerBytes("BNWALO", 1, 1, 1, 2)) + frame(std::string(24, '\0')) +
           frame(headerBytes("IEND", 0, 0, 0, 0)),
       kShortRecordStatus, 2},
      {"continuation after a long record", false,
       uident + frame(headerBytes("BNWALO", 1, 1, 1, 2)) + frame(std::string(16, '\0')) +
           frame(headerBytes("", 0, 0, 0, 0)) + frame(headerBytes("IEND", 0, 0, 0, 0)),
       kShortRecordStatus, 2},
  };
  // Each case reuses the same file and clears the look-ahead, so one case's held card cannot carry
  // into the next.
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    resetCardLookaheadForTests();
    writeBytes("bad", c.bytes);
    ReadResult r = readCards("bad", c.formatted);
    EXPECT_EQ(r.iostat, c.status);
    EXPECT_EQ(r.records, c.records);
  }
}

TEST_F(LoadsFileTest, WallLoadCardsOfTheDeclaredValuesRead) {
  // BNWALO 1, 2 declares eight values: two formatted records, or a long
  // record of four; with V3 and V4 0, the header alone.
  const std::string ident = "IDENT     0.00000000E+00  1.00000000E+00\n";
  const std::string uident = frame(headerBytes("IDENT", 0, 1, 0, 0));
  const std::string iend = frame(headerBytes("IEND", 0, 0, 0, 0));
  struct Case {
    bool formatted;
    std::string bytes;
    int count;
  };
  // Four of the five cases declare BNWALO 1, 2 (eight values) or BEWALO1 0, 1 (nine values). The
  // second case has V3 = V4 = 0, giving (0 + 1) * 0 + 4 = 4 values, the header alone.
  const Case cases[] = {
      {true, ident + "BNWALO    1.0             1.0             1.0             2.0\n"
                     "          5.0\nIEND\n", 8},
      {true, ident + "BNWALO    1.0             1.0             0.0             0.0\nIEND\n", 4},
      {false, uident + frame(headerBytes("BNWALO", 1, 1, 1, 2)) + frame(std::string(16, '\0')) +
                  iend, 8},
      // BEWALO1 0, 1: (3 * 0 + 4) * 1 + 5 = 9 values, five in the long
      // record, or eight when written from the three records of a formatted card.
      {false, uident + frame(headerBytes("BEWALO1", 1, 1, 0, 1)) + frame(std::string(20, '\0')) +
                  iend, 9},
      {false, uident + frame(headerBytes("BEWALO1", 1, 1, 0, 1)) + frame(std::string(32, '\0')) +
                  iend, 9},
  };
  for (const Case& c : cases) {
    resetCardLookaheadForTests();
    writeBytes("wall", c.bytes);
    ReadResult r = readCards("wall", c.formatted);
    ASSERT_EQ(r.iostat, 0) << c.count;
    ASSERT_EQ(r.cards.size(), 3u);
    EXPECT_EQ(r.cards[1].count, c.count);
  }
}

TEST_F(LoadsFileTest, FileEndingInsideACardReturnsWhatWasRead) {
  writeBytes("cut.fmt",
             "IDENT     0.00000000E+00  1.00000000E+00\n"
             "TEXT      0.0             0.0             3.0             72.0\n"
             "ONLY LINE\n");
  // Running out inside a card is not an error.
  ReadResult r = readCards("cut.fmt", true);
  EXPECT_EQ(r.iostat, 0);
  ASSERT_EQ(r.cards.size(), 2u);
  // The missing lines still come back, as blank lines, so the card keeps the three lines it
  // declared.
  EXPECT_EQ(r.cards[1].lines.size(), 3u);
  EXPECT_EQ(r.cards[1].lines[0], line72("ONLY LINE"));
  EXPECT_EQ(r.cards[1].lines[2], line72(""));
}

TEST_F(LoadsFileTest, ReaderCutsOnlyAFifthLastLineToV4) {
  std::string bytes;
  for (int n : {3, 5, 6}) {
    char header[80];
    // An 8-column name and four %16.8E fields make a 72-character line, which fits the 80-byte
    // buffer with its newline and terminator.
    std::snprintf(header, sizeof header, "TEXT    %16.8E%16.8E%16.8E%16.8E\n", 0.0, 0.0,
                  static_cast<double>(n), 3.0);
    bytes += header;
    for (int k = 0; k < n; ++k) bytes += "ABCDEF\n";
  }
  writeBytes("cuts.fmt", bytes);
  ReadResult r = readCards("cuts.fmt", true);
  ASSERT_EQ(r.cards.size(), 3u);
  // Unlike the writer, the reader leaves a third and last line whole even with V4 = 3.
  EXPECT_EQ(r.cards[0].lines.back(), line72("ABCDEF"));  // three lines: stored whole
  EXPECT_EQ(r.cards[1].lines.back(), line72("ABC"));     // the fifth and last: cut to V4
  EXPECT_EQ(r.cards[2].lines.size(), 6u);                // six lines all kept
  EXPECT_EQ(r.cards[2].lines[4], line72("ABCDEF"));
}

TEST_F(LoadsFileTest, ForeignFieldFormsRead) {
  // Four 16-column fields follow the 8-column name. They test an exponent without E, a plain digit
  // string, a D exponent and a blank field.
  writeBytes("foreign.fmt",
             "BNLOAD           1.5+02       100000000   -2.5D-1               \n"
             "IEND\n");
  ReadResult r = readCards("foreign.fmt", true);
  ASSERT_EQ(r.iostat, 0);
  ASSERT_EQ(r.cards.size(), 2u);
  // The expected values: 150, 1 for the digit string, -0.25, and 0 for the blank field.
  EXPECT_EQ(r.cards[0].values, (std::vector<float>{150.0f, 1.0f, -0.25f, 0.0f}));
}

TEST_F(LoadsFileTest, FullDiskIsAWriteErrorAndACloseError) {
  ASSERT_EQ(recio::open(kUnit, path("full.fmt"), recio::Disposition::New,
                        recio::Form::Formatted),
            0);
  // From here on every write fails with ENOSPC; TearDown puts the real call back.
  platform::fileCalls().write = [](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  LoadsCard card = makeCard("BNLOAD", {1, 2, 3, 4});
  int records = 0, iostat = 0, firstFailure = 0;
  // The loop bound keeps the test finite if no failure is ever reported.
  for (int i = 0; i < 20000 && iostat == 0; ++i) {
    IFWRIT(kUnit, true, card, records, iostat);
    if (iostat != 0) firstFailure = records;
  }
  EXPECT_EQ(iostat, recio::kDiskFull);
  // Some records must have been counted before the first failure was reported.
  EXPECT_GT(firstFailure, 0);
  int closeStatus = 0;
  IFCLOS(kUnit, closeStatus);
  // The close must report failure as well.
  EXPECT_NE(closeStatus, 0);
}

TEST(LoadsFileNames, CardKindsAreDecidedByName) {
  // Names are given padded to 8 columns and must match exactly. An added letter or a leading blank
  // makes them no match.
  EXPECT_TRUE(isTextCardName("TEXT    "));
  EXPECT_TRUE(isTextCardName("DATE    "));
  EXPECT_FALSE(isTextCardName("TEXTS   "));
  EXPECT_TRUE(isTdCardName("TDLOAD  "));
  EXPECT_TRUE(isTdCardName("TD      "));
  EXPECT_FALSE(isTdCardName(" TD     "));
  EXPECT_TRUE(isLongRecordCardName("BEWALO1 "));
  EXPECT_FALSE(isLongRecordCardName("BEWALO  "));
  // Halves round away from zero. A value far out of range is expected to come back as 2147483648.
  EXPECT_EQ(nearestInteger(2.5f), 3);
  EXPECT_EQ(nearestInteger(-2.5f), -3);
  EXPECT_EQ(nearestInteger(1e30f), 2147483648LL);
}

}  // namespace
}  // namespace trevan
