#!/usr/bin/env bash
# run.sh [BUILD_DIR] [LINES]: times the plan log over the same simulator
# lines, as a ratio against line-stamping tools measured in the same run:
#   (a) the simulator alone to /dev/null (the floor)
#   (b) awk stamping every line with strftime
#   (c) ts from moreutils
#   (d) `ondra install params.json`, the simulator on PATH, output to /dev/null
# once on a quiet machine and once with a shell busy-loop on one core (MODES
# picks them: "quiet", "busy" or both, the default).
# Targets: (d)/(b) at most 0.25 quiet, at most 0.50 busy.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=bench/busy.sh
. "$root/bench/busy.sh"
build=$(cd "${1:-$root/build/dev}" && pwd)
lines=${2:-1000000}
sim_dir=$build/tests/tools/sim
ondra=$build/src/ondra
for needed in "$sim_dir/tarrow" "$ondra"; do
  [ -x "$needed" ] || { echo "missing $needed: build it first" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'busy_stop; rm -rf "$work"' EXIT
cd "$work"
echo '{"primary_host":"host.invalid","release":"2025.8.0"}' > params.json
export PATH="$sim_dir:$PATH" TARROW_SIM_SCENARIO=lines TARROW_SIM_LINES=$lines
sim="tarrow --no-host-key-check plan run corvane::install --params {}"
# Lay out the project folder once so every timed run starts alike.
"$ondra" install params.json > /dev/null

commands=(
  "$sim > /dev/null"
  "$sim | awk '{print strftime(\"%Y-%m-%dT%H:%M:%S%z\"), \$0}' > /dev/null"
)
names=("simulator" "awk")
if command -v ts >/dev/null; then
  commands+=("$sim | ts '%Y-%m-%dT%H:%M:%S%z' > /dev/null")
  names+=("ts")
else
  echo "ts (moreutils) is not installed: skipping it" >&2
fi
commands+=("$ondra install params.json > /dev/null")
names+=("ondra")

args=()
for i in "${!commands[@]}"; do args+=(--command-name "${names[$i]}" "${commands[$i]}"); done
echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1), $(nproc) cores"
for mode in $(busy_modes); do
  echo "== $mode (load before: $(cut -d' ' -f1-3 /proc/loadavg))"
  [ "$mode" = busy ] && busy_start
  hyperfine --warmup 1 --runs "${RUNS:-5}" --style basic --export-json "$work/$mode.json" \
    "${args[@]}"
  busy_stop
  python3 - "$work/$mode.json" "$mode" <<'PY'
import json, sys
times = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
mode = sys.argv[2]
target = 0.25 if mode == "quiet" else 0.50
d = times["ondra"]
print(f"\n[{mode}] ondra install: {d:.3f} s; awk {times['awk']:.3f} s; "
      f"floor (simulator alone): {times['simulator']:.3f} s")
for base in ("awk", "ts"):
    if base in times:
        print(f"[{mode}] ondra / {base}: {d / times[base]:.2f}")
print(f"[{mode}] target ondra / awk <= {target:.2f}:",
      "met" if d / times["awk"] <= target else "NOT met")
PY
done
