#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# from its seed corpus. Fails on any crash, hang or sanitizer report.
# Usage: scripts/fuzz.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh fuzz
secs=${1:-60}
cmake --preset fuzz >/dev/null
shopt -s nullglob
targets=()
for src in $(find frame combine -name '*_fuzz.cpp' | sort); do targets+=("$(basename "$src" .cpp)"); done
((${#targets[@]})) || { echo "fuzz: no targets"; exit 0; }
cmake --build --preset fuzz --target "${targets[@]}"
for t in "${targets[@]}"; do
  f=build/fuzz/$t
  name=$(basename "$f")
  seeds=()
  while IFS= read -r d; do seeds+=("$d"); done < <(find frame combine -type d -path "*/fuzz-seeds/$name")
  corpus=$(mktemp -d)
  echo "== fuzz $name for ${secs}s"
  "$f" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       "$corpus" "${seeds[@]}" 2>&1 | tail -n 15
  rm -rf "$corpus"
done
echo "fuzz: done"
