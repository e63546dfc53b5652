// Starting other programs: operating-system commands through the shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trevan::process {

// Runs `command` through /bin/sh -c with standard input from /dev/null so
// the command cannot read the program's own input. Waits for it to end
// unless `noWait` is set. Returns the exit code when waited for, 0 when not
// waited for, -1 when the shell could not be started.
int runShell(std::string_view command, bool noWait);

// Starts the program argv[0] with the arguments argv[1..], standard input
// from /dev/null. Same waiting and results as runShell.
int spawn(const std::vector<std::string>& argv, bool noWait);

}  // namespace trevan::process
