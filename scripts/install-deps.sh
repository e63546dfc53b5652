#!/usr/bin/env bash
# Installs what the build and the tests need and a fresh machine may lack.
# Installs only the missing packages; does nothing when all are present.
set -euo pipefail
need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in cmake ninja-build g++ gfortran clang libclang-rt-14-dev \
         libgtest-dev libgmock-dev libbenchmark-dev \
         libx11-dev libxft-dev xvfb x11-apps imagemagick \
         hershey-fonts-data libcairo2-dev; do
  have "$p" || need+=("$p")
done
if ((${#need[@]})); then
  echo "installing: ${need[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
