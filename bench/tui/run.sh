#!/usr/bin/env bash
# run.sh [BUILD_DIR]: builds and runs the terminal UI core benchmarks and
# prints their figures (release build recommended; default build/bench).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target bench_tui_renderer bench_tui_program >/dev/null

echo "== renderer, 120x40 view: one changed line vs full repaint (baseline)"
"$build/bench/tui/bench_tui_renderer" --benchmark_format=json 2>/dev/null |
  python3 -c '
import json, sys
runs = {b["name"]: b for b in json.load(sys.stdin)["benchmarks"]}
one, full = runs["BM_OneChangedLine"], runs["BM_FullRepaint"]
for b in (one, full):
    print("  %s: %.0f %s CPU, %.0f bytes/frame" % (b["name"], b["cpu_time"], b["time_unit"], b["bytes/frame"]))
print("  one changed line costs %.3fx a full repaint and writes %.3fx the bytes"
      % (one["cpu_time"] / full["cpu_time"], one["bytes/frame"] / full["bytes/frame"]))
'
echo "== key press to screen"
"$build/bench/tui/bench_tui_program" latency
echo "== resting program, 10 s sample"
"$build/bench/tui/bench_tui_program" idle
