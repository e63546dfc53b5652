// The table of operating-system file calls, filled with the real calls.
#include "platform/filecalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace trevan::platform {
namespace {

// open(2) is variadic; this gives it the fixed signature of the table.
int realOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

// The real calls.
constexpr FileCalls kRealCalls = {
    realOpen, ::read, ::write, ::close, ::lseek, ::ftruncate, ::fstat, ::rename, ::unlink,
};

// The one table in use.
FileCalls gCalls = kRealCalls;

}  // namespace

FileCalls& fileCalls() { return gCalls; }

void resetFileCallsForTests() { gCalls = kRealCalls; }

}  // namespace trevan::platform
