#!/usr/bin/env bash
# Installs what a fresh machine lacks, with apt-get (and sudo when not root);
# installs only the missing packages and does nothing when all are present.
# Usage: scripts/install-deps.sh [build|test|fuzz|bench]...
#   build  the compilers and libraries the program's build needs (default)
#   test   build, and what the tests need: GoogleTest, gfortran, an X server
#          and screenshots, a locale's sources
#   fuzz   build, and clang with its libFuzzer run time
#   bench  build, and what bench/copy_bench.sh calls (gfortran, /usr/bin/time)
set -euo pipefail
build=(cmake ninja-build g++ libx11-dev libxft-dev)
test=(libgtest-dev libgmock-dev libbenchmark-dev gfortran xvfb x11-apps imagemagick locales)
fuzz=(clang libclang-rt-14-dev)
bench=(gfortran time)

groups=("$@"); ((${#groups[@]})) || groups=(build)
wanted=("${build[@]}")
for g in "${groups[@]}"; do
  case "$g" in
    build) ;;
    test) wanted+=("${test[@]}") ;;
    fuzz) wanted+=("${fuzz[@]}") ;;
    bench) wanted+=("${bench[@]}") ;;
    *) echo "install-deps: unknown group $g (build, test, fuzz or bench)" >&2; exit 2 ;;
  esac
done

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in "${wanted[@]}"; do
  have "$p" || need+=("$p")
done
if ((${#need[@]})); then
  echo "installing: ${need[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
