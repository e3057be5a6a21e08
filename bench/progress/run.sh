#!/usr/bin/env bash
# run.sh [BUILD_DIR] [LINES]: the progress screen under a long plan against
# `ondra install` over the same plan (release build recommended).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target bench_progress >/dev/null
lscpu | sed -n 's/^Model name: *//p'
echo "cores: $(nproc)"
"$build/bench/progress/bench_progress" "${2:-100000}"
