// Test support: tests that need an outside tool (Xvfb, xwd, gfortran,
// localedef and a locale's sources) skip when it is missing on a developer's
// machine, but fail under continuous integration (the environment variable
// CI set), so that a machine without the tool cannot pass the checks
// without running the test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace trevan::testing {

// Whether a program can be found on PATH.
inline bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Whether the run is a continuous-integration run (CI set, not "0" or "false").
inline bool underCi() {
  const char* ci = std::getenv("CI");
  if (ci == nullptr) return false;
  const std::string_view v(ci);
  return !v.empty() && v != "0" && v != "false";
}

// Ends the test for want of `what`: skipped, or failed under CI. The caller
// returns right after (in SetUp the test body then does not run).
inline void skipForMissing(std::string_view what) {
  if (underCi()) FAIL() << what << " (CI is set: missing tools fail the test)";
  GTEST_SKIP() << what;
}

}  // namespace trevan::testing
