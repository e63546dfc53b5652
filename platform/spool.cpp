// Handing a print file to the spooler: lp started directly (no shell, so no
// name in the command can be taken as shell syntax), its standard output
// sent to /dev/null so its "request id" line does not mix into the
// program's own output, and its standard error caught: when lp refuses a
// job, what it said there is the reason handed back (in the user's
// language, as lp wrote it). The default destination is what `lpstat -d`
// answers in the C locale, whose wording does not change with the user's
// language.
#include "platform/spool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace trevan::spool {

namespace {

// The spooler of this run.
struct SpoolState {
  std::string program = "lp";                        // run to hand a file to a printer
  std::string status = "lpstat";                     // run to learn the default destination
  std::function<Delivery(const SpoolJob&)> capture;  // takes jobs in place of the spooler (tests)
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

// How a program run without a shell went.
struct Run {
  int startError = 0;  // errno of a failed start (or wait); 0 none
  int waitStatus = 0;  // its wait status once it ended
  std::string text;    // what it wrote on the stream that was caught
};

// The most of a caught stream that is kept; the rest is read and dropped.
constexpr std::size_t kMostCaught = 64 * 1024;

// Reads `fd` to its end; keeps the first kMostCaught bytes in `text`.
void readToEnd(int fd, std::string& text) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    const std::size_t room = kMostCaught - std::min(kMostCaught, text.size());
    text.append(buffer, std::min(static_cast<std::size_t>(n), room));
  }
}

// Runs `args` without a shell in the environment `envp`, its standard input
// from /dev/null, the stream `caught` (1 or 2) into a pipe that is read to
// its end and the other of the two to /dev/null; waits for it to end.
Run run(std::vector<std::string> args, char* const* envp, int caught) {
  Run r;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    r.startError = errno;
    return r;
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  if (const int e = posix_spawn_file_actions_init(&actions); e != 0) {
    close(fds[0]);
    close(fds[1]);
    r.startError = e;
    return r;
  }
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], caught);
  posix_spawn_file_actions_addopen(&actions, caught == 1 ? 2 : 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc == 0) readToEnd(fds[0], r.text);
  close(fds[0]);
  if (rc != 0) {
    r.startError = rc;
    return r;
  }
  while (waitpid(pid, &r.waitStatus, 0) < 0) {
    if (errno != EINTR) {
      r.startError = errno;
      return r;
    }
  }
  return r;
}

// Whether a run started and ended with exit code 0.
bool succeeded(const Run& r) {
  return r.startError == 0 && WIFEXITED(r.waitStatus) && WEXITSTATUS(r.waitStatus) == 0;
}

// Runs `args` in the C locale and gives its standard output; none when it
// cannot be started or does not end well.
std::optional<std::string> outputOf(std::vector<std::string> args) {
  std::vector<std::string> env = cLocaleEnvironment();
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  Run r = run(std::move(args), envp.data(), 1);
  if (!succeeded(r)) return std::nullopt;
  return std::move(r.text);
}

// A program's message as one line: its lines without the blanks around
// them, the empty ones left out, joined by blanks.
std::string oneLine(std::string_view text) {
  std::string line;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view part = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t' || part.back() == '\r'))
      part.remove_suffix(1);
    if (part.empty()) continue;
    if (!line.empty()) line += ' ';
    line += part;
  }
  return line;
}

// Why a run of `program` did not take a job: its own words, else how it ended.
std::string whyNot(const std::string& program, const Run& r) {
  if (r.startError != 0) return "cannot run " + program + ": " + std::strerror(r.startError);
  std::string words = oneLine(r.text);
  if (!words.empty()) return words;
  if (WIFSIGNALED(r.waitStatus))
    return program + " ended by signal " + std::to_string(WTERMSIG(r.waitStatus));
  return program + " ended with exit code " + std::to_string(WEXITSTATUS(r.waitStatus));
}

}  // namespace

Delivery printFile(std::string_view printer, std::string_view title, std::string_view path) {
  const std::string program = state().program;
  std::vector<std::string> args{program};
  if (!printer.empty()) {
    args.push_back("-d");
    args.push_back(std::string(printer));
  }
  args.insert(args.end(), {"-t", std::string(title), "--", std::string(path)});
  const Run r = run(std::move(args), environ, 2);
  if (succeeded(r)) return Delivery{true, {}};
  return Delivery{false, whyNot(program, r)};
}

Delivery printPostScript(std::string_view printer, std::string_view title,
                         std::string_view postscript) {
  if (state().capture)
    return state().capture(SpoolJob{std::string(printer), std::string(title),
                                    std::string(postscript)});
  const char* dir = std::getenv("TMPDIR");
  const std::string folder = dir && *dir ? dir : "/tmp";
  std::string path = folder + "/trevan-print-XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd < 0)
    return Delivery{false, "cannot make a file in " + folder + ": " + std::strerror(errno)};
  std::size_t done = 0;
  int error = 0;
  while (done < postscript.size()) {
    const ssize_t n = write(fd, postscript.data() + done, postscript.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (close(fd) != 0 && error == 0) error = errno;
  Delivery d;
  if (error != 0) d.reason = "cannot write " + path + ": " + std::strerror(error);
  else d = printFile(printer, title, path);
  std::remove(path.c_str());
  return d;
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

void captureJobsForTests(std::function<Delivery(const SpoolJob&)> capture) {
  state().capture = std::move(capture);
}

}  // namespace trevan::spool
