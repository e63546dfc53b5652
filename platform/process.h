// Starting other programs: operating-system commands through the shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trevan::process {

// Runs `command` through /bin/sh -c with standard input from /dev/null so
// the command cannot read the program's own input, or with the program's
// standard input when `inheritInput` is set. Waits for it to end unless
// `noWait` is set. Returns the exit code when waited for, 0 when not waited
// for, -1 when the shell could not be started.
int runShell(std::string_view command, bool noWait, bool inheritInput = false);

// Starts the program argv[0] with the arguments argv[1..], standard input
// from /dev/null (or the program's own with `inheritInput`). Same waiting
// and results as runShell.
int spawn(const std::vector<std::string>& argv, bool noWait, bool inheritInput = false);

}  // namespace trevan::process
