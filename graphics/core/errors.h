// Error reports of the graphics system and its fatal shutdown.
//
// Every error the core finds, and every error a driver answers, goes through
// ERRHND with an error code = error number * 10 + severity (1 warning, 2
// error, 3 and 4 fatal). ERRHND fills the error block, writes a report of
// seven lines on the output unit (the message log) and, for a fatal
// severity, shuts the graphics system down in order (FATSHD: end the open
// segment, clear every open device with option 255 and release it, free the
// segment buffers) and stops the program with exit code 1. Nothing is shown
// in a window and nothing is thrown.
//
// The shutdown is never re-entered: an error that a driver answers while it
// runs is not reported.
#pragma once

#include <string_view>

namespace trevan {

// Version of the graphics core, shown in every report.
inline constexpr int kCoreVersion = 9408;

// Error codes the kernel reports (error number * 10 + severity).
inline constexpr int kErrBufferLimit = 13;          // segment buffer full, cannot grow (fatal)
inline constexpr int kErrNoCurrentDevice = 43;      // no current device (fatal)
inline constexpr int kErrDeviceFacility = 53;       // no buffer for a stored segment (fatal)
inline constexpr int kErrSegmentOpen = 72;          // a picture segment is open; it is closed
inline constexpr int kErrNoSegment = 82;            // no picture segment open
inline constexpr int kErrArgumentRange = 113;       // argument outside its range (fatal)
inline constexpr int kErrIllegalDevice = 133;       // illegal device number (fatal)
inline constexpr int kErrStubOrder = 134;           // an order a stub driver cannot handle
inline constexpr int kErrNoBackground = 142;        // no background device
inline constexpr int kErrUnmatchedNames = 161;      // names still open at the segment's end
inline constexpr int kErrSystem = 194;              // no memory, broken tables (fatal)
inline constexpr int kErrBufferKindsMixed = 204;    // the two buffer kinds mixed (fatal)
inline constexpr int kErrDriver = 233;              // a driver status the core cannot handle

// The error block: what the last report shows.
struct ErrorBlock {
  int errorNumber = 0;        // error number of the last report (code / 10)
  int routine = 0;            // routine number of the public routine entered last
  int argument = 0;           // argument number a check concerns; 0 none
  int severity = 0;           // severity of the last report (code mod 10)
  int callNumber = 0;         // public routine calls counted since the defaults ran
  int value = 0;              // the offending value, or another number that helps
  int version = kCoreVersion; // version of the core
  bool longForm = false;      // long report form (never used: the short form is the only one)
  bool shuttingDown = false;  // the fatal shutdown is running
};

// The error block of the run.
ErrorBlock& errorBlock();
// Puts the error block back to its state after load. For tests.
void resetErrorBlockForTests();

// Reports error code `code` with `value`; for severities 3 and 4 shuts the
// graphics system down and stops the program with exit code 1. While the
// shutdown runs it reports nothing and returns.
void ERRHND(int code, int value);
// Writes the seven report lines of `block` on the output unit.
void ERRSHO(const ErrorBlock& block);
// Writes one line on the output unit: a blank, `label` as given, a blank and
// `value` right-aligned in 10 characters.
void ERRLIN(std::string_view label, int value);
// Shuts the graphics system down in order; does nothing before the defaults ran.
void FATSHD();

}  // namespace trevan
