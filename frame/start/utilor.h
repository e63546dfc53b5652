// Utility module: the program frame's start and stop, and small helpers.
//
// PRGBEG starts the frame (program name, configuration, message log, input
// file, banner, installation name), PRGEND closes the log and input units,
// and PRGSTP is the one routine through which every stop of the program
// passes with its exit code. Beside them the module keeps two process-wide
// stores, the program name and the standard unit numbers (StdUnits: input 5,
// output 6, the output unit carrying the message log), the fatal-report
// companions WINDUP and WALK, and a handful of small text and integer
// routines used across the frame.
#pragma once

#include <span>
#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// Starts the program frame with the program's version record fields and the
// banner style; `started` is 1 on return.
void PRGBEG(std::string_view name, std::string_view title, std::string_view version,
            std::string_view update, std::string_view notes, std::string_view date,
            std::string_view style, int& started);
// Closes the output unit, and the input unit when "INPFILE" is stored.
void PRGEND(std::string_view name);
// Closes and flushes every unit and ends the process with `code`.
[[noreturn]] void PRGSTP(int code);
// The utility module's version record.
void UTLVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date);

// Stores the program name (operation beginning "P" or "p"; a blank name is
// ignored) or copies the stored name into `name` (any other operation).
void PRGNAM(std::string_view operation, PaddedText& name);
// Operation 1 stores the standard input and output units, 2 returns them,
// any other operation does nothing.
void STDUNT(int operation, int& input, int& output);

// Writes the windup report on the standard output unit.
void WINDUP();
// Writes the walkback report on the standard output unit.
void WALK();

// Position of the last character that is neither blank nor NUL; 0 if none.
int TRMLEN(std::string_view text);
// Position of the first character that is neither blank nor NUL; -1 if none.
int FSTNBL(std::string_view text);
// Upper-cases the letters a to z of `text` in place.
void UPCASE(PaddedText& text);
// `c` upper-cased when it is a to z, else unchanged.
char UPCHAR(char c);
// Turns an all-upper-case text into capitalised words (a letter after a
// non-blank becomes lower case); a text with any lower-case letter stays.
void CAPTXT(PaddedText& text);
// Writes `value` right-justified into columns `first` to `last` (1-based)
// of `text`; a value that does not fit fills those columns with asterisks.
void INTFLD(PaddedText& text, int first, int last, int value);
// The undefined-integer marker, -2147483647.
int UNDINT();
// The abort poll of the command input library; does nothing.
void ABTPOL();

// `value` as a right-justified integer in `width` characters, or `width`
// asterisks when it does not fit.
std::string formatIntegerField(long long value, int width);
// Joins the first `count` installation values into an 80-character text:
// the first value cut at 80, each further one after one blank while the
// text's length in use plus 2 is at most 80 (cut at column 80).
PaddedText joinInstallationValues(std::span<const PaddedText> values, int count);

// Puts the program name and StdUnits back to their start values. For tests.
void resetUtilityModuleForTests();

}  // namespace trevan
