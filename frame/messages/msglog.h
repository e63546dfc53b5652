// Message log and input file: opened at program start on the output and
// input units.
//
// The message log is the program name with the extension ".MLG" in the
// working directory, unless the name/value store holds another name under
// "OUTNAME" ("NOOPEN" opens none). A log of that name from an earlier run is
// kept as the name with ".bak" appended. The input file is the one the
// name/value store names under "INPNAME", if any. A log or input file that
// cannot be opened is reported in error boxes ("Error opening " and the
// name, then the text of the I/O status unless the run is a batch run) and
// stops the program with exit code 1.
#pragma once

#include <string_view>

namespace trevan {

// Opens the message log of the program `name` on `unit`.
void OPNLOG(std::string_view name, int unit);
// Opens the input file named under "INPNAME" on `unit`, when one is named.
void OPNINP(std::string_view name, int unit);
// Operation 0 writes `line` as one record on the standard output unit; any
// other operation does nothing.
void BANLIN(int operation, std::string_view line);

}  // namespace trevan
