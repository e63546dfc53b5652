// The keyboard-abort hook: how the command input library's abort check
// asks the screen-window driver, in a layer above the frame, whether the
// user confirmed the keyboard abort (Shift+Esc answered Yes).
//
// The driver's routine is put in force at start-up; until then the check
// answers 0 (no abort), as it does in a run without a screen window.
#pragma once

namespace trevan {

// The keyboard-abort check: sets `result` to 27 when the user confirmed the
// abort, else 0.
using AbortKeyCheck = void (*)(int& result);

// The hook of the keyboard-abort check.
struct AbortKeyHook {
  AbortKeyCheck CheckAbortKey;  // the check in force (never null)
};

// The hook in force.
const AbortKeyHook& abortKeyHook();
// Puts `check` in force; null puts the default (no abort) back.
void setAbortKeyCheck(AbortKeyCheck check);
// Puts the default check back in force. For tests.
void resetAbortKeyHookForTests();

}  // namespace trevan
