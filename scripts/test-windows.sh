#!/usr/bin/env bash
# test-windows.sh [DIR]: builds the Windows program and its tests (see
# build-windows.sh) and runs the tests under wine through ctest. The tests
# run in a wine folder of the build's own (DIR/wine), set up on first use.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build/windows}")
bash "$root/scripts/build-windows.sh" "$dir"
# Set up the wine folder before ctest lists the tests: the first start takes
# longer than listing a test program is given.
"$dir/wine-run.sh" cmd /c exit
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 600
