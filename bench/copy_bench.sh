#!/usr/bin/env bash
# Times COPY of one large loads interface file by TREVAN, by a plain Fortran
# program that reads and writes each record with the file's own edit
# descriptors ((A8,4E16.8) in, (A8,1P,4E16.8) out), and by cp, in one run,
# and prints the ratios and TREVAN's peak memory.
#
# Usage: bench/copy_bench.sh [CARDS] [RUNS]     (defaults 500000 cards, best of 5)
# Environment: TREVAN_BUILD (default build/dev, configured with the dev preset
# when missing), TREVAN_BENCH_DIR (default build/bench-run).
# Targets: formatted COPY at least 10 times faster than the Fortran program,
# unformatted COPY within 2 times the time of cp, peak memory below 20 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
cards=${1:-500000}
runs=${2:-5}
build=${TREVAN_BUILD:-build/dev}
work=${TREVAN_BENCH_DIR:-build/bench-run}

scripts/install-deps.sh bench
if [ ! -f "$build/build.ninja" ]; then cmake --preset dev >/dev/null; fi
cmake --build "$build" --target trevan loadsgen >/dev/null
rm -rf "$work" && mkdir -p "$work"
gfortran -O2 -o "$work/loadscards" tests/fortran/loadscards.f90
trevan=$(realpath "$build/trevan")
gen=$(realpath "$build/bench/loadsgen")
cd "$work"

"$gen" BIGL1.FEM F "$cards" >/dev/null
"$gen" UBIGL1.FEM U "$cards" >/dev/null
printf 'COPY\nBIG\nOUT\nFORMATTED\nFORMATTED\n1\n0\nNO\nEXIT\n' > copyf.inp
printf 'COPY\nUBIG\nUOUT\nUNFORMATTED\nUNFORMATTED\n1\n0\nNO\nEXIT\n' > copyu.inp

# best SECONDS-VARIABLE PREPARE COMMAND...: the shortest wall time of $runs
# runs of COMMAND, each after PREPARE (which removes the outputs); the peak
# resident memory of the last run goes to rss.txt.
best() {
  local var=$1 prep=$2
  shift 2
  local bestns=
  for _ in $(seq "$runs"); do
    eval "$prep"
    sync
    local t0 t1
    t0=$(date +%s%N)
    /usr/bin/time -f "%M" -o rss.txt "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    local ns=$((t1 - t0))
    if [ -z "$bestns" ] || [ "$ns" -lt "$bestns" ]; then bestns=$ns; fi
  done
  printf -v "$var" '%s' "$bestns"
}

ms() { awk -v n="$1" 'BEGIN { printf "%.1f", n / 1e6 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

best t_trevan_f 'rm -f OUTL1.FEM OUTL1.FEM.bak' "$trevan" -LINE /FORCED-EXIT /INPUT-FILE=copyf.inp
rss_f=$(cat rss.txt)
best t_fortran_f 'rm -f fortran.FEM' ./loadscards copy BIGL1.FEM F fortran.FEM F
best t_cp_f 'rm -f cp.FEM' cp BIGL1.FEM cp.FEM
# The unformatted COPY and cp take turns, so that both meet the same load
# on a shared machine.
t_trevan_u=
t_cp_u=
for _ in $(seq "$runs"); do
  runs=1 best one 'rm -f UOUTL1.FEM UOUTL1.FEM.bak' "$trevan" -LINE /FORCED-EXIT /INPUT-FILE=copyu.inp
  rss_u=$(cat rss.txt)
  if [ -z "$t_trevan_u" ] || [ "$one" -lt "$t_trevan_u" ]; then t_trevan_u=$one; fi
  runs=1 best one 'rm -f ucp.FEM' cp UBIGL1.FEM ucp.FEM
  if [ -z "$t_cp_u" ] || [ "$one" -lt "$t_cp_u" ]; then t_cp_u=$one; fi
done

# The formatted copies agree apart from TREVAN's own DATE card (its header
# and four lines around the line "PROGRAM:  TAVRO TREVAN").
own=$(grep -n -m1 'PROGRAM:  TAVRO TREVAN' OUTL1.FEM | cut -d: -f1)
if ! cmp -s <(sed "$((own - 2)),$((own + 2))d" OUTL1.FEM) fortran.FEM; then
  echo "copy_bench: TREVAN's and the Fortran program's copies differ"
  exit 1
fi

echo "COPY of a loads interface file of $cards cards (best of $runs runs)"
echo "  formatted:   $(du -h BIGL1.FEM | cut -f1)  TREVAN $(ms "$t_trevan_f") ms," \
     "Fortran program $(ms "$t_fortran_f") ms, cp $(ms "$t_cp_f") ms"
echo "  unformatted: $(du -h UBIGL1.FEM | cut -f1)  TREVAN $(ms "$t_trevan_u") ms, cp $(ms "$t_cp_u") ms"
echo "  formatted COPY:   Fortran program / TREVAN = $(ratio "$t_fortran_f" "$t_trevan_f") (target >= 10)"
echo "  unformatted COPY: TREVAN / cp = $(ratio "$t_trevan_u" "$t_cp_u") (target <= 2)"
echo "  TREVAN peak memory: formatted $((rss_f / 1024)) MB, unformatted $((rss_u / 1024)) MB (target < 20)"
