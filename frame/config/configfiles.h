// Configuration files: the installation's configuration, read once at
// program start into a table of lines and answered by keyword.
//
// The configuration files live in the etc directory of the suite home, which
// the suite's private profile files name ("velkoran.ini", section "General",
// key "VELKORAN_HOME"; else "tavro.ini", section "Tavro", key "TAVRO_HOME");
// without a home the default home /opt/tavro/ is used. CFGRED reads
// "lconfig.cfg" of the home and then the first of the home's "q47cnfg" and
// the default home's "q47cnfg" that exists, each with the files its "@"
// lines include. Each record's column 1 is a marker ("." drops the record as
// a comment), column 2 is ignored and columns 3 to 72 are stored. A stored
// line is a keyword followed by blank-separated values, a continuation line
// (first column blank) whose words continue the values above, an include
// line ("@" and a file name) or the options line "CONFIG-OPTIONS", whose
// words PRINT and NOPRINT switch the listing file "config.dbg" on and off.
// CFGKEY answers keyword questions from the stored lines; "," is the value
// of an empty slot.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/text/padded_text.h"

namespace trevan {

// Most configuration lines kept.
inline constexpr int kMaxConfigLines = 2000;
// Characters of one stored configuration line.
inline constexpr int kConfigLineWidth = 70;
// The suite home used when no profile file names one.
inline constexpr std::string_view kDefaultSuiteHome = "/opt/tavro/";

// Reads the configuration files on `unit` (any operation but "GET-STATUS";
// the program passes its name): `status` is 0 when the last candidate file
// tried was read, else minus the absolute value of its open status.
// "GET-STATUS" only sets `status` to 1 when the configuration was read
// before, else -1.
void CFGRED(int unit, std::string_view operation, int& status);

// Answers `key` from the configuration lines: "GET" the values of the first
// keyword line and its continuation lines, "GET-TAIL" the text after
// "key:", "IDENTS" the first word of every line beginning with the key.
// At most `max` slots of `values` are filled; `count` gets the number of the
// last non-blank slot (GET), 1 (GET-TAIL) or the number of lines (IDENTS);
// every slot left blank holds ",".
void CFGKEY(std::string_view operation, std::string_view key, std::span<PaddedText> values,
            int max, int& count);

// "GET": word `k` of `line` after its first field (the keyword, or nothing
// when the line starts with a blank) into `word`, blank when the line has
// fewer words. "PUT": `word` replaces word `k` and everything after it; a
// "," stands for every missing word before it.
void NTHWRD(std::string_view operation, PaddedText& line, int k, PaddedText& word);

// The suite home as a padded text, blank when no profile file names one.
void SUITHM(PaddedText& home);
// The value of `key` in `section` of the profile file `file`, blank when missing.
void PRFSTR(std::string_view section, std::string_view key, std::string_view file,
            PaddedText& value);
// The suite home named by the private profile files, or nothing.
std::optional<std::string> SuiteHome();
// The value of `key` in `section` of the profile file `file` (at most 254
// characters), or nothing when it is missing.
std::optional<std::string> ProfileLookup(std::string_view section, std::string_view key,
                                         std::string_view file);

// The stored configuration lines (70 characters each). For tests.
std::vector<std::string> configLinesForTests();
// Whether the listing file was switched on by the last read. For tests.
bool configListingForTests();
// Replaces the default suite home (for tests, which never look at the
// machine's own /opt/tavro).
void setDefaultSuiteHomeForTests(std::string directory);
// Empties the configuration table and forgets that it was read. For tests.
void resetConfigLinesForTests();

}  // namespace trevan
