// Test support: a scratch directory that stands in for the user's home, the
// system configuration directory and the working directory of a test, so
// that tests never see or touch the machine's own ~/.config, /etc or
// /opt/tavro; and a fixed system (clock, computer, user) in place of the
// machine's own, so that dates and identities are exact. Everything is
// restored and removed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/config/configfiles.h"
#include "frame/config/sysid.h"
#include "platform/profile.h"
#include "platform/recio.h"
#include "platform/sysinfo.h"
#include "platform/testing/test_files.h"

namespace trevan::testing {

// A fresh temporary directory made HOME, XDG_CONFIG_HOME (its "config"),
// the system profile directory (its "etc") and the working directory.
class ScratchHome {
 public:
  ScratchHome()
      : home_("HOME", root_.path()), xdg_("XDG_CONFIG_HOME", root_.path() + "/config") {
    std::filesystem::create_directories(root_.path() + "/config");
    std::filesystem::create_directories(root_.path() + "/etc");
    std::filesystem::create_directories(root_.path() + "/default");
    profile::setSystemProfileDirectoryForTests(root_.path() + "/etc");
    setDefaultSuiteHomeForTests(root_.path() + "/default/");
    cwd_.emplace(root_.path());
  }

  ~ScratchHome() {
    cwd_.reset();
    profile::resetProfileForTests();
  }

  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  // The directory's absolute path.
  const std::string& path() const { return root_.path(); }

  // Writes `content` to the file `relative` below the directory.
  void write(const std::string& relative, const std::string& content) const {
    spit(std::filesystem::path(root_.path()) / relative, content);
  }

  // The content of the file `relative`, or nothing when it is missing.
  std::optional<std::string> read(const std::string& relative) const {
    const std::filesystem::path p = std::filesystem::path(root_.path()) / relative;
    if (!std::ifstream(p, std::ios::binary)) return std::nullopt;
    return slurp(p);
  }

  // The lines of the file `relative` (without their line ends).
  std::vector<std::string> lines(const std::string& relative) const {
    std::vector<std::string> out;
    std::istringstream in(read(relative).value_or(""));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  // Writes the installation's configuration from `records` (stored text of
  // each line) and reads it as the program does.
  void configure(const std::vector<std::string>& records) const {
    std::string text;
    for (const auto& r : records) text += "  " + r + "\n";
    write("default/etc/q47cnfg", text);
    int status = 0;
    CFGRED(99, "TREVAN", status);
    ASSERT_EQ(status, 0);
  }

 private:
  TempDir root_{"trevan-home"};          // the directory, removed last
  EnvSetting home_;                      // HOME, put back at the end
  EnvSetting xdg_;                       // XDG_CONFIG_HOME, put back at the end
  std::optional<CurrentDirectory> cwd_;  // goes back to the working directory before
};

// A fixed system: 7 March 2024 09:05:03.250 on "yard-pc" run by "erik".
inline sysinfo::FakeSystem fixedSystem() {
  sysinfo::FakeSystem f;
  f.time = {2024, 3, 7, 9, 5, 3, 250};
  f.computer = "yard-pc";
  f.user = "erik";
  f.processorType = 8664;
  f.os = {"Linux", 6, 8, 12};
  f.adapters = {{0x02, 0x00, 0x12, 0x34, 0x56, 0x78}};
  return f;
}

// A scratch home with no configuration read yet, no system identity worked
// out yet, no units open and `system` in place of the machine; all of it is
// reset again when it goes.
class FixedIdentity {
 public:
  // Starts with `system` as the machine.
  explicit FixedIdentity(const sysinfo::FakeSystem& system = fixedSystem()) {
    recio::reset();
    resetConfigLinesForTests();
    resetSystemIdentityForTests();
    home_.emplace();
    sysinfo::useFakeSystemForTests(system);
  }
  ~FixedIdentity() {
    sysinfo::resetSysInfoForTests();
    resetSystemIdentityForTests();
    recio::reset();
    home_.reset();
    resetConfigLinesForTests();
  }
  FixedIdentity(const FixedIdentity&) = delete;
  FixedIdentity& operator=(const FixedIdentity&) = delete;

  // The scratch home.
  ScratchHome& home() { return *home_; }

 private:
  std::optional<ScratchHome> home_;  // made after the resets, removed before the last one
};

}  // namespace trevan::testing
