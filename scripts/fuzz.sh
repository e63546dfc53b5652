#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# from its seed folders (fuzz-seeds/<target> beside its source). Fails on a
# crash, a hang, a leak or any sanitizer report: the build stops at the
# first UBSan report, and a report found in a target's output fails the run
# as well. Each target's output is kept in build/fuzz/logs/<target>.log and
# the inputs that failed in build/fuzz/findings/<target>/.
# Usage: scripts/fuzz.sh [seconds-per-target] [targets-at-once]
#   (defaults 60 and 1; libFuzzer runs one thread, so targets-at-once may go
#   up to the number of free cores)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh fuzz
secs=${1:-60}
jobs=${2:-1}
cmake --preset fuzz >/dev/null
layers=()
for d in platform frame graphics picture combine; do [ -d "$d" ] && layers+=("$d"); done
targets=()
while IFS= read -r src; do targets+=("$(basename "$src" .cpp)"); done \
  < <(find "${layers[@]}" -name '*_fuzz.cpp' | sort)
((${#targets[@]})) || { echo "fuzz: no targets"; exit 0; }
cmake --build --preset fuzz --target "${targets[@]}"
mkdir -p build/fuzz/logs

# The seconds one input of TARGET may take before it counts as a hang: 10,
# but 30 for the PICK window, whose inputs play the whole program and draw
# every typed key (its slowest ones, a long line typed into a window laid
# out wider than the screen, take some 10 s under the sanitizers).
timeout_of() {
  case $1 in
    pick_window_fuzz) echo 30 ;;
    *) echo 10 ;;
  esac
}

# run TARGET: runs one target for $secs seconds; its status is libFuzzer's.
run() {
  local name=$1 seeds=() corpus status
  while IFS= read -r d; do seeds+=("$d"); done \
    < <(find "${layers[@]}" -type d -path "*/fuzz-seeds/$name")
  corpus=$(mktemp -d)
  mkdir -p "build/fuzz/findings/$name"
  status=0
  "build/fuzz/$name" -max_total_time="$secs" -timeout="$(timeout_of "$name")" -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$name/" \
      "$corpus" "${seeds[@]}" > "build/fuzz/logs/$name.log" 2>&1 || status=$?
  rm -rf "$corpus"
  return "$status"
}

echo "== fuzz ${targets[*]} for ${secs}s each, $jobs at once"
pids=()
for t in "${targets[@]}"; do
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
  run "$t" & pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  log=build/fuzz/logs/$t.log
  if ((status != 0)) || grep -aqE 'runtime error:|ERROR: [A-Za-z]*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer' "$log"; then
    echo "== $t: FAILED (status $status); findings in build/fuzz/findings/$t/"
    grep -a -m 5 -E 'runtime error:|ERROR:|SUMMARY:' "$log" || true
    failed=1
  else
    echo "== $t: $(grep -aE '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs, no report"
  fi
  tail -n 4 "$log"
done
((failed == 0)) || { echo "fuzz: FAILED"; exit 1; }
echo "fuzz: done"
