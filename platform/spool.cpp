// Handing a print file to the spooler: lp started directly (no shell, so no
// name in the command can be taken as shell syntax), its standard output
// and error sent to /dev/null so its "request id" line does not mix into
// the program's own output. The default destination is what `lpstat -d`
// answers in the C locale, whose wording does not change with the user's
// language.
#include "platform/spool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace trevan::spool {

namespace {

// The spooler of this run.
struct SpoolState {
  std::string program = "lp";                    // run to hand a file to a printer
  std::string status = "lpstat";                 // run to learn the default destination
  std::function<bool(const SpoolJob&)> capture;  // takes jobs in place of the spooler (tests)
};

SpoolState& state() {
  static SpoolState s;
  return s;
}

// What lpstat says before the name of the default destination.
constexpr std::string_view kDefaultLine = "system default destination: ";

// The environment of this process with the messages of programs in the C locale.
std::vector<std::string> cLocaleEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view v(*e);
    if (v.starts_with("LC_ALL=") || v.starts_with("LANG=") || v.starts_with("LANGUAGE=") ||
        v.starts_with("LC_MESSAGES="))
      continue;
    env.emplace_back(v);
  }
  env.emplace_back("LC_ALL=C");
  return env;
}

// Runs `args` without a shell and gives its standard output; none when it
// cannot be started or does not end well.
std::optional<std::string> outputOf(std::vector<std::string> args) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = cLocaleEnvironment();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    close(fds[0]);
    close(fds[1]);
    return std::nullopt;
  }
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  if (rc == 0) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(fds[0]);
  if (rc != 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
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

std::string defaultDestination() {
  const std::optional<std::string> out = outputOf({state().status, "-d"});
  if (!out) return {};
  std::string_view text(*out);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.starts_with(kDefaultLine)) continue;
    line.remove_prefix(kDefaultLine.size());
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    return std::string(line);
  }
  return {};
}

void setSpoolerStatusForTests(std::string_view program) {
  state().status = program.empty() ? std::string("lpstat") : std::string(program);
}

void setSpoolerForTests(std::string_view program) {
  state().program = program.empty() ? std::string("lp") : std::string(program);
}

void captureJobsForTests(std::function<bool(const SpoolJob&)> capture) {
  state().capture = std::move(capture);
}

}  // namespace trevan::spool
