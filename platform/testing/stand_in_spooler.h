// Test support for printing: stand-in spooler programs written as small
// shell scripts, and a guard that makes one the spooler of the run and puts
// lp back when it goes, so a failing test leaves no stand-in behind.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/spool.h"
#include "platform/testing/test_files.h"

namespace trevan::testing {

// What lp says when it refuses a job for a destination it does not know.
inline constexpr std::string_view kRefusedByLp = "lp: Error - The printer or class does not exist.";

// The commands of a stand-in lp that refuses every job as lp does one for
// an unknown destination.
inline std::string refusingLp() {
  return "echo '" + std::string(kRefusedByLp) + "' >&2\nexit 1\n";
}

// Writes the shell script `path` of `commands`, executable by its owner.
inline void writeShellScript(const std::string& path, std::string_view commands) {
  spit(path, "#!/bin/sh\n" + std::string(commands));
  chmod(path.c_str(), 0700);
}

// Makes the script `path` of `commands` the spooler while this lives.
class StandInSpooler {
 public:
  StandInSpooler(const std::string& path, std::string_view commands) {
    writeShellScript(path, commands);
    spool::setSpoolerForTests(path);
  }
  ~StandInSpooler() { spool::setSpoolerForTests(""); }
  StandInSpooler(const StandInSpooler&) = delete;
  StandInSpooler& operator=(const StandInSpooler&) = delete;
};

}  // namespace trevan::testing
