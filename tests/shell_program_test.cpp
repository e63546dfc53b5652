// Whole-program tests of the windows: "trevan -LINE" on a private X server
// shows its message window with the lines it issues, and a batch run on the
// same server opens no window and never waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

namespace fs = std::filesystem;
using trevan::testing::slurp;

// The program running in a fresh directory with a pipe as its standard input.
class Running {
 public:
  Running(const fs::path& dir, std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    args.insert(args.begin(), trevan::testing::trevanProgram());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (dir / "stdout.txt").string();
    const std::string err = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    input_ = fds[1];
  }
  ~Running() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Types a line at the program.
  void type(const std::string& line) {
    const std::string l = line + "\n";
    if (input_ >= 0 && write(input_, l.data(), l.size()) < 0) return;
  }
  // Ends the program's input.
  void endInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  // Whether the program has ended; keeps its exit code.
  bool ended() {
    if (exited_) return true;
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
    exited_ = true;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }
  // Waits up to `seconds` for the end; the exit code, or -2 when it did not end.
  int wait(int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      if (ended()) return code_;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -2;
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = 0;
  int input_ = -1;
  bool exited_ = false;
  int code_ = -1;
};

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
  Running run(dir_, {"-LINE"});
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
  Running run(dir_, {"/INTERFACE=LINE", "/FORCED-EXIT", "/HEADER=NONE"});
  ASSERT_TRUE(run.started());
  EXPECT_EQ(run.wait(20), 0);
  // Nothing but the root window is left on the server: no window was mapped.
  EXPECT_FALSE(trevan::testing::takeScreenshot(server_->display(), "TREVAN: System window",
                                               (dir_ / "shot.xwd").string())
                   .has_value());
}

}  // namespace
