#!/usr/bin/env bash
# Builds TREVAN and runs its main job on the shipped examples: a MERGE of two
# loads files and a COPY, in a scratch folder. Prints the message log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target trevan
bin=$PWD/build/dev/trevan
work=${TREVAN_EXAMPLE_DIR:-build/example-run}
rm -rf "$work" && mkdir -p "$work"
cp examples/*.FEM examples/*.inp "$work"/ 2>/dev/null || true
cd "$work"
"$bin" -LINE /FORCED-EXIT /INPUT-FILE=example.inp
echo "== message log TREVAN.MLG"
cat TREVAN.MLG
