#!/usr/bin/env bash
# run.sh [BUILD_DIR] [LINES]: the progress screen under a long plan against
# `ondra install` over the same plan (release build recommended), once on a
# quiet machine and once with a shell busy-loop on one core (MODES picks
# them: "quiet", "busy" or both, the default).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=bench/busy.sh
. "$root/bench/busy.sh"
trap busy_stop EXIT
build=${1:-$root/build/bench}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target bench_progress >/dev/null
lscpu | sed -n 's/^Model name: *//p'
echo "cores: $(nproc)"
for mode in $(busy_modes); do
  echo "== $mode (load before: $(cut -d' ' -f1-3 /proc/loadavg))"
  [ "$mode" = busy ] && busy_start
  "$build/bench/progress/bench_progress" "${2:-100000}"
  busy_stop
done
