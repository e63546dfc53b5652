// Whole-program tests of the PICK interface, headless: the program runs
// with its windows in memory and a script of user actions (picks of words
// in the word list, typed answers, Ctrl+C, resizing and closing the
// window); the same answers are given to the program at the line
// interface on its standard input. Both runs must leave the same output
// files, byte for byte, and the same message log, line for line, once the
// dates and times of the banner and of the DATE card are masked.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/testing/xvfb.h"
#include "tests/program_runner.h"

namespace {

namespace fs = std::filesystem;
using trevan::testing::scriptedProgram;
using trevan::testing::slurp;
using trevan::testing::withoutDatesAndTimes;
using trevan::testing::spit;

// The lines of `text`.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

class PickMenuProgram : public trevan::testing::ProgramTest {
 protected:
  void TearDown() override { lsan_.reset(); }
  void SetUp() override {
    ProgramTest::SetUp();
    // The font libraries' own caches, which the leak checker would report.
    lsan_.emplace("LSAN_OPTIONS");
    trevan::testing::suppressXLeaksInChildren((dir_ / "lsan.supp").string());
    for (const fs::path& d : {pick_, line_}) {
      fs::create_directories(d);
      // Formatted inputs A and B, unformatted inputs C of types 1 and 2.
      copyExample("AL1.FEM", d);
      copyExample("BL1.FEM", d);
      fs::copy_file(fs::path(TREVAN_SOURCE_DIR) / "examples" / "UL1.FEM", d / "CL1.FEM");
      fs::copy_file(fs::path(TREVAN_SOURCE_DIR) / "examples" / "UL1.FEM", d / "CL2.FEM");
    }
  }

  // Plays `script` in the window and gives `answers` at the line; both
  // runs end when their input does (the window closed, the end of the
  // standard input), with exit code `code`. Compares what they leave.
  void compareRuns(const std::string& script, const std::string& answers,
                   const std::vector<std::string>& outputs, int code = 0) {
    spit(pick_ / "script.txt", script + "close\n");
    const trevan::testing::Environment env{{"TREVAN_EVENT_SCRIPT", "script.txt"}, {"DISPLAY", ""}};
    const auto pick =
        trevan::testing::runProgramReading(pick_, "", "/dev/null", env, scriptedProgram());
    spit(line_ / "answers.txt", answers);
    const auto line = trevan::testing::runProgramReading(line_, "-LINE", "answers.txt",
                                                         {{"DISPLAY", ""}});
    EXPECT_EQ(pick.code, code) << pick.err;
    EXPECT_EQ(line.code, code) << line.err;
    EXPECT_EQ(pick.err, "");
    const std::vector<std::string> pickLog = linesOf(withoutDatesAndTimes(slurp(pick_ / "TREVAN.MLG")));
    const std::vector<std::string> lineLog = linesOf(withoutDatesAndTimes(slurp(line_ / "TREVAN.MLG")));
    ASSERT_FALSE(pickLog.empty());
    EXPECT_EQ(pickLog, lineLog);
    for (const std::string& name : outputs) {
      ASSERT_TRUE(fs::exists(pick_ / name)) << name;
      EXPECT_EQ(withoutDatesAndTimes(slurp(pick_ / name)), withoutDatesAndTimes(slurp(line_ / name))) << name;
    }
    log_ = slurp(pick_ / "TREVAN.MLG");
  }

