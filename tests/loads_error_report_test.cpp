// Whole-program tests of the read and write error reports of MERGE and COPY:
// the file name, the record number and the I/O text each stand on their own
// line, whatever characters the file name holds.
#include <gtest/gtest.h>

#include <string>

#include "tests/program_runner.h"

namespace {

using trevan::testing::slurp;
using trevan::testing::spit;

// A formatted loads file whose third record cannot be read as numbers.
const std::string kBrokenFile =
    "IDENT     0.00000000E+00  1.00000000E+00  0.00000000E+00  0.00000000E+00\n"
    "BNLOAD    1.00000000E+00  1.00000000E+00  1.00000000E+00  1.00000000E+00\n"
    "BNLOAD    1.0XXX\n";

class LoadsErrorReport : public trevan::testing::ProgramTest {};

TEST_F(LoadsErrorReport, ReadErrorKeepsTheLineNumberOutOfADollarInTheFileName) {
  // Value-field characters in a prefix: "$" alone, and "$.$." which reads as
  // a field with a second marker after it.
  struct Case {
    std::string prefix;  // the prefix as answered (quoted, so "$" is plain text)
    std::string file;    // the input file the prefix names
  };
  for (const Case& c : {Case{"'D$'", "D$L1.FEM"}, Case{"'$.$.'", "$.$.L1.FEM"}}) {
    SCOPED_TRACE(c.file);
    spit(dir_ / c.file, kBrokenFile);
    const int code =
        run("-LINE", "COPY\n" + c.prefix + "\nOUT\nFORMATTED\nFORMATTED\n1\n0\nEXIT\n");
    const std::string log = slurp(dir_ / "TREVAN.MLG");
    EXPECT_EQ(code, 2) << log;  // a failed run
    EXPECT_NE(log.find("** ERROR READING FROM LOADS INTERFACE FILE\n       " + c.file +
                       "\n       AT LINE NUMBER        3\n"),
              std::string::npos)
        << log;
  }
}

}  // namespace
