// Whole-program tests of MERGE and COPY: the built trevan runs in a fresh
// temporary directory on loads files written here, with its commands on
// standard input; the output files and the message log are checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "tests/loads_records.h"
#include "tests/program_runner.h"

namespace {

namespace fs = std::filesystem;
using trevan::testing::framedRecord;
using trevan::testing::slurp;

// One card for the files of a test: name, values, text lines.
struct Card {
  // Up to eight characters reach a file: the formatted writer truncates longer names through
  // %-8.8s, and the unformatted writer resizes to 8.
  std::string name;
  // Padded by both writers with zeros to at least four values and a multiple of four, so six
  // values become eight and fill two records.
  std::vector<float> values;
  // Text lines written right after the header record and before any continuation record, each
  // padded or cut to 72 characters.
  std::vector<std::string> lines;
};

// The formatted records of `cards`, as a plain Fortran program writes them.
std::string formattedFile(const std::vector<Card>& cards) {
  std::string out;
  char buf[128];
  for (const Card& c : cards) {
    std::vector<float> v = c.values;
    while (v.size() < 4 || v.size() % 4 != 0) v.push_back(0.0f);
    // Each group of four values is one record. Only the first record carries the name, and later
    // ones leave the 8-character name field blank, which marks them as continuation records.
    for (std::size_t i = 0; i < v.size(); i += 4) {
      std::snprintf(buf, sizeof buf, "%-8.8s%16.8E%16.8E%16.8E%16.8E\n",
                    i == 0 ? c.name.c_str() : "", static_cast<double>(v[i]),
                    static_cast<double>(v[i + 1]), static_cast<double>(v[i + 2]),
                    static_cast<double>(v[i + 3]));
      out += buf;
      // Text lines follow the header record only, so a card with both text and more than four
      // values puts its text between the header and the continuations.
      if (i == 0) {
        for (const std::string& l : c.lines) {
          std::string line = l;
          line.resize(72, ' ');
          out += line + "\n";
        }
      }
    }
  }
  return out;
}

// The unformatted records of `cards` (no long-record cards).
std::string unformattedFile(const std::vector<Card>& cards) {
  std::string out;
  for (const Card& c : cards) {
    std::vector<float> v = c.values;
    while (v.size() < 4 || v.size() % 4 != 0) v.push_back(0.0f);
    for (std::size_t i = 0; i < v.size(); i += 4) {
      std::string rec = i == 0 ? c.name : "";
      rec.resize(8, ' ');
      // Appends the four floats as raw bytes in host byte order, giving a 24-byte payload that
      // framedRecord turns into a 32-byte record.
      rec.append(reinterpret_cast<const char*>(&v[i]), 4 * sizeof(float));
      out += framedRecord(rec);
      if (i == 0) {
        for (const std::string& l : c.lines) {
          std::string line = l;
          line.resize(72, ' ');
          out += framedRecord(line);
        }
      }
    }
  }
  return out;
}

// A loads file of `type` with an IDENT card, load cards BNLOAD for the
// load cases `cases` and an IEND card.
std::vector<Card> loadsFile(int type, std::initializer_list<int> cases, bool withIend = true) {
  // The second IDENT value holds the superelement type, and the
  // IdentOfAnotherTypeIsWarnedButWritten test checks that position.
  std::vector<Card> cards = {{"IDENT", {0, static_cast<float>(type), 0, 0}, {}}};
  // The first BNLOAD value is the load case number that offsets shift, and the other three values
  // are the same for every case.
  for (int lc : cases) cards.push_back({"BNLOAD", {static_cast<float>(lc), 7, 1.5f, -2.5f}, {}});
  if (withIend) cards.push_back({"IEND", {0, 0, 0, 0}, {}});
  return cards;
}

// A card of a formatted output file: name and values.
struct ReadCard {
  std::string name;
  std::vector<float> values;
};

// The header and continuation records of a formatted file, skipping the
// text lines of TEXT and DATE cards.
std::vector<ReadCard> readFormatted(const std::string& text) {
  // Without the IEND card the program reports a missing IEND, as the
  // FirstFileWithoutIendIsCopiedWholeAndWarned test expects.
  std::vector<ReadCard> cards;
  std::istringstream in(text);
  std::string line;
  int skip = 0;
  while (std::getline(in, line)) {
    if (skip > 0) {
      --skip;
      continue;
    }
    // Padding to 72 characters keeps the four 16-character field reads inside the string for short
    // lines such as the broken-record lines the tests append.
    line.resize(72, ' ');
    ReadCard c;
    c.name = line.substr(0, 8);
    while (!c.name.empty() && c.name.back() == ' ') c.name.pop_back();
    // strtof yields 0 for a field with no number, so text lines read as cards give zeros instead
    // of failing.
    for (int i = 0; i < 4; ++i) c.values.push_back(std::strtof(line.substr(8 + 16 * i, 16).c_str(), nullptr));
    // A blank name after an earlier card is a continuation record whose values join that card. A
    // blank line at the very start becomes a card with an empty name.
    if (c.name.empty() && !cards.empty()) {
      cards.back().values.insert(cards.back().values.end(), c.values.begin(), c.values.end());
      continue;
    }
    // The third value of TEXT and DATE counts their text lines, rounded to the nearest integer:
    // TEXT {0, 0, 7, 72} skips the seven lines after it. Other cards' text lines are not skipped,
    // and lines starting with eight blanks read as continuations.
    if (c.name == "TEXT" || c.name == "DATE") skip = static_cast<int>(c.values[2] + 0.5f);
    cards.push_back(c);
  }
  return cards;
}

// The names of `cards` in order.
std::vector<std::string> namesOf(const std::vector<ReadCard>& cards) {
  std::vector<std::string> names;
  for (const ReadCard& c : cards) names.push_back(c.name);
  return names;
}

// Number of times `what` occurs in `text`.
int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  // The search restarts one character past each match, so overlapping matches count: "AA" occurs
  // twice in "AAA".
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// A fresh working directory for runs of the program.
class MergeCopy : public trevan::testing::ProgramTest {
 protected:
  void write(const std::string& name, const std::string& bytes) {
    trevan::testing::spit(dir_ / name, bytes);
  }

