// Starting other programs: operating-system commands through the shell.
#pragma once

#include <string_view>

namespace trevan::process {

// Runs `command` through /bin/sh -c with standard input from /dev/null so
// the command cannot read the program's own input. Waits for it to end
// unless `noWait` is set. Returns the exit code when waited for, 0 when not
// waited for, -1 when the shell could not be started.
int runShell(std::string_view command, bool noWait);

}  // namespace trevan::process
