// Test support for whole-program tests that act while the program runs: the
// program started in a directory with a pipe as its standard input, lines
// typed into it, and a look at which files it holds open.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/program_runner.h"

extern char** environ;

namespace trevan::testing {

// The program running in a directory, its standard output and standard
// error in stdout.txt and stderr.txt there; killed when this goes while it
// still runs.
class RunningProgram {
 public:
  RunningProgram(const std::filesystem::path& dir, std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    args.insert(args.begin(), trevanProgram());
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
  ~RunningProgram() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Whether the program was started.
  bool started() const { return pid_ > 0; }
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
  // Whether the running program holds the file `path` open.
  bool holdsOpen(const std::filesystem::path& path) const {
    if (pid_ <= 0 || exited_) return false;
    std::error_code ec;
    const std::filesystem::path wanted = std::filesystem::canonical(path, ec);
    if (ec) return false;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid_) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds, ec)) {
      std::error_code link;
      if (std::filesystem::read_symlink(entry.path(), link) == wanted) return true;
    }
    return false;
  }

 private:
  pid_t pid_ = 0;      // the program's process
  int input_ = -1;     // the write end of its standard input
  bool exited_ = false;
  int code_ = -1;      // its exit code once ended
};

}  // namespace trevan::testing
