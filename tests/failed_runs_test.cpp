// Whole-program tests of the paths on which MERGE and COPY fail or change
// data: an out-of-range superelement type is an illegal answer, a failed
// run ends with exit code 2, load-case numbers beyond the exact range of
// the file's reals are warned of and reported in full, a wall-load card
// that holds other values than it declares is a damaged card, an output
// file left incomplete by an error is named, and a shell command never
// takes the program's commands. One table of runs, each with its command
// input, its files, its exit code, and what its log and files must hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/tools.h"
#include "tests/loads_records.h"
#include "tests/program_runner.h"

namespace {

namespace fs = std::filesystem;
using trevan::testing::formattedCard;
using trevan::testing::framedRecord;
using trevan::testing::slurp;
using trevan::testing::spit;
using trevan::testing::unformattedCardRecord;

// A formatted card record: the name and four values.
std::string card(const std::string& name, float v1, float v2, float v3, float v4) {
  return formattedCard(name, {v1, v2, v3, v4});
}

// A formatted loads file of type 1 with BNLOAD cards of load cases 1 and 2.
const std::string kGoodFile = card("IDENT", 0, 1, 0, 0) + card("BNLOAD", 1, 7, 1.5, -2.5) +
                              card("BNLOAD", 2, 7, 1.5, -2.5) + card("IEND", 0, 0, 0, 0);
// The same with a third record that is no number.
const std::string kBrokenFile =
    card("IDENT", 0, 1, 0, 0) + card("BNLOAD", 1, 7, 1.5, -2.5) + "BNLOAD    1.0XXX\n";
// A hand-written BNWALO card of four values whose V3 and V4 (1 and 2)
// declare eight, followed by a BNLOAD card.
const std::string kShortWallLoadFile = card("IDENT", 0, 1, 0, 0) +
                                       card("BNWALO", 1, 7, 1, 2) +
                                       card("BNLOAD", 3, 7, 1.5, -2.5) + card("IEND", 0, 0, 0, 0);

// An unformatted file whose BNWALO card declares eight values (four in its
// long record) but whose long record holds six.
const std::string kLongWallLoadFile =
    unformattedCardRecord("IDENT", 0, 1, 0, 0) + unformattedCardRecord("BNWALO", 1, 7, 1, 2) +
    framedRecord(std::string(24, '\0')) + unformattedCardRecord("BNLOAD", 3, 7, 1.5f, -2.5f) +
    unformattedCardRecord("IEND", 0, 0, 0, 0);

// The answers of a COPY of prefix A to Z, formatted both ways, superelement
// type 1 and `offset`, no more types.
std::string copyAnswers(const std::string& offset) {
  return "COPY\nA\nZ\nFORMATTED\nFORMATTED\n1\n" + offset + "\nNO\n";
}

// One run of the table.
struct Row {
  std::string what;                                       // the case
  std::string args;                                       // the command line
  std::string input;                                      // standard input
  std::vector<std::pair<std::string, std::string>> files;  // files written before the run
  int code;                                               // its exit code
  std::vector<std::string> logHas;                        // lines the log holds
  std::vector<std::string> logLacks;                      // texts the log does not hold
  std::vector<std::pair<std::string, std::string>> after;  // files and their content after
                                                          // ("-" for a file that must not exist)
  bool atTerminal = false;  // standard input is a terminal (a pseudo-terminal fed the input)
};

// The number of times `part` stands in `text`.
int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::string repeated(const std::string& line, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += line;
  return out;
}

const std::string kTypeRefused =
    "   ?-1?  SUPERELEMENT TYPE NUMBER MUST LIE BETWEEN 0 AND 9999999\n";

const std::vector<Row> kRows = {
    {"a good COPY ends with 0", "-LINE", copyAnswers("0") + "EXIT\n", {{"AL1.FEM", kGoodFile}}, 0,
     {"LOWEST LOADCASE NUMBER IS              1\n"},
     {"INCOMPLETE", "NOT HELD EXACTLY"},
     {}},
    {"type -1 twelve times at the terminal: ten tries, then END COMMAND", "-LINE",
     "COPY\nA\nZ\nFORMATTED\nFORMATTED\n" + repeated("-1\n", 12) + "EXIT\n",
     {{"AL1.FEM", kGoodFile}}, 2,
     {repeated(kTypeRefused, 1), "     END COMMAND\n", " COPY A Z FORMATTED FORMATTED -1\n"},
     {"-1 -1", "Offset load case"},
     {{"ZL1.FEM", "-"}}},
    {"type -1 from a command file aborts the command", "-LINE /FORCED-EXIT /COMMAND-FILE=cmds", "",
     {{"AL1.FEM", kGoodFile}, {"cmds.JNL", "COPY\nA\nZ\nFORMATTED\nFORMATTED\n-1\nNO\nEXIT\n"}},
     2,
     {kTypeRefused, "     END COMMAND\n", "     PROGRAM EXIT REQUESTED FROM COMMAND LINE\n"},
     {"Offset load case", "-1,", "ILLEGAL <INTEGER>"},
     {{"ZL1.FEM", "-"}}},
    {"a type of nine digits is refused, and never logged", "-LINE",
     "COPY\nA\nZ\nFORMATTED\nFORMATTED\n99999999\n1\n0\nNO\nEXIT\n", {{"AL1.FEM", kGoodFile}}, 0,
     {"   ?99999999?  SUPERELEMENT TYPE NUMBER MUST LIE BETWEEN 0 AND 9999999\n"},
     {"FORMATTED 99999999"},
     {}},
    {"a missing input file is an open error: 2", "-LINE", copyAnswers("0") + "EXIT\n", {}, 2,
     {"   ** ERROR OPENING LOADS INTERFACE FILE\n"},
     {"INCOMPLETE"},
     {}},
    {"a read error ends with 2 and names the incomplete output", "-LINE",
     copyAnswers("0") + "EXIT\n", {{"AL1.FEM", kBrokenFile}}, 2,
     {"   ** ERROR READING FROM LOADS INTERFACE FILE\n",
      "       OUTPUT FILE ZL1.FEM IS INCOMPLETE\n"},
     {"FORMER"},
     {}},
    {"an incomplete output names the former file kept as .bak", "-LINE",
     copyAnswers("0") + "EXIT\n", {{"AL1.FEM", kBrokenFile}, {"ZL1.FEM", "former\n"}}, 2,
     {"       OUTPUT FILE ZL1.FEM IS INCOMPLETE, THE FORMER ONE IS ZL1.FEM.bak\n"},
     {},
     {{"ZL1.FEM.bak", "former\n"}}},
    {"an INPUT-FILE that does not exist: 2", "-LINE /FORCED-EXIT /INPUT-FILE=missing.inp", "", {},
     2,
     {"   ** INPUT FILE NOT FOUND: missing.inp\n"},
     {},
     {}},
    {"input ending in the middle of a command: 2", "-LINE", "COPY\nA\n", {{"AL1.FEM", kGoodFile}},
     2,
     {"* TERMINATED BY END-OF-FILE OR CONTROL-Z\n"},
     {},
     {}},
    {"input ending at the command prompt: 0", "-LINE", copyAnswers("0"), {{"AL1.FEM", kGoodFile}},
     0,
     {"* TERMINATED BY END-OF-FILE OR CONTROL-Z\n"},
     {},
     {}},
    {"offset 16777216: warned once, numbers in full", "-LINE", copyAnswers("16777216") + "EXIT\n",
     {{"AL1.FEM", kGoodFile}}, 0,
     // Case 1 + 16777216 is held as 16777216.
     {"LOWEST LOADCASE NUMBER IS       16777216\n", "HIGHEST LOADCASE NUMBER IS      16777218\n",
      "   ** LOADCASE NUMBERS ABOVE 16777216 ARE NOT HELD EXACTLY\n       AL1.FEM\n"},
     {"********"},
     {}},
    {"offset 99999999: numbers of nine digits in full", "-LINE", copyAnswers("99999999") + "EXIT\n",
     {{"AL1.FEM", kGoodFile}}, 0,
     {"LOWEST LOADCASE NUMBER IS       100000000\n", "HIGHEST LOADCASE NUMBER IS      100000000\n",
      "LOADCASE NUMBERS ABOVE 16777216 ARE NOT HELD EXACTLY\n"},
     {"********", "NEGATIVE OR ZERO"},
     {}},
    {"a formatted wall-load card short of its values is a damaged card", "-LINE",
     "COPY\nA\nZ\nFORMATTED\nUNFORMATTED\n1\n0\nNO\nEXIT\n", {{"AL1.FEM", kShortWallLoadFile}}, 2,
     {"   ** ERROR READING FROM LOADS INTERFACE FILE\n       AL1.FEM\n"
      "       AT LINE NUMBER        2\n",
      "       OUTPUT FILE ZL1.FEM IS INCOMPLETE\n"},
     {"HIGHEST LOADCASE NUMBER"},
     {}},
    {"an unformatted long record of another length is a damaged card", "-LINE",
     "COPY\nA\nZ\nUNFORMATTED\nFORMATTED\n1\n0\nNO\nEXIT\n", {{"AL1.FEM", kLongWallLoadFile}}, 2,
     {"   ** ERROR READING FROM LOADS INTERFACE FILE\n       AL1.FEM\n"
      "       AT LINE NUMBER        2\n"},
     {"HIGHEST LOADCASE NUMBER"},
     {}},
    {"a shell command of a piped run reads nothing of its input", "-LINE",
     "!cat > got.txt\nEXIT\n", {}, 0,
     {},
     {"TERMINATED BY END-OF-FILE"},
     {{"got.txt", ""}}},
    {"a shell command at a terminal reads the keyboard", "-LINE",
     "!head -n 1 > got.txt\ntyped for the command\nEXIT\n", {}, 0,
     {},
     {"TERMINATED BY END-OF-FILE", "TYPED FOR THE COMMAND"},
     {{"got.txt", "typed for the command\n"}},
     true},
};

// Runs the program in `dir` with `args`, its standard input a terminal: a
// pseudo-terminal of script(1) that is fed stdin.txt. Its exit code.
int runAtTerminal(const fs::path& dir, const std::string& args) {
  std::string program(1, '\'');  // (built by appending: GCC 12 warns falsely on "'" + string)
  program.append(trevan::testing::trevanProgram()).append("' ").append(args);
  return trevan::testing::shell("cd '" + dir.string() + "' && script -qec \"" + program +
                                "\" /dev/null < stdin.txt > stdout.txt 2> stderr.txt");
}

class FailedRuns : public trevan::testing::ProgramTest {};

TEST_F(FailedRuns, EachRowGivesItsExitCodeLogAndFiles) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    const fs::path dir = dir_ / std::to_string(&row - kRows.data());
    fs::create_directories(dir);
    for (const auto& [name, content] : row.files) spit(dir / name, content);
    spit(dir / "stdin.txt", row.input);
    if (row.atTerminal && !trevan::testing::onPath("script")) {
      ADD_FAILURE() << "script(1) is missing (package bsdutils)";
      continue;
    }
    const int code =
        row.atTerminal
            ? runAtTerminal(dir, row.args + " /HEADER=NONE")
            : trevan::testing::runProgramReading(dir, row.args + " /HEADER=NONE", "stdin.txt").code;
    const std::string log = slurp(dir / "TREVAN.MLG");
    EXPECT_EQ(code, row.code) << log;
    for (const std::string& line : row.logHas)
      EXPECT_NE(log.find(line), std::string::npos) << "missing: " << line << "\n" << log;
    for (const std::string& text : row.logLacks)
      EXPECT_EQ(log.find(text), std::string::npos) << "present: " << text << "\n" << log;
    for (const auto& [name, content] : row.after) {
      if (content == "-") {
        EXPECT_FALSE(fs::exists(dir / name)) << name;
      } else {
        EXPECT_EQ(slurp(dir / name), content) << name;
      }
    }
  }
}

TEST_F(FailedRuns, RefusedTypesCountAsIllegalAnswers) {
  // Nine refusals are echoed, the tenth answer ends the request.
  spit(dir_ / "AL1.FEM", kGoodFile);
  run("-LINE /HEADER=NONE", "COPY\nA\nZ\nFORMATTED\nFORMATTED\n" + repeated("-1\n", 12) + "EXIT\n");
  EXPECT_EQ(occurrences(slurp(dir_ / "TREVAN.MLG"), kTypeRefused), 9);
}

}  // namespace
