// Interchange with a plain Fortran program (gfortran): files it writes in
// both forms are read by TREVAN, and files TREVAN writes in both forms are
// read by it. A COPY with offset 0 of a Fortran-written formatted file
// reproduces it byte for byte apart from the program's own DATE card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/tools.h"
#include "tests/program_runner.h"

namespace {

using trevan::testing::shell;

// `text` without the program's own DATE card: its header and four lines
// around the line that names the program.
std::string withoutOwnDate(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::size_t own = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find("PROGRAM:  TAVRO TREVAN") != std::string::npos) own = i;
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (own < lines.size() && i + 2 >= own && i <= own + 2) continue;
    out += lines[i] + "\n";
  }
  return out;
}

class Interchange : public trevan::testing::ProgramTest {
 protected:
  void SetUp() override {
    if (shell("command -v gfortran > /dev/null 2>&1") != 0)
      return trevan::testing::skipForMissing("gfortran missing");
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    const std::string src = std::string(TREVAN_SOURCE_DIR) + "/tests/fortran/loadscards.f90";
    ASSERT_EQ(shell("cd '" + dir_.string() + "' && gfortran -o loadscards '" + src + "'"), 0);
  }

  // Runs the Fortran program with `args` in the working directory.
  int fortran(const std::string& args) {
    return shell("cd '" + dir_.string() + "' && ./loadscards " + args);
  }
  // Runs a COPY of type 1 by TREVAN.
  int copy(const std::string& in, const std::string& out, const std::string& inForm,
           const std::string& outForm) {
    std::ofstream(dir_ / "copy.inp") << "COPY\n" << in << "\n" << out << "\n" << inForm << "\n"
                                     << outForm << "\n1\n0\nNO\nEXIT\n";
    return trevan::testing::runProgramReading(dir_, "-LINE", "copy.inp").code;
  }
  std::string file(const std::string& name) { return trevan::testing::slurp(dir_ / name); }
};

TEST_F(Interchange, FortranFilesReadByTrevan) {
  ASSERT_EQ(fortran("write AL1.FEM F"), 0);
  ASSERT_EQ(fortran("write UL1.FEM U"), 0);
  // Formatted to formatted, offset 0: the same bytes but for the DATE card.
  ASSERT_EQ(copy("A", "C", "FORMATTED", "FORMATTED"), 0);
  const std::string original = file("AL1.FEM");
  ASSERT_FALSE(original.empty());
  EXPECT_NE(file("CL1.FEM"), original);
  EXPECT_EQ(withoutOwnDate(file("CL1.FEM")), original);
  // Unformatted to formatted: the same cards as the Fortran formatted file.
  ASSERT_EQ(copy("U", "D", "UNFORMATTED", "FORMATTED"), 0);
  EXPECT_EQ(withoutOwnDate(file("DL1.FEM")), original);
  EXPECT_EQ(file("TREVAN.MLG").find("ERROR"), std::string::npos) << file("TREVAN.MLG");
}

TEST_F(Interchange, TrevanFilesReadByFortran) {
  ASSERT_EQ(fortran("write AL1.FEM F"), 0);
  ASSERT_EQ(fortran("write UL1.FEM U"), 0);
  const std::string original = file("AL1.FEM");
  // TREVAN's formatted file reads back in Fortran record for record.
  ASSERT_EQ(copy("A", "C", "FORMATTED", "FORMATTED"), 0);
  ASSERT_EQ(fortran("copy CL1.FEM F back1.FEM F"), 0);
  EXPECT_EQ(file("back1.FEM"), file("CL1.FEM"));
  // TREVAN's unformatted files, written from either form, read in Fortran.
  ASSERT_EQ(copy("A", "E", "FORMATTED", "UNFORMATTED"), 0);
  ASSERT_EQ(fortran("copy EL1.FEM U back2.FEM F"), 0);
  EXPECT_EQ(withoutOwnDate(file("back2.FEM")), original);
  ASSERT_EQ(copy("U", "V", "UNFORMATTED", "UNFORMATTED"), 0);
  ASSERT_EQ(fortran("copy VL1.FEM U back3.FEM F"), 0);
  EXPECT_EQ(withoutOwnDate(file("back3.FEM")), original);
  // And the unformatted copy of the Fortran file keeps its bytes: written
  // back by Fortran as unformatted, it equals the original.
  ASSERT_EQ(fortran("copy VL1.FEM U back4.FEM U"), 0);
  ASSERT_EQ(fortran("copy UL1.FEM U back5.FEM U"), 0);
  const std::string four = file("back4.FEM");
  const std::string five = file("back5.FEM");
  // back4 holds the own DATE card (header record and four 72-byte lines,
  // each framed) after the IDENT record; the rest is the same.
  const std::size_t identRecord = 8 + 24;
  const std::size_t dateCard = (8 + 24) + 4 * (8 + 72);
  ASSERT_EQ(four.size(), five.size() + dateCard);
  EXPECT_EQ(four.substr(0, identRecord), five.substr(0, identRecord));
  EXPECT_EQ(four.substr(identRecord + dateCard), five.substr(identRecord));
}

}  // namespace
