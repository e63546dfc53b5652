// Test support: the leak checker's suppressions of the X and font
// libraries' own caches, which live as long as the process and would be
// reported as leaks. A program that includes this header has them as its
// default suppressions; xvfb.h also hands them to programs a test starts.
#pragma once

// The suppressions, one "leak:" line per library.
inline constexpr const char* kXLeakSuppressions =
    "leak:libX11.so\nleak:libfontconfig.so\nleak:libXft.so\nleak:libfreetype.so\n"
    "leak:libxcb.so\nleak:libcairo.so\nleak:libpixman-1.so\n";

extern "C" __attribute__((used)) inline const char* __lsan_default_suppressions() {
  return kXLeakSuppressions;
}
