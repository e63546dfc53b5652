// The outcome of a run that ends normally: what went wrong on the way, so
// that a script running the program can tell a failed run from a good one.
//
// A run that otherwise ends normally ends with exit code 2 when it issued a
// message of the error class (a level at or above the message library's
// error level, or a failure report such as a file that could not be read),
// when a request gave up after the maximum tries, or when the input ended
// in the middle of a command; else with 0. Exit code 1 stays the fatal
// stop. The message library and the command input library note what they
// see here; the program's own failure reports note themselves.
#pragma once

namespace trevan {

// Exit code of a normal end after a failure.
inline constexpr int kFailedRunExitCode = 2;

// What went wrong in the run so far.
struct RunOutcome {
  int errors = 0;          // error-class messages and failure reports issued
  int requestsGivenUp = 0; // requests that ended after the maximum tries
  int inputEndedInCommand = 0;  // times the input ended while a command was answered
};

// The outcome so far.
const RunOutcome& runOutcome();
// Notes an error-class message or a failure report.
void noteRunError();
// Notes a request that gave up after the maximum tries.
void noteRequestGivenUp();
// Notes that the input ended in the middle of a command.
void noteInputEndedInCommand();
// The exit code of a normal end: 0, or kFailedRunExitCode after any failure.
int normalExitCode();
// Forgets the outcome. For tests.
void resetRunOutcomeForTests();

}  // namespace trevan
