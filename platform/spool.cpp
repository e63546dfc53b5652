// Handing a print file to the spooler: lp started directly (no shell, so no
// name in the command can be taken as shell syntax), its standard output
// and error sent to /dev/null so its "request id" line does not mix into
// the program's own output.
#include "platform/spool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace trevan::spool {

namespace {

// The spooler of this run.
struct SpoolState {
  std::string program = "lp";                    // run to hand a file to a printer
  std::function<bool(const SpoolJob&)> capture;  // takes jobs in place of the spooler (tests)
};

SpoolState& state() {
  static SpoolState s;
  return s;
}

}  // namespace

bool printFile(std::string_view printer, std::string_view title, std::string_view path) {
  std::vector<std::string> args{state().program};
  if (!printer.empty()) {
    args.push_back("-d");
    args.push_back(std::string(printer));
  }
  args.insert(args.end(), {"-t", std::string(title), "--", std::string(path)});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool printPostScript(std::string_view printer, std::string_view title,
                     std::string_view postscript) {
  if (state().capture)
    return state().capture(SpoolJob{std::string(printer), std::string(title),
                                    std::string(postscript)});
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/trevan-print-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < postscript.size()) {
    const ssize_t n = write(fd, postscript.data() + done, postscript.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool written = close(fd) == 0 && done == postscript.size();
  const bool ok = written && printFile(printer, title, path);
  std::remove(path.c_str());
  return ok;
}

void setSpoolerForTests(std::string_view program) {
  state().program = program.empty() ? std::string("lp") : std::string(program);
}

void captureJobsForTests(std::function<bool(const SpoolJob&)> capture) {
  state().capture = std::move(capture);
}

}  // namespace trevan::spool
