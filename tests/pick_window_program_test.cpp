// Whole-program tests of the PICK switch: a default run on a private X
// server shows its menu window, titled with the program's name and version,
// where the program places it; a run whose input comes from an INPUT-FILE
// takes the window away again; a default run without a display says so and
// then runs, and logs, exactly as a run at the line interface.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/testing/tools.h"
#include "platform/testing/x11_probe.h"
#include "platform/testing/xvfb.h"
#include "tests/program_on_x.h"
#include "tests/program_runner.h"
#include "tests/running_program.h"

namespace {

namespace fs = std::filesystem;
using trevan::testing::RunningProgram;
using trevan::testing::slurp;
using trevan::testing::withoutDatesAndTimes;
using trevan::testing::spit;

// The menu window's title.
constexpr const char* kTitle = "TREVAN 5.4-09";

using PickWindowProgram = trevan::testing::ProgramOnXTest;

TEST_F(PickWindowProgram, DefaultRunShowsTheMenuWindowWhereItIsPlaced) {
  if (!serverRuns()) return;
  RunningProgram run(dir_, {});
  ASSERT_TRUE(run.started());
  std::uint64_t window = 0;
  for (int i = 0; i < 400 && window == 0 && !run.ended(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    window = probe_->mappedWindowNamed(kTitle);
  }
  ASSERT_NE(window, 0u) << "no window " << kTitle << "; " << slurp(dir_ / "stderr.txt");
  // 115 x 80 percent of the smaller side of the 1024 x 768 screen (767
  // pixels less one), the top-left corner at (10, 20) percent of it.
  EXPECT_EQ(probe_->placeOf(window), (trevan::winsys::Rect{76, 153, 76 + 882, 153 + 613}));
  // The menu takes the input; closing its window ends the run.
  probe_->closeWindow(window);
  EXPECT_EQ(run.wait(30), 0);
  EXPECT_EQ(slurp(dir_ / "stderr.txt"), "");
}

TEST_F(PickWindowProgram, InputFileRunLeavesNoWindow) {
  if (!serverRuns()) return;
  // Enough requests that the program is still reading when it is looked at.
  std::string input;
  for (int i = 0; i < 200; ++i) input += "?\n";
  spit(dir_ / "in.txt", input + "EXIT\n");
  RunningProgram run(dir_, {"/INPUT-FILE=in.txt"});
  ASSERT_TRUE(run.started());
  // Once the program reads its input file, PICK is off and no window is
  // left: seen while it still runs.
  bool goneWhileReading = false;
  for (int i = 0; i < 200000 && !goneWhileReading && !run.ended(); ++i) {
    if (!run.holdsOpen(dir_ / "in.txt")) continue;
    goneWhileReading = probe_->mappedWindowNamed(kTitle) == 0 && !run.ended();
  }
  EXPECT_TRUE(goneWhileReading) << "a window stayed while the input file was read";
  EXPECT_EQ(run.wait(60), 0);
  EXPECT_EQ(probe_->settledWindowNamed(kTitle, false), 0u);
}

class PickWithoutDisplay : public trevan::testing::ProgramTest {};

TEST_F(PickWithoutDisplay, DefaultRunSaysSoAndLogsAsALineRun) {
  const std::string answers = "COPY\nA\n..\n?\nEXIT\n";
  spit(dir_ / "stdin.txt", answers);
  const trevan::testing::Environment noDisplay{{"DISPLAY", ""}};
  const auto pick = trevan::testing::runProgramReading(dir_, "", "stdin.txt", noDisplay);
  const std::string pickLog = withoutDatesAndTimes(slurp(dir_ / "TREVAN.MLG"));
  const auto line = trevan::testing::runProgramReading(dir_, "-LINE", "stdin.txt", noDisplay);
  const std::string lineLog = withoutDatesAndTimes(slurp(dir_ / "TREVAN.MLG"));
  EXPECT_EQ(pick.code, 0);
  EXPECT_EQ(line.code, 0);
  EXPECT_EQ(pick.err,
            "TREVAN: no display for the picture window; the PICK interface stays off and input "
            "is read as lines\n");
  EXPECT_EQ(line.err, "");
  EXPECT_EQ(pick.out, line.out);
  EXPECT_FALSE(pickLog.empty());
  EXPECT_EQ(pickLog, lineLog);
}

}  // namespace
