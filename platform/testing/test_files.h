// Test support for every folder: a fresh temporary directory removed when
// the test ends, whole-file reads and writes, and guards that put back an
// environment variable or the current directory when they go out of scope.
// Header-only; nothing here touches the program's own state.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace trevan::testing {

// The bytes of the file `path`; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of the file `path` without their line feeds; none when it cannot be read.
inline std::vector<std::string> slurpLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Writes `bytes` exactly to the file `path`, replacing it and making its directories.
inline void spit(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// `lines` as one text, each line followed by a line feed.
inline std::string withLineEnds(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// A fresh directory below the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  // Makes the directory; its name starts with `prefix`.
  explicit TempDir(std::string_view prefix = "trevan") {
    std::string templ =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(templ.data()) != nullptr) path_ = templ;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Whether the directory was made.
  bool made() const { return !path_.empty(); }
  // The directory's absolute path; empty when it could not be made.
  const std::string& path() const { return path_; }
  // The path of `name` inside the directory.
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;  // absolute path of the directory, empty when not made
};

// Sets or removes an environment variable and puts its old value back when it goes.
class EnvSetting {
 public:
  // Keeps `name` as it is now, to be put back when this goes.
  explicit EnvSetting(std::string name) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) saved_ = old;
  }
  // Sets `name` to `value`, or removes it when `value` is nothing.
  EnvSetting(std::string name, const std::optional<std::string>& value)
      : EnvSetting(std::move(name)) {
    set(value);
  }
  ~EnvSetting() { set(saved_); }
  EnvSetting(const EnvSetting&) = delete;
  EnvSetting& operator=(const EnvSetting&) = delete;

  // The value before this setting, nothing when the variable was not set.
  const std::optional<std::string>& saved() const { return saved_; }

 private:
  // Sets the variable to `value`, or removes it.
  void set(const std::optional<std::string>& value) const {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

  std::string name_;                   // the variable's name
  std::optional<std::string> saved_;  // its value before, nothing when unset
};

// Makes a directory the current one and goes back to the old one when it goes.
class CurrentDirectory {
 public:
  // Enters `directory`.
  explicit CurrentDirectory(const std::filesystem::path& directory)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~CurrentDirectory() {
    std::error_code ec;
    std::filesystem::current_path(saved_, ec);
  }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path saved_;  // the current directory before
};

}  // namespace trevan::testing
