#!/usr/bin/env bash
# Installs what the build and the program need and a fresh machine may lack;
# with --tests also the tools the tests run (an X server, ghostscript).
# Installs only the missing packages; does nothing when all are present.
#
# Build: compilers, CMake, GoogleTest and Google Benchmark (the test and
# benchmark programs are built with the project), cairo and Xlib, and the
# XTEST headers of the X tests' input injection.
# Run time: fonts-liberation2, the faces metric-compatible with the ones the
# windows and printouts ask for (without them fontconfig picks another face
# and every text measures differently), and cups-client, whose lp takes the
# print jobs and whose lpstat names the default destination.
set -euo pipefail
need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
packages=(cmake ninja-build g++ gfortran clang libclang-rt-14-dev pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev
          libcairo2-dev libx11-dev libxtst-dev
          fonts-liberation2 cups-client hershey-fonts-data)
if [ "${1:-}" = "--tests" ]; then
  packages+=(xvfb x11-apps imagemagick ghostscript)
fi
for p in "${packages[@]}"; do
  have "$p" || need+=("$p")
done
if ((${#need[@]})); then
  echo "installing: ${need[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
