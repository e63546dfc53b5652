#!/usr/bin/env bash
# Installs what a fresh machine lacks, with apt-get (and sudo when not root);
# installs only the missing packages and does nothing when all are present.
# Usage: scripts/install-deps.sh [build|test|fuzz|bench]...
#        scripts/install-deps.sh --list GROUP   prints the packages of GROUP
#          (for test, fuzz and bench: those it adds to the build group), one
#          a line, and installs nothing
#   build  what the program's build and the program need (default): the
#          compilers, cairo and Xlib, the Hershey font sources the stroke-font
#          tables are generated from; at run time fonts-liberation2, the faces
#          metric-compatible with the ones the windows and printouts ask for
#          (without them fontconfig picks another face and every text
#          measures differently), and cups-client, whose lp takes print jobs
#          and whose lpstat names the default destination
#   test   build, and what the tests need: GoogleTest, gfortran, an X server,
#          screenshots and the XTEST headers of input injection, ghostscript
#          to read printouts back, a locale's sources
#   fuzz   build, and clang with its libFuzzer run time, and GoogleTest and
#          the XTEST headers, which the layers' test-support libraries that
#          the fuzz targets link need
#   bench  build, and Google Benchmark for the *_gbench programs and what
#          bench/copy_bench.sh calls (gfortran, /usr/bin/time)
set -euo pipefail
build=(cmake ninja-build g++ pkg-config libcairo2-dev libx11-dev hershey-fonts-data
       fonts-liberation2 cups-client)
test=(libgtest-dev libgmock-dev libbenchmark-dev gfortran xvfb x11-apps imagemagick
      libxtst-dev ghostscript locales)
fuzz=(clang libclang-rt-14-dev libgtest-dev libxtst-dev)
bench=(libbenchmark-dev gfortran time)

if [[ ${1:-} == --list ]]; then
  group=${2:-}
  [[ $group =~ ^(build|test|fuzz|bench)$ ]] ||
    { echo "install-deps: --list takes build, test, fuzz or bench" >&2; exit 2; }
  declare -n list=$group
  printf '%s\n' "${list[@]}"
  exit 0
fi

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
