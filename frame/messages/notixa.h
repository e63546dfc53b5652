// Message library: the one road by which the program reports to the user.
//
// A caller builds one message at a time in the message buffer (24 lines of
// 80 characters): it adds lines, appends words or numbers to the last line
// and fills value fields (runs of "$", optionally with a ".", "E", "F" or
// "G" marker) with integers or texts, in reading order. MSGUSE then issues
// the message at a severity: the severity selects a level, the first line
// gets a level mark of asterisks, the further lines are indented, and every
// line goes to the message log and, in windowed runs, to the message window
// (without one, to standard output). Issuing never counts and never stops.
// SYSERR (a broken internal rule of a caller) and MSGILL (illegal use of the
// library) write their reports and stop the program with exit code 1.
//
// The library starts with NOTIXA(6, 5, 5) followed by MSGDSU(2).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/text/padded_text.h"

namespace trevan {

// Lines in the message buffer.
inline constexpr int kMsgBufferLines = 24;
// Characters in one message buffer line.
inline constexpr int kMsgLineWidth = 80;

// Starts the library: the log unit and the level-mark width `nstars` and
// highest level `mstaru` (both corrected in place when incompatible).
void NOTIXA(int logUnit, int& nstars, int& mstaru);
// The message library's version record.
void NTXVRS(PaddedText& name, PaddedText& title, PaddedText& version, PaddedText& update,
            PaddedText& notes, PaddedText& date);
// Sets the default level (used by severity -1).
void MSGDSU(int level);
// Sets the error and warning thresholds; ignored unless iwar < ierr.
void MSGSEV(int ierr, int iwar);
// Switches levels 0 to `level` "OFF" or "ON" (counted), or "RESET"s all.
void MSGLVL(std::string_view option, int level);
// Flag 0 marks the library started; any other flag stops the program when
// it has not been started.
void MSGICK(int flag);
// Empties the message buffer.
void MSGCLR();
// Adds `text` as new line(s), wrapping texts longer than 80 characters.
void MSGPUT(std::string_view text);
// Adds the text of the record I/O status `iostat` as a new line.
void MSGOPR(int iostat);
// Appends `text` to the last line after `blanks` blanks (wrapping to a new
// line when it does not fit).
void MSGADD(int blanks, std::string_view text);
// Appends the integer `value` to the last line after `blanks` blanks.
void MSGADI(int blanks, int value);
// Fills the next value field with `value` (appends it when none is left).
void MSGINT(int value);
// Fills the next value field with `text` (appends it when none is left).
void MSGCHR(std::string_view text);
// Locates the next value field: line, column, width, decimals and kind
// ("I", "F", "E", "G"; blank when none is left).
void FINDLC(int& line, int& column, int& width, int& decimals, char& kind);
// Takes the first line out of the buffer into `text`; `length` is its
// length in use, -1 when the buffer was empty.
void MSGPOP(PaddedText& text, int& length);
// Issues the buffer at severity `isev` and empties it.
void MSGUSE(int isev);
// Puts out one line (code -1) or ends a message (code 0 or more).
void MSGLIN(int code, int journalLevel, std::string_view text);
// Writes `text` to the log unit, one record per line-feed-separated piece.
void MSGLOG(std::string_view text);
// Writes the system-error report for `routine` and stops with exit code 1.
[[noreturn]] void SYSERR(std::string_view routine);
// Reports an illegal use of the library by `routine` on the standard output
// unit and stops with exit code 1, unless "NO ABORT" was given just before.
void MSGILL(std::string_view routine, std::string_view text, int value);

// The level and end code that MSGUSE gives severity `isev` (reporting an
// illegal severity as MSGUSE does).
void messageSeverityLevel(int isev, int& level, int& endCode);
// The buffer's lines in use (each 80 characters). For tests.
std::vector<std::string> messageBufferLines();
// Puts the library back to its state before NOTIXA. For tests.
void resetMessageLibraryForTests();

}  // namespace trevan
