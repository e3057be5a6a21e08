#!/usr/bin/env bash
# run.sh [BUILD_DIR]: `ondra check --no-login` over seven hosts, four of which do not
# answer on the SSH port, against the time limit of one host (the baseline,
# `sleep` for that long). The hosts are checked at once, so the ratio stays
# near 1; one after the other it would be near 4.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/bench}" && pwd)
cmake --build "$build" --target ondra tarrow_simulator >/dev/null
limit=$(sed -n 's/.*kNetworkLimit{\([0-9]*\)}.*/\1/p' "$root/src/wizard/preflight/preflight.h")
seconds=$(python3 -c "print($limit / 1000)")

work=$(mktemp -d)
python3 "$here/hosts.py" "$work/params.json" "$work/port" &
hosts=$!
trap 'kill $hosts 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")

echo "machine: $(lscpu | sed -n 's/^Model name: *//p' | head -1)," \
  "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
cd "$work"
export PATH="$build/tests/tools/sim:$PATH"
"$build/src/ondra" check params.json --no-login --ssh-port "$port" | tail -n 12 || true
hyperfine -N -i --warmup 1 --runs 5 --style basic --export-json "$work/check.json" \
  -n ondra-check "$build/src/ondra check params.json --no-login --ssh-port $port" \
  -n one-host-limit "sleep $seconds"
python3 - "$work/check.json" <<'PY'
import json, sys
ours, base = json.load(open(sys.argv[1]))["results"]
print(f"ondra check, 7 hosts (4 silent): median {ours['median']:.3f} s; one host's limit "
      f"{base['median']:.3f} s; ratio {ours['median'] / base['median']:.2f} (target near 1)")
PY
