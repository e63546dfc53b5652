// Test support: a scratch directory that stands in for the user's home, the
// system configuration directory and the working directory of a test, so
// that tests never see or touch the machine's own ~/.config, /etc or
// /opt/tavro. Everything is restored and removed when the test ends.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/config.h"
#include "platform/profile.h"

namespace trevan::testing {

// A fresh temporary directory made HOME, XDG_CONFIG_HOME (its "config"),
// the system profile directory (its "etc") and the working directory.
class ScratchHome {
 public:
  ScratchHome() {
    std::string templ = (std::filesystem::temp_directory_path() / "trevan-h7-XXXXXX").string();
    root_ = mkdtemp(templ.data());
    std::filesystem::create_directories(root_ + "/config");
    std::filesystem::create_directories(root_ + "/etc");
    std::filesystem::create_directories(root_ + "/default");
    saveEnv("HOME", savedHome_);
    saveEnv("XDG_CONFIG_HOME", savedXdg_);
    setenv("HOME", root_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    profile::setSystemProfileDirectoryForTests(root_ + "/etc");
    setDefaultSuiteHomeForTests(root_ + "/default/");
    savedCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }

  ~ScratchHome() {
    std::filesystem::current_path(savedCwd_);
    restoreEnv("HOME", savedHome_);
    restoreEnv("XDG_CONFIG_HOME", savedXdg_);
    profile::resetProfileForTests();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  // The directory's absolute path.
  const std::string& path() const { return root_; }

  // Writes `content` to the file `relative` below the directory.
  void write(const std::string& relative, const std::string& content) const {
    const std::filesystem::path p = std::filesystem::path(root_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }

  // The content of the file `relative`, or nothing when it is missing.
  std::optional<std::string> read(const std::string& relative) const {
    std::ifstream in(std::filesystem::path(root_) / relative, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The lines of the file `relative` (without their line ends).
  std::vector<std::string> lines(const std::string& relative) const {
    std::vector<std::string> out;
    std::istringstream in(read(relative).value_or(""));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

 private:
  static void saveEnv(const char* name, std::optional<std::string>& slot) {
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void restoreEnv(const char* name, const std::optional<std::string>& slot) {
    if (slot) {
      setenv(name, slot->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

  std::string root_;
  std::filesystem::path savedCwd_;
  std::optional<std::string> savedHome_;
  std::optional<std::string> savedXdg_;
};

}  // namespace trevan::testing
