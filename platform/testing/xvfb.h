// Test support for the X11 tests: a private Xvfb server on a free display
// number, screenshots with xwd, and reading them.
//
// The server is started with -displayfd, so it picks a free display itself
// and tells us which; it is stopped when the test ends. Tests skip when
// Xvfb is not installed, and fail then under CI (tools.h). Xlib and fontconfig keep caches for the life of
// the process, which the leak checker would report; those libraries' own
// allocations are left out of its report.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/leak_suppressions.h"
#include "platform/testing/test_files.h"
#include "platform/testing/tools.h"

extern char** environ;

namespace trevan::testing {

// Writes the suppressions to `file` and hands them to the leak checker of
// programs started from now on (through LSAN_OPTIONS), which then say
// nothing of what was suppressed: their standard error stays theirs.
inline void suppressXLeaksInChildren(const std::string& file) {
  std::ofstream(file) << kXLeakSuppressions;
  std::string options = "suppressions=" + file + ":print_suppressions=0";
  if (const char* old = std::getenv("LSAN_OPTIONS"); old && *old) options = std::string(old) + ":" + options;
  setenv("LSAN_OPTIONS", options.c_str(), 1);
}

// A private X server for one test; sets DISPLAY while it runs.
class Xvfb {
 public:
  Xvfb() {
    if (!onPath("Xvfb")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24",
                                  "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      pid_ = 0;
      close(fds[0]);
      return;
    }
    // The server writes its display number and a line end once it is ready.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 15000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) return;
    display_ = ":" + number;
    displayVariable_.emplace("DISPLAY", display_);
  }

  ~Xvfb() {
    displayVariable_.reset();
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }

  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // Whether the server runs.
  bool running() const { return !display_.empty(); }
  // Its display name, e.g. ":3".
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;                               // the server process
  std::string display_;                        // ":N" once it is ready
  std::optional<EnvSetting> displayVariable_;  // DISPLAY set to the server while it runs
};

// A screenshot read from an xwd file (24 or 32 bits per pixel).
struct Screenshot {
  int width = 0;                   // pixels per row
  int height = 0;                  // rows
  std::string name;                // the window name xwd recorded
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel, row by row

  // The colour at (x, y).
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// Runs xwd on the window named `name` (or the root window when empty) of
// `display` and reads the picture; nothing when that fails.
inline std::optional<Screenshot> takeScreenshot(const std::string& display,
                                                const std::string& name,
                                                const std::string& file) {
  std::vector<std::string> args{"xwd", "-silent", "-display", display, "-out", file};
  if (name.empty()) args.push_back("-root");
  else {
    args.push_back("-name");
    args.push_back(name);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawnp(&pid, "xwd", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;

  std::ifstream in(file, std::ios::binary);
  const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto word = [&d](std::size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + 4 * i;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
  };
  if (d.size() < 100) return std::nullopt;
  const std::uint32_t headerSize = word(0), width = word(4), height = word(5);
  const std::uint32_t byteOrder = word(7), bitsPerPixel = word(11), bytesPerLine = word(12);
  const std::uint32_t colours = word(19);
  if (bitsPerPixel != 32 && bitsPerPixel != 24) return std::nullopt;
  const std::size_t base = headerSize + static_cast<std::size_t>(colours) * 12;
  if (d.size() < base + static_cast<std::size_t>(bytesPerLine) * height) return std::nullopt;
  Screenshot s;
  s.width = static_cast<int>(width);
  s.height = static_cast<int>(height);
  s.name = d.substr(100, headerSize > 100 ? headerSize - 100 : 0);
  s.name = s.name.substr(0, s.name.find('\0'));
  s.rgb.resize(static_cast<std::size_t>(width) * height);
  const std::size_t step = bitsPerPixel / 8;
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto* p =
          reinterpret_cast<const unsigned char*>(d.data()) + base + y * bytesPerLine + x * step;
      const std::uint32_t v = byteOrder == 0
                                  ? (p[0] | (p[1] << 8) | (p[2] << 16))
                                  : ((p[step - 3] << 16) | (p[step - 2] << 8) | p[step - 1]);
      s.rgb[static_cast<std::size_t>(y) * width + x] = v & 0xffffff;
    }
  return s;
}

}  // namespace trevan::testing
