// Operating-system utilities on POSIX: paths, files, directories, other programs.
#include "frame/callout/osutil.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/config/configfiles.h"
#include "frame/callout/invokr.h"
#include "frame/text/cstring.h"
#include "platform/process.h"

namespace trevan {
namespace {

// The utilities' process-wide settings.
struct OsUtilState {
  // Set and read through SysFlag under the name SYSTEM; any non-zero value makes SystemEcho print.
  int echo = 0;               // when set, SystemEcho writes each command first
  std::string batchDir;       // directory of the background batch script ("" unset)
  std::string batchName;      // name of the next background batch script ("" unset)
};

OsUtilState& state() {
  static OsUtilState s;
  return s;
}

bool isSep(char c) { return c == '\\' || c == '/'; }

// The separator to join to `dir`: "\" for a Windows-style path that has
// "\" and no "/", else "/" so that Linux paths stay usable.
char separatorFor(std::string_view dir) {
  // Example: "C:\a" gives "\", while "/tmp/a", an empty directory and the mixed "C:\a/b" give "/".
  return dir.find('\\') != std::string_view::npos && dir.find('/') == std::string_view::npos
             ? '\\'
             : '/';
}

// The text quoted for /bin/sh, wildcards left outside the quotes so the
// shell still expands them.
std::string shellWord(std::string_view s) {
  // Wraps each run of ordinary characters in single quotes and leaves each "*" or "?" bare; a
  // quote inside a run becomes '\'' (close, escaped quote, reopen). Example: a b*.txt gives 'a
  // b'*'.txt'.
  std::string r;
  bool open = false;
  for (char c : s) {
    const bool wild = c == '*' || c == '?';
    if (wild && open) {
      r += '\'';
      open = false;
    }
    if (!wild && !open) {
      r += '\'';
      open = true;
    }
    if (c == '\'')
      r += "'\\''";
    else
      r += c;
  }
  if (open) r += '\'';
  return r.empty() ? "''" : r;
}

bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool exists(const std::string& p) { return ::access(p.c_str(), F_OK) == 0; }

bool isDirectory(const struct stat& st) { return S_ISDIR(st.st_mode); }

// The files of `pattern`'s directory whose names match its last component.
std::vector<std::string> matchingFiles(const char* pattern) {
  std::string pat = pattern && *pattern ? pattern : "*.*";
  const auto dir = DirPart(pat.c_str());
  std::string namePat = *FileNamePart(pat.c_str());
  if (namePat == "*.*") namePat = "*";  // every name, with or without a dot
  const std::string dirPath = dir ? *dir : std::string();
  std::vector<std::string> names;
  // With no directory part "." is read; an unopenable directory gives an empty list.
  DIR* d = ::opendir(dirPath.empty() ? "." : dirPath.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // FNM_PERIOD makes a leading dot match only a literal dot, so "*" leaves out hidden names such
    // as ".profile".
    if (::fnmatch(namePat.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
    struct stat st {};
    const std::string full = dirPath + name;
    // lstat sees a link as itself, so a link to a directory is listed, and so is an entry whose
    // lstat fails.
    if (::lstat(full.c_str(), &st) == 0 && isDirectory(st)) continue;
    names.push_back(name);
  }
  ::closedir(d);
  return names;
}

// Splits an argument text at blanks, keeping double-quoted runs together.
std::vector<std::string> splitArguments(std::string_view text) {
  std::vector<std::string> out;
  std::string cur;
  // Quotes toggle grouping and are dropped; only the space separates, and repeated spaces give no
  // empty words. Example: a "b c" "" gives a, b c and an empty argument, since a bare pair of
  // quotes sets any.
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

// Removes everything below the open directory `dirFd`, never following
// symbolic links; entries that cannot be removed are passed over.
void removeBelow(int dirFd) {
  // fdopendir takes over dirFd, so closedir below closes it; when fdopendir fails the descriptor
  // is closed here instead.
  DIR* d = ::fdopendir(dirFd);
  if (!d) {
    ::close(dirFd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  for (const std::string& name : names) {
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW reports a link as a link, so a link to a directory falls to the unlink
    // branch and its target is not entered; entries whose stat fails are skipped.
    if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (isDirectory(st)) {
      // O_NOFOLLOW and O_DIRECTORY make the open fail if the entry was replaced by a link after
      // fstatat, so the walk stays inside the tree; the recursive call closes sub.
      const int sub = ::openat(::dirfd(d), name.c_str(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) removeBelow(sub);
      ::unlinkat(::dirfd(d), name.c_str(), AT_REMOVEDIR);
    } else {
      ::unlinkat(::dirfd(d), name.c_str(), 0);
    }
  }
  ::closedir(d);
}

}  // namespace

void SystemEcho(const char* command) {
  // A null command is never run; with echo on, a warning line is printed in its place.
  if (state().echo) {
    std::fputs(command ? command : "Attempt to pass NULL string to system!", stdout);
    std::fputs("\n", stdout);
  }
  if (command) RunOsCommand(command, false);
}

void SysFlag(char operation, std::string_view name, int& value) {
  // The name is compared after asciiUpper, so "system" qualifies as well; other names and other
  // operation letters change neither value nor the flag.
  if (asciiUpper(name) != "SYSTEM") return;
  if (operation == 'G' || operation == 'g') value = state().echo;
  if (operation == 'P' || operation == 'p' || operation == 'S' || operation == 's')
    state().echo = value;
}

int IsBackslash(char c) { return isSep(c) ? 1 : 0; }

int LastBackslash(const char* path) {
  if (!path) return -1;
  for (int i = static_cast<int>(std::strlen(path)) - 1; i >= 0; --i)
    if (isSep(path[i])) return i;
  return -1;
}

int ExtensionPos(const char* path) {
  if (!path) return -1;
  const std::string_view p(path);
  // The search starts one past the last separator (at 0 when there is none), so "dir.d/name" gives
  // -1 instead of the dot in the directory.
  const auto dot = p.find('.', static_cast<std::size_t>(LastBackslash(path) + 1));
  return dot == std::string_view::npos ? -1 : static_cast<int>(dot);
}

std::optional<std::string> DirPart(const char* path) {
  const int last = LastBackslash(path);
  if (last < 0) return std::nullopt;
  return std::string(path, static_cast<std::size_t>(last + 1));
}

std::optional<std::string> FileNamePart(const char* path) {
  if (!path) return std::nullopt;
  // With no separator the offset is -1 + 1 = 0 and the whole path is returned; a trailing
  // separator gives an empty name.
  return std::string(path + LastBackslash(path) + 1);
}

std::optional<std::string> BaseName(const char* path) {
  const auto name = FileNamePart(path);
  if (!name) return std::nullopt;
  const auto dot = name->find('.');
  // Only a dot at position 0 gives nullopt; otherwise the name is cut at its first dot, so
  // "b.tar.gz" gives "b" and a name without a dot is returned whole.
  if (dot == 0) return std::nullopt;
  return name->substr(0, dot);
}

std::optional<std::string> ExtensionPart(const char* path) {
  const int pos = ExtensionPos(path);
  if (pos < 0) return std::nullopt;
  return std::string(path + pos);
}

std::optional<std::string> JoinPath(const char* directory, const char* name) {
  if (!directory && !name) return std::nullopt;
  const std::string dir = directory ? directory : "";
  const std::string nm = name ? name : "";
  // A null side counts as empty; an empty directory returns the name unchanged, and a null name
  // yields the directory plus a separator.
  if (dir.empty()) return nm;
  return isSep(dir.back()) ? dir + nm : dir + separatorFor(dir) + nm;
}

std::optional<std::string> DirPath(const char* directory, const char* sub) {
  const std::string dir = directory ? directory : "";
  const std::string s = sub ? sub : "";
  const char sep = separatorFor(dir);
  if (dir.empty()) return s + sep;
  return (isSep(dir.back()) ? dir : dir + sep) + s + sep;
}

int FileAccess(const char* path, std::string_view mode) {
  if (!path) return 0;
  int how = F_OK;
  for (char c : mode) {
    // X is checked as read permission, not execute; letters other than R, W and X are ignored, and
    // with none only existence is checked.
    if (c == 'R' || c == 'r' || c == 'X' || c == 'x') how |= R_OK;
    if (c == 'W' || c == 'w') how |= W_OK;
  }
  return ::access(path, how) == 0 ? 1 : 0;
}

int MakeDir(const char* directory, const char* sub) {
  const auto path = DirPath(directory, sub);
  // DirPath never yields nullopt, so the dereference holds; only the last level is created, and
  // the 0777 mode is narrowed by the umask.
  return ::mkdir(path->c_str(), 0777) == 0 ? 1 : 0;
}

std::optional<std::string> GetCwd() {
  // getcwd fails when the buffer is too small, so sizes grow from 50 to 950 in steps of 50; a path
  // of 950 characters or more, or any other failure, ends in nullopt.
  for (std::size_t size = 50; size <= 950; size += 50) {
    std::string buf(size, '\0');
    if (::getcwd(buf.data(), size)) return std::string(buf.c_str());
  }
  return std::nullopt;
}

int ChangeDir(const char* path) { return path && ::chdir(path) == 0 ? 1 : 0; }

int ListFiles(const char* pattern, std::vector<std::string>& names, int& count) {
  names = matchingFiles(pattern);
  count = static_cast<int>(names.size());
  return 1;
}

void DeleteFiles(const char* pattern) {
  if (!pattern) return;
  const std::string dir = DirPart(pattern).value_or("");
  for (const std::string& name : matchingFiles(pattern)) std::remove((dir + name).c_str());
}

int CopyFile(const char* from, const char* to) {
  if (!from || !to) return 0;
  const bool wild = hasWildcard(from);
  // With a wildcard the source is not checked and 1 is returned whatever cp does; the command goes
  // through SystemEcho, so the echo flag shows it.
  if (!wild && !FileAccess(from, "R")) return 0;
  const std::string cmd = "cp " + shellWord(from) + " " + shellWord(to);
  SystemEcho(cmd.c_str());
  return wild ? 1 : (exists(to) ? 1 : 0);
}

int MoveFile(const char* from, const char* to) {
  if (!from || !to || !exists(from)) return 0;
  std::rename(from, to);
  return exists(to) ? 1 : 0;
}

int RenameInDir(const char* from, const char* newName) {
  if (!from || !newName) return 0;
  const auto dir = DirPart(from);
  // With no directory part the new name is used as is, relative to the working directory.
  const auto target = JoinPath(dir ? dir->c_str() : "", newName);
  std::rename(from, target->c_str());
  return exists(*target) ? 1 : 0;
}

int AppendFile(const char* from, const char* to) {
  if (!from || !to || !FileAccess(from, "R")) return 0;
  // The joined text goes to a temporary file beside the target, which then
  // replaces the target in one rename: a failed copy leaves the target as it was.
  const std::string tmp = DirPart(to).value_or("") + "ZZXXYYap.tmp";
  const std::string cmd = "cat " + shellWord(to) + " " + shellWord(from) + " > " + shellWord(tmp);
  // Existing target: target then source are concatenated into the temporary file, which replaces
  // the target only if cat succeeded; a failed rename discards the temporary file.
  if (exists(to) && process::runShell(cmd, false) == 0) {
    if (std::rename(tmp.c_str(), to) != 0) std::remove(tmp.c_str());
  } else if (!exists(to)) {
    const std::string copy = "cat " + shellWord(from) + " > " + shellWord(tmp);
    if (process::runShell(copy, false) == 0) std::rename(tmp.c_str(), to);
  }
  std::remove(tmp.c_str());
  return FileAccess(to, "W");
}

void DeleteTree(const char* directory) {
  if (!directory || !*directory) return;
  const int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;  // missing, not a directory, or a link: nothing is touched
  removeBelow(fd);
  ::rmdir(directory);
}

void RenameReplace(std::string_view from, std::string_view to, int& status) {
  if (from.size() >= 256 || to.size() >= 256) {
    status = -2;
    return;
  }
  const std::string src(from), dst(to);
  struct stat st {};
  if (::lstat(src.c_str(), &st) != 0) {
    status = errno == ENOENT ? 1 : 0;
    return;
  }
  // rename(2) replaces an existing target atomically: the old target is only
  // gone once the new one stands in its place.
  status = std::rename(src.c_str(), dst.c_str()) == 0 ? 0 : -1;
}

std::optional<std::string> SuiteBinDir() {
  const auto home = SuiteHome();
  if (!home || home->empty()) return std::nullopt;
  std::string dir = *home;
  // A home containing "/" gets "/bin/", any other gets "\bin\", after trailing separators of
  // either kind are dropped: "/opt/suite/" gives "/opt/suite/bin/".
  if (dir.find('/') != std::string::npos) {
    while (!dir.empty() && isSep(dir.back())) dir.pop_back();
    return dir + "/bin/";
  }
  while (!dir.empty() && isSep(dir.back())) dir.pop_back();
  return dir + "\\bin\\";
}

std::optional<std::string> FindSuiteProgram(bool useEnvironment, std::string_view name) {
  if (useEnvironment) {
    const std::string var = "TAVRO_" + std::string(name);
    // The variable name keeps the case of name; an unreadable value falls through to the bin
    // directory instead of failing.
    if (const char* v = std::getenv(var.c_str()); v && FileAccess(v, "R")) return std::string(v);
  }
  const auto bin = SuiteBinDir();
  if (!bin) return std::nullopt;
  const std::string path = *bin + asciiLower(name) + ".exe";
  if (FileAccess(path.c_str(), "R")) return path;
  return std::nullopt;
}

int SpawnProgram(std::string_view path, const char* arguments, bool noWait) {
  // argv[0] is the path itself, and the argument text is split into separate words by
  // splitArguments.
  std::vector<std::string> argv{std::string(path)};
  if (arguments)
    for (std::string& a : splitArguments(arguments)) argv.push_back(std::move(a));
  return process::spawn(argv, noWait);
}

int StartProgram(std::string_view /*title*/, std::string_view path, const char* arguments) {
  return SpawnProgram(path, arguments, true);
}

void RunProgram(const ProgramRun& run) {
  const char mode = run.mode;
  if (mode == 'F' || mode == 'f') {
    int rc = 0;
    // Each step waits: a non-zero exit from commandBefore stops the run, and commandAfter runs
    // only when the program returned 0; directory and redirections are used only in background
    // mode.
    if (!run.commandBefore.empty()) rc = SpawnProgram(run.commandBefore, nullptr, false);
    if (rc != 0) return;
    rc = SpawnProgram(run.program, run.arguments.c_str(), false);
    if (rc == 0 && !run.commandAfter.empty()) SpawnProgram(run.commandAfter, nullptr, false);
    return;
  }
  if (mode != 'B' && mode != 'b') return;
  // Background: a shell script that runs the whole sequence, started without waiting.
  OsUtilState& s = state();
  // The batch name serves one run and is cleared at once, so later runs fall back to runbatch.bat;
  // an unset batch directory puts the script in the working directory.
  std::string name = s.batchName.empty() ? "runbatch.bat" : s.batchName;
  s.batchName.clear();
  const std::string path = s.batchDir.empty() ? name : *JoinPath(s.batchDir.c_str(), name.c_str());
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return;
  std::fputs("# Run a program in batch\n#\n", f);
  if (!run.directory.empty()) std::fprintf(f, "cd %s\n", shellWord(run.directory).c_str());
  if (!run.commandBefore.empty()) std::fprintf(f, "%s\n", run.commandBefore.c_str());
  // Program, input and output file are quoted; arguments, commandBefore and commandAfter are
  // written as raw shell text.
  std::string line = shellWord(run.program) + " " + run.arguments + " ";
  if (!run.inputFile.empty()) line += "< " + shellWord(run.inputFile) + " ";
  if (!run.outputFile.empty()) line += "> " + shellWord(run.outputFile) + " ";
  std::fprintf(f, "%s\n", line.c_str());
  if (!run.commandAfter.empty()) std::fprintf(f, "%s\n", run.commandAfter.c_str());
  std::fclose(f);
  // /bin/sh is started without waiting, so the script stays on disk; fopen with "w" overwrites it
  // on the next run of the same name.
  process::spawn({"/bin/sh", path}, true);
}

void SetRunBatchDir(std::string_view directory) { state().batchDir = std::string(directory); }

void SetRunBatchName(std::string_view name) {
  state().batchName = std::string(name.find_first_not_of(' ') == std::string_view::npos ? "" : name);
}

std::string StatusListArguments() {
  const std::string program = VersionText("VERSION_0", "PROGRAM").value_or("");
  if (asciiUpper(program) == "TAVRO MANAGER") return {};
  std::string version = VersionText("VERSION_0", "VERSION").value_or("");
  // The version is cut at its first blank and a leading V is dropped: "V5.4 beta" gives "5.4". One
  // beginning with D or M, such as "D-2011", is left out.
  version = version.substr(0, version.find(' '));
  if (!version.empty() && version[0] == 'V') version.erase(0, 1);
  std::string args = "/program=" + program;
  if (!version.empty() && version[0] != 'D' && version[0] != 'M') args += "/version=" + version;
  return args;
}

void STSLST(int& flag) {
  const std::string args = StatusListArguments();
  // The environment is not consulted; STATUS_MOTIF is tried before status, and empty arguments are
  // passed as null.
  auto path = FindSuiteProgram(false, "STATUS_MOTIF");
  if (!path) path = FindSuiteProgram(false, "status");
  if (!path) {
    flag = 1;
    return;
  }
  StartProgram("Status List", *path, args.empty() ? nullptr : args.c_str());
  flag = 0;
}

void resetOsUtilitiesForTests() { state() = OsUtilState{}; }

}  // namespace trevan
