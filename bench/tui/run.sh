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
    print(f"  {b[\"name\"]}: {b[\"cpu_time\"]:.0f} {b[\"time_unit\"]} CPU, {b[\"bytes/frame\"]:.0f} bytes/frame")
print(f"  one changed line costs {one[\"cpu_time\"] / full[\"cpu_time\"]:.3f}x a full repaint, "
      f"writes {one[\"bytes/frame\"] / full[\"bytes/frame\"]:.3f}x the bytes")
'
echo "== key press to screen"
"$build/bench/tui/bench_tui_program" latency
echo "== resting program, 10 s sample"
"$build/bench/tui/bench_tui_program" idle
