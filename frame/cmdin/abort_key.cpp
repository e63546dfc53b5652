// The keyboard-abort hook in force; its default never aborts.
#include "frame/cmdin/abort_key.h"

namespace trevan {

namespace {

// The check without a screen window: no abort.
void noAbortKey(int& result) { result = 0; }

// The hook in force.
AbortKeyHook& hook() {
  static AbortKeyHook installed{noAbortKey};
  return installed;
}

}  // namespace

const AbortKeyHook& abortKeyHook() { return hook(); }

void setAbortKeyCheck(AbortKeyCheck check) {
  hook().CheckAbortKey = check != nullptr ? check : noAbortKey;
}

void resetAbortKeyHookForTests() { hook().CheckAbortKey = noAbortKey; }

}  // namespace trevan
