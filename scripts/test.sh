#!/usr/bin/env bash
# Builds the project and runs every test: the optimised build, then the same
# tests under AddressSanitizer and UBSan. Usage: scripts/test.sh [dev|asan]...
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
presets=("$@"); ((${#presets[@]})) || presets=(dev asan)
for p in "${presets[@]}"; do
  echo "== $p: build"
  cmake --preset "$p" >/dev/null
  cmake --build --preset "$p"
  echo "== $p: tests"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset "$p"
done
