// Command input library: command input files and the journal.
//
// Besides the terminal the library reads two kinds of command input file,
// both named by options. INPUT-FILE replaces the terminal input altogether:
// it is read through the terminal input unit until its end, which ends the
// program like the end of the terminal input; it switches the PICK interface
// and forced exit off. COMMAND-FILE is read before the terminal (".JNL" is
// added to its name unless it already ends so): every line read from it is
// echoed, and at its end input returns to the terminal, or the program ends
// when forced exit is on. A file that cannot be opened is reported and the
// terminal is read as before.
//
// The journal, while one is open, receives the echo of the accepted input
// and message lines as comments. Nothing in this program opens one.
#pragma once

#include <string_view>

namespace trevan {

// Opens the command input named by the options INPUT-FILE or COMMAND-FILE;
// a command file goes on `commandFileUnit` with `defaultExtension` added
// when its name lacks it. Called once before the command loop.
void OPNCMD(int commandFileUnit, std::string_view defaultExtension);

// Keeps a message line for the journal while one is open: kind 2 as a
// silent comment ("%% "), kind 1 as a comment ("%  "), kind 0 as it is.
void LOGMSG(int kind, std::string_view text);

// Closes the journal.
void LOGOFF();

}  // namespace trevan
