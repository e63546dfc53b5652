#!/usr/bin/env bash
# Shows that the program's own build (preset `program`, which the example
# command uses) needs no package of the test or bench groups, even on a
# machine that holds them all, as the developers' machines and CI do:
#   - it configures and builds with the pkg-config files of those packages
#     hidden, as on a fresh machine that has GoogleTest but not XTEST;
#   - no header it compiles, no library it links and no file its build
#     names belongs to one of those packages, and no test-support library
#     (*_testing) is among its targets;
#   - the program it installs carries no debug information.
# Builds in build/ci-program, from scratch each time.
# Usage: scripts/check-program-build.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
tree=build/ci-program
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Every file the test and bench groups' installed packages own.
mapfile -t packages < <({ scripts/install-deps.sh --list test; scripts/install-deps.sh --list bench; } |
                        sort -u)
installed=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' && installed+=("$p")
done
owned=$scratch/owned
if ((${#installed[@]})); then
  dpkg-query -L "${installed[@]}" | while IFS= read -r f; do [[ -f $f ]] && echo "$f"; done |
    grep -vE '^/usr/share/(doc|man|lintian|locale)/' > "$owned" || true
else
  : > "$owned"
fi

# pkg-config sees every module but those of these packages.
pcdir=$scratch/pkgconfig
mkdir -p "$pcdir"
IFS=: read -ra pcpath < <(pkg-config --variable pc_path pkg-config)
for d in "${pcpath[@]}"; do
  for pc in "$d"/*.pc; do
    [[ -e $pc ]] || continue
    grep -qxF "$pc" "$owned" && continue
    [[ -e $pcdir/$(basename "$pc") ]] || ln -s "$pc" "$pcdir/"
  done
done

rm -rf "$tree"
echo "== program build with the test and bench packages' pkg-config modules hidden"
PKG_CONFIG_LIBDIR=$pcdir PKG_CONFIG_PATH= cmake --preset program -B "$tree" >/dev/null
cmake --build "$tree"

failed=0
fail() { echo "check-program-build: $*" >&2; failed=1; }
if grep -qE '_testing\b' "$tree/build.ninja"; then
  fail "a test-support library is among the program build's targets"
fi
# What the build reads: every header each object included, and the build
# file's flags, link lines and inputs.
ninja -C "$tree" -t deps > "$scratch/deps"
used=$(cat "$tree/build.ninja" "$scratch/deps" "$tree/CMakeCache.txt" |
       grep -oF -f "$owned" | sort -u || true)
[[ -z $used ]] || fail "the program build uses files of the test or bench packages:"$'\n'"$used"
grep -qiE 'gtest|gmock|benchmark|xtst' "$tree/build.ninja" &&
  fail "the program build names a test or bench library"

cmake --install "$tree" --prefix "$scratch/install" >/dev/null
if readelf -S --wide "$scratch/install/bin/trevan" | grep -q '\.debug_'; then
  fail "the installed program carries debug information"
fi
((failed == 0)) || exit 1
echo "program build: needs no test or bench package; installs $(stat -c %s "$scratch/install/bin/trevan") bytes without debug information"
