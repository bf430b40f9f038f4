#!/usr/bin/env bash
# scripts/run.sh builds in the source tree but starts relcam in the folder it was called from,
# where the class looks for its pictures. Checked on a copy of the script in a stand-in source
# tree: cmake and the package installer are stubs, and the "program" notes where it was started.
#
# usage: run_script_test.sh <source folder>
# Exit 0 passed, 1 failed.
set -euo pipefail
source=$(realpath "$1")
work=$(mktemp -d /tmp/relcam-run-script-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree="$work/relcam source"  # a blank in the path as well
mkdir -p "$tree/scripts" "$tree/data" "$tree/build/release/apps" "$work/bin" "$work/class"
cp "$source/scripts/run.sh" "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$tree/scripts/install-deps.sh"
printf '#!/bin/sh\necho "$PWD: $*" >>"%s/cmake.log"\n' "$work" >"$work/bin/cmake"
printf '#!/bin/sh\necho "$PWD" >"%s/started"; echo "$*" >>"%s/started"\n' "$work" "$work" \
    >"$tree/build/release/apps/relcam"
chmod +x "$tree/scripts/"*.sh "$work/bin/cmake" "$tree/build/release/apps/relcam"

cd "$work/class"
PATH="$work/bin:$PATH" "$tree/scripts/run.sh" --an-option ||
    fail "run.sh ended with status $?"
[[ -f "$work/started" ]] || fail "the program was not started"
[[ "$(sed -n 1p "$work/started")" == "$work/class" ]] ||
    fail "the program was started in $(sed -n 1p "$work/started"), not in the caller's folder"
[[ "$(sed -n 2p "$work/started")" == "--an-option" ]] || fail "the arguments were not passed on"
grep -qF "$tree: -S . -B build/release" "$work/cmake.log" || fail "not built in the source tree"
echo "PASS"
