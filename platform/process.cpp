// Operating-system commands through posix_spawn of /bin/sh.
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace trevan::process {
namespace {

// The children this layer started without waiting for them.
struct ProcessState {
  std::vector<pid_t> running;  // started without waiting and not yet collected
};

ProcessState& state() {
  static ProcessState s;
  return s;
}

// Collects those children started without waiting that have ended, so none
// stays a zombie. Only our own: a child that another part of the program
// started is left for it to wait for.
void reapFinished() {
  std::erase_if(state().running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

int runShell(std::string_view command, bool noWait, bool inheritInput) {
  return spawn({"/bin/sh", "-c", std::string(command)}, noWait, inheritInput);
}

int spawn(const std::vector<std::string>& args, bool noWait, bool inheritInput) {
  if (args.empty()) return -1;
  reapFinished();
  std::fflush(nullptr);  // what the program wrote must come before the child's output
  std::vector<std::string> copies(args);
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!inheritInput) posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  if (noWait) {
    state().running.push_back(pid);
    return 0;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace trevan::process
