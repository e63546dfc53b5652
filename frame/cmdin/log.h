// Command input library: the log line and the echo of the accepted input.
//
// Every token a request accepts stays on the log line with its separators and
// apostrophes; accepted commands, alternatives and defaults are written there
// in full. At the terminal the log line is echoed as one line when the next
// command is asked (or when it is full), so the message log shows each
// command with all its answers; input from a command input file is echoed as
// it is read instead. A journal, when one is open, gets the same lines.
#pragma once

#include <string_view>

namespace trevan {

// Echoes `text` as one line to the message window and the message log.
void ECHLIN(std::string_view text);

// Replaces the current token on the log line by `text` (quoted when it holds
// blanks or special keys).
void FULLOG(std::string_view text);

// Echoes the log line up to the current token's end (at the terminal) and
// writes it and the pending comment lines to the journal.
void FLSLOG();

// Logs the first word of `text` as if it had been typed: a token taken,
// which NEWTRY may drop again.
void LOGWRD(std::string_view text);

}  // namespace trevan
