// Private profile files: the search for the file and a small INI reader.
#include "platform/profile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace trevan::profile {

namespace {

// Where profile names without a directory are looked for besides the user's
// own configuration directory.
struct ProfileSettings {
  std::string systemDirectory = "/etc";  // searched after the user's directory
};

// The profile settings of the run.
ProfileSettings& settings() {
  static ProfileSettings s;
  return s;
}

// `text` without leading and trailing blanks, tabs and carriage returns.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view ws = " \t\r\n";
  const auto first = text.find_first_not_of(ws);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(ws);
  return text.substr(first, last - first + 1);
}

// Whether `a` and `b` are equal without regard to ASCII letter case.
bool sameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Whether a regular file of that name exists and can be opened for reading.
bool readable(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path);
  return static_cast<bool>(in);
}

}  // namespace

std::optional<std::string> findProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
  const std::string_view wantSection = trimmed(section);
  const std::string_view wantKey = trimmed(key);
  bool inSection = false;
  // Files saved by Windows editors often begin with a UTF-8 byte-order mark.
  std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (pos <= text.size()) {
    auto end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = trimmed(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const auto close = line.find(']');
      inSection = close != std::string_view::npos &&
                  sameNoCase(trimmed(line.substr(1, close - 1)), wantSection);
      continue;
    }
    if (!inSection) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (!sameNoCase(trimmed(line.substr(0, eq)), wantKey)) continue;
    std::string_view value = trimmed(line.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return std::nullopt;
}

std::vector<std::string> profileSearchDirectories() {
  std::vector<std::string> dirs;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (xdg != nullptr && xdg[0] != '\0') {
    dirs.emplace_back(xdg);
  } else if (home != nullptr && home[0] != '\0') {
    dirs.push_back(std::string(home) + "/.config");
  }
  if (!settings().systemDirectory.empty()) dirs.push_back(settings().systemDirectory);
  return dirs;
}

std::optional<std::string> readProfileString(std::string_view section, std::string_view key,
                                             std::string_view file) {
  if (file.empty()) return std::nullopt;
  std::string path;
  if (file.find('/') != std::string_view::npos) {
    path = std::string(file);
  } else {
    for (const std::string& dir : profileSearchDirectories()) {
      std::string candidate = dir + "/" + std::string(file);
      if (readable(candidate)) {
        path = std::move(candidate);
        break;
      }
    }
  }
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return findProfileValue(content.str(), section, key);
}

void setSystemProfileDirectoryForTests(std::string directory) {
  settings().systemDirectory = std::move(directory);
}

void resetProfileForTests() { settings() = ProfileSettings{}; }

}  // namespace trevan::profile
