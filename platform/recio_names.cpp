// File-name matching of the record I/O run time.
//
// Users type file names as they would on a system whose file names ignore
// letter case and whose directory separator is "\". A name that exists as
// given is used as it is; otherwise each component is looked up in its
// directory, first exactly and then without regard to (ASCII) letter case.
// When several entries differ only in case and none matches exactly, the
// first in byte order is taken, so the choice does not depend on the order
// of the directory listing.
#include <dirent.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recio.h"

namespace trevan::recio {
namespace {

// Whether something (also a dangling symbolic link) exists under `path`.
bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// ASCII lower case of one character.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `a` and `b` are equal without regard to ASCII letter case.
bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The entry of directory `dir` that equals `component` without regard to
// case (the first in byte order when there are several), if any.
std::optional<std::string> findNoCase(const std::string& dir, std::string_view component) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* e = ::readdir(d)) {
    std::string_view entry(e->d_name);
    if (equalNoCase(entry, component) && (!best || entry < *best)) best = std::string(entry);
  }
  ::closedir(d);
  return best;
}

// `dir` and `component` joined by one "/" ("" stands for the current directory).
std::string join(const std::string& dir, std::string_view component) {
  if (dir.empty()) return std::string(component);
  if (dir.back() == '/') return dir + std::string(component);
  return dir + "/" + std::string(component);
}

}  // namespace

std::string resolveName(std::string_view name, bool forNewFile) {
  std::string given(name);
  for (char& c : given) {
    if (c == '\\') c = '/';
  }
  if (given.empty() || exists(given)) return given;

  std::vector<std::string_view> parts;
  std::string_view rest(given);
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (parts.empty()) return given;

  std::string current = given.front() == '/' ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    std::string candidate = join(current, part);
    bool last = i + 1 == parts.size();
    if ((last && forNewFile) || part == "." || part == ".." || exists(candidate)) {
      current = std::move(candidate);
      continue;
    }
    std::optional<std::string> match = findNoCase(current.empty() ? "." : current, part);
    if (!match) return given;
    current = join(current, *match);
  }
  return current;
}

}  // namespace trevan::recio
