// Ghostscript for the tests: started directly, its output read from a file.
#include "platform/testing/postscript.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "platform/testing/test_files.h"
#include "platform/testing/tools.h"

// The spawned ghostscript gets this process's environment through posix_spawnp's last argument.
extern char** environ;

namespace trevan::testing {

namespace {

// Runs ghostscript with `args` after its batch options; true when it ended well.
bool runGhostscript(std::vector<std::string> args) {
  // The batch options go in front: "gs" becomes argv[0], -q quiets it, and -dBATCH and -dNOPAUSE
  // make it exit after the last page without waiting for input.
  args.insert(args.begin(), {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE"});
  // argv points into the strings of `args`, so `args` must not change until the spawn is done; the
  // list ends with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input and output go to /dev/null, so ghostscript cannot wait on the test's input or
  // mix its output into the log; standard error stays shared.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "gs", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A spawn that fails, for example when gs is not on PATH, counts as a failed run.
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool ghostscriptMissing() {
  if (onPath("gs")) return false;
  skipForMissing("ghostscript is not installed");
  return true;
}

std::optional<std::string> postscriptText(const std::string& path, int page) {
  const TempDir dir("gs-text");
  const std::string out = dir.file("text.txt");
  std::vector<std::string> args{"-sDEVICE=txtwrite", "-sOutputFile=" + out};
  // A page of 0 or less leaves out the page range, so the text of every page is read.
  if (page > 0) {
    args.push_back("-dFirstPage=" + std::to_string(page));
    args.push_back("-dLastPage=" + std::to_string(page));
  }
  args.push_back(path);
  // The text file lies in `dir`, which is removed when this function returns, so it is read before
  // then.
  if (!runGhostscript(args)) return std::nullopt;
  return slurp(out);
}

bool renderPostScript(const std::string& path, const std::string& png, int dpi) {
  return runGhostscript({"-sDEVICE=png16m", "-r" + std::to_string(dpi), "-dFirstPage=1",
                         "-dLastPage=1", "-dTextAlphaBits=4", "-sOutputFile=" + png, path});
}

}  // namespace trevan::testing