  // Runs trevan at the line interface with the answers `lines` on standard
  // input (EXIT is added); returns its exit code.
  int run(const std::vector<std::string>& lines) {
    const int code =
        trevan::testing::runProgram(dir_, "-LINE", trevan::testing::withLineEnds(lines) + "EXIT\n")
            .code;
    // A run that did not exit normally leaves log_ holding the log of the previous run.
    if (code == -1) return -1;
    log_ = slurp(dir_ / "TREVAN.MLG");
    return code;
  }

  // The answers of a COPY of formatted files for one type.
  static std::vector<std::string> copyFormatted(const std::string& in, const std::string& out,
                                                int type, int offset) {
    // The answers are command, input prefix, output prefix, input form, output form, type and
    // offset. The final NO declines another type, whereas YES asks for a further type and its
    // offsets, as in the added-mass test.
    return {"COPY", in, out, "FORMATTED", "FORMATTED", std::to_string(type),
            std::to_string(offset), "NO"};
  }
  // The answers of a MERGE of formatted files for one type.
  static std::vector<std::string> mergeFormatted(const std::string& a, const std::string& b,
                                                 const std::string& out, int type, int off1,
                                                 int off2) {
    return {"MERGE", a, b, out, "FORMATTED", "FORMATTED", std::to_string(type),
            std::to_string(off1), std::to_string(off2), "NO"};
  }

