// Running a command leaves the children that other parts of the program
// started alone: their exit status stays theirs to collect.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/process.h"

extern char** environ;

namespace trevan {
namespace {

TEST(ProcessReaping, ForeignChildKeepsItsExitStatus) {
  char sh[] = "/bin/sh";
  char c[] = "-c";
  char cmd[] = "exit 7";
  char* argv[] = {sh, c, cmd, nullptr};
  pid_t foreign = 0;
  ASSERT_EQ(posix_spawn(&foreign, "/bin/sh", nullptr, nullptr, argv, environ), 0);
  // Let it end before the next command is run.
  for (int i = 0; i < 200; ++i) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(foreign), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == foreign)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  EXPECT_EQ(process::runShell("exit 3", false), 3);
  EXPECT_EQ(process::runShell("true", true), 0);  // started without waiting
  EXPECT_EQ(process::runShell("true", false), 0);

  int status = 0;
  ASSERT_EQ(waitpid(foreign, &status, 0), foreign);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
}  // namespace trevan
