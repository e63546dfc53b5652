// Whole-program tests of the windows: "trevan -LINE" on a private X server
// shows its message window with the lines it issues, and a batch run on the
// same server opens no window and never waits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/xvfb.h"
#include "tests/program_runner.h"
#include "tests/running_program.h"

namespace {

namespace fs = std::filesystem;
using trevan::testing::RunningProgram;
using trevan::testing::slurp;

class ProgramWindows : public trevan::testing::ProgramTest {
 protected:
  void SetUp() override {
    if (!trevan::testing::onPath("Xvfb") || !trevan::testing::onPath("xwd"))
      return trevan::testing::skipForMissing("Xvfb or xwd is not installed");
    server_ = std::make_unique<trevan::testing::Xvfb>();
    if (!server_->running()) return trevan::testing::skipForMissing("Xvfb did not start");
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    lsan_.emplace("LSAN_OPTIONS");
    trevan::testing::suppressXLeaksInChildren((dir_ / "lsan.supp").string());
  }
  void TearDown() override {
    lsan_.reset();
    server_.reset();
  }
  std::unique_ptr<trevan::testing::Xvfb> server_;
  std::optional<trevan::testing::EnvSetting> lsan_;  // puts LSAN_OPTIONS back after the test
};

TEST_F(ProgramWindows, LineInterfaceShowsItsMessagesInTheMessageWindow) {
  RunningProgram run(dir_, {"-LINE"});
  ASSERT_TRUE(run.started());
  run.type("?");  // the command request's short help is issued as message lines
  const std::string title = "TREVAN  5.4-09    Message";
  const std::string file = (dir_ / "shot.xwd").string();
  // Dark pixels of a screenshot: the text drawn in the window.
  const auto darkPixels = [](const trevan::testing::Screenshot& shot) {
    int marked = 0;
    for (std::uint32_t v : shot.rgb)
      if (((v >> 16) & 255) < 64 && ((v >> 8) & 255) < 64 && (v & 255) < 64) ++marked;
    return marked;
  };
  // The window may be mapped a moment before its text is drawn, and a loaded
  // machine stretches that moment: look again until the text shows.
  std::optional<trevan::testing::Screenshot> shot;
  int marked = 0;
  for (int i = 0; i < 200 && marked <= 100 && !run.ended(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    shot = trevan::testing::takeScreenshot(server_->display(), title, file);
    if (shot) marked = darkPixels(*shot);
  }
  ASSERT_TRUE(shot.has_value()) << "no window named " << title;
  EXPECT_GT(marked, 100) << "the message window shows no text";
  run.type("EXIT");
  run.endInput();
  EXPECT_EQ(run.wait(20), 0);
}

TEST_F(ProgramWindows, BatchRunOpensNoWindowAndEndsByItself) {
  RunningProgram run(dir_, {"/INTERFACE=LINE", "/FORCED-EXIT", "/HEADER=NONE"});
  ASSERT_TRUE(run.started());
  EXPECT_EQ(run.wait(20), 0);
  // Nothing but the root window is left on the server: no window was mapped.
  EXPECT_FALSE(trevan::testing::takeScreenshot(server_->display(), "TREVAN: System window",
                                               (dir_ / "shot.xwd").string())
                   .has_value());
}

}  // namespace
