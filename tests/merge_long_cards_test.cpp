// Whole-program tests of MERGE with cards of more than a thousand values:
// such a card is read in pieces, and a card of the second file that the
// merge drops (its IDENT card, its added-mass cards) is dropped whole.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/loads_records.h"
#include "tests/program_runner.h"

namespace {

using trevan::testing::slurp;
using trevan::testing::spit;

// The formatted records of one card named `name` with `values`.
std::string card(const std::string& name, std::vector<float> values) {
  return trevan::testing::formattedCard(name, std::move(values));
}

// `n` values 1, 2, 3 ...
std::vector<float> counting(int n) {
  std::vector<float> v;
  for (int i = 1; i <= n; ++i) v.push_back(static_cast<float>(i));
  return v;
}

// The names of the header records of a formatted file and, for each, the
// number of its continuation records (no text cards in these files, other
// than the program's own DATE card, whose four lines are skipped).
std::vector<std::pair<std::string, int>> layout(const std::string& text) {
  std::vector<std::pair<std::string, int>> cards;
  std::istringstream in(text);
  std::string line;
  int skip = 0;
  while (std::getline(in, line)) {
    if (skip > 0) {
      --skip;
      continue;
    }
    std::string name = line.substr(0, 8);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty() && !cards.empty()) {
      ++cards.back().second;
      continue;
    }
    if (name == "DATE") skip = 4;
    cards.emplace_back(name, 0);
  }
  return cards;
}

class MergeLongCards : public trevan::testing::ProgramTest {};

TEST_F(MergeLongCards, DroppedCardsOfTheSecondFileLeaveNoPiecesBehind) {
  std::vector<float> ident = counting(1200);
  ident[1] = 1.0f;  // superelement type 1
  spit(dir_ / "AL1.FEM", card("IDENT", {0, 1, 0, 0}) + card("BEMASS1", counting(8)) +
                             card("BNLOAD", {1, 2, 3, 4}) + card("IEND", {0, 0, 0, 0}));
  spit(dir_ / "BL1.FEM", card("IDENT", ident) + card("BEMASS1", counting(2500)) +
                             card("BNLOAD", {2, 2, 3, 4}) + card("IEND", {0, 0, 0, 0}));
  ASSERT_EQ(run("-LINE", "MERGE\nA\nB\nM\nFORMATTED\nFORMATTED\n1\n0\n0\nNO\nEXIT\n"), 0);
  const std::string log = slurp(dir_ / "TREVAN.MLG");
  EXPECT_NE(log.find("ADDED MASS DETECTED ON BOTH FILES"), std::string::npos) << log;
  const std::vector<std::pair<std::string, int>> expected = {
      {"IDENT", 0}, {"DATE", 0}, {"BEMASS1", 1}, {"BNLOAD", 0}, {"BNLOAD", 0}, {"IEND", 0}};
  EXPECT_EQ(layout(slurp(dir_ / "ML1.FEM")), expected);
}

TEST_F(MergeLongCards, LongCardsThatAreKeptTravelWhole) {
  spit(dir_ / "AL1.FEM", card("IDENT", {0, 1, 0, 0}) + card("IEND", {0, 0, 0, 0}));
  spit(dir_ / "BL1.FEM", card("IDENT", {0, 1, 0, 0}) + card("BEMASS1", counting(2500)) +
                             card("IEND", {0, 0, 0, 0}));
  ASSERT_EQ(run("-LINE", "MERGE\nA\nB\nM\nFORMATTED\nFORMATTED\n1\n0\n0\nNO\nEXIT\n"), 0);
  const std::vector<std::pair<std::string, int>> expected = {
      {"IDENT", 0}, {"DATE", 0}, {"BEMASS1", 624}, {"IEND", 0}};
  EXPECT_EQ(layout(slurp(dir_ / "ML1.FEM")), expected);
}

}  // namespace
