#!/usr/bin/env bash
# Builds TREVAN and runs its main job on the shipped examples: a MERGE of two
# loads files and a COPY, in a scratch folder. Prints the message log.
# The build is the program alone (preset `program`: Release, no tests, no
# benchmarks), so it needs only the packages of the build group, whatever
# else the machine holds; the program is left in build/program/trevan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset program >/dev/null
cmake --build --preset program --target trevan
bin=$PWD/build/program/trevan
work=${TREVAN_EXAMPLE_DIR:-build/example-run}
rm -rf "$work" && mkdir -p "$work"
cp examples/*.FEM examples/*.inp "$work"/ 2>/dev/null || true
cd "$work"
"$bin" -LINE /FORCED-EXIT /INPUT-FILE=example.inp
echo "== message log TREVAN.MLG"
cat TREVAN.MLG
