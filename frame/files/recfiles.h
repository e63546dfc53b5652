// Record files: the frame's routines that open, close and rename the files
// of the program, compose their names and turn an I/O status into its text.
//
// Every file of the frame and of the main program is opened through OPNFIL
// with a unit number, a directory, a name, an extension, a status word
// ("READ", "OLD", "APPEND", "NEW", "PRINT", "SCRATCH", "UNKNOWN") and a form
// word ("FORMATTED", "UNFORMATTED", "IEEE-UNFORMATTED", optionally followed
// by "=" and a record length). "NEW" and "PRINT" first move an existing file
// of that name aside to the name with ".bak" appended, replacing an older
// backup. The routines never report: they return the I/O status of the
// record I/O run time (platform/recio.h), and IOSMSG gives its text.
#pragma once

#include <string_view>

#include "frame/text/padded_text.h"

namespace trevan {

// Longest composed file name, in characters.
inline constexpr int kMaxFileNameLength = 255;

// Joins directory, name and extension (each up to its length in use) into
// `fileName`, cut at the field's end; no separator is added.
void FILNAM(std::string_view directory, std::string_view name, std::string_view extension,
            PaddedText& fileName);

// Opens `unit` on the file directory+name+extension as the status word and
// form word ask; `iostat` gets the open's I/O status (left as it was for an
// unknown status word).
void OPNFIL(int unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, std::string_view form,
            int& iostat);

// OPNFIL with the status word taken in 10 characters.
void OPNOLD(int unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, std::string_view form,
            int& iostat);

// OPNFIL with the form "FORMATTED"; the status word "NEW" becomes "PRINT".
void OPNPRT(int unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, int& iostat);

// OPNFIL with the form "FORMATTED"; after a successful "NEW" or "APPEND"
// open writes the three-record journal header with today's date and time.
void OPNHDR(int unit, std::string_view directory, std::string_view name,
            std::string_view extension, std::string_view status, int& iostat);

// Closes `unit`; `iostat` gets the close's I/O status.
void CLSUNT(int unit, int& iostat);

// Renames the file `oldName` to `newName`, replacing an existing file of
// that name. `status` is 0 on success (a missing old file counts as
// success), -2 when a name is longer than 255 characters, else a failure.
void RENFIL(std::string_view oldName, std::string_view newName, int& status);

// The text of the I/O status `iostat` ("    29:FILE NOT FOUND"), or
// "OPERATING SYSTEM MESSAGE NO.:" with the number in columns 31-36.
void IOSMSG(int iostat, PaddedText& text);

// File-identity hook: records nothing.
void FILIDT(std::string_view operation, std::string_view kind, std::string_view fileName,
            std::string_view tag);

}  // namespace trevan
