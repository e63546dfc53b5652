// The record I/O run time: numbered units connected to sequential files of
// formatted records (text lines) or unformatted records (byte strings framed
// by their 4-byte little-endian length before and after, as the common
// Fortran compilers write them).
//
// Every failure is a status number (see the status constants below; their
// texts come from IOSMSG), never an exception. End of file is its own
// status, kEndOfFile, and is not an error.
//
// Unit 5 starts connected to standard input and unit 6 to standard output,
// both formatted; opening either replaces that connection.
//
// File names: "\" separates directories like "/", and a name that does not
// exist as given is matched component by component without regard to letter
// case (an exact match wins). For a new file the directory part is matched
// that way and the file gets the name as given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace trevan::recio {

// Kind of records a unit holds.
enum class Form { Formatted, Unformatted };

// How a file is opened.
enum class Disposition {
  Old,       // existing file, read and write
  ReadOnly,  // existing file, read only
  Append,    // existing file, positioned at its end
  New,       // new file (an existing one is truncated; callers back it up first)
  Scratch,   // nameless file, gone when closed
  Unknown,   // existing or new file
};

// Status numbers. 0 is success; kEndOfFile is the end of the file on reading.
inline constexpr int kOk = 0;
inline constexpr int kEndOfFile = -1;
inline constexpr int kFileNotOpen = 26;         // no file connected to the unit
inline constexpr int kCloseError = 28;          // close failed (other than disk full)
inline constexpr int kFileNotFound = 29;        // open of a missing file
inline constexpr int kOpenFailure = 30;         // any other open failure
inline constexpr int kBadUnit = 32;             // unit number out of range
inline constexpr int kWriteError = 38;          // write failed (other than disk full)
inline constexpr int kReadError = 39;           // read failed
inline constexpr int kBadFileName = 43;         // empty or over-long file name
inline constexpr int kRecordTypeMismatch = 44;  // operation not possible for the unit's form
inline constexpr int kBadKeyword = 45;          // unknown form word or other open keyword
inline constexpr int kWriteToReadOnly = 47;     // write on a unit opened for reading only
inline constexpr int kConversionError = 64;     // input conversion error
inline constexpr int kAccessDenied = 600;       // no permission
inline constexpr int kFileExists = 601;         // file already exists
inline constexpr int kTooManyFiles = 603;       // too many open files
inline constexpr int kBadUnformatted = 605;     // framing of an unformatted record broken
inline constexpr int kReadOnly = 607;           // file read-only or locked against writing
inline constexpr int kDiskFull = 608;           // no space left on device
inline constexpr int kNotOpenForReading = 612;  // read on a unit not open for reading

// Connects `unit` to the file `name`. An open unit is closed first.
// `recordLength` (0 = none) is kept for enquiry only. Returns a status.
int open(int unit, std::string_view name, Disposition disposition, Form form,
         int recordLength = 0);
// Reads the next record into `record` (replacing its contents). Returns 0,
// kEndOfFile, or an error status; a broken unformatted frame is kBadUnformatted.
// A read error stays with the unit (every later read returns it) until rewind.
int read(int unit, std::string& record);
// Reads the next record and points `record` at it; the view stays valid
// until the next call on this unit. Same statuses as read().
int readView(int unit, std::string_view& record);
// Writes one record. A pending unended record (writePartial) is continued
// and ended by it. The first write after opening, rewinding or reading ends
// the file after the record. A write error stays with the unit until close.
int write(int unit, std::string_view record);
// The unread bytes that lie in the read buffer of the unformatted unit
// `unit`, while it is being read without error; empty otherwise (also when
// nothing is buffered). A caller that finds whole framed records there may
// take them with skipBuffered instead of readView. The view stays valid
// until the next call on this unit.
std::string_view bufferedRecords(int unit);
// Takes the first `n` bytes given by bufferedRecords as read: they must be
// whole framed records, which readView would have handed out one by one.
void skipBuffered(int unit, std::size_t n);
// Room at the end of the output buffer of the file `unit` for records that
// the caller lays out itself, as write() would: framed by their counts on
// an unformatted unit, each followed by LF on a formatted one. The records
// must all end below the mark at which the buffer goes to the file, so that
// the file gets what write() would make of them one by one; `room` is the
// number of bytes below it, 0 (and null returned) when the unit does not
// take records straight into its buffer (before its first write(), while
// it is mirrored, after an error, or while its buffer is released after a
// large record). A record that does not fit goes through write(), which
// hands the buffer to the file when it reaches the mark. After laying out
// whole records the caller calls commitRecords.
char* recordRoom(int unit, std::size_t& room);
// Takes the first `n` bytes put at recordRoom's pointer as written.
void commitRecords(int unit, std::size_t n);
// Writes text without ending the record, so the next write continues the
// same line (prompts). Formatted units only.
int writePartial(int unit, std::string_view text);
// Flushes buffered output of the unit to the file (no error for an
// unconnected unit).
int flush(int unit);
// Closes the unit (a scratch file is deleted). Closing an unconnected unit
// is no error.
int close(int unit);
// Flushes and closes every unit (the program's stop).
void closeAll();
// Positions the unit at the start of its file; ends a pending unended
// record first. Nothing happens for the standard streams or an unconnected unit.
int rewind(int unit);
// Whether a file is connected to the unit.
bool isOpen(int unit);
// Whether the named file (after name matching) is connected to some unit.
bool isFileOpen(std::string_view name);
// Whether the unit is formatted; false for an unconnected unit.
bool isFormatted(int unit);
// The record length given when the unit was opened (0 for none or an
// unconnected unit).
int recordLength(int unit);
// The file name a unit is connected to ("" for none or standard streams).
std::string fileName(int unit);
// Also copies every record written to `unit` to standard output (or stops
// doing so). The terminal conversation uses it for the message log unit.
// The setting belongs to the unit number and outlives its connections; a
// unit connected to standard output itself is not copied twice.
void setMirror(int unit, bool toStdout);
// Whether records written to `unit` are copied to standard output.
bool isMirrored(int unit);

// The name of an existing file or directory matched as described above, or
// for a new file the matched directory part joined to the last component as
// given. Returns the name unchanged (but for "\" turned into "/") when
// nothing matches.
std::string resolveName(std::string_view name, bool forNewFile);

// Closes every unit without flushing and reconnects 5 and 6 to the standard
// streams. For tests.
void reset();

}  // namespace trevan::recio