  std::optional<trevan::testing::EnvSetting> lsan_;  // puts LSAN_OPTIONS back after the test
  const fs::path pick_ = dir_ / "pick";  // the run in the window
  const fs::path line_ = dir_ / "line";  // the run at the line interface
  std::string log_;                      // the window run's message log
};

// The word list of a command request, in rank order: COPY, HELP, MERGE,
// EXIT; of YES/NO: NO, YES; of the formats: FORMATTED, UNFORMATTED. A
// value request shows "Give ..." on row 1 and its default on row 2.

TEST_F(PickMenuProgram, Merge) {
  compareRuns(
      "pick 5 3\n"
      "type a\nenter\ntype b\nenter\ntype c\nenter\n"
      "pick 5 1\n"
      "below 5\n"
      "pick 5 2\n"
      "enter\n"
      "type 1000\nenter\n"
      "pick 5 1\n",
      "MERGE\na\nb\nc\nFORMATTED\n\n1\n\n1000\nNO\n", {"CL1.FEM"});
  EXPECT_NE(log_.find("MERGE A B C FORMATTED UNFORMATTED 1 0 1000 NO"), std::string::npos) << log_;
}

TEST_F(PickMenuProgram, CopyAborted) {
  compareRuns("pick 5 1\ntype c\nenter\nctrl c\n", "COPY\nc\n..\n", {});
  EXPECT_NE(log_.find("COPY C .."), std::string::npos) << log_;
}

TEST_F(PickMenuProgram, CopyOfTwoTypes) {
  compareRuns(
      "pick 5 1\n"
      "type c\nenter\ntype d\nenter\n"
      "below 5\nbelow 5\n"
      "type 1\nenter\ntype -5\nenter\n"
      "pick 5 2\n"
      "type 2\nenter\n"
      "enter\n"
      "type exit\nenter\n",
      "COPY\nc\nd\n\n\n1\n-5\nYES\n2\n\nEXIT\n", {"DL1.FEM", "DL2.FEM"}, 2);
  // Negative load-case numbers are an error (exit code 2); EXIT is no
  // answer to "More superelement types", and the input ends there.
  EXPECT_NE(log_.find("COPY C D UNFORMATTED UNFORMATTED 1 -5 YES 2 0 .."), std::string::npos)
      << log_;
}

// The main window resized to a shape in which the menu has little or no
// room (the picture area stays square and as high as the window less the
// strip): what is left is typing, and it goes on working.
struct WindowShape {
  const char* name;  // the shape, as the test is named
  int width;         // client width in pixels
  int height;        // client height in pixels
};
// Shown as "WIDTH x HEIGHT" in failures.
void PrintTo(const WindowShape& shape, std::ostream* os) {
  *os << shape.width << " x " << shape.height;
}

class PickMenuInAnyShape : public PickMenuProgram,
                           public ::testing::WithParamInterface<WindowShape> {};

TEST_P(PickMenuInAnyShape, CopiesAndExitsWithoutGraphicsErrorReports) {
  const WindowShape& shape = GetParam();
  // The resize lays the menu out again; a click and a hover in the picture
  // area draw the request again before the answers are typed.
  compareRuns("resize " + std::to_string(shape.width) + " " + std::to_string(shape.height) +
                  "\n"
                  "at 3 0.5 0.5\n"
                  "move 3 0.2 0.2\n"
                  "move 3 0.8 0.8\n"
                  "type copy\nenter\n"
                  "type c\nenter\ntype d\nenter\n"
                  "enter\nenter\nenter\nenter\n"
                  "type no\nenter\n"
                  "type exit\nenter\n",
              "copy\nc\nd\n\n\n\n\nno\nexit\n", {"DL1.FEM"});
  EXPECT_EQ(log_.find("VOPX ERROR"), std::string::npos) << log_;
  EXPECT_NE(log_.find("COPY C D UNFORMATTED UNFORMATTED 1 0 NO"), std::string::npos) << log_;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PickMenuInAnyShape,
    ::testing::Values(WindowShape{"nearly_square", 760, 700}, WindowShape{"square", 700, 700},
                      WindowShape{"smaller_square", 600, 600}, WindowShape{"tiny", 50, 50},
                      WindowShape{"one_pixel", 1, 1}, WindowShape{"huge_square", 3000, 3000},
                      WindowShape{"short", 1000, 150}, WindowShape{"very_short", 1000, 30}),
    [](const ::testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.name); });

}  // namespace
