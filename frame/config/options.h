// Command-line options and the argument file.
//
// The program's entry builds one option text ("/INTERFACE=PICK /NAME=TREVAN "
// followed by the user's command line); the window shell hands it to
// ParseCmdLine, which turns it into the list of given options and then reads
// the argument file that the option ARGFILE names. Afterwards every part of
// the program asks for options by name through the getters below, either in
// the CString form (mixed-case names) or in the padded-field form (ARGTXT,
// ARGINT, ...).
//
// Options are written as "/NAME", "/NAME=value" (value plain, in apostrophes
// or in quotation marks), "/NONAME" for a negatable option, "-L" or "-LINE"
// for "/INTERFACE=LINE"; up to three bare words are kept as ARG1 to ARG3.
// Names and keyword values match by unique abbreviation of each hyphen-
// separated part. A later value on the command line replaces an earlier one;
// the argument file never replaces a value already given.
//
// Parse problems are reported only on standard output, each after
// "Cmd.Line: ", as far as the option ARGINFO lets them through (NONE hides
// them, ALL also echoes every stored option). They never stop the program.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// Kind of value an option takes.
enum class ArgType : int {
  Switch = 1,    // on or off, no value
  Keyword = 2,   // one word of the option's keyword list
  FileName = 3,  // a file name, kept as typed
  Text = 4,      // any text, kept as typed
  Integer = 5,   // a whole number
  Real = 6,      // a floating-point number
};

// Answer of every option getter.
enum class ArgStatus : int {
  Found = 0,          // value found
  NotGiven = 1,       // option not given, or given without a value
  Ambiguous = 2,      // the asked name abbreviates several given names
  NoConversion = -1,  // the value is not a number of the asked kind
  Truncated = -4,     // the text value was cut to fit the caller's field
  NoTable = -99,      // the option table could not be set up
};

// One row of the table of known options.
struct KnownArg {
  std::string_view name;                       // full name, upper case
  bool negatable;                              // may also be given as "NO" + name
  ArgType type;                                // kind of value
  std::span<const std::string_view> keywords;  // keyword list (type Keyword only)
};

// One entry of the list of given options.
struct GivenArg {
  std::string name;                 // known option's full name, or an unknown name as typed
  ArgType type;                     // known option's type; Text for an unknown name
  int integer = 0;                  // switch 1/0, keyword position (-1 unlisted), or the number
  double real = 0.0;                // the number of a real option
  std::optional<std::string> text;  // the value as text; none when no value was given
};

// Most options the given list holds.
inline constexpr int kMaxGivenArgs = 100;

// ---- The table of known options ---------------------------------------------

// The 34 options the program knows, in table order.
std::span<const KnownArg> knownArgTable();

// Builds the name lookup list once; false when it cannot be set up.
bool InitKnownArgs();

// Looks up a typed option name: row (0-based) and whether the "NO" form was used;
// returns 0 when found, -1 ambiguous, -2 unknown, -99 no table.
int FindKnownArg(std::string_view name, int& row, bool& negated);

// ---- Parsing ------------------------------------------------------------------

// Reads the program's option text: stores argv[0] as EXECUTABLE, parses
// argv[1..] and then reads the argument file with `program` as section name.
// Returns -99 when the table cannot be set up, else the command line's error count.
int ParseCmdLine(std::string_view program, std::span<const std::string> argv);

// Joins `items` (each followed by a blank) and parses them; prints the error
// count when there were errors; returns the error count (-1 for an empty text).
int ParseArgs(std::span<const std::string> items);

// Parses one option text; returns the number of errors, -1 when it is empty or blank.
int ParseArgString(std::string_view text);

// Reads the argument file named by ARGFILE, using the lines in sections named
// `section` or "TAVRO"; never replaces a value already given. Returns -1 when no
// file is named or it cannot be opened, else the total error count of its lines.
int ReadArgFile(std::string_view section);

// Stores one option by its typed name; a name matching no known option is kept
// as text under the name as typed. A null value means none was given.
void SetArg(std::string_view name, std::optional<std::string_view> value);

// Converts and stores the value of known option `row` (0-based).
void SetKnownArg(int row, bool negated, std::optional<std::string_view> value);

// Puts an entry into the given list (or replaces the entry of the same name
// while replacing is allowed).
void StoreArg(std::string_view name, ArgType type, int integer, double real,
              std::optional<std::string_view> text);

// Stores an integer entry (no text) under `name`.
void SetIntArg(std::string_view name, int value);

// Prints the pending parse message after "Cmd.Line: " (when ARGINFO allows) and clears it.
void FlushArgMsg();

// ---- Getters (CString form) --------------------------------------------------------

// 1 when `name` matches a given option, 0 when not or ambiguous, -99 no table.
int ArgGiven(std::string_view name);

// The text value of option `name`; none with status NotGiven or Ambiguous.
std::optional<std::string> GetTextArg(std::string_view name, ArgStatus& status);

// The integer value of option `name` (0 when there is none).
int GetIntArg(std::string_view name, ArgStatus& status);

// The double-precision value of option `name` (0 when there is none).
double GetDoubleArg(std::string_view name, ArgStatus& status);

// The single-precision value of option `name` (0 when there is none).
float GetRealArg(std::string_view name, ArgStatus& status);

// The whole command line as the program was given it.
std::string GetCmdLine();

// Writes every given option to standard output; returns their number.
int ListArgs();

// All given options, in the order they were first stored.
std::span<const GivenArg> givenArgs();

// ---- Getters (padded-field form) ----------------------------------------------------
// Status as the CString getters: 0, 1, 2, -1, -4 or -99.

// The text value of option `name` into `value` (blank-filled; -4 when cut).
void ARGTXT(std::string_view name, PaddedText& value, int& status);
// The integer value of option `name`.
void ARGINT(std::string_view name, int& value, int& status);
// The single-precision value of option `name`.
void ARGREA(std::string_view name, float& value, int& status);
// The double-precision value of option `name`.
void ARGDBL(std::string_view name, double& value, int& status);
// Writes every given option to standard output; returns their number.
int ARGLST();
// The whole command line into `line` (blank-filled, cut to the field).
void ARGCML(PaddedText& line);

// ---- The user's command line on this platform --------------------------------------

// Rebuilds the command line a user typed from the program's argument vector
// (without the program's own name): items joined by one blank; an option
// item "/NAME=value" whose value holds white space or "/" gets the value put
// in quotation marks (apostrophes when it holds a quotation mark), and any
// other item holding white space is quoted whole, so each item reads back as
// the one word it was.
std::string buildCommandTail(std::span<const std::string> items);

// Clears all option state (given list, command line, counts, switches, echo level).
void resetOptionsForTests();

}  // namespace trevan