  // The message log of the last run that exited normally.
  std::string log_;
};

// Even with no loads the range lines are printed with zeros, and the output holds only IDENT and
// IEND, with no DATE card.
TEST_F(MergeCopy, CopyOfAFileWithoutLoadsWarns) {
  write("AL1.FEM", formattedFile(loadsFile(1, {})));
  ASSERT_EQ(run(copyFormatted("A", "OUT", 1, 0)), 0) << slurp(dir_ / "stderr.txt");
  EXPECT_NE(log_.find("AFTER ADDING LOADCASE OFFSET OF        0"), std::string::npos) << log_;
  EXPECT_NE(log_.find("LOWEST LOADCASE NUMBER IS              0"), std::string::npos) << log_;
  EXPECT_NE(log_.find("HIGHEST LOADCASE NUMBER IS             0"), std::string::npos) << log_;
  EXPECT_NE(log_.find("NO LOADS FOUND ON FILE"), std::string::npos) << log_;
  const std::vector<ReadCard> out = readFormatted(slurp(dir_ / "OUTL1.FEM"));
  EXPECT_EQ(namesOf(out), (std::vector<std::string>{"IDENT", "IEND"}));
}

// Two files with cases 1 to 10 and an offset of 1000 on the second give 1001 to 1010, which do not
// overlap the first file's range.
TEST_F(MergeCopy, MergeWithOffsetsReportsRangesAndOverlap) {
  write("AL1.FEM", formattedFile(loadsFile(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
  write("BL1.FEM", formattedFile(loadsFile(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
  ASSERT_EQ(run(mergeFormatted("A", "B", "M", 1, 0, 1000)), 0);
  EXPECT_NE(log_.find("LOWEST LOADCASE NUMBER IS              1"), std::string::npos) << log_;
  EXPECT_NE(log_.find("HIGHEST LOADCASE NUMBER IS            10"), std::string::npos) << log_;
  EXPECT_NE(log_.find("AFTER ADDING LOADCASE OFFSET OF     1000"), std::string::npos) << log_;
  EXPECT_NE(log_.find("LOWEST LOADCASE NUMBER IS           1001"), std::string::npos) << log_;
  EXPECT_NE(log_.find("HIGHEST LOADCASE NUMBER IS          1010"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("LOADCASE NUMBERS ARE OVERLAPPING"), std::string::npos) << log_;
  const std::vector<ReadCard> out = readFormatted(slurp(dir_ / "ML1.FEM"));
  // IDENT and the program's DATE card take indices 0 and 1. The first file's loads take 2 to 11,
  // so the second file's start at 12 and end at 12 + 9 = 21.
  ASSERT_EQ(out.size(), 1u + 1u + 10u + 10u + 1u);  // IDENT, own DATE, loads, IEND
  EXPECT_EQ(out[0].name, "IDENT");
  EXPECT_EQ(out[1].name, "DATE");
  EXPECT_EQ(out[2].values[0], 1.0f);
  EXPECT_EQ(out[12].values[0], 1001.0f);
  EXPECT_EQ(out[21].values[0], 1010.0f);
  EXPECT_EQ(out[22].name, "IEND");

  // An offset of 5 moves the second file to 6 to 15, which overlaps 1 to 10. Running again onto
  // the existing ML1.FEM leaves a .bak copy of it.
  ASSERT_EQ(run(mergeFormatted("A", "B", "M", 1, 0, 5)), 0);
  EXPECT_NE(log_.find("LOADCASE NUMBERS ARE OVERLAPPING"), std::string::npos) << log_;
  EXPECT_NE(log_.find("ON THE TWO FILES"), std::string::npos) << log_;
  EXPECT_TRUE(fs::exists(dir_ / "ML1.FEM.bak"));
}

// The second file has no loads, and the test expects the overlap message to appear anyway.
TEST_F(MergeCopy, SecondFileWithoutLoadsCountsAsZero) {
  write("AL1.FEM", formattedFile(loadsFile(1, {3, 4})));
  write("BL1.FEM", formattedFile(loadsFile(1, {})));
  ASSERT_EQ(run(mergeFormatted("A", "B", "M", 1, 0, 0)), 0);
  EXPECT_NE(log_.find("NO LOADS FOUND ON FILE"), std::string::npos) << log_;
  EXPECT_NE(log_.find("LOADCASE NUMBERS ARE OVERLAPPING"), std::string::npos) << log_;
}

TEST_F(MergeCopy, FileNamesAreBuiltFromPrefixAndType) {
  write("IN/AL12.FEM", formattedFile(loadsFile(12, {1})));
  // In C++ source "IN\\A" is the answer IN\A, and the input is found at IN/AL12.FEM, so the
  // backslash separates directories. The type number 12 becomes L12.FEM on both names.
  ASSERT_EQ(run(copyFormatted("IN\\A", "OUT", 12, 0)), 0);
  EXPECT_TRUE(fs::exists(dir_ / "OUTL12.FEM")) << log_;
}

// The first file has no IEND, so all its cards are taken, and the output still ends in a single
// IEND after the second file's load.
TEST_F(MergeCopy, FirstFileWithoutIendIsCopiedWholeAndWarned) {
  write("AL1.FEM", formattedFile(loadsFile(1, {1, 2}, false)));
  write("BL1.FEM", formattedFile(loadsFile(1, {3})));
  ASSERT_EQ(run(mergeFormatted("A", "B", "M", 1, 0, 0)), 0);
  EXPECT_NE(log_.find("CARD TYPE IEND NOT FOUND ON FILE"), std::string::npos) << log_;
  EXPECT_NE(log_.find("AL1.FEM"), std::string::npos);
  const std::vector<ReadCard> out = readFormatted(slurp(dir_ / "ML1.FEM"));
  EXPECT_EQ(namesOf(out), (std::vector<std::string>{"IDENT", "DATE", "BNLOAD", "BNLOAD",
                                                    "BNLOAD", "IEND"}));
}

// A type 3 IDENT read for type 1 produces a warning, and the IDENT is written unchanged with its 3
// kept.
TEST_F(MergeCopy, IdentOfAnotherTypeIsWarnedButWritten) {
  write("AL1.FEM", formattedFile(loadsFile(3, {1})));
  ASSERT_EQ(run(copyFormatted("A", "OUT", 1, 0)), 0);
  EXPECT_NE(log_.find("WRONG SUPERELEMENT TYPE NUMBER      3"), std::string::npos) << log_;
  EXPECT_NE(log_.find("ON IDENT CARD OF LOADS INTERFACE FILE"), std::string::npos) << log_;
  const std::vector<ReadCard> out = readFormatted(slurp(dir_ / "OUTL1.FEM"));
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0].name, "IDENT");
  EXPECT_EQ(out[0].values[1], 3.0f);
}

TEST_F(MergeCopy, AbortAtOutputPrefixOpensNothing) {
  write("AL1.FEM", formattedFile(loadsFile(1, {1})));
  ASSERT_EQ(run({"COPY", "A", "..", "COPY", "A", "OUT", "FORMATTED", "FORMATTED", "1", "0",
                 "NO"}),
            0);
  EXPECT_FALSE(fs::exists(dir_ / "L1.FEM"));
  EXPECT_TRUE(fs::exists(dir_ / "OUTL1.FEM"));
  EXPECT_EQ(occurrences(log_, "AFTER ADDING LOADCASE OFFSET"), 1) << log_;
}

// BEMASS1 is placed before IEND in both type 1 files. The answers then merge type 1, say YES, and
// merge type 2 with offsets 0 and 0.
TEST_F(MergeCopy, AddedMassOnlyFromTheFirstFileAndPerType) {
  std::vector<Card> a = loadsFile(1, {1});
  a.insert(a.end() - 1, Card{"BEMASS1", {5, 1, 2, 3}, {}});
  std::vector<Card> b = loadsFile(1, {2});
  b.insert(b.end() - 1, Card{"BEMASS1", {6, 1, 2, 3}, {}});
  write("AL1.FEM", formattedFile(a));
  write("BL1.FEM", formattedFile(b));
  write("AL2.FEM", formattedFile(loadsFile(2, {1})));
  write("BL2.FEM", formattedFile(loadsFile(2, {2})));
  ASSERT_EQ(run({"MERGE", "A", "B", "M", "FORMATTED", "FORMATTED", "1", "0", "0", "YES", "2",
                 "0", "0", "NO"}),
            0);
  // Only type 1 has mass on both files, so the warning appears once for the two types.
  EXPECT_EQ(occurrences(log_, "ADDED MASS DETECTED ON BOTH FILES"), 1) << log_;
  EXPECT_EQ(occurrences(log_, "ONLY MASS FROM FIRST FILE IS USED"), 1) << log_;
  const std::vector<ReadCard> out = readFormatted(slurp(dir_ / "ML1.FEM"));
  EXPECT_EQ(namesOf(out), (std::vector<std::string>{"IDENT", "DATE", "BNLOAD", "BEMASS1",
                                                    "BNLOAD", "IEND"}));
  // The kept BEMASS1 is the first file's, recognised by its first value 5. It stays after that
  // file's BNLOAD, and the second file's BEMASS1 is dropped.
  EXPECT_EQ(out[3].values[0], 5.0f);
  EXPECT_TRUE(fs::exists(dir_ / "ML2.FEM"));
}

// The DATE card's values {1, 0, 1, 10} give one text line, which the log echoes.
TEST_F(MergeCopy, DateCardsBeforeTheFirstOtherCardComeFirst) {
  std::vector<Card> a = {{"IDENT", {0, 1, 0, 0}, {}},
                         {"DATE", {1, 0, 1, 10}, {"OLD DATE 1"}},
                         {"IEND", {0, 0, 0, 0}, {}}};
  write("AL1.FEM", formattedFile(a));
  ASSERT_EQ(run(copyFormatted("A", "OUT", 1, 0)), 0);
  const std::string out = slurp(dir_ / "OUTL1.FEM");
  // No own DATE card: the file holds only IDENT, DATE and IEND.
  EXPECT_EQ(out, formattedFile(a));
  EXPECT_NE(log_.find("OLD DATE 1"), std::string::npos) << log_;

  // Once a TEXT card is present a second DATE card appears before it, and that card carries the
  // program line checked below.
  a.insert(a.end() - 1, Card{"TEXT", {0, 0, 1, 6}, {"REMARK"}});
  write("AL1.FEM", formattedFile(a));
  ASSERT_EQ(run(copyFormatted("A", "OUT", 1, 0)), 0);
  const std::vector<ReadCard> cards = readFormatted(slurp(dir_ / "OUTL1.FEM"));
  EXPECT_EQ(namesOf(cards),
            (std::vector<std::string>{"IDENT", "DATE", "DATE", "TEXT", "IEND"}));
  EXPECT_NE(slurp(dir_ / "OUTL1.FEM").find("PROGRAM:  TAVRO TREVAN"), std::string::npos);
}

TEST_F(MergeCopy, TextLinesTravelWholeButTheLogShowsFive) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 7; ++i) lines.push_back("TEXT LINE NUMBER " + std::to_string(i));
  // TDLOAD's third value, 212, is not a line count, so readFormatted reads its three blank-led
  // lines as continuation records of TDLOAD in both outputs.
  std::vector<Card> a = {{"IDENT", {0, 1, 0, 0}, {}},
                         {"TEXT", {0, 0, 7, 72}, lines},
                         {"TDLOAD", {0, 4, 212, 110}, {"        FIRST", "        SECOND", "        THIRD"}},
                         {"IEND", {0, 0, 0, 0}, {}}};
  write("AL1.FEM", formattedFile(a));
  ASSERT_EQ(run(copyFormatted("A", "OUT", 1, 0)), 0);
  const std::string out = slurp(dir_ / "OUTL1.FEM");
  for (int i = 1; i <= 7; ++i)
    EXPECT_NE(out.find("TEXT LINE NUMBER " + std::to_string(i)), std::string::npos) << out;
  EXPECT_NE(out.find("        SECOND"), std::string::npos) << out;
  // The log echoes at most five text lines of a card, while the file keeps all seven.
  EXPECT_NE(log_.find("TEXT LINE NUMBER 5"), std::string::npos) << log_;
  EXPECT_EQ(log_.find("TEXT LINE NUMBER 6"), std::string::npos) << log_;
  // The copy reads back to the same cards.
  write("BL1.FEM", out);
  ASSERT_EQ(run(copyFormatted("B", "OUT2", 1, 0)), 0);
  std::string again = slurp(dir_ / "OUT2L1.FEM");
  // Copying the copy adds one DATE card and keeps every other card, so the counts differ by
  // exactly one.
  EXPECT_EQ(readFormatted(again).size(), readFormatted(out).size() + 1);  // one more DATE card
}

TEST_F(MergeCopy, TypeNumbersOutsideTheirRangeAreAskedAgain) {
  write("AL1.FEM", formattedFile(loadsFile(1, {1})));
  // Both -1 and 10000000 lie outside 0 to 9999999, so each is rejected and the type is asked again
  // until 1 is given.
  ASSERT_EQ(run({"COPY", "A", "OUT", "FORMATTED", "FORMATTED", "-1", "10000000", "1", "0",
                 "NO"}),
            0);
  EXPECT_EQ(occurrences(log_, "SUPERELEMENT TYPE NUMBER MUST LIE BETWEEN 0 AND 9999999"), 2)
      << log_;
  EXPECT_TRUE(fs::exists(dir_ / "OUTL1.FEM"));
}

TEST_F(MergeCopy, ReadErrorNamesFileLineAndStatus) {
  // The broken record is the fourth line, after IEND, and it is still read and reported.
  write("AL1.FEM", formattedFile(loadsFile(1, {1})) + "BNLOAD    1.0XXX\n");
  ASSERT_EQ(run(copyFormatted("A", "OUT", 1, 0)), 2);  // a failed run
  EXPECT_NE(log_.find("ERROR READING FROM LOADS INTERFACE FILE"), std::string::npos) << log_;
  EXPECT_NE(log_.find("AT LINE NUMBER        4"), std::string::npos) << log_;
  EXPECT_NE(log_.find("64:INPUT CONVERSION ERROR"), std::string::npos) << log_;
  // No range report appears, so the failed read stops the copy before the offset is applied.
  EXPECT_EQ(log_.find("AFTER ADDING LOADCASE OFFSET"), std::string::npos) << log_;
}

TEST_F(MergeCopy, TruncatedUnformattedFileIsAReadError) {
  // Four records of 32 bytes make 128 bytes. Cutting 30 leaves 98, which is three whole records
  // and two bytes of the IEND record's frame.
  const std::string bytes = unformattedFile(loadsFile(1, {1, 2}));
  write("AL1.FEM", bytes.substr(0, bytes.size() - 30));
  ASSERT_EQ(run({"COPY", "A", "OUT", "UNFORMATTED", "FORMATTED", "1", "0", "NO"}), 2);
  EXPECT_NE(log_.find("ERROR READING FROM LOADS INTERFACE FILE"), std::string::npos) << log_;
}

// The missing file's name is built from the prefix and type, so the log names NOWHEREL1.FEM.
TEST_F(MergeCopy, MissingInputIsAnOpenError) {
  ASSERT_EQ(run(copyFormatted("NOWHERE", "OUT", 1, 0)), 2);
  EXPECT_NE(log_.find("ERROR OPENING LOADS INTERFACE FILE"), std::string::npos) << log_;
  EXPECT_NE(log_.find("NOWHEREL1.FEM"), std::string::npos) << log_;
  EXPECT_NE(log_.find("FILE NOT FOUND"), std::string::npos) << log_;
}

TEST_F(MergeCopy, CardsAfterTheFirstFilesIendDoNotSwallowTheSecondFile) {
  std::vector<Card> a = loadsFile(1, {1});
  // The TEXT card after the first file's IEND must not appear in the output, and the second file's
  // two loads must still follow.
  a.push_back({"TEXT", {0, 0, 3, 72}, {"AFTER", "THE", "END"}});
  write("AL1.FEM", formattedFile(a));
  write("BL1.FEM", formattedFile(loadsFile(1, {2, 3})));
  ASSERT_EQ(run(mergeFormatted("A", "B", "M", 1, 0, 0)), 0);
  const std::vector<ReadCard> out = readFormatted(slurp(dir_ / "ML1.FEM"));
  EXPECT_EQ(namesOf(out), (std::vector<std::string>{"IDENT", "DATE", "BNLOAD", "BNLOAD",
                                                    "BNLOAD", "IEND"}));
}

TEST_F(MergeCopy, UnformattedMergeWithTdLoadOffsets) {
  std::vector<Card> a = loadsFile(1, {1});
  a.insert(a.end() - 1, Card{"TDLOAD", {0, 1, 0, 0}, {}});
  write("AL1.FEM", unformattedFile(a));
  write("BL1.FEM", unformattedFile(loadsFile(1, {1})));
  // The answers give unformatted input and formatted output. The second file's offset of 100 moves
  // its case 1 to 101.
  ASSERT_EQ(run({"MERGE", "A", "B", "M", "UNFORMATTED", "FORMATTED", "1", "0", "100", "NO"}), 0);
  const std::vector<ReadCard> out = readFormatted(slurp(dir_ / "ML1.FEM"));
  EXPECT_EQ(namesOf(out), (std::vector<std::string>{"IDENT", "DATE", "BNLOAD", "TDLOAD",
                                                    "BNLOAD", "IEND"}));
  // The TDLOAD from the first file keeps its second value 1 because that file's offset is 0.
  EXPECT_EQ(out[3].values[1], 1.0f);
  EXPECT_EQ(out[4].values[0], 101.0f);
  EXPECT_NE(log_.find("HIGHEST LOADCASE NUMBER IS             1"), std::string::npos) << log_;
}

}  // namespace
