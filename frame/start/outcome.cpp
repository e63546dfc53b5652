// The run's outcome: counts of what went wrong, and the exit code of a
// normal end that follows from them.
#include "frame/start/outcome.h"

namespace trevan {

namespace {

RunOutcome& outcome() {
  static RunOutcome o;
  return o;
}

}  // namespace

const RunOutcome& runOutcome() { return outcome(); }

void noteRunError() { ++outcome().errors; }

void noteRequestGivenUp() { ++outcome().requestsGivenUp; }

void noteInputEndedInCommand() { ++outcome().inputEndedInCommand; }

int normalExitCode() {
  const RunOutcome& o = outcome();
  return o.errors + o.requestsGivenUp + o.inputEndedInCommand > 0 ? kFailedRunExitCode : 0;
}

void resetRunOutcomeForTests() { outcome() = RunOutcome{}; }

}  // namespace trevan
