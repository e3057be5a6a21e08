#!/usr/bin/env bash
# The test command: installs what is missing, checks formatting, then builds
# and runs every test twice, in a normal build and under AddressSanitizer +
# UndefinedBehaviorSanitizer; the normal build is also packaged and the
# package checked. Last, the Windows build: cross-compiled, its tests run
# under wine, its installer made and tried.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

echo "== formatting"
bash scripts/format.sh --check

jobs=$(nproc)
run_suite() {
  local name=$1 dir=$2
  shift 2
  echo "== $name build"
  bash scripts/build.sh "$dir" "$@"
  echo "== $name tests"
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600
}

# Line tables only (-g1): backtraces keep file and line, and the build is a
# fifth quicker than with full debug information.
run_suite normal build/test -DONDRA_WERROR=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
echo "== Debian package"
bash scripts/check_package.sh build/test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite sanitizer build/sanitize -DONDRA_WERROR=ON -DONDRA_SANITIZE=ON -DONDRA_BENCH=OFF
unset ASAN_OPTIONS UBSAN_OPTIONS
echo "== Windows build and tests (under wine)"
bash scripts/test-windows.sh build/windows
echo "== Windows installer"
bash scripts/check_msi.sh build/windows
